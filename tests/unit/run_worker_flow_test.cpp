// The worker on scripts that branch: labels and jumps, waiting find lines,
// find-colour lines and random delays, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/run_worker.h"
#include "fake_automation.h"
#include "virtual_wait_port.h"

namespace vorrel {
namespace {

using testing::FakeAutomation;
using testing::VirtualWaitPort;

constexpr int64_t kWindow = 77;

struct Flow : ::testing::Test {
  VirtualWaitPort wait;
  ControlsSnapshot controls;
  RunLog log;
  PauseCount pause{0};
  RunEnding ending;
  FakeAutomation automation{&wait.now};

  void Run(const std::string& script, const std::string& loops = "1", bool endless = false) {
    controls.SetScriptText(script);
    controls.SetLoopCountText(loops);
    controls.SetEndless(endless);
    WorkerEnvironment env{controls, log, wait, pause, 1920, 1080, &ending, 1};
    env.randomSeed = 99;
    RunWorker(kWindow, automation, env);
  }
  // The calls between binding and unbinding (or the end of the calls).
  std::vector<std::string> Body() const {
    std::vector<std::string> names = automation.Names();
    names.erase(names.begin());
    if (!names.empty() && names.back() == "UnbindWindow") names.pop_back();
    return names;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> m;
    for (const RunLogRow& r : log.Rows()) m.push_back(r.message);
    return m;
  }
  std::vector<int64_t> TimesOf(const std::string& call) const {
    std::vector<int64_t> times;
    for (const auto& c : automation.calls) {
      if (c.what == call) times.push_back(c.time);
    }
    return times;
  }
};

using Calls = std::vector<std::string>;

// A jump goes to its label every time, or at most its count of times and
// then falls through, which starts its count afresh: an inner loop runs
// its whole count again on each round of the outer one, and every pass
// starts with fresh counts.
TEST_F(Flow, JumpsAndTheirCounts) {
  const struct {
    std::string script;
    std::string loops;
    Calls calls;
  } cases[] = {
      {"标签,a\r\n鼠标中键上滚\r\n跳转,a,2\r\n鼠标中键下滚", "1", {"WheelUp", "WheelUp", "WheelUp", "WheelDown"}},
      {"标签,a\r\n鼠标中键上滚\r\n跳转,a,0\r\n鼠标中键下滚", "1", {"WheelUp", "WheelDown"}},
      {"跳转,b\r\n鼠标中键上滚\r\n标签,b\r\n鼠标中键下滚", "1", {"WheelDown"}},  // forward
      {"标签,a\r\n鼠标中键上滚\r\n跳转,a,1\r\n鼠标中键下滚",
       "2",
       {"WheelUp", "WheelUp", "WheelDown", "WheelUp", "WheelUp", "WheelDown"}},
      // Two rounds of the outer loop, each with the inner loop's three.
      {"标签,外\r\n鼠标左键按住\r\n标签,内\r\n鼠标中键上滚\r\n跳转,内,2\r\n鼠标左键松开\r\n跳转,外,1",
       "1",
       {"LeftDown", "WheelUp", "WheelUp", "WheelUp", "LeftUp", "LeftDown", "WheelUp", "WheelUp", "WheelUp", "LeftUp"}},
      // Two jumps to one label count apart.
      {"标签,a\r\n鼠标中键上滚\r\n跳转,a,1\r\n鼠标中键下滚\r\n跳转,a,1",
       "1",
       {"WheelUp", "WheelUp", "WheelDown", "WheelUp", "WheelUp", "WheelDown"}},
  };
  for (const auto& c : cases) {
    automation.calls.clear();
    Run(c.script, c.loops);
    EXPECT_EQ(Body(), c.calls) << c.script;
  }
}

// A label costs nothing; every other line, a jump too, is followed by the
// pause of 50 ms.
TEST_F(Flow, ALabelCostsNoWaitAndAJumpItsPause) {
  Run("标签,a\r\n标签,b\r\n鼠标中键上滚\r\n跳转,c,0\r\n标签,c\r\n鼠标中键下滚");
  EXPECT_EQ(TimesOf("WheelUp"), (std::vector<int64_t>{20}));     // right after binding
  EXPECT_EQ(TimesOf("WheelDown"), (std::vector<int64_t>{120}));  // the wheel's 50, the jump's 50
}

// An endless loop of jumps alone waits 50 ms a round, and a pass of labels
// alone waits 50 ms too: neither spins. A stop ends both within a round.
TEST_F(Flow, LoopsWithoutInputNeverSpinAndStopWithinARound) {
  for (const std::string script : {"标签,a\r\n跳转,a", "标签,a", "标签,a\r\n标签,b"}) {
    SCOPED_TRACE(script);
    automation.calls.clear();
    log.Clear();
    ending.EndStop();
    int passes = 0;
    // A pass that never waits would never let the clock move: the guard
    // throws after many passes, which the worker logs as a fault.
    automation.windowExists = [&] {
      if (++passes > 10000) throw std::runtime_error("spins");
      return true;
    };
    const int64_t start = wait.now;
    const int timers = wait.timers;
    wait.At(start + 1000, [this] { ending.BeginStop(); });
    Run(script, "1", true);
    EXPECT_EQ(Messages().back(), "窗口【77】已停止运行");
    EXPECT_LE(automation.calls.back().time - start, 1000 + 50 + 20);
    // About one wait every 50 ms in that second.
    EXPECT_GE(wait.timers - timers, 15);
    EXPECT_LE(wait.timers - timers, 22);
  }
}

// Paused in a tight loop, the worker waits for the resume at its next
// pause point: no line runs meanwhile, and it is paused within a round.
TEST_F(Flow, ATightLoopPausesWithinARound) {
  wait.At(1000, [this] { pause = 1; });
  wait.At(5000, [this] { pause = 0; });
  wait.At(6000, [this] { ending.BeginStop(); });
  Run("标签,a\r\n鼠标中键上滚\r\n跳转,a", "1", true);
  const std::vector<int64_t> turns = TimesOf("WheelUp");
  ASSERT_FALSE(turns.empty());
  for (int64_t t : turns) EXPECT_TRUE(t <= 1000 + 100 || t >= 5000) << t;
  EXPECT_GT(std::count_if(turns.begin(), turns.end(), [](int64_t t) { return t >= 5000; }), 5);
}

// A waiting find-image line looks every 50 to 80 ms until the picture
// shows, then clicks it and goes on at its label; one log line for the
// whole wait.
TEST_F(Flow, AWaitingFindClicksOnceThePictureShows) {
  wait.At(1500, [this] { automation.images["ok.bmp"] = {30, 40}; });
  Run("找图,ok.bmp,左键单击,0,10000,好,\r\n鼠标中键上滚\r\n标签,好\r\n鼠标中键下滚");
  const std::vector<int64_t> looks = TimesOf("FindImage(ok.bmp,0)");
  ASSERT_GE(looks.size(), 2u);
  EXPECT_EQ(looks.front(), 20);
  for (size_t i = 1; i < looks.size(); ++i) {
    EXPECT_GE(looks[i] - looks[i - 1], 50);
    EXPECT_LE(looks[i] - looks[i - 1], 80);
  }
  EXPECT_GE(looks.back(), 1500);
  EXPECT_LE(looks.back(), 1580);
  const Calls body = Body();
  EXPECT_EQ(Calls(body.end() - 3, body.end()), (Calls{"MoveTo(30,40)", "LeftClick", "WheelDown"}));
  EXPECT_EQ(std::count(body.begin(), body.end(), "WheelUp"), 0);
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"窗口【77】执行开始了", "窗口【77】【找图成功】ok.bmp", "窗口【77】执行完成了"}));
}

