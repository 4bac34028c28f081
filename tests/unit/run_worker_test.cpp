#include "engine/run_worker.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "fake_automation.h"
#include "virtual_wait_port.h"

namespace vorrel {
namespace {

using testing::FakeAutomation;
using testing::VirtualWaitPort;

class RecordingControls : public ControlsSnapshot {
 public:
  explicit RecordingControls(const int64_t& clock) : clock_(clock) {}
  void ShowCountdown(const std::string& text) override {
    shown.push_back({clock_, text});
    ControlsSnapshot::ShowCountdown(text);
  }
  std::vector<std::pair<int64_t, std::string>> shown;

 private:
  const int64_t& clock_;
};

constexpr int64_t kWindow = 4242;

LocalDateTime FixedTime() { return {2025, 3, 7, 9, 5, 12}; }

struct Worker : ::testing::Test {
  VirtualWaitPort wait;
  RecordingControls controls{wait.now};
  RunLog log{FixedTime};
  PauseCount pause{0};
  FakeAutomation automation{&wait.now};

  void Run(const std::string& script, const std::string& loops = "1", bool endless = false) {
    controls.SetScriptText(script);
    controls.SetLoopCountText(loops);
    controls.SetEndless(endless);
    WorkerEnvironment env{controls, log, wait, pause, 1920, 1080};
    RunWorker(kWindow, automation, env);
  }
  // The calls between binding and unbinding.
  std::vector<std::string> Body() const {
    std::vector<std::string> names = automation.Names();
    return {names.begin() + 1, names.end() - 1};
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> m;
    for (const RunLogRow& r : log.Rows()) m.push_back(r.message);
    return m;
  }
};

struct LineCase {
  std::string line;
  bool endless;
  std::vector<std::string> calls;
};

TEST_F(Worker, EachLineMakesItsCalls) {
  const LineCase cases[] = {
      {"鼠标左键单击,120,245", false, {"LeftClickAt(120,245,30)"}},
      {"鼠标左键单击,120,245", true, {"MoveTo(120,245)", "LeftClick"}},
      {"鼠标左键双击, 7 ,8", false, {"MoveTo(7,8)", "LeftDoubleClick"}},
      {"鼠标右键单击,1,2", false, {"MoveTo(1,2)", "RightClick"}},
      {"鼠标右键双击,1,2", true, {"MoveTo(1,2)", "RightDoubleClick"}},
      {"鼠标中键下滚,一次", false, {"WheelDown"}},
      {"鼠标中键上滚", false, {"WheelUp"}},
      {"鼠标左键按住,不松开", false, {"LeftDown"}},
      {"鼠标左键松开,已松开", false, {"LeftUp"}},
      {"鼠标右键按住,不松开", false, {"RightDown"}},
      {"鼠标右键松开,已松开", false, {"RightUp"}},
      {"鼠标指针移动,x,y", false, {"MoveTo(0,0)"}},
      {"鼠标中键单击,3,4", false, {"MoveTo(3,4)", "MiddleClick"}},
      {"键盘单个按键,回车键,3", false, {"KeyPress(13,1)", "KeyPress(13,1)", "KeyPress(13,1)"}},
      {"键盘单个按键,回车键,1", false, {"KeyPress(13,1)"}},
      {"键盘单个按键,A键,", false, {"KeyPress(65,0)"}},
      {"键盘单个按键,A键", false, {"KeyPress(65,0)"}},
      {"键盘单个按键,A键,-7", false, {"KeyPress(65,-7)"}},
      {"键盘单个按键,没有这个键,2147483647", false, {"KeyPress(0,2147483647)"}},
      {"键盘单个按键", false, {}},
      {"键盘单个按键,没有这个键,0", false, {"KeyPress(0,0)"}},
      {"键盘输入字符,你好ab", false, {"TypeCharacters(你好ab,25)"}},
      {"键盘按键按住,Ctrl键", false, {"KeyDown(17)"}},
      {"键盘按键松开,Ctrl键", false, {"KeyUp(17)"}},
      {"键盘输入文本,a,b", false, {"SendText(a)"}},
      {"键盘组合按键,Ctrl键A键", false, {"KeyPressWithModifiers(65,2)"}},
      {"键盘组合按键,Ctrl键Shift键S键", false, {"KeyPressWithModifiers(83,6)"}},
      {"键盘组合按键,Ctrl键Ctrl键C键", false, {"KeyPressWithModifiers(67,2)"}},
      {"键盘组合按键,Win键A键", false, {"KeyPressWithModifiers(65,0)"}},
      {"键盘组合按键,F5键", false, {"KeyPress(116,1)"}},
      {"键盘组合按键,Alt键Ctrl键Shift键A键", false, {}},
      {" 鼠标左键单击,1,2", false, {}},
      {"鼠标左键单击 ,1,2", false, {}},
      {"鼠标左键单击,100", false, {}},
      {"延时,5", false, {}},
      {"", false, {}},
      {"随便写点什么", false, {}},
  };
  for (const LineCase& c : cases) {
    automation.calls.clear();
    Run(c.line + "\r\n", "1", false);
    if (c.endless) {
      // One pass, then the box is found clear.
      automation.calls.clear();
      controls.SetScriptText(c.line);
      controls.SetEndless(true);
      wait.At(wait.now + 25, [this] { controls.SetEndless(false); });
      WorkerEnvironment env{controls, log, wait, pause, 1920, 1080};
      RunWorker(kWindow, automation, env);
    }
    EXPECT_EQ(Body(), c.calls) << c.line;
  }
}

TEST_F(Worker, FillsTheWindowsOwnValuesAndLogsAMissingFieldOnceWithoutValues) {
  controls.SetScriptText("键盘输入字符,{参数}/{参数2}/{参数3}\r\n键盘输入文本,{参数3}{{参数1}\r\n");
  controls.SetLoopCountText("2");
  WorkerEnvironment env{controls, log, wait, pause, 1920, 1080};
  env.values = {"账号甲", "pa,ss"};
  RunWorker(kWindow, automation, env);
  EXPECT_EQ(Body(), (std::vector<std::string>{"TypeCharacters(账号甲/pa,ss/,25)", "SendText({参数1})",
                                              "TypeCharacters(账号甲/pa,ss/,25)", "SendText({参数1})"}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"窗口【4242】执行开始了", "窗口【4242】没有参数3，按空文本处理",
                                                  "窗口【4242】执行完成了"}));
}

TEST_F(Worker, FindsEachWindowsOwnTemplateAndLogsThePathAsWritten) {
  automation.images["t\\乙.bmp"] = {5, 6};
  controls.SetScriptText("找图,t\\{参数}.bmp,暂停任务,0,\r\n");
  controls.SetLoopCountText("1");
  WorkerEnvironment env{controls, log, wait, pause, 1920, 1080};
  env.values = {"乙"};
  RunWorker(kWindow, automation, env);
  EXPECT_EQ(Body(), (std::vector<std::string>{"FindImage(t\\乙.bmp,0)", "MoveTo(5,6)"}));
  EXPECT_EQ(Messages()[1], "窗口【4242】【找图成功】t\\{参数}.bmp");
}

class RecordedNotices : public RunNotices {
 public:
  void Notice(const std::string& text) override { told.push_back(text); }
  std::vector<std::string> told;
};

// What a search could not use reaches the log and the notices once per file
// (a template), or per line until the capture works again, naming the
// path as the line writes it; every line still runs on every pass.
TEST_F(Worker, WhatASearchCouldNotUseIsToldOnceAndTheRunGoesOn) {
  const SearchProblem unreadable{SearchProblem::Kind::kUnreadableTemplate, 0, "系统找不到指定的文件。"};
  const SearchProblem minimised{SearchProblem::Kind::kNoCapture, 0, "窗口已最小化"};
  automation.problems["D:\\img\\secretQ.bmp|C:\\ok.bmp"] = {unreadable};
  automation.problems["C:\\m.bmp"] = {minimised};
  // The window is restored after the first pass and minimised after the second.
  int pass = 0;
  automation.onKeyPress = [&] {
    if (++pass == 1) automation.problems.erase("C:\\m.bmp");
    if (pass == 2) automation.problems["C:\\m.bmp"] = {minimised};
  };
  controls.SetScriptText("找图,D:\\img\\{参数}.bmp|C:\\ok.bmp,左键单击,0,\r\n找图,C:\\m.bmp,左键单击,0,\r\n"
                         "键盘单个按键,F5键,1\r\n");
  controls.SetLoopCountText("3");
  RecordedNotices notices;
  WorkerEnvironment env{controls, log, wait, pause, 1920, 1080};
  env.values = {"secretQ"};
  env.notices = &notices;
  RunWorker(kWindow, automation, env);

  const std::string file = "窗口【4242】第1行找图失败：无法读取图片文件 D:\\img\\{参数}.bmp（系统找不到指定的文件。）";
  const std::string capture = "窗口【4242】第2行找图失败：无法截取窗口画面（窗口已最小化）";
  const std::string firstMiss = "窗口【4242】【找图失败】D:\\img\\{参数}.bmp|C:\\ok.bmp";
  const std::string secondMiss = "窗口【4242】【找图失败】C:\\m.bmp";
  EXPECT_EQ(Messages(), (std::vector<std::string>{"窗口【4242】执行开始了", file, firstMiss, capture, secondMiss,
                                                  firstMiss, secondMiss, firstMiss, capture, secondMiss,
                                                  "窗口【4242】执行完成了"}));
  EXPECT_EQ(notices.told, (std::vector<std::string>{file, capture, capture}));
  EXPECT_EQ(pass, 3);
  for (const std::string& m : Messages()) EXPECT_EQ(m.find("secretQ"), std::string::npos) << m;
}

TEST_F(Worker, AWindowThatCannotBeBoundGetsOneLineAndNothingElse) {
  struct Case {
    bool exists;
    std::string line;
    std::string told;  // naming the row and its title
    RowPhase phase;
  } cases[] = {
      {false, "窗口【4242】已关闭，不再执行", "第3行“记事本”：窗口【4242】已关闭，不再执行", RowPhase::kClosed},
      {true, "窗口【4242】出错停止了：绑定窗口失败：窗口没有响应",
       "第3行“记事本”：窗口【4242】出错停止了：绑定窗口失败：窗口没有响应", RowPhase::kFault},
  };
  for (const Case& c : cases) {
    automation.calls.clear();
    log.Clear();
    automation.bindResult = 0;
    automation.windowExists = [&] { return c.exists; };
    RecordedNotices notices;
    controls.SetScriptText("鼠标中键上滚\r\n");
    RowRecord record;
    WorkerEnvironment env{controls, log, wait, pause, 1920, 1080};
    env.notices = &notices;
    env.record = &record;
    env.identity = {3, "记事本"};
    RunWorker(kWindow, automation, env);
    EXPECT_EQ(automation.Names(), (std::vector<std::string>{"BindWindow(4242,3,2,1,0,0)"})) << c.line;
    EXPECT_EQ(Messages(), (std::vector<std::string>{c.line}));
    EXPECT_EQ(notices.told, std::vector<std::string>{c.told});
    EXPECT_EQ(record.Read().phase, c.phase) << c.line;
  }
}

TEST_F(Worker, BindsWaitsLogsAndPacesEveryLine) {
  Run("鼠标中键上滚\r\n随便\r\n鼠标中键下滚\r\n", "1");
  ASSERT_EQ(automation.calls.size(), 4u);
  EXPECT_EQ(automation.calls[0].what, "BindWindow(4242,3,2,1,0,0)");
  EXPECT_EQ(automation.calls[0].time, 0);
  EXPECT_EQ(automation.calls[1].time, 20);   // after binding
  EXPECT_EQ(automation.calls[2].time, 120);  // the line that did nothing still costs 50 ms
  EXPECT_EQ(automation.calls[3].what, "UnbindWindow");
  EXPECT_EQ(automation.calls[3].time, 170);
  const std::vector<RunLogRow> rows = log.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].timeText, "2025年3月7日9时5分12秒");
  EXPECT_EQ(rows[0].message, "窗口【4242】执行开始了");
  EXPECT_EQ(rows[1].message, "窗口【4242】执行完成了");
}

