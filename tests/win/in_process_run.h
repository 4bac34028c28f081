// A run made in this process, with real worker threads, on probe windows
// of another process: what the tests of pause, stop and waiting lines drive.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/automation_adapter.h"
#include "engine/fixed_targets.h"
#include "engine/program_exit.h"
#include "engine/run_control.h"
#include "watched_waits.h"

namespace vorrel::testing {

// Records written by workers and read by the test thread.
template <typename T>
class LockedList {
 public:
  void Add(T value) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(value));
  }
  std::vector<T> Items() const {
    std::lock_guard lock(mutex_);
    return items_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<T> items_;
};

class Boxes : public RunMessages {
 public:
  void Show(RunMessage m) override { shown.Add(m); }
  void ShowScriptErrors(const std::string& text) override { scriptErrors.Add(text); }
  LockedList<std::string> scriptErrors;
  LockedList<RunMessage> shown;
};

// The target rows of an in-process run: one per window.
inline std::vector<TargetRow> RowsOf(const std::vector<HWND>& windows) {
  std::vector<TargetRow> rows;
  for (HWND h : windows) {
    rows.push_back({std::to_string(rows.size() + 1), "", std::to_string(reinterpret_cast<intptr_t>(h))});
  }
  return rows;
}

// The objects of an in-process run, on probe windows.
struct InProcessRun {
  InProcessRun(HWND h1, HWND h2, const std::string& script) : InProcessRun(std::vector<HWND>{h1, h2}, script) {}
  InProcessRun(const std::vector<HWND>& windows, const std::string& script)
      : targets(RowsOf(windows), script + "\r\n") {
    controls.SetScriptText(script);
  }
  FixedTargets targets;
  ControlsSnapshot controls;
  RunLog log;
  Boxes boxes;
  struct Notices : RunNotices {
    LockedList<std::string> told;
    void Notice(const std::string& text) override { told.Add(text); }
  } notices;
  WorkerThreadTable threads{SystemThreadPort()};
  RunEnding ending;
  WatchedWaits waits;
  RunControl control{RunServices{threads, targets, targets, controls, log, boxes, waits,
                                 [] { return NewSystemAutomation(); }, 1280, 1024, &ending, nullptr, nullptr, &notices,
                                 SystemWindowHung}};

  bool WaitForWorkersToEnd(int ms) {
    for (int waited = 0; waited < ms && threads.AnyRunning(); waited += 50) Sleep(50);
    return !threads.AnyRunning();
  }
};

// However a test ends (an assertion returns early, a wait times out), the
// run's objects are never destroyed under live workers: the run is told to
// end and waited for, and workers that outlive the wait keep their objects
// (the test fails instead of crashing).
class RunKeeper {
 public:
  explicit RunKeeper(std::unique_ptr<InProcessRun> run, int waitMs = 20000) : run_(std::move(run)), waitMs_(waitMs) {}
  ~RunKeeper() {
    run_->controls.SetEndless(false);
    for (int n = 1; n <= WorkerThreadTable::kSize; ++n) {
      while (run_->threads.At(n).PauseCountValue() > 0) run_->threads.At(n).Resume();
    }
    if (!run_->WaitForWorkersToEnd(waitMs_)) {
      ADD_FAILURE() << "workers still run: the run's objects are left alive for them";
      (void)run_.release();
    }
  }
  InProcessRun& operator*() { return *run_; }
  InProcessRun* operator->() { return run_.get(); }

 private:
  std::unique_ptr<InProcessRun> run_;
  int waitMs_;
};

}  // namespace vorrel::testing
