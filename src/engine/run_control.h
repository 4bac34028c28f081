// Starting, pausing and resuming a run, and the receiver of the run hotkeys.
// Everything here runs on the thread that owns the target list (the UI
// thread, or the runner's main thread) and never waits for a worker.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/answer_watch.h"
#include "engine/automation_port.h"
#include "engine/program_exit.h"
#include "engine/row_state.h"
#include "engine/run_check.h"
#include "engine/run_log.h"
#include "engine/run_notices.h"
#include "engine/wait_port.h"
#include "engine/worker_controls.h"
#include "engine/worker_thread.h"
#include "script/window_values.h"

namespace vorrel {

// The refusals of a start, shown by whoever drives the run.
enum class RunMessage { kEmptyScript, kEmptyList, kNoWindows, kBadLoopCount };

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
  // The check before a start found something (StartQuestionText): true
  // to start anyway. Without a user to ask, the start goes on.
  virtual bool ConfirmStart(const std::string& /*question*/) { return true; }
  // The script has errors and nothing starts (ScriptErrorsText).
  virtual void ShowScriptErrors(const std::string& text) = 0;
};

// The target window list as the engine reads it; rows are numbered from 1.
class TargetList {
 public:
  virtual ~TargetList() = default;
  virtual int RowCount() const = 0;
  virtual std::string IdText(int row) const = 0;      // column "ID"
  virtual std::string HandleText(int row) const = 0;  // column "窗口标识符"
  // The row's window title, as the list shows it; what notices about the
  // window name. None by default.
  virtual std::string TitleText(int) const { return {}; }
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
  // The number the user finds each line of Text() at, where that is not
  // its place (a script tidied from a file); empty: its place.
  virtual std::vector<int32_t> LineNumbers() const { return {}; }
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
  // Whether a window is still there: a row whose window is gone is not
  // started. Null: every listed window is taken to be there.
  std::function<bool(int64_t)> windowExists = nullptr;
  // How the check before a start reads a template file; null: no file is
  // read (the lines are still checked).
  TemplateReadCheck readTemplate = nullptr;
  // Told of what workers could not do, beside their log lines.
  RunNotices* notices = nullptr;
  // Whether the system judges a window hung (SystemWindowHung): rows of
  // such windows show "未响应" (AnswerWatch). Null: nothing is watched.
  HungCheck windowHung = nullptr;
};

// Log texts of the run commands.
inline constexpr const char* kPausedText = "执行暂停了";
inline constexpr const char* kResumedByButtonText = "脚本恢复执行";
inline constexpr const char* kResumedByHotkeyText = "执行恢复了";
inline constexpr const char* kStopNothingText = "停止运行：没有正在运行的窗口";
inline constexpr const char* kStillStoppingText = "没有开始：上一次运行还在停止中，请稍后再点开始";
inline constexpr const char* kExitingText = "没有开始：程序正在退出";

std::string StoppingText(int workers);  // "停止运行：正在停止N个窗口…"
// "N个窗口还在运行，没有重新开始…": a start that found workers running.
std::string StillRunningText(int workers);
std::string BadLoopCountText(const std::string& loopCount);

// Whether "循环次数" holds a count a run can take: a whole number of at
// least 1 in decimal digits, blanks around it allowed.
bool IsValidLoopCount(std::string_view text);

std::string TooManyRowsText(int rows);
std::string NoWindowForRowText(int row);
std::string AlreadyDrivenText(int64_t window);
std::string NoFreeWorkerText(int64_t window);

// Workers use the services given here, so a RunControl (and what its
// services refer to) must outlive every worker it starts.
class RunControl {
 public:
  explicit RunControl(RunServices services)
      : s_(std::move(services)), watch_(states_, s_.windowHung, s_.log, s_.notices), watchThread_(watch_) {}

