#include "engine/program_exit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/cancel_token.h"
#include "engine/run_worker.h"
#include "fake_automation.h"
#include "virtual_wait_port.h"

namespace vorrel {
namespace {

using testing::FakeAutomation;
using testing::VirtualWaitPort;

constexpr int64_t kWindow = 77;
constexpr int kSlot = 5;

LocalDateTime FixedTime() { return {2025, 3, 7, 9, 5, 12}; }

struct EndingWorker : ::testing::Test {
  VirtualWaitPort wait;
  ControlsSnapshot controls;
  RunLog log{FixedTime};
  PauseCount pause{0};
  FakeAutomation automation{&wait.now};
  RunEnding ending;

  void Run(const std::string& script, const std::string& loops, bool endless) {
    controls.SetScriptText(script);
    controls.SetLoopCountText(loops);
    controls.SetEndless(endless);
    WorkerEnvironment env{controls, log, wait, pause, 1920, 1080, &ending, kSlot};
    RunWorker(kWindow, automation, env);
  }
  // What the ending thread does to a running worker: the exit signal, then
  // one more pause (which wakes it).
  void ExitAt(int64_t time) {
    wait.At(time, [this] {
      ending.BeginExit();
      pause.fetch_add(1);
    });
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> m;
    for (const RunLogRow& r : log.Rows()) m.push_back(r.message);
    return m;
  }
};

// A process that ends keeps its workers parked for good; here the pause is
// lifted later only so the test's worker returns and can be inspected.
TEST_F(EndingWorker, ExitDuringADelayLetsGoOfHeldKeysAtOnceAndRunsNothingMore) {
  ExitAt(3000);
  wait.At(60'000, [this] { pause.store(0); });
  Run("键盘按键按住,Shift键\r\n鼠标左键按住\r\n延时,10,秒钟\r\n键盘单个按键,A键,1", "1", true);
  EXPECT_EQ(automation.Names(),
            (std::vector<std::string>{"BindWindow(77,3,2,1,0,0)", "KeyDown(16)", "LeftDown", "ReleaseHeldInput"}));
  EXPECT_EQ(automation.calls.back().time, 3000) << "released as soon as the exit began, not after the delay";
  EXPECT_TRUE(ending.Released(kSlot));
  EXPECT_FALSE(ending.Released(kSlot + 1));
  EXPECT_EQ(Messages(), std::vector<std::string>{"窗口【77】执行开始了"}) << "no end line when the program ends";
}

TEST_F(EndingWorker, ExitOfAWorkerTheUserHadPausedStillLetsGo) {
  wait.At(500, [this] { pause.fetch_add(1); });  // the user's pause
  ExitAt(5000);
  wait.At(60'000, [this] { pause.store(0); });
  Run("键盘按键按住,Ctrl键\r\n延时,1,秒钟", "3", false);
  const std::vector<std::string> names = automation.Names();
  ASSERT_EQ(names.back(), "ReleaseHeldInput");
  EXPECT_GE(automation.calls.back().time, 5000);
  EXPECT_LE(automation.calls.back().time, 5000 + kPausePollMs);
  EXPECT_EQ(std::count(names.begin(), names.end(), "KeyDown(17)"), 1);
}

// "停止运行" as the UI thread does it: the stop signal, every pause taken
// off, the worker woken.
TEST_F(EndingWorker, StopDuringALongDelayLetsGoUnbindsAndSaysSoAtOnce) {
  for (bool endless : {false, true}) {
    SCOPED_TRACE(endless);
    automation.calls.clear();
    log.Clear();
    ending.EndStop();
    const int64_t start = wait.now;
    wait.At(start + 3000, [this] { ending.BeginStop(); });
    Run("键盘按键按住,Shift键\r\n鼠标左键按住\r\n延时,2147483647,秒钟\r\n键盘单个按键,A键,1", "5", endless);
    EXPECT_EQ(automation.Names(), (std::vector<std::string>{"BindWindow(77,3,2,1,0,0)", "KeyDown(16)", "LeftDown",
                                                           "ReleaseHeldInput", "UnbindWindow"}));
    EXPECT_LE(automation.calls.back().time, start + 3000 + 1000) << "the wait ended with the stop";
    EXPECT_EQ(Messages(), (std::vector<std::string>{"窗口【77】执行开始了", "窗口【77】已停止运行"}));
  }
}

TEST_F(EndingWorker, StopOfAPausedWorkerEndsIt) {
  wait.At(500, [this] { pause.fetch_add(1); });
  wait.At(5000, [this] {
    ending.BeginStop();
    pause.store(0);
  });
  Run("键盘按键按住,Ctrl键\r\n延时,1,秒钟", "100", false);
  const std::vector<std::string> names = automation.Names();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], "ReleaseHeldInput");
  EXPECT_EQ(names.back(), "UnbindWindow");
  EXPECT_LE(automation.calls.back().time, 5000 + kPausePollMs);
  EXPECT_EQ(std::count(names.begin(), names.end(), "KeyDown(17)"), 1);
  EXPECT_EQ(Messages().back(), "窗口【77】已停止运行");
}

// The stop and the program's end reach an automation call in progress
// through the cancellation the worker hands it: a find-image whose capture
// waits for memory ends at once, not at the worker's next pause point.
class SearchDuringTheEnding : public FakeAutomation {
 public:
  using FakeAutomation::FakeAutomation;
  std::function<void()> duringSearch;
  std::vector<bool> cancelled;  // before and after duringSearch
  int FindImage(const ImageSearch& s, int& x, int& y, std::vector<SearchProblem>& problems) override {
    cancelled.push_back(s.cancel.Raised());
    if (duringSearch) duringSearch();
    cancelled.push_back(s.cancel.Raised());
    return FakeAutomation::FindImage(s, x, y, problems);
  }
};

TEST_F(EndingWorker, AFindImageInProgressHearsOfTheStopAndOfTheEnd) {
  for (const bool exiting : {false, true}) {
    SCOPED_TRACE(exiting);
    RunEnding runEnding;
    SearchDuringTheEnding search(&wait.now);
    search.images["a.bmp"] = {5, 6};
    search.duringSearch = [&] {
      if (exiting) {
        runEnding.BeginExit();
        pause.fetch_add(1);
      } else {
        runEnding.BeginStop();
      }
    };
    wait.At(wait.now + 60'000, [this] { pause.store(0); });
    log.Clear();
    controls.SetScriptText("找图,a.bmp,左键单击,0,\r\n键盘单个按键,A键,1");
    controls.SetLoopCountText("3");
    controls.SetEndless(false);
    WorkerEnvironment env{controls, log, wait, pause, 1920, 1080, &runEnding, kSlot};
    RunWorker(kWindow, search, env);
    EXPECT_EQ(search.cancelled, (std::vector<bool>{false, true}));
    const std::vector<std::string> names = search.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "FindImage(a.bmp,0)"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "KeyPress(65,1)"), 0) << "no line after the ending";
    std::vector<std::string> logged{"窗口【77】执行开始了"};
    if (!exiting) logged.push_back("窗口【77】已停止运行");
    EXPECT_EQ(Messages(), logged);
    pause.store(0);
  }
}

// The token a worker takes at its start: raised by a stop and by the end;
// the next run's workers get a fresh one, unless the program is ending.
TEST(RunEndingToken, IsRaisedByAStopAndByTheEndAndRenewedForTheNextRun) {
  RunEnding ending;
  const CancelToken first = ending.EndingToken();
  EXPECT_FALSE(first.Raised());
  ending.FinishPasses();
  EXPECT_FALSE(first.Raised()) << "finishing the passes cancels nothing";
  ending.BeginStop();
  EXPECT_TRUE(first.Raised());
  ending.EndStop();
  const CancelToken second = ending.EndingToken();
  EXPECT_FALSE(second.Raised());
  EXPECT_TRUE(first.Raised());
  ending.BeginExit();
  EXPECT_TRUE(second.Raised());
  ending.EndStop();
  EXPECT_TRUE(ending.EndingToken().Raised()) << "the end is for good";
}

// Finishing (the runner's first Ctrl+C) in the first of many passes.
struct FinishingWorker : EndingWorker, ::testing::WithParamInterface<bool> {};

TEST_P(FinishingWorker, EndsAfterTheCurrentPassWithItsEndLine) {
  wait.At(120, [this] { ending.FinishPasses(); });
  Run("鼠标中键上滚\r\n鼠标中键下滚\r\n鼠标中键上滚", "1000", GetParam());
  EXPECT_EQ(automation.Names(), (std::vector<std::string>{"BindWindow(77,3,2,1,0,0)", "WheelUp", "WheelDown",
                                                          "WheelUp", "UnbindWindow"}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"窗口【77】执行开始了", "窗口【77】执行完成了"}));
  EXPECT_FALSE(ending.Released(kSlot));
}