// A wait that runs out goes on at its "没找到" label; one that is found goes
// on at its "找到后" label, and empty labels go on at the next line.
TEST_F(Flow, AFindGoesOnByWhatItFound) {
  const struct {
    std::string line;
    bool shows;
    Calls after;  // the calls after the searches
  } cases[] = {
      {"找图,ok.bmp,不点击,0,300,好,没", false, {"RightDown"}},
      {"找图,ok.bmp,不点击,0,300,好,没", true, {"MoveTo(5,6)", "RightUp"}},
      {"找图,ok.bmp,不点击,0,300,,", false, {"WheelUp", "RightDown"}},
      {"找图,ok.bmp,右键单击,0,300", true, {"MoveTo(5,6)", "RightClick", "WheelUp", "RightDown"}},
  };
  for (const auto& c : cases) {
    automation.calls.clear();
    automation.images.clear();
    if (c.shows) automation.images["ok.bmp"] = {5, 6};
    const int64_t start = wait.now + 20;
    Run(c.line + "\r\n鼠标中键上滚\r\n标签,没\r\n鼠标右键按住\r\n跳转,完\r\n标签,好\r\n鼠标右键松开\r\n标签,完");
    Calls body = Body();
    const auto lastLook =
        std::find_if(body.rbegin(), body.rend(), [](const std::string& s) { return s.starts_with("FindImage"); });
    EXPECT_EQ(Calls(lastLook.base(), body.end()), c.after) << c.line << c.shows;
    const std::vector<int64_t> looks = TimesOf("FindImage(ok.bmp,0)");
    if (c.shows) {
      EXPECT_EQ(looks.size(), 1u);
    } else {
      // Looks until the 300 ms have passed, the last one at or before them.
      EXPECT_GE(looks.size(), 4u);
      EXPECT_LE(looks.back() - start, 300);
      EXPECT_GE(looks.back() - start, 300 - 80);
    }
  }
}

