// Ending the program while 88 real workers drive probe windows and append to
// the run log: every worker lets go of what it holds down, and nothing they
// use is destroyed. The scenario runs in a child process that ends the way
// the programs do (EndProcessNow, workers still parked), so a crash, a hang
// or a failed check shows as its exit.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

#include "engine/automation_adapter.h"
#include "engine/fixed_targets.h"
#include "engine/program_exit.h"
#include "engine/run_control.h"
#include "engine/thread_port.h"
#include "probe_process.h"

namespace vorrel::testing {
namespace {

std::string Handle(HWND h) { return std::to_string(reinterpret_cast<intptr_t>(h)); }

class NoBoxes : public RunMessages {
 public:
  void Show(RunMessage) override { ADD_FAILURE() << "the run showed a message box"; }
  void ShowScriptErrors(const std::string&) override { ADD_FAILURE() << "the run showed a message box"; }
};

// What a run's workers use. Made once and never destroyed, as in the
// programs: parked workers keep referring to it until the process is gone.
struct Run {
  Run(std::vector<TargetRow> rows, const std::string& script)
      : targets(std::move(rows), script), threads(SystemThreadPort()),
        control(RunServices{threads, targets, targets, controls, log, boxes, SystemWaitPort(),
                            [] { return NewSystemAutomation(); }, 1280, 1024, &ending}) {
    controls.SetScriptText(script);
    controls.SetEndless(true);
  }
  FixedTargets targets;
  ControlsSnapshot controls;
  RunLog log;
  NoBoxes boxes;
  RunEnding ending;
  WorkerThreadTable threads;
  RunControl control;
};

size_t StartRows(const RunLog& log) {
  size_t n = 0;
  for (const RunLogRow& row : log.Rows()) n += row.message.ends_with("】执行开始了");
  return n;
}

// Per window ("#n"), how far each held input is down: posted downs minus ups
// of Shift and of the left button.
std::map<std::string, std::pair<int, int>> StillDown(const std::vector<ProbeRecord>& records) {
  std::map<std::string, std::pair<int, int>> down;
  for (const ProbeRecord& r : records) {
    const size_t hash = r.window.find('#');
    if (r.sent || hash == std::string::npos) continue;
    const std::string n = r.window.substr(hash);
    if (r.msg == WM_KEYDOWN && r.wParam == VK_SHIFT) ++down[n].first;
    if (r.msg == WM_KEYUP && r.wParam == VK_SHIFT) --down[n].first;
    if (r.msg == WM_LBUTTONDOWN) ++down[n].second;
    if (r.msg == WM_LBUTTONUP) --down[n].second;
  }
  return down;
}

bool NothingDown(const std::vector<ProbeRecord>& records) {
  for (const auto& [n, down] : StillDown(records)) {
    if (down.first != 0 || down.second != 0) return false;
  }
  return true;
}

void EndWhileEightyEightWorkersRun() {
  ProbeProcess probe(L"Exit many", 88, 90000);
  ASSERT_TRUE(probe.Ready());
  std::vector<TargetRow> rows;
  std::set<std::string> starts;
  for (int i = 1; i <= 88; ++i) {
    const std::string h = Handle(probe.Hwnd("top#" + std::to_string(i)));
    rows.push_back({std::to_string(i), "Exit many", h});
    starts.insert("窗口【" + h + "】执行开始了");
  }
  // Most of the time a worker holds Shift and the left button down.
  Run* run = new Run(std::move(rows),
                     "鼠标指针移动,50,50\r\n键盘按键按住,Shift键\r\n鼠标左键按住\r\n延时,200,毫秒\r\n"
                     "鼠标左键松开\r\n键盘按键松开,Shift键\r\n");
  run->control.StartRun();
  // End while many workers hold input down and others are still starting
  // and appending to the log.
  const auto holding = [](const std::vector<ProbeRecord>& records) {
    int windows = 0;
    for (const auto& [n, down] : StillDown(records)) windows += down.first > 0;
    return windows;
  };
  for (int i = 0; i < 3000 && (StartRows(run->log) < 44 || holding(probe.Records()) < 20); ++i) Sleep(10);
  ASSERT_GE(StartRows(run->log), 44u);

  const int stuck = StopWorkersForExit(run->threads, run->ending, SystemWaitPort(), 20000);
  EXPECT_EQ(stuck, 0);
  for (int slot = 1; slot <= WorkerThreadTable::kSize; ++slot) {
    EXPECT_TRUE(run->ending.Released(slot) || !run->threads.At(slot).IsRunning()) << "worker " << slot;
  }

  // Parked workers log nothing more: no end lines, each start at most once.
  const size_t rowsAtStop = run->log.Rows().size();
  const auto records = probe.WaitFor(NothingDown, 20000);
  EXPECT_EQ(run->log.Rows().size(), rowsAtStop);
  std::multiset<std::string> logged;
  for (const RunLogRow& row : run->log.Rows()) logged.insert(row.message);
  for (const std::string& m : logged) {
    EXPECT_EQ(starts.count(m), 1u) << m;
    EXPECT_EQ(logged.count(m), 1u) << m;
  }
  EXPECT_GE(logged.size(), 44u);

  // Every window got the up of everything its worker had put down.
  const auto down = StillDown(records);
  EXPECT_GE(down.size(), 20u) << "windows that got any Shift or button";
  for (const auto& [n, d] : down) {
    EXPECT_EQ(d.first, 0) << "Shift still down in window " << n;
    EXPECT_EQ(d.second, 0) << "left button still down in window " << n;
  }
}

// The exit code of the child: 0, or 1 after its failures went to standard
// error, which the parent shows (a death-test child prints no results).
int ChildResult() {
  const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result->total_part_count(); ++i) {
    const ::testing::TestPartResult& part = result->GetTestPartResult(i);
    if (part.failed()) std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.message());
  }
  return result->Failed() ? 1 : 0;
}

TEST(ProgramExit, EndsWhileEightyEightWorkersRunAndLeavesNothingDown) {
  EXPECT_EXIT(
      {
        EndWhileEightyEightWorkersRun();
        EndProcessNow(ChildResult());
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vorrel::testing
