#include "engine/run_control.h"

#include <gtest/gtest.h>

#include "run_control_rig.h"

namespace vorrel {
namespace {

using testing::FakeAutomation;
using testing::Notices;
struct Run : testing::RunRig {};


TEST_F(Run, EmptyScriptAfterCleanupIsRefusedAndWrittenBack) {
  rows.AddRows(1);
  rows.script = "\r\n\r\n  \r\n\r\n";
  control.StartRun();
  EXPECT_EQ(rows.script, "");
  EXPECT_EQ(messages.shown, std::vector<RunMessage>{RunMessage::kEmptyScript});
  EXPECT_TRUE(threads.started.empty());
  EXPECT_TRUE(log.Rows().empty());
}

TEST_F(Run, EmptyListIsRefusedAfterTheScriptWasCleaned) {
  rows.script = "鼠标中键上滚\r\n\r\n鼠标中键下滚\r\n";
  control.StartRun();
  EXPECT_EQ(rows.script, "鼠标中键上滚\r\n鼠标中键下滚");
  EXPECT_EQ(messages.shown, std::vector<RunMessage>{RunMessage::kEmptyList});
  control.StartWorkers();
  EXPECT_EQ(messages.shown.back(), RunMessage::kNoWindows);
  EXPECT_TRUE(threads.started.empty());
}

TEST_F(Run, EveryRefusalShowsItsTextTitleAndIcon) {
  // Each refusal of a start with the box the program shows for it.
  struct Case {
    RunMessage message;
    std::string text, title;
    bool errorIcon;
  } cases[] = {
      {RunMessage::kEmptyScript, "请先在动作区添加相应的动作，再点击开始", "警告", true},
      {RunMessage::kEmptyList, "请先在多线程窗口查找窗口，再点击开始", "警告", true},
      {RunMessage::kNoWindows, "没有找到要操作的窗口", "友情提示", false},
      {RunMessage::kBadLoopCount, "循环次数要填1或更大的整数，或者勾选“无限次数”", "友情提示", false},
  };
  for (const Case& c : cases) {
    const RunMessageText shown = TextOf(c.message);
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.title, c.title) << c.text;
    EXPECT_EQ(shown.errorIcon, c.errorIcon) << c.text;
  }
}

TEST_F(Run, ThreeRowsStartThreeWorkersEachOnItsOwnWindowAndObject) {
  rows.AddRows(3);
  rows.script = "鼠标中键上滚\r\n";
  controls.SetScriptText(rows.script);
  control.StartRun();
  ASSERT_EQ(threads.started.size(), 3u);
  threads.RunAll();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"窗口【1001】执行开始了", "窗口【1001】执行完成了",
                                                  "窗口【1002】执行开始了", "窗口【1002】执行完成了",
                                                  "窗口【1003】执行开始了", "窗口【1003】执行完成了"}));
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(rows.objects[i]->Names(),
              (std::vector<std::string>{"BindWindow(" + std::to_string(1000 + i) + ",3,2,1,0,0)", "WheelUp",
                                        "UnbindWindow"}));
  }
}

TEST_F(Run, StartingAgainKeepsOneWorkerPerRowUntilItEnds) {
  rows.AddRows(3);
  rows.script = "鼠标中键上滚";
  control.StartRun();
  control.StartRun();
  EXPECT_EQ(threads.started.size(), 3u);
  threads.started[1]->ended = true;
  control.StartRun();
  EXPECT_EQ(threads.started.size(), 4u);
  threads.EndAll();
  control.StartRun();
  EXPECT_EQ(threads.started.size(), 7u);
}

TEST_F(Run, AWindowNeverGetsASecondWorkerWhenRowsWereDeletedDuringTheRun) {
  rows.AddRows(3);  // windows 1001, 1002, 1003 in rows 1 to 3
  rows.script = "鼠标中键上滚";
  control.StartRun();
  ASSERT_EQ(threads.started.size(), 3u);
  // Row 1 is deleted while its worker runs on; the rows below renumber.
  rows.rows.erase(rows.rows.begin());
  rows.rows[0].first = "1";
  rows.rows[1].first = "2";
  threads.started[0]->ended = true;  // then that worker ends
  control.StartRun();
  // Worker 1 is free and row 1 is now window 1002, which worker 2 drives.
  EXPECT_EQ(threads.started.size(), 3u);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"窗口【1002】已有线程在执行，没有再次启动",
                                                  "窗口【1003】已有线程在执行，没有再次启动",
                                                  "2个窗口还在运行，没有重新开始；要重新开始，请先停止运行"}));
  // A new row 3 gets a worker although worker 3 still drives row 2's window.
  rows.rows.push_back({"3", "1004"});
  rows.objects[3] = std::make_shared<FakeAutomation>();
  controls.SetScriptText(rows.script);
  control.StartRun();
  ASSERT_EQ(threads.started.size(), 4u);
  threads.started[3]->routine();
  EXPECT_EQ(rows.objects[3]->Names().front(), "BindWindow(1004,3,2,1,0,0)");
}