TEST_F(Worker, CountedRunsTheLoopCountOfPasses) {
  const std::pair<std::string, size_t> cases[] = {{"3", 3}, {" 2x", 2}, {"0", 0}, {"abc", 0}, {"", 0}, {"-4", 0}};
  for (const auto& [loops, passes] : cases) {
    automation.calls.clear();
    log.Clear();
    Run("鼠标中键上滚\r\n", loops);
    EXPECT_EQ(Body().size(), passes) << loops;
    EXPECT_EQ(Messages(), (std::vector<std::string>{"窗口【4242】执行开始了", "窗口【4242】执行完成了"}));
  }
}

TEST_F(Worker, EndlessRunFinishesItsPassAfterTheBoxIsCleared) {
  // Each pass takes 100 ms; the box is cleared in the middle of the third.
  wait.At(20 + 250, [this] { controls.SetEndless(false); });
  Run("鼠标中键上滚\r\n鼠标中键下滚\r\n", "1", true);
  EXPECT_EQ(Body().size(), 6u);
  EXPECT_EQ(automation.calls.back().time, 20 + 300);
}

TEST_F(Worker, AWorkerWhoseWindowClosedSaysSoAndEnds) {
  // Each pass takes 100 ms; the window closes during the second. Counted
  // and endless runs alike stop before the next pass, and the closed line
  // is the worker's last: nothing was finished for the window.
  for (const bool endless : {false, true}) {
    automation.calls.clear();
    log.Clear();
    const int64_t closesAt = wait.now + 20 + 150;
    automation.windowExists = [&] { return wait.now < closesAt; };
    Run("鼠标中键上滚\r\n鼠标中键下滚\r\n", "5", endless);
    EXPECT_EQ(Body().size(), 4u) << endless;
    EXPECT_EQ(Messages(), (std::vector<std::string>{"窗口【4242】执行开始了", "窗口【4242】已关闭，不再执行"}))
        << endless;
  }
}