INSTANTIATE_TEST_SUITE_P(CountedAndEndless, FinishingWorker, ::testing::Bool());

// Threads whose end the test decides.
class ManualThreads : public ThreadPort {
 public:
  struct State {
    bool ended = false;
    int wakes = 0;
  };
  std::vector<std::shared_ptr<State>> started;

  std::unique_ptr<Thread> Start(std::function<void()>) override {
    started.push_back(std::make_shared<State>());
    return std::make_unique<Manual>(started.back());
  }

 private:
  class Manual : public Thread {
   public:
    explicit Manual(std::shared_ptr<State> s) : s_(std::move(s)) {}
    bool HasEnded() override { return s_->ended; }
    void Wake() override { ++s_->wakes; }
    uint32_t Id() const override { return 1; }

   private:
    std::shared_ptr<State> s_;
  };
};

struct StopForExit : ::testing::Test {
  ManualThreads port;
  WorkerThreadTable threads{port};
  VirtualWaitPort wait;
  RunEnding ending;

  void StartSlots(std::initializer_list<int> slots) {
    for (int slot : slots) threads.At(slot).Start([](const PauseCount&) {});
  }
};

TEST_F(StopForExit, PausesAndWakesEveryRunningWorkerThenWaitsUntilEachLetGoOrEnded) {
  StartSlots({1, 2, 88});
  wait.At(100, [this] { ending.NoteReleased(1); });
  wait.At(200, [this] { port.started[1]->ended = true; });  // slot 2 ends on its own
  wait.At(400, [this] { ending.NoteReleased(88); });
  EXPECT_EQ(StopWorkersForExit(threads, ending, wait), 0);
  EXPECT_TRUE(ending.Exiting());
  EXPECT_GE(wait.now, 400);
  EXPECT_LT(wait.now, 500) << "it returns once the last worker has answered";
  EXPECT_EQ(threads.At(1).PauseCountValue(), 1);
  EXPECT_EQ(threads.At(88).PauseCountValue(), 1);
  for (const auto& s : port.started) EXPECT_EQ(s->wakes, 1);
}