TEST_F(Run, RowsBeyondTheTableAreNotStartedAndTheLogSaysSo) {
  rows.AddRows(90);
  rows.script = "鼠标中键上滚";
  control.StartRun();
  EXPECT_EQ(threads.started.size(), 88u);
  EXPECT_EQ(Messages(), std::vector<std::string>{"最多同时操作88个窗口，其余2个窗口没有启动"});
}

TEST_F(Run, RowWithoutObjectGetsAFreshOneAndBadNumbersAreLogged) {
  rows.AddRows(2);
  rows.objects.erase(2);
  rows.rows.push_back({"7", "99"});
  rows.script = "鼠标中键上滚";
  controls.SetScriptText(rows.script);
  control.StartRun();
  threads.RunAll();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->Names().front(), "BindWindow(1002,3,2,1,0,0)");
  EXPECT_EQ(Messages().front(), "第3行没有对应的窗口，没有启动");
  EXPECT_EQ(threads.started.size(), 2u);
}

TEST_F(Run, PauseTwiceNeedsTwoResumes) {
  rows.AddRows(2);
  rows.script = "鼠标中键上滚";
  control.StartRun();
  control.PauseRun(kPausedText);
  control.PauseRun(kPausedText);
  EXPECT_EQ(table.At(1).PauseCountValue(), 2);
  control.ResumeRun(kResumedByButtonText);
  EXPECT_EQ(table.At(2).PauseCountValue(), 1);
  control.ResumeRun(kResumedByButtonText);
  control.ResumeRun(kResumedByButtonText);
  EXPECT_EQ(table.At(2).PauseCountValue(), 0);
  EXPECT_EQ(threads.started[0]->wakes, 5);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"执行暂停了", "执行暂停了", "脚本恢复执行", "脚本恢复执行",
                                                  "脚本恢复执行"}));
}

TEST_F(Run, PauseAndResumeReachWorkersWhoseRowsWereDeleted) {
  rows.AddRows(3);
  rows.script = "鼠标中键上滚";
  control.StartRun();
  rows.rows.erase(rows.rows.begin() + 1);  // the list shrinks, worker 3 runs on
  control.PauseRun(kPausedText);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(table.At(i).PauseCountValue(), 1) << i;
  rows.rows.clear();
  control.ResumeRun(kResumedByButtonText);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(table.At(i).PauseCountValue(), 0) << i;
  EXPECT_EQ(table.At(4).PauseCountValue(), 0);
}

TEST_F(Run, PauseWithNothingToPauseOnlyLogs) {
  control.PauseRun(kPausedText);
  rows.AddRows(1);
  control.PauseRun(kPausedText);  // a row, but no worker running
  EXPECT_EQ(table.At(1).PauseCountValue(), 0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"执行暂停了", "执行暂停了"}));
}

TEST_F(Run, HotkeysActLikeTheirButtons) {
  const HotkeyIds ids{11, 12, 13, 14};
  int closed = 0;
  const auto close = [&] { ++closed; };
  control.ReceiveHotkey(11, ids, close);
  EXPECT_EQ(messages.shown, std::vector<RunMessage>{RunMessage::kEmptyScript});
  rows.AddRows(1);
  rows.script = "鼠标中键上滚";
  control.ReceiveHotkey(11, ids, close);
  control.ReceiveHotkey(12, ids, close);
  EXPECT_EQ(table.At(1).PauseCountValue(), 1);
  control.ReceiveHotkey(13, ids, close);
  EXPECT_EQ(table.At(1).PauseCountValue(), 0);
  control.ReceiveHotkey(99, ids, close);
  EXPECT_EQ(closed, 0);
  control.ReceiveHotkey(14, ids, close);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(threads.started.size(), 1u);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"执行暂停了", "执行恢复了"}));
}

TEST_F(Run, EndedWorkerIsForgottenAndItsPauseCountCleared) {
  rows.AddRows(1);
  rows.script = "x";
  control.StartRun();
  table.At(1).Suspend();
  EXPECT_TRUE(table.AnyRunning());
  threads.EndAll();
  EXPECT_FALSE(table.At(1).IsRunning());
  EXPECT_EQ(table.At(1).PauseCountValue(), 0);
  table.At(1).Suspend();
  EXPECT_EQ(table.At(1).PauseCountValue(), 0);
}

