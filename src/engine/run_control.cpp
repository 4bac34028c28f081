#include "engine/run_control.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/integer_text.h"
#include "engine/row_words.h"
#include "engine/run_worker.h"
#include "script/script_cleanup.h"

namespace vorrel {

RunMessageText TextOf(RunMessage message) {
  switch (message) {
    case RunMessage::kEmptyScript: return {"请先在动作区添加相应的动作，再点击开始", "警告", true};
    case RunMessage::kEmptyList: return {"请先在多线程窗口查找窗口，再点击开始", "警告", true};
    case RunMessage::kNoWindows: return {"没有找到要操作的窗口", "友情提示", false};
    case RunMessage::kBadLoopCount:
      return {"循环次数要填1或更大的整数，或者勾选“无限次数”", "友情提示", false};
  }
  return {"", "", false};
}

std::string TooManyRowsText(int rows) {
  return "最多同时操作" + std::to_string(WorkerThreadTable::kSize) + "个窗口，其余" +
         std::to_string(rows - WorkerThreadTable::kSize) + "个窗口没有启动";
}

std::string StoppingText(int workers) {
  return "停止运行：正在停止" + std::to_string(workers) + "个窗口，各自做完手上的动作、松开按住的键后结束";
}

std::string StillRunningText(int workers) {
  return std::to_string(workers) + "个窗口还在运行，没有重新开始；要重新开始，请先停止运行";
}

std::string BadLoopCountText(const std::string& loopCount) {
  return "没有开始：循环次数“" + loopCount + "”不是1或更大的整数";
}

bool IsValidLoopCount(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  const std::string_view digits = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  if (digits.size() > 18) return false;  // within 64 bits, and far beyond any run
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  return ReadInteger(digits) >= 1;
}

std::string NoWindowForRowText(int row) { return "第" + std::to_string(row) + "行没有对应的窗口，没有启动"; }

std::string AlreadyDrivenText(int64_t window) {
  return "窗口【" + std::to_string(window) + "】已有线程在执行，没有再次启动";
}

std::string NoFreeWorkerText(int64_t window) {
  return "窗口【" + std::to_string(window) + "】没有空闲的线程，没有启动";
}

void RunControl::StartRun() {
  s_.script.SetText(ScriptCleanup(s_.script.Text()));
  if (s_.script.Text().empty()) {
    s_.messages.Show(RunMessage::kEmptyScript);
    return;
  }
  if (s_.targets.RowCount() <= 0) {
    s_.messages.Show(RunMessage::kEmptyList);
    return;
  }
  // While the question is open its box serves the thread's messages: a
  // second "开始" or start hotkey then is this start, not another question.
  if (asking_) return;
  // Refusals first: a start that would not begin asks nothing.
  if (!MayStart()) return;
  const std::vector<RunFinding> findings = CheckBeforeStart();
  if (AnyStopsTheStart(findings)) {
    s_.messages.ShowScriptErrors(ScriptErrorsText(findings));
    return;
  }
  if (!findings.empty()) {
    asking_ = true;
    const bool start = s_.messages.ConfirmStart(StartQuestionText(findings));
    asking_ = false;
    if (!start) return;
  }
  StartWorkers();
}

void RunControl::StartUnattended() {
  if (!MayStart()) return;
  const std::vector<RunFinding> findings = CheckBeforeStart();
  for (const RunFinding& finding : findings) s_.log.Append(UnaskedFindingLogText(finding));
  if (AnyStopsTheStart(findings)) {
    s_.log.Append(kNotStartedForErrorsText);
    if (s_.notices) s_.notices->Notice(kNotStartedForErrorsText);
    return;
  }
  if (!findings.empty() && s_.notices) s_.notices->Notice(UnaskedFindingsNoticeText(findings.size()));
  StartWorkers();
}

std::optional<int64_t> RunControl::RowWindow(int row, int& number) {
  // The row is read here, on the list's own thread, so a list edited
  // during the run never hands a worker a half-changed row.
  number = ReadInteger32(s_.targets.IdText(row));
  if (number < 1 || number > s_.targets.RowCount()) return std::nullopt;
  return ReadInteger(s_.targets.HandleText(number));
}

std::vector<RunFinding> RunControl::CheckBeforeStart() {
  std::vector<CheckedTarget> targets;
  const int started = std::min(s_.targets.RowCount(), WorkerThreadTable::kSize);
  for (int i = 1; i <= started; ++i) {
    int number = 0;
    const std::optional<int64_t> window = RowWindow(i, number);
    if (!window || WindowGone(*window) || WorkerDriving(*window) != 0) continue;
    targets.push_back({*window, s_.targets.Values(number)});
  }
  const TemplateReadCheck none = [](const std::string&) { return std::string(); };
  return CheckBeforeRun(s_.script.Text(), targets, s_.readTemplate ? s_.readTemplate : none, s_.script.LineNumbers());
}

int RunControl::WorkerDriving(int64_t window) {
  for (int slot = 1; slot <= WorkerThreadTable::kSize; ++slot) {
    if (slotWindows_[slot] == window && s_.threads.At(slot).IsRunning()) return slot;
  }
  return 0;
}

int RunControl::FreeWorker(int preferred) {
  if (!s_.threads.At(preferred).IsRunning()) return preferred;
  for (int slot = 1; slot <= WorkerThreadTable::kSize; ++slot) {
    if (!s_.threads.At(slot).IsRunning()) return slot;
  }
  return 0;
}

bool RunControl::MayStart() {
  if (s_.ending && s_.ending->Exiting()) {
    s_.log.Append(kExitingText);
    return false;
  }
  if (s_.ending && s_.ending->Stopping()) {
    if (s_.threads.AnyRunning()) {
      s_.log.Append(kStillStoppingText);
      return false;
    }
    s_.ending->EndStop();
  }
  if (s_.targets.RowCount() <= 0) {
    s_.messages.Show(RunMessage::kNoWindows);
    return false;
  }
  if (!s_.controls.Endless() && !IsValidLoopCount(s_.controls.LoopCountText())) {
    s_.log.Append(BadLoopCountText(s_.controls.LoopCountText()));
    s_.messages.Show(RunMessage::kBadLoopCount);
    return false;
  }
  return true;
}

RunControl::RowStart RunControl::StartRow(int i, int64_t& window) {
  int number = 0;
  const std::optional<int64_t> row = RowWindow(i, number);
  if (!row) {
    s_.log.Append(NoWindowForRowText(i));
    return RowStart::kOther;
  }
  window = *row;
  // Rows renumber when rows above them are deleted during a run, so a
  // window is known by its handle, not by its row: a second worker on
  // the same window would send it every action twice.
  if (WorkerDriving(window) != 0) return RowStart::kDriven;
  // The records that running workers write are not given to another window.
  std::vector<const RowRecord*> held;
  for (int slot = 1; slot <= WorkerThreadTable::kSize; ++slot) {
    if (slotRecords_[slot] && s_.threads.At(slot).IsRunning()) held.push_back(slotRecords_[slot]);
  }
  const auto isHeld = [&held](const RowRecord& r) { return std::find(held.begin(), held.end(), &r) != held.end(); };
  const RowIdentity identity{i, s_.targets.TitleText(number)};
  // A window that has closed takes nothing: its row stays in the list
  // (the list is the user's to tidy), shows that it closed, and the log
  // and the notices say so once.
  if (WindowGone(window)) {
    states_.Claim(window, identity, isHeld).SetPhase(RowPhase::kClosed);
    s_.log.Append(ClosedLogText(window), window);
    if (s_.notices) s_.notices->Notice(RowNoticeText(identity, ClosedLogText(window)));
    return RowStart::kOther;
  }
  // Worker i serves row i where it is free; the worker of a deleted row
  // may still hold that number, and then another free one serves.
  const int slot = FreeWorker(std::min(i, WorkerThreadTable::kSize));
  if (slot == 0) {
    s_.log.Append(NoFreeWorkerText(window), window);
    return RowStart::kOther;
  }
  std::shared_ptr<AutomationPort> automation = s_.targets.Automation(number);
  if (!automation) automation = s_.newAutomation();
  RowRecord& record = states_.Claim(window, identity, isHeld);
  record.Begin(0);  // running at once; the worker sets its passes
  slotWindows_[slot] = window;
  slotRecords_[slot] = &record;
  if (s_.ending) s_.ending->ArmSlot(slot);
  s_.threads.At(slot).Start(
      [this, window, automation, slot, &record, identity, values = s_.targets.Values(number)](const PauseCount& pause) {
        WorkerEnvironment env{s_.controls, s_.log, s_.wait,    pause, s_.screenWidth, s_.screenHeight, s_.ending,
                              slot,        values, s_.notices, 0,     &record,        identity};
        RunWorker(window, *automation, env);
      });
  if (s_.windowHung) watchThread_.Kick();
  return RowStart::kStarted;
}

void RunControl::StartWorkers() {
  if (!MayStart()) return;
  const int rows = s_.targets.RowCount();
  const int started = std::min(rows, WorkerThreadTable::kSize);
  int stillRunning = 0;
  for (int i = 1; i <= started; ++i) {
    int64_t window = 0;
    if (StartRow(i, window) != RowStart::kDriven) continue;
    s_.log.Append(AlreadyDrivenText(window), window);
    ++stillRunning;
  }
  if (stillRunning > 0) s_.log.Append(StillRunningText(stillRunning));
  if (rows > WorkerThreadTable::kSize) s_.log.Append(TooManyRowsText(rows));
}

std::vector<int> RunControl::RunningWorkersOf(const std::vector<int>& rows) {
  std::vector<int> slots;
  for (int row : rows) {
    if (row < 1 || row > s_.targets.RowCount()) continue;
    int number = 0;
    const std::optional<int64_t> window = RowWindow(row, number);
    const int slot = window ? WorkerDriving(*window) : 0;
    if (slot != 0 && std::find(slots.begin(), slots.end(), slot) == slots.end()) slots.push_back(slot);
  }
  return slots;
}

void RunControl::PauseRows(const std::vector<int>& rows) {
  int paused = 0;
  for (int slot : RunningWorkersOf(rows)) {
    // A stopping worker is on its way out; a pause would hold it there.
    if (s_.ending && s_.ending->Stopping(slot)) continue;
    s_.threads.At(slot).SuspendAlone();
    s_.log.Append(RowPausedText(slotWindows_[slot]), slotWindows_[slot]);
    ++paused;
  }
  if (paused == 0) s_.log.Append(NoneRunningText(kPauseRowsCommand));
}

void RunControl::ResumeRows(const std::vector<int>& rows) {
  const std::vector<int> slots = RunningWorkersOf(rows);
  for (int slot : slots) {
    s_.threads.At(slot).ResumeFully();
    s_.log.Append(RowResumedText(slotWindows_[slot]), slotWindows_[slot]);
  }
  if (slots.empty()) s_.log.Append(NoneRunningText(kResumeRowsCommand));
}

void RunControl::StopRows(const std::vector<int>& rows) {
  const std::vector<int> slots = s_.ending ? RunningWorkersOf(rows) : std::vector<int>();
  for (int slot : slots) {
    s_.log.Append(RowStoppingText(slotWindows_[slot]), slotWindows_[slot]);
    s_.ending->StopSlot(slot);
    // A paused worker is freed too: it must reach a pause point to end.
    s_.threads.At(slot).ResumeFully();
  }
  if (slots.empty()) s_.log.Append(NoneRunningText(kStopRowsCommand));
}

void RunControl::RestartRows(const std::vector<int>& rows) {
  if (!MayStart()) return;
  std::vector<int64_t> started;
  for (int row : rows) {
    if (row < 1 || row > s_.targets.RowCount()) continue;
    int number = 0;
    const std::optional<int64_t> listed = RowWindow(row, number);
    // The same window in two selected rows starts once.
    if (listed && std::find(started.begin(), started.end(), *listed) != started.end()) continue;
    if (listed) started.push_back(*listed);
    int64_t window = 0;
    if (StartRow(row, window) == RowStart::kDriven) s_.log.Append(RowStillRunningText(window), window);
  }
}

void RunControl::StopRun() {
  int running = 0;
  for (int i = 1; i <= WorkerThreadTable::kSize; ++i) running += s_.threads.At(i).IsRunning() ? 1 : 0;
  if (running == 0 || !s_.ending) {
    s_.log.Append(kStopNothingText);
    return;
  }
  s_.log.Append(StoppingText(running));
  s_.ending->BeginStop();
  // A paused worker is freed too: it must reach a pause point to end.
  for (int i = 1; i <= WorkerThreadTable::kSize; ++i) s_.threads.At(i).ResumeFully();
}

// Every thread object, not only those of the rows listed now: rows deleted
// during a run leave their workers running past the end of the list, and a
// pause must hold them too (and a resume free them). Objects without a
// running thread ignore both.
void RunControl::PauseRun(const std::string& logText) {
  s_.log.Append(logText);
  // Stopping workers are on their way out; a pause would hold them there.
  if (s_.ending && s_.ending->Stopping()) return;
  for (int i = 1; i <= WorkerThreadTable::kSize; ++i) s_.threads.At(i).Suspend();
}

void RunControl::ResumeRun(const std::string& logText) {
  s_.log.Append(logText);
  for (int i = 1; i <= WorkerThreadTable::kSize; ++i) s_.threads.At(i).Resume();
}

void RunControl::ReceiveHotkey(int id, const HotkeyIds& ids, const std::function<void()>& closeMainWindow) {
  if (id == ids.start) StartRun();
  if (id == ids.pause) PauseRun(kPausedText);
  if (id == ids.resume) ResumeRun(kResumedByHotkeyText);
  if (id == ids.exit && closeMainWindow) closeMainWindow();
}

}  // namespace vorrel