TEST_F(StopForExit, GivesUpOnAWorkerThatNeverAnswers) {
  StartSlots({3, 4});
  wait.At(50, [this] { ending.NoteReleased(3); });
  EXPECT_EQ(StopWorkersForExit(threads, ending, wait, 1000), 1);
  EXPECT_GE(wait.now, 1000);
  EXPECT_LT(wait.now, 1100);
}

TEST_F(StopForExit, NoRunningWorkerMeansNoWait) {
  EXPECT_EQ(StopWorkersForExit(threads, ending, wait), 0);
  EXPECT_EQ(wait.now, 0);
  EXPECT_TRUE(ending.Exiting());
}

// "停止所选" stops one slot: its stop and its token, and no other's; the
// run's stop and the program's end raise every slot's token. A slot's
// next worker starts with neither raised, unless the program ends.
TEST(RunEndingSlots, AStopOfOneSlotStopsThatSlotAlone) {
  RunEnding ending;
  const CancelToken three = ending.EndingToken(3);
  ending.StopSlot(3);
  EXPECT_TRUE(ending.Stopping(3));
  EXPECT_FALSE(ending.Stopping(4));
  EXPECT_FALSE(ending.Stopping());
  EXPECT_FALSE(ending.Stopping(0));
  EXPECT_TRUE(three.Raised());
  EXPECT_FALSE(ending.EndingToken(4).Raised());
  EXPECT_FALSE(ending.EndingToken().Raised());
  ending.NoteReleased(3);
  ending.ArmSlot(3);
  EXPECT_FALSE(ending.Stopping(3));
  EXPECT_FALSE(ending.Released(3));
  EXPECT_FALSE(ending.EndingToken(3).Raised());
  EXPECT_TRUE(three.Raised()) << "the stopped worker's token stays raised";

  const CancelToken four = ending.EndingToken(4);
  ending.BeginStop();
  EXPECT_TRUE(four.Raised());
  EXPECT_TRUE(ending.Stopping(4));
  ending.EndStop();
  EXPECT_FALSE(ending.EndingToken(4).Raised());
  ending.StopSlot(5);
  ending.EndStop();
  EXPECT_FALSE(ending.Stopping(5));

  ending.BeginExit();
  ending.ArmSlot(6);
  EXPECT_TRUE(ending.EndingToken(6).Raised()) << "nothing is armed again once the program ends";
}

// A worker stopped alone lets go of what it holds, as a stopped run's do.
TEST_F(EndingWorker, AWorkerStoppedAloneLetsGoAndSaysItStopped) {
  wait.At(500, [this] { ending.StopSlot(kSlot); });
  Run("键盘按键按住,Ctrl键\r\n延时,10,秒", "1", false);
  const std::vector<std::string> names = automation.Names();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[names.size() - 2], "ReleaseHeldInput");
  EXPECT_EQ(names.back(), "UnbindWindow");
  EXPECT_EQ(log.Rows().back().message, "窗口【77】已停止运行");
  EXPECT_LT(wait.now, 2000) << "the delay ends at the stop";
  EXPECT_TRUE(ending.Released(kSlot));
}

}  // namespace
}  // namespace vorrel