TEST_F(Worker, ScriptEditedDuringEndlessRunIsPickedUpAtTheNextPass) {
  // Edited, then edited back to the first text: each is the next pass.
  const std::string first = "鼠标左键按住\r\n鼠标左键松开\r\n";
  wait.At(30, [this] { controls.SetScriptText("鼠标右键按住\r\n"); });
  wait.At(130, [&] { controls.SetScriptText(first); });
  wait.At(250, [this] { controls.SetEndless(false); });
  Run(first, "1", true);
  EXPECT_EQ(Body(), (std::vector<std::string>{"LeftDown", "LeftUp", "RightDown", "LeftDown", "LeftUp"}));
}

struct CountdownCase {
  std::string line;
  std::vector<std::pair<int64_t, std::string>> shown;  // times from the line's start
  int64_t lineEnds;                                   // when the next line starts
};

TEST_F(Worker, CountedDelaysShowTheirCountdown) {
  const CountdownCase cases[] = {
      {"延时,2500,毫秒", {{0, ""}, {0, "2.5"}, {1000, "1.5"}, {2000, "0.5"}, {3000, ""}}, 3050},
      {"延时,3000,毫秒", {{0, ""}, {0, "3"}, {1000, "2"}, {2000, "1"}, {3000, "0"}, {3000, ""}}, 3050},
      {"延时,999,毫秒", {{0, ""}, {999, ""}}, 1049},
      {"延时,-5,毫秒", {{0, ""}, {0, ""}}, 50},
      {"延时,2,秒钟", {{0, ""}, {0, "2"}, {1000, "1"}, {2000, "0"}, {2000, ""}}, 2050},
      {"延时,0,秒钟", {{0, ""}, {0, "0"}, {1000, ""}}, 1050},
      {"延时,5,天", {}, 50},
  };
  for (const CountdownCase& c : cases) {
    controls.shown.clear();
    automation.calls.clear();
    const int64_t start = wait.now + 20;
    Run(c.line + "\r\n鼠标中键上滚\r\n");
    std::vector<std::pair<int64_t, std::string>> shown;
    for (auto [t, text] : controls.shown) shown.push_back({t - start, text});
    EXPECT_EQ(shown, c.shown) << c.line;
    EXPECT_EQ(automation.calls[1].time - start, c.lineEnds) << c.line;
  }
}