  // Cleans the script, writes it back, refuses an empty script or list,
  // checks the script (CheckBeforeStart): says so and starts nothing when
  // the script has errors, asks whether to start when the check found
  // anything else, then starts the workers. A start while that question is
  // open does nothing.
  void StartRun();
  // A start nobody watches (the schedule): what the check finds is logged,
  // one line each, and told once to the notices, and the workers start,
  // unless the script has errors.
  void StartUnattended();
  // The findings of the script in the action area for the rows a start
  // would start now (not the rows whose window is gone or already driven).
  std::vector<RunFinding> CheckBeforeStart();
  // One worker per row (at most the table's 88). A window that already has
  // a running worker keeps it and gets no second one, whatever row it is
  // in now (the log says so); a row whose window is gone gets none, and the
  // log says ClosedLogText. Nothing starts while the program ends or a
  // stopped run's workers are still ending (the log says why), nor with a
  // loop count a run cannot take (a message says so).
  void StartWorkers();
  // "停止运行": every running worker ends at its next pause point, letting go
  // of what it holds; a later start begins afresh.
  void StopRun();
  void PauseRun(const std::string& logText);
  // Every worker takes one pause off, and its own ("暂停所选") too.
  void ResumeRun(const std::string& logText);
  void ReceiveHotkey(int id, const HotkeyIds& ids, const std::function<void()>& closeMainWindow);

  // The per-row commands act on the workers of the windows of `rows`
  // (places in the list, from 1) and on no other; each logs one line per
  // window it acts on (row_words.h), or NoneRunningText when none of the
  // rows has a running worker.
  // "暂停所选": each holds at its next pause point, until "恢复所选" or "恢复".
  void PauseRows(const std::vector<int>& rows);
  // "恢复所选": each takes off every pause, its own and the global ones.
  void ResumeRows(const std::vector<int>& rows);
  // "停止所选": each stops as a stopped run's workers do (it finishes the
  // operation in hand, lets go of what it holds, unbinds and logs that it
  // stopped); a paused one is freed to do so.
  void StopRows(const std::vector<int>& rows);
  // "重新开始所选": a fresh worker from the first line for each row whose
  // window has no running worker (it ended, was stopped, or never ran), as
  // StartWorkers starts one; a row whose worker still runs keeps it
  // (RowStillRunningText). Refused as StartWorkers is while the program
  // ends or a stopped run's workers are still ending.
  void RestartRows(const std::vector<int>& rows);

  // What each window is doing, for the list's cells (RowCellsReader).
  const RowStates& States() const { return states_; }

 private:
  enum class RowStart { kStarted, kDriven, kOther };
  // Starts a worker for row `row` (1 to RowCount) unless its window
  // (`window`) is driven already (kDriven, nothing logged), gone, or no
  // worker is free (logged).
  RowStart StartRow(int row, int64_t& window);
  // The running workers of `rows`' windows, each once.
  std::vector<int> RunningWorkersOf(const std::vector<int>& rows);
  // Whether a start may begin now; when not, says why (log, message).
  bool MayStart();
  // The window of row `row` (`number` its ID); none when the ID names no row.
  std::optional<int64_t> RowWindow(int row, int& number);
  bool WindowGone(int64_t window) const { return s_.windowExists && !s_.windowExists(window); }
  // The running worker that drives `window`; 0 when none does.
  int WorkerDriving(int64_t window);
  // `preferred` when it is free, else the first free worker; 0 when all run.
  int FreeWorker(int preferred);

  RunServices s_;
  bool asking_ = false;  // StartRun's question is open
  // The window each worker was last started on, by worker number, and the
  // record it writes.
  std::array<int64_t, WorkerThreadTable::kSize + 1> slotWindows_{};
  std::array<RowRecord*, WorkerThreadTable::kSize + 1> slotRecords_{};
  RowStates states_;
  AnswerWatch watch_;
  AnswerWatchThread watchThread_;  // last: it ends before what it reads
};

}  // namespace vorrel