// A pause in a long wait holds the looks; the wait's time runs on meanwhile,
// and a look after the resume comes before the line gives up. A stop ends
// the wait at once, logging no result.
TEST_F(Flow, PauseAndStopInsideALongWait) {
  wait.At(1000, [this] { pause = 1; });
  wait.At(4000, [this] { pause = 0; });
  Run("找图,no.bmp,不点击,0,2000\r\n鼠标中键上滚");
  const std::vector<int64_t> looks = TimesOf("FindImage(no.bmp,0)");
  for (int64_t t : looks) EXPECT_TRUE(t <= 1000 + 80 || t >= 4000) << t;
  ASSERT_FALSE(looks.empty());
  EXPECT_GE(looks.back(), 4000);
  EXPECT_LT(looks.back(), 4100);
  EXPECT_EQ(Messages()[1], "窗口【77】【找图失败】no.bmp");

  automation.calls.clear();
  log.Clear();
  wait.At(wait.now + 3000, [this] { ending.BeginStop(); });
  const int64_t start = wait.now;
  Run("找图,no.bmp,不点击,0,600000\r\n鼠标中键上滚");
  EXPECT_LE(automation.calls.back().time - start, 3000 + 100);
  EXPECT_EQ(automation.calls.back().what, "UnbindWindow");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"窗口【77】执行开始了", "窗口【77】已停止运行"}));
}

TEST_F(Flow, FindColourSearchesItsAreaClicksTheFirstPointAndLogsTheColour) {
  automation.colours["10,20,300,400"] = {55, 66};
  Run("找色,10,20,300,400,C81E1E|1:0:FAFAFA,左键双击,,好\r\n鼠标中键上滚\r\n标签,好\r\n"
      "找色,0,0,9999,9999,00FF00,左键单击,200,,没\r\n鼠标中键下滚\r\n标签,没");
  const Calls body = Body();
  ASSERT_GE(body.size(), 5u);
  EXPECT_EQ(Calls(body.begin(), body.begin() + 4),
            (Calls{"FindColour(10,20,300,400)", "MoveTo(55,66)", "LeftDoubleClick", "FindColour(0,0,9999,9999)"}));
  EXPECT_EQ(std::count(body.begin(), body.end(), "WheelUp"), 0);
  EXPECT_EQ(std::count(body.begin(), body.end(), "WheelDown"), 0);
  EXPECT_GE(std::count(body.begin(), body.end(), "FindColour(0,0,9999,9999)"), 3);
  EXPECT_EQ(automation.lastColourPattern.anchor, (ChannelRange{{0, 0xFF, 0}, {0, 0xFF, 0}}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"窗口【77】执行开始了", "窗口【77】【找色成功】C81E1E|1:0:FAFAFA",
                                                  "窗口【77】【找色失败】00FF00", "窗口【77】执行完成了"}));
}

