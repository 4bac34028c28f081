// Starting, pausing and resuming a run, and the receiver of the run hotkeys.
// Everything here runs on the thread that owns the target list (the UI
// thread, or the runner's main thread) and never waits for a worker.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/automation_port.h"
#include "engine/program_exit.h"
#include "engine/run_log.h"
#include "engine/wait_port.h"
#include "engine/worker_controls.h"
#include "engine/worker_thread.h"
#include "script/window_values.h"

namespace vorrel {

// The refusals of a start, shown by whoever drives the run.
enum class RunMessage { kEmptyScript, kEmptyList, kNoWindows };

struct RunMessageText {
  const char* text;
  const char* title;
  bool errorIcon;  // stop sign; otherwise the exclamation mark
};
RunMessageText TextOf(RunMessage message);

class RunMessages {
 public:
  virtual ~RunMessages() = default;
  virtual void Show(RunMessage message) = 0;
};

// The target window list as the engine reads it; rows are numbered from 1.
class TargetList {
 public:
  virtual ~TargetList() = default;
  virtual int RowCount() const = 0;
  virtual std::string IdText(int row) const = 0;      // column "ID"
  virtual std::string HandleText(int row) const = 0;  // column "窗口标识符"
  // The row's per-window values (column "参数"); none by default.
  virtual WindowValues Values(int) const { return {}; }
  // The automation object serving worker `number`; null when there is none.
  // Shared, so a new search may replace the list's objects while a worker
  // keeps using its own.
  virtual std::shared_ptr<AutomationPort> Automation(int number) = 0;
};

// The action area, read and written back by the start.
class ScriptArea {
 public:
  virtual ~ScriptArea() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

struct HotkeyIds {
  int start = -1, pause = -1, resume = -1, exit = -1;
};

struct RunServices {
  WorkerThreadTable& threads;
  TargetList& targets;
  ScriptArea& script;
  WorkerControls& controls;
  RunLog& log;
  RunMessages& messages;
  // The wait port of whatever thread calls it (workers wait through it).
  WaitPort& wait;
  // Makes an object for a row that has none (rows added by picking).
  std::function<std::shared_ptr<AutomationPort>()> newAutomation;
  int screenWidth = 0;
  int screenHeight = 0;
  // Signals that end this control's workers early (the runner's Ctrl+C, the
  // end of the program); none when the run only ends by itself.
  RunEnding* ending = nullptr;
};

// Log texts of the run commands.
inline constexpr const char* kPausedText = "执行暂停了";
inline constexpr const char* kResumedByButtonText = "脚本恢复执行";
inline constexpr const char* kResumedByHotkeyText = "执行恢复了";

std::string TooManyRowsText(int rows);
std::string NoWindowForRowText(int row);

// Workers use the services given here, so a RunControl (and what its
// services refer to) must outlive every worker it starts.
class RunControl {
 public:
  explicit RunControl(RunServices services) : s_(std::move(services)) {}

  // Cleans the script, writes it back, refuses an empty script or list,
  // then starts the workers.
  void StartRun();
  // One worker per row (at most the table's 88); a row whose worker still
  // runs keeps it.
  void StartWorkers();
  void PauseRun(const std::string& logText);
  void ResumeRun(const std::string& logText);
  void ReceiveHotkey(int id, const HotkeyIds& ids, const std::function<void()>& closeMainWindow);

 private:
  RunServices s_;
};

}  // namespace vorrel
