// The per-row commands: each acts on the workers of the rows it is given
// and on no other; and the rows' records through a start.
#include <gtest/gtest.h>

#include "engine/row_words.h"
#include "run_control_rig.h"

namespace vorrel {
namespace {

using testing::Notices;
struct RowsOfARun : testing::RunRig {};

// Rows 1 to 3 on windows 1001 to 1003, workers 1 to 3, started.
struct RowCommands : RowsOfARun {
  void SetUp() override {
    rows.AddRows(3);
    rows.script = "鼠标中键上滚";
    controls.SetScriptText(rows.script);
    control.StartRun();
    ASSERT_EQ(threads.started.size(), 3u);
    log.Clear();
  }
  std::vector<int> Pauses() {
    return {table.At(1).PauseCountValue(), table.At(2).PauseCountValue(), table.At(3).PauseCountValue()};
  }
};

constexpr int kOwn = WorkerThread::kOwnPause;

TEST_F(RowCommands, PauseAndResumeOfRowsLeaveTheOthersAsTheyAre) {
  control.PauseRows({2});
  control.PauseRows({2});  // once is enough
  EXPECT_EQ(Pauses(), (std::vector<int>{0, kOwn, 0}));
  // The global pause comes on top; a global resume lets every row go on.
  control.PauseRun(kPausedText);
  EXPECT_EQ(Pauses(), (std::vector<int>{1, kOwn + 1, 1}));
  control.ResumeRun(kResumedByButtonText);
  EXPECT_EQ(Pauses(), (std::vector<int>{0, 0, 0}));
  // "恢复所选" takes off every pause of its rows, the global ones too.
  control.PauseRun(kPausedText);
  control.PauseRun(kPausedText);
  control.ResumeRows({3, 1, 3});
  EXPECT_EQ(Pauses(), (std::vector<int>{0, 2, 0}));
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"窗口【1002】暂停了（暂停所选）", "窗口【1002】暂停了（暂停所选）", "执行暂停了",
                                      "脚本恢复执行", "执行暂停了", "执行暂停了", "窗口【1003】恢复执行（恢复所选）",
                                      "窗口【1001】恢复执行（恢复所选）"}));
  EXPECT_EQ(log.Rows()[0].window, 1002);
}

TEST_F(RowCommands, AStopOfRowsStopsThoseAloneAndFreesThemFromAPause) {
  control.PauseRun(kPausedText);
  control.StopRows({2});
  EXPECT_TRUE(ending.Stopping(2));
  EXPECT_FALSE(ending.Stopping(1));
  EXPECT_FALSE(ending.Stopping(3));
  EXPECT_FALSE(ending.Stopping());
  EXPECT_EQ(Pauses(), (std::vector<int>{1, 0, 1}));
  // A pause of a stopping row would hold it on its way out.
  control.PauseRows({2});
  EXPECT_EQ(Pauses(), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"执行暂停了", "窗口【1002】正在停止：做完手上的动作、松开按住的键后结束",
                                      "暂停所选：所选的窗口都没有在运行"}));
}

TEST_F(RowCommands, ARestartStartsAFreshWorkerOnlyForRowsWhoseWorkerEnded) {
  control.StopRows({2});
  threads.started[1]->ended = true;  // worker 2 has stopped
  control.RestartRows({1, 2});
  ASSERT_EQ(threads.started.size(), 4u);
  EXPECT_FALSE(ending.Stopping(2)) << "the fresh worker is not stopped";
  EXPECT_EQ(Messages(), (std::vector<std::string>{"窗口【1002】正在停止：做完手上的动作、松开按住的键后结束",
                                                  "窗口【1001】还在运行，没有重新开始"}));
  // It runs from the first line, in the same worker and on the row's object.
  rows.objects[2]->calls.clear();
  threads.RunAll();
  EXPECT_EQ(rows.objects[2]->Names().front(), "BindWindow(1002,3,2,1,0,0)");
  EXPECT_EQ(rows.objects[2]->Names()[1], "WheelUp");
}

TEST_F(RowCommands, CommandsOnRowsWithoutRunningWorkersOnlySaySo) {
  threads.EndAll();
  control.PauseRows({1, 2});
  control.ResumeRows({3});
  control.StopRows({1});
  control.PauseRows({0, 9});  // no such rows
  EXPECT_EQ(Pauses(), (std::vector<int>{0, 0, 0}));
  EXPECT_FALSE(ending.Stopping(1));
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"暂停所选：所选的窗口都没有在运行", "恢复所选：所选的窗口都没有在运行",
                                      "停止所选：所选的窗口都没有在运行", "暂停所选：所选的窗口都没有在运行"}));
}

TEST_F(RowCommands, ARestartWaitsForAStoppedRunToEnd) {
  control.StopRun();
  control.RestartRows({1});
  EXPECT_EQ(threads.started.size(), 3u);
  EXPECT_EQ(Messages().back(), kStillStoppingText);
  threads.EndAll();
  control.RestartRows({1});
  EXPECT_EQ(threads.started.size(), 4u);
  EXPECT_FALSE(ending.Stopping(1));
}

// The records a start makes: each window's row shows its worker's state
// from the start on, and a window gone at the start shows "已关闭" and is
// told with its row and title.
TEST_F(RowsOfARun, AStartGivesEveryWindowItsRecord) {
  rows.AddRows(3);
  rows.titles = {{2, "记事本"}};
  rows.script = "鼠标中键上滚";
  controls.SetScriptText(rows.script);
  controls.SetLoopCountText("2");
  Notices notices;
  RunServices services = Services();
  services.windowExists = [](int64_t window) { return window != 1002; };
  services.notices = &notices;
  RunControl run(services);
  run.StartRun();
  RowCellsReader reader;
  reader.Read(run.States());
  EXPECT_EQ(reader.Cells(1001), (RowCells{"运行中", "0", ""}));
  EXPECT_EQ(reader.Cells(1002), (RowCells{"已关闭", "0", ""}));
  EXPECT_EQ(reader.Cells(1004), RowCells{});
  EXPECT_EQ(notices.told, std::vector<std::string>{"第2行“记事本”：窗口【1002】已关闭，不再执行"});
  threads.RunAll();
  const std::vector<RowCellsReader::Change> changes = reader.Read(run.States());
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(reader.Cells(1003), (RowCells{"已完成", "2/2", "1 鼠标中键上滚"}));
}

}  // namespace
}  // namespace vorrel