TEST_F(Flow, AColourSearchThatCannotCaptureIsToldOncePerLine) {
  automation.colourProblems["0,0,9,9"] = {{SearchProblem::Kind::kNoCapture, 0, "窗口已最小化"}};
  Run("找色,0,0,9,9,FFFFFF,不点击\r\n找色,0,0,9,9,000000,不点击", "2");
  const std::string told = "窗口【77】第1行找色失败：无法截取窗口画面（窗口已最小化）";
  const std::vector<std::string> m = Messages();
  EXPECT_EQ(std::count(m.begin(), m.end(), told), 1);
  EXPECT_EQ(std::count(m.begin(), m.end(), "窗口【77】第2行找色失败：无法截取窗口画面（窗口已最小化）"), 1);
  EXPECT_EQ(std::count(m.begin(), m.end(), "窗口【77】【找色失败】FFFFFF"), 2);
}

// A random delay waits a whole number of its unit drawn from its range:
// every value comes up, none outside, at each run of the line.
TEST_F(Flow, ARandomDelayStaysInItsRangeAndReachesBothEnds) {
  Run("鼠标中键上滚\r\n延时,1~3,毫秒", "300");
  const std::vector<int64_t> turns = TimesOf("WheelUp");
  ASSERT_EQ(turns.size(), 300u);
  std::set<int64_t> gaps;
  for (size_t i = 1; i < turns.size(); ++i) gaps.insert(turns[i] - turns[i - 1] - 100);
  EXPECT_EQ(gaps, (std::set<int64_t>{1, 2, 3}));

  automation.calls.clear();
  Run("鼠标中键上滚\r\n延时,3～1,秒钟", "60");
  const std::vector<int64_t> seconds = TimesOf("WheelUp");
  std::set<int64_t> waited;
  for (size_t i = 1; i < seconds.size(); ++i) waited.insert(seconds[i] - seconds[i - 1] - 100);
  EXPECT_EQ(waited, (std::set<int64_t>{1000, 2000, 3000}));
}

// A script edited during the run into one that cannot run is not taken:
// the worker says so once and goes on with the script it had.
TEST_F(Flow, AnEditThatCannotRunKeepsTheScriptTheWorkerHad) {
  wait.At(120, [this] { controls.SetScriptText("跳转,无\r\n鼠标中键下滚"); });
  wait.At(400, [this] { controls.SetEndless(false); });
  Run("鼠标中键上滚", "1", true);
  const Calls body = Body();
  EXPECT_GE(body.size(), 5u);
  EXPECT_EQ(std::count(body.begin(), body.end(), "WheelDown"), 0);
  const std::vector<std::string> m = Messages();
  EXPECT_EQ(std::count(m.begin(), m.end(), "窗口【77】脚本有错误（第1行：要去的标签“无”不存在），仍按修改前的脚本执行"),
            1);
}

// A worker handed a script that cannot run and none before it runs no line,
// says so once, and still waits a pause per pass.
TEST_F(Flow, AScriptThatCannotRunFromTheStartRunsNothing) {
  Run("鼠标中键上滚\r\n标签,a\r\n标签,a", "3");
  EXPECT_TRUE(Body().empty());
  EXPECT_EQ(Messages(), (std::vector<std::string>{"窗口【77】执行开始了",
                                                  "窗口【77】脚本有错误（第3行：标签“a”和第2行的标签同名），没有执行",
                                                  "窗口【77】执行完成了"}));
  EXPECT_EQ(automation.calls.back().time, 20 + 3 * 50);
}

// A waiting find reads the window's own values into its paths once for the
// line, and names the path as the line writes it.
TEST_F(Flow, AWaitingFindUsesTheWindowsOwnValues) {
  wait.At(300, [this] { automation.images["t\\乙.bmp"] = {5, 6}; });
  controls.SetScriptText("找图,t\\{参数}.bmp,左键单击,0,2000\r\n");
  controls.SetLoopCountText("1");
  WorkerEnvironment env{controls, log, wait, pause, 1920, 1080, &ending, 1};
  env.values = {"乙"};
  RunWorker(kWindow, automation, env);
  const Calls body = Body();
  ASSERT_GE(body.size(), 4u);
  EXPECT_EQ(body.front(), "FindImage(t\\乙.bmp,0)");
  EXPECT_EQ(Calls(body.end() - 2, body.end()), (Calls{"MoveTo(5,6)", "LeftClick"}));
  EXPECT_EQ(Messages()[1], "窗口【77】【找图成功】t\\{参数}.bmp");
}

}  // namespace
}  // namespace vorrel