TEST_F(Run, StartDuringARunSaysWhyItsWindowsDoNotStartAgain) {
  rows.AddRows(3);
  rows.script = "鼠标中键上滚";
  control.StartRun();
  EXPECT_TRUE(log.Rows().empty());
  threads.started[1]->ended = true;
  control.StartRun();
  EXPECT_EQ(threads.started.size(), 4u);  // the ended row's window starts again
  EXPECT_EQ(Messages(), (std::vector<std::string>{"窗口【1001】已有线程在执行，没有再次启动",
                                                  "窗口【1003】已有线程在执行，没有再次启动",
                                                  "2个窗口还在运行，没有重新开始；要重新开始，请先停止运行"}));
}

TEST_F(Run, StopEndsEveryWorkerAndALaterStartBeginsAfresh) {
  rows.AddRows(2);
  rows.script = "鼠标中键上滚";
  control.StartRun();
  control.PauseRun(kPausedText);
  control.PauseRun(kPausedText);
  ASSERT_EQ(table.At(1).PauseCountValue(), 2);
  const int wakesBefore = threads.started[0]->wakes;
  control.StopRun();
  EXPECT_TRUE(ending.Stopping());
  // Paused workers are freed and woken, so they reach a pause point and end.
  EXPECT_EQ(table.At(1).PauseCountValue(), 0);
  EXPECT_GT(threads.started[0]->wakes, wakesBefore);
  EXPECT_EQ(Messages().back(), "停止运行：正在停止2个窗口，各自做完手上的动作、松开按住的键后结束");
  // A pause now would only hold them on their way out.
  control.PauseRun(kPausedText);
  EXPECT_EQ(table.At(1).PauseCountValue(), 0);
  // While one is still ending nothing starts, and the log says why.
  threads.started[0]->ended = true;
  control.StartRun();
  EXPECT_EQ(threads.started.size(), 2u);
  EXPECT_EQ(Messages().back(), "没有开始：上一次运行还在停止中，请稍后再点开始");
  EXPECT_TRUE(ending.Stopping());
  threads.EndAll();
  control.StartRun();
  EXPECT_EQ(threads.started.size(), 4u);
  EXPECT_FALSE(ending.Stopping());
}

TEST_F(Run, StopWithNothingRunningOnlySaysSo) {
  control.StopRun();
  EXPECT_EQ(Messages(), std::vector<std::string>{"停止运行：没有正在运行的窗口"});
  EXPECT_FALSE(ending.Stopping());
}

TEST_F(Run, NothingStartsOnceTheProgramEnds) {
  rows.AddRows(2);
  rows.script = "鼠标中键上滚";
  ending.BeginExit();
  control.StartRun();
  control.StartWorkers();
  EXPECT_TRUE(threads.started.empty());
  EXPECT_EQ(Messages(), (std::vector<std::string>{"没有开始：程序正在退出", "没有开始：程序正在退出"}));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Run, ALoopCountThatIsNoWholeNumberOfAtLeastOneIsRefused) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"1", true},     {"5", true},      {" 12 ", true},    {"999999999999999999", true},
      {"", false},     {"0", false},     {"00", false},     {"abc", false},
      {"abc-5", false}, {"-5", false},   {"+5", false},     {"5abc", false},
      {"1.5", false},  {"1 2", false},   {"9999999999999999999", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidLoopCount(c.text), c.valid) << c.text;

  rows.AddRows(1);
  rows.script = "鼠标中键上滚";
  for (const char* bad : {"abc", "0", "abc-5"}) {
    controls.SetLoopCountText(bad);
    control.StartRun();
    EXPECT_TRUE(threads.started.empty()) << bad;
    EXPECT_EQ(messages.shown.back(), RunMessage::kBadLoopCount) << bad;
    EXPECT_EQ(Messages().back(), std::string("没有开始：循环次数“") + bad + "”不是1或更大的整数");
  }
  // An endless run does not read the count.
  controls.SetEndless(true);
  control.StartRun();
  EXPECT_EQ(threads.started.size(), 1u);
}

