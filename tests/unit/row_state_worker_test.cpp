// What a worker shows of itself in its row's record, read at moments of
// the virtual clock as the list would read it.
#include <gtest/gtest.h>

#include <new>

#include "engine/row_words.h"
#include "engine/run_worker.h"
#include "script/script_cleanup.h"
#include "fake_automation.h"
#include "virtual_wait_port.h"

namespace vorrel {
namespace {

using testing::FakeAutomation;
using testing::VirtualWaitPort;

constexpr int64_t kWindow = 5150;

struct Notices : RunNotices {
  std::vector<std::string> told;
  void Notice(const std::string& text) override { told.push_back(text); }
};

struct RowOfWorker : ::testing::Test {
  VirtualWaitPort wait;
  ControlsSnapshot controls;
  RunLog log;
  PauseCount pause{0};
  RunEnding ending;
  FakeAutomation automation{&wait.now};
  RowRecord record;
  Notices notices;
  // The cells at each moment asked for (Sample), in time order.
  std::vector<std::pair<int64_t, RowCells>> seen;

  void Sample(int64_t at) {
    wait.At(at, [this] { seen.push_back({wait.now, CellsOf(record.Read())}); });
  }
  void Run(const std::string& script, const std::string& loops, bool endless = false) {
    controls.SetScriptText(script);
    controls.SetLoopCountText(loops);
    controls.SetEndless(endless);
    WorkerEnvironment env{controls, log, wait, pause, 1920, 1080, &ending, 1};
    env.record = &record;
    env.notices = &notices;
    env.identity = {7, "记事本"};
    RunWorker(kWindow, automation, env);
  }
};

// Bound at 0 and 20 ms after it the first line: each line then 50 ms, the
// delay 1000 ms before its 50.
constexpr const char* kScript = "鼠标中键上滚\r\n延时,1000,毫秒\r\n鼠标中键下滚";

TEST_F(RowOfWorker, ACountedRunShowsEachLinePassAndWait) {
  for (int64_t at : {50, 500, 1100, 1200, 2300}) Sample(at);
  Run(kScript, "2");
  const std::vector<std::pair<int64_t, RowCells>> want = {
      {50, {"运行中", "0/2", "1 鼠标中键上滚"}},   {500, {"等待中", "0/2", "2 延时"}},  // inside the delay
      {1100, {"运行中", "0/2", "2 延时"}},                                              // the pause after it
      {1200, {"运行中", "1/2", "1 鼠标中键上滚"}}, {2300, {"运行中", "1/2", "3 鼠标中键下滚"}},
  };
  EXPECT_EQ(seen, want);
  EXPECT_EQ(CellsOf(record.Read()), (RowCells{"已完成", "2/2", "3 鼠标中键下滚"}));
}

// Paused inside the delay, the row says so; resumed, it waits out the
// delay's time left, which the pause has used up.
TEST_F(RowOfWorker, APauseShowsWhileTheWorkerIsHeld) {
  wait.At(500, [this] { pause = 1; });
  Sample(2000);
  wait.At(3000, [this] { pause = 0; });
  Sample(3010);
  Run(kScript, "1");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].second, (RowCells{"已暂停", "0/1", "2 延时"}));
  EXPECT_EQ(seen[1].second, (RowCells{"运行中", "0/1", "2 延时"}));
}

// An endless run counts its passes alone; its delay, folded into the pause
// after its line, is a wait too; a stop of this row ends it as "已停止".
TEST_F(RowOfWorker, AnEndlessRunCountsPassesAndStopsAlone) {
  Sample(300);
  wait.At(1000, [this] { ending.StopSlot(1); });
  Run("鼠标中键上滚\r\n延时,100,毫秒", "1", true);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].second, (RowCells{"等待中", "1", "2 延时"}));
  // Passes end at 220, 420, 620 and 820 ms; the one in hand at the stop is not done.
  EXPECT_EQ(CellsOf(record.Read()), (RowCells{"已停止", "4", "2 延时"}));
  EXPECT_EQ(log.Rows().back().message, "窗口【5150】已停止运行");
  EXPECT_TRUE(notices.told.empty()) << "a stop the user made is not told back";
}

// A find line that waits is "等待中" until it finds; one that looks once is not.
TEST_F(RowOfWorker, AWaitingFindLineWaits) {
  Sample(100);
  wait.At(400, [this] { automation.images["a.bmp"] = {5, 6}; });
  Sample(500);  // found between 400 and 480: moving to it and clicking
  Run("找图,a.bmp,左键单击,0,1000,,", "1");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].second, (RowCells{"等待中", "0/1", "1 找图"}));
  EXPECT_EQ(seen[1].second, (RowCells{"运行中", "0/1", "1 找图"}));
}

// How a run ends that the user must hear of: its row says so, and the
// notice names the row and title.
TEST_F(RowOfWorker, AClosedWindowAndAFaultAreShownAndTold) {
  automation.windowExists = [this] { return wait.now < 100; };
  Run(kScript, "3");
  EXPECT_EQ(CellsOf(record.Read()).state, "已关闭");
  EXPECT_EQ(notices.told, std::vector<std::string>{"第7行“记事本”：窗口【5150】已关闭，不再执行"});

  notices.told.clear();
  automation.windowExists = nullptr;
  automation.onKeyPress = [] { throw std::bad_alloc(); };
  Run("键盘单个按键,A键,1", "1");
  EXPECT_EQ(CellsOf(record.Read()), (RowCells{"出错", "0/1", "1 键盘单个按键"}));
  EXPECT_EQ(notices.told, std::vector<std::string>{"第7行“记事本”：窗口【5150】出错停止了：内存不足"});
}

// Every row a worker logs carries its window, whatever the text.
TEST_F(RowOfWorker, TheWorkersLogRowsCarryItsWindow) {
  Run("找图,missing.bmp,左键单击,0,0,,\r\n延时,1,毫秒", "1");
  const std::vector<RunLogRow> rows = log.Rows();
  ASSERT_GE(rows.size(), 3u);
  for (const RunLogRow& row : rows) EXPECT_EQ(row.window, kWindow) << row.message;
}

// A script tidied from a file shows and logs its lines by the file's
// numbers: the ones the user finds.
TEST_F(RowOfWorker, LinesAreNamedAsTheUserFindsThem) {
  automation.problems["missing.bmp"] = {{SearchProblem::Kind::kUnreadableTemplate, 0, "找不到"}};
  const TidiedScript tidied = TidyScript("\r\n鼠标中键上滚\r\n\r\n\r\n找图,missing.bmp,左键单击,0,0,,");
  Sample(40);
  controls.SetScriptText(tidied.text, tidied.lineNumbers);
  controls.SetLoopCountText("1");
  WorkerEnvironment env{controls, log, wait, pause, 1920, 1080, &ending, 1};
  env.record = &record;
  RunWorker(kWindow, automation, env);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].second.line, "2 鼠标中键上滚");
  EXPECT_EQ(CellsOf(record.Read()).line, "5 找图");
  EXPECT_EQ(log.Rows()[1].message, "窗口【5150】第5行找图失败：无法读取图片文件 missing.bmp（找不到）");
}

}  // namespace
}  // namespace vorrel