TEST_F(Worker, MinutesCountDownBySeconds) {
  Run("延时,3,分钟\r\n");
  ASSERT_EQ(controls.shown.size(), 183u);
  EXPECT_EQ(controls.shown[1].second, "180");
  EXPECT_EQ(controls.shown[2].second, "179");
  EXPECT_EQ(controls.shown[181].second, "0");
  EXPECT_EQ(controls.shown[181].first - 20, 180'000);
}

TEST_F(Worker, EndlessDelaysWaitOnceWithoutCountdown) {
  const std::pair<std::string, int64_t> cases[] = {
      {"延时,2500,毫秒", 2500}, {"延时,0,秒钟", 0}, {"延时,2,分钟", 120'000},
      {"延时,1,小时", 3'600'000}, {"延时,9999999,小时", kLongestDelayMs}, {"延时,-1,秒钟", 0}};
  for (const auto& [line, waited] : cases) {
    automation.calls.clear();
    controls.shown.clear();
    wait.At(wait.now + 21, [this] { controls.SetEndless(false); });
    const int timersBefore = wait.timers;
    Run(line + "\r\n鼠标中键上滚\r\n", "1", true);
    EXPECT_TRUE(controls.shown.empty()) << line;
    EXPECT_EQ(automation.calls[1].time - automation.calls[0].time - 20, waited + 50) << line;
    // The delay and the pause after its line are one wait: after binding,
    // one for the delay line, one after the wheel line.
    EXPECT_EQ(wait.timers - timersBefore, 3) << line;
  }
}

TEST_F(Worker, FindImageLogsAndActsOnTheFoundPoint) {
  automation.images["C:\\img\\ok.bmp"] = {30, 40};
  Run("找图,C:\\img\\ok.bmp,左键双击,2,\r\n找图,C:\\img\\no.bmp,左键单击,0,\r\n找图,C:\\img\\ok.bmp,暂停任务,0,\r\n");
  EXPECT_EQ(Body(), (std::vector<std::string>{"FindImage(C:\\img\\ok.bmp,2)", "MoveTo(30,40)", "LeftDoubleClick",
                                              "FindImage(C:\\img\\no.bmp,0)", "FindImage(C:\\img\\ok.bmp,0)",
                                              "MoveTo(30,40)"}));
  // Each search line names its window, as the start and end lines do.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"窗口【4242】执行开始了", "窗口【4242】【找图成功】C:\\img\\ok.bmp",
                                                  "窗口【4242】【找图失败】C:\\img\\no.bmp",
                                                  "窗口【4242】【找图成功】C:\\img\\ok.bmp", "窗口【4242】执行完成了"}));
  EXPECT_EQ(automation.lastSearch.right, 1919);
  EXPECT_EQ(automation.lastSearch.bottom, 1079);
  EXPECT_EQ(automation.lastSearch.colour, "000000");
  EXPECT_FLOAT_EQ(automation.lastSearch.similarity, 0.95f);
  // Search, 50 ms, move, 50 ms, click.
  EXPECT_EQ(automation.calls[2].time - automation.calls[1].time, 50);
  EXPECT_EQ(automation.calls[3].time - automation.calls[2].time, 50);
}

