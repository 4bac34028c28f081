// The main window's run: the loop controls as workers see them, the run
// hotkeys, the schedule's start, and the window's part of the program's end.
#include "ui/main_window/main_window_win32.h"

#include "ui/hotkeys/hotkey_boxes.h"
#include "ui/main_window/main_window_layout.h"
#include "ui/main_window/sync_choice.h"

namespace vorrel {
namespace {

std::string ScheduleNotStartedText(const std::string& why) { return "定时任务没有开始：" + why; }

}  // namespace

void MainWindow::OnLoopControlsChanged() {
  snapshot_.SetLoopCountText(WindowText(controls_[kLoopCountEdit]));
  snapshot_.SetEndless(SendMessageW(controls_[kEndlessCheck], BM_GETCHECK, 0, 0) == BST_CHECKED);
}

void MainWindow::OnHotkey(int id) {
  // A hotkey pressed just before the program began to end may still arrive.
  if (closing_ || !hotkeys_.IsOurs(id)) return;
  if (id == hotkeys_.Ids().start && !MayStartRun()) return;
  run_.ReceiveHotkey(id, hotkeys_.Ids(), [this] { RequestClose(); });
}

bool MainWindow::MayStartRun() {
  if (!sync_.IsOn()) return true;
  if (!hooks_.askYesNo(std::string(kRunWhileSyncQuestion), std::string(kSyncTitle))) return false;
  sync_.Stop();
  return true;
}

void MainWindow::ToggleSync() {
  // The program's own hotkeys stay its own in the leading window too.
  std::vector<SyncHotkey> hotkeys;
  for (HotkeyBox box : {HotkeyBox::kStart, HotkeyBox::kPause, HotkeyBox::kResume, HotkeyBox::kExit}) {
    if (const auto& record = hotkeys_.Boxes().Record(box); record && record->keyCode != 0) {
      hotkeys.push_back({record->keyCode, static_cast<unsigned>(record->modifiers)});
    }
  }
  sync_.Toggle(
      threads_.AnyRunning(), [this] { run_.StopRun(); }, hotkeys);
}

void MainWindow::StartScheduledRun() {
  // Nobody may be there to answer: synchronising goes on, the run does not.
  if (sync_.IsOn()) {
    log_.Append(std::string(kScheduleWhileSyncText));
    return;
  }
  // The schedule starts the workers as they are: no tidying of the script.
  if (script_.ActionText().empty()) {
    log_.Append(ScheduleNotStartedText(TextOf(RunMessage::kEmptyScript).text));
    Show(RunMessage::kEmptyScript);
  } else if (targets_.Rows().empty()) {
    log_.Append(ScheduleNotStartedText(TextOf(RunMessage::kEmptyList).text));
    Show(RunMessage::kEmptyList);
  } else {
    // Nobody may be there to answer a question: what the check finds is
    // logged and told in the tray, and the run starts.
    run_.StartUnattended();
  }
}

void MainWindow::ToggleScheduleStrip() { SetScheduleStripOpen(!ScheduleStripOpen()); }

bool MainWindow::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
  const POINT screen{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  return schedule_ && schedule_->OnMouseWheel(screen, GET_WHEEL_DELTA_WPARAM(wParam));
}

void MainWindow::RequestClose() { hooks_.requestExit(); }

void MainWindow::CloseForExit() {
  if (closing_) return;
  BeginClosing();
  StopForExit();
  // Here, once the workers have let go and before anything is saved, the
  // windows the program hid come back.
  SaveForExit();
}

void MainWindow::BeginClosing() {
  closing_ = true;
  script_.BeginClosing();
  hotkeys_.BeginClosing();
  if (schedule_) schedule_->Close();
}

int MainWindow::StopForExit() {
  // Hidden first: while the workers are waited for, this thread serves its
  // messages, and a click on "开始" must not find the window.
  ShowWindow(Handle(), SW_HIDE);
  // Synchronising lets go of what it holds in every window first.
  sync_.Stop();
  // The process ends without destroying the window, so the icon would stay
  // in the notification area until the mouse passes over it.
  tray_.Remove();
  return StopWorkersForExit(threads_, ending_, ports_.wait);
}

void MainWindow::SaveForExit() {
  hotkeys_.Save();
  KeepPlace();
  script_.SaveKept();
}

}  // namespace vorrel