TEST_F(Run, AStartWhoseCheckFindsSomethingAsksOnceAndStartsOnlyWhenTold) {
  rows.AddRows(2);
  rows.script = "鼠标左建单击,1,2\r\n鼠标中键上滚";
  messages.startAnyway = false;
  control.StartRun();
  EXPECT_TRUE(threads.started.empty());
  EXPECT_TRUE(log.Rows().empty());
  ASSERT_EQ(messages.questions.size(), 1u);
  EXPECT_EQ(messages.questions[0], StartQuestionText(CheckBeforeRun(rows.script, {})));
  EXPECT_NE(messages.questions[0].find("第1行：没有这种动作“鼠标左建单击”"), std::string::npos);
  messages.startAnyway = true;
  control.StartRun();
  EXPECT_EQ(threads.started.size(), 2u);
  // "开始" pressed again while the box is open is the same start.
  threads.EndAll();
  messages.whileAsking = [this] { control.StartRun(); };
  control.StartRun();
  messages.whileAsking = nullptr;
  EXPECT_EQ(messages.questions.size(), 3u);
  EXPECT_EQ(threads.started.size(), 4u);
  // A clean script asks nothing; neither does a start that is refused.
  threads.EndAll();
  rows.script = "鼠标中键上滚";
  control.StartRun();
  EXPECT_EQ(messages.questions.size(), 3u);
  EXPECT_EQ(threads.started.size(), 6u);
  threads.EndAll();
  rows.script = "鼠标左建单击,1,2";
  controls.SetLoopCountText("abc");
  control.StartRun();
  EXPECT_EQ(messages.questions.size(), 3u);
  EXPECT_EQ(messages.shown.back(), RunMessage::kBadLoopCount);
}

TEST_F(Run, RowsWhoseWindowsAreGoneAreNotStartedAndTheLogSaysSoOnce) {
  rows.AddRows(3);
  rows.values = {{1, {"a"}}, {2, {"b"}}, {3, {"c"}}};
  rows.script = "找图,{参数}.bmp,左键单击,0,";
  RunServices services = Services();
  services.windowExists = [](int64_t window) { return window != 1002; };
  std::vector<std::string> read;
  services.readTemplate = [&read](const std::string& path) {
    read.push_back(path);
    return std::string();
  };
  RunControl gone(services);
  gone.StartRun();
  ASSERT_EQ(threads.started.size(), 2u);
  EXPECT_EQ(Messages(), std::vector<std::string>{"窗口【1002】已关闭，不再执行"});
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(messages.questions.empty());
  // The gone row's template is not looked for (its worker never starts).
  EXPECT_EQ(read, (std::vector<std::string>{"a.bmp", "c.bmp"}));
  threads.RunAll();
  EXPECT_EQ(rows.objects[2]->calls.size(), 0u);
  EXPECT_EQ(rows.objects[3]->Names().front(), "BindWindow(1003,3,2,1,0,0)");
}

TEST_F(Run, AStartNobodyWatchesLogsWhatTheCheckFoundTellsOnceAndStarts) {
  rows.AddRows(2);
  rows.script = "键盘单个按键,Enter键,1\r\n延时,2,天";
  Notices notices;
  RunServices services = Services();
  services.notices = &notices;
  RunControl unattended(services);
  unattended.StartUnattended();
  EXPECT_EQ(threads.started.size(), 2u);
  EXPECT_TRUE(messages.questions.empty());
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{
                "开始前检查：第1行：键名“Enter键”不在键表里，不会按任何键（是不是“回车键”？）",
                "开始前检查：第2行：没有这种时间单位“天”（可以写毫秒、秒钟、分钟或小时），这一行不会执行"}));
  EXPECT_EQ(notices.told, std::vector<std::string>{"开始前检查到2个问题，已照常开始，详见日志"});
}

// A script with errors starts nothing, wherever the start comes from: "开始"
// says why in a box and asks nothing, the schedule's start logs it and
// tells the notices.
TEST_F(Run, AScriptWithErrorsStartsNothingAndSaysWhy) {
  rows.AddRows(2);
  rows.script = "鼠标左建单击,1,2\r\n跳转,无\r\n标签,a\r\n标签,a";
  control.StartRun();
  EXPECT_TRUE(threads.started.empty());
  EXPECT_TRUE(messages.questions.empty());
  ASSERT_EQ(messages.scriptErrors.size(), 1u);
  EXPECT_EQ(messages.scriptErrors[0],
            "脚本有错误，没有开始运行：\r\n第2行：要去的标签“无”不存在\r\n第4行：标签“a”和第3行的标签同名\r\n"
            "\r\n请先改正，再点开始。");

  Notices notices;
  RunServices services = Services();
  services.notices = &notices;
  RunControl unattended(services);
  unattended.StartUnattended();
  EXPECT_TRUE(threads.started.empty());
  const std::vector<std::string> m = Messages();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.back(), "没有开始：脚本有错误，请先改正");
  EXPECT_NE(std::find(m.begin(), m.end(), "开始前检查：第2行：要去的标签“无”不存在"), m.end());
  EXPECT_EQ(notices.told, std::vector<std::string>{"没有开始：脚本有错误，请先改正"});
}

}  // namespace
}  // namespace vorrel