TEST_F(Worker, AHugeKeyCountStillPausesBetweenPresses) {
  struct Stop {};
  int presses = 0;
  automation.onKeyPress = [&] {
    ++presses;
    if (presses == 3) {
      pause = 1;
      wait.At(wait.now + 1000, [this] { pause = 0; });
    }
    if (presses == 5) throw Stop{};  // years of presses are not waited for
  };
  // The throw ends the worker as any fault does (it lets go and unbinds).
  Run("键盘单个按键,A键,2147483647\r\n");
  ASSERT_EQ(automation.calls.size(), 8u);
  for (size_t i = 1; i < 6; ++i) EXPECT_EQ(automation.calls[i].what, "KeyPress(65,1)");
  EXPECT_EQ(automation.calls[6].what, "ReleaseHeldInput");
  EXPECT_EQ(automation.calls[3].time, 20);
  // The fourth press waits for the resume.
  EXPECT_GE(automation.calls[4].time, 1020);
  EXPECT_LT(automation.calls[4].time, 1020 + kPausePollMs);
}

TEST_F(Worker, EveryClickWordActsOnTheFoundPoint) {
  struct Case {
    std::string word;
    std::vector<std::string> calls;
  } cases[] = {
      {"左键单击", {"MoveTo(30,40)", "LeftClick"}},
      {"左键双击", {"MoveTo(30,40)", "LeftDoubleClick"}},
      {"右键单击", {"MoveTo(30,40)", "RightClick"}},
      {"暂停任务", {"MoveTo(30,40)"}},
      {"右键双击", {"MoveTo(30,40)"}},  // no click word: no click
      {"", {"MoveTo(30,40)"}},
  };
  automation.images["D:\\img\\ok.bmp"] = {30, 40};
  for (const Case& c : cases) {
    automation.calls.clear();
    Run("找图,D:\\img\\ok.bmp," + c.word + ",0,\r\n");
    std::vector<std::string> expected{"FindImage(D:\\img\\ok.bmp,0)"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(Body(), expected) << c.word;
  }
}

TEST_F(Worker, PauseDuringAWaitCountsTowardIt) {
  const std::tuple<int64_t, int64_t, int64_t> cases[] = {
      // pause at, resume at, when the next line runs (from the delay's start):
      // after the delay and the pause after its line, or at the resume
      {4000, 6000, 10'050},
      {4000, 12'000, 12'000},
      {10'020, 12'000, 12'000},
  };
  for (const auto& [pauseAt, resumeAt, next] : cases) {
    automation.calls.clear();
    const int64_t start = wait.now + 20;
    wait.At(start + pauseAt, [this] { pause = 1; });
    wait.At(start + resumeAt, [this] { pause = 0; });
    wait.At(start + 1, [this] { controls.SetEndless(false); });
    Run("延时,10,秒钟\r\n鼠标中键上滚\r\n", "1", true);
    EXPECT_EQ(automation.calls[1].time - start, next) << pauseAt << " to " << resumeAt;
  }
}

TEST_F(Worker, PausedWorkerRunsNoFurtherLineUntilEveryPauseIsResumed) {
  wait.At(40, [this] { pause = 2; });
  wait.At(500, [this] { pause = 1; });
  wait.At(900, [this] { pause = 0; });
  Run("鼠标中键上滚\r\n鼠标中键下滚\r\n");
  ASSERT_EQ(automation.calls.size(), 4u);
  EXPECT_EQ(automation.calls[1].time, 20);
  EXPECT_GE(automation.calls[2].time, 900);
  EXPECT_LT(automation.calls[2].time, 900 + kPausePollMs);
}

struct FaultCase {
  std::function<void()> fault;
  std::string reason;
};

TEST_F(Worker, AFaultStopsTheWorkerWhichLetsGoAndSaysWhy) {
  const FaultCase cases[] = {
      {[] { throw std::bad_alloc(); }, "内存不足"},
      {[] { throw std::length_error("vector"); }, "意外错误"},
      {[] { throw 7; }, "意外错误"},
  };
  for (const FaultCase& c : cases) {
    automation.calls.clear();
    log.Clear();
    automation.onKeyPress = c.fault;
    Run("鼠标左键按住\r\n键盘单个按键,A键,1\r\n鼠标中键上滚\r\n", "3");
    EXPECT_EQ(automation.Names(),
              (std::vector<std::string>{"BindWindow(4242,3,2,1,0,0)", "LeftDown", "KeyPress(65,1)", "ReleaseHeldInput",
                                        "UnbindWindow"}))
        << c.reason;
    EXPECT_EQ(Messages(), (std::vector<std::string>{"窗口【4242】执行开始了", "窗口【4242】出错停止了：" + c.reason}));
  }
}

TEST_F(Worker, AFaultWhileTheProgramEndsStillLetsGoForTheEnding) {
  RunEnding ending;
  automation.onKeyPress = [&] {
    ending.BeginExit();
    throw std::bad_alloc();
  };
  controls.SetScriptText("鼠标左键按住\r\n键盘单个按键,A键,1\r\n");
  WorkerEnvironment env{controls, log, wait, pause, 1920, 1080, &ending, 5};
  RunWorker(kWindow, automation, env);
  EXPECT_EQ(Body(), (std::vector<std::string>{"LeftDown", "KeyPress(65,1)"}));
  EXPECT_EQ(automation.Names().back(), "ReleaseHeldInput");  // no unbinding while the program ends
  EXPECT_TRUE(ending.Released(5));
  EXPECT_EQ(Messages().back(), "窗口【4242】出错停止了：内存不足");
}

TEST_F(Worker, APausedWorkerKeepsNothingInItsTargetsKeyState) {
  // Held Ctrl, a long delay paused in its middle, then the key up.
  wait.At(1000, [this] { pause = 1; });
  wait.At(5000, [this] { pause = 0; });
  Run("键盘按键按住,Ctrl键\r\n延时,30,秒钟\r\n键盘按键松开,Ctrl键\r\n");
  // Released as the pause began, and at every look while it lasted; never
  // while the worker ran.
  ASSERT_FALSE(automation.keyStateReleases.empty());
  EXPECT_EQ(automation.keyStateReleases.front(), 1000);
  for (int64_t t : automation.keyStateReleases) {
    EXPECT_GE(t, 1000);
    EXPECT_LT(t, 5000);
  }
  EXPECT_EQ(Body(), (std::vector<std::string>{"KeyDown(17)", "KeyUp(17)"}));
}

}  // namespace
}  // namespace vorrel
