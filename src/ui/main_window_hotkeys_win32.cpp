// The main window's hotkey boxes, their settings file, the fired hotkeys
// and the schedule strip.
#include <windows.h>

#include "ui/hotkey_box_win32.h"
#include "ui/main_window.h"
#include "ui/main_window_layout.h"
#include "ui/settings_file_win32.h"

namespace vorrel {

namespace {

constexpr int kHotkeyBoxIds[kHotkeyBoxCount] = {kStartHotkeyBox, kPauseHotkeyBox, kResumeHotkeyBox, kExitHotkeyBox};

}  // namespace

void MainWindow::SetUpHotkeysAndSchedule() {
  if (hooks_.settingsPath.empty()) hooks_.settingsPath = SettingsFile::BesideProgram();
  const HotkeyTexts texts = LoadSettings(hooks_.settingsPath);
  hotkeyRegistration_ = std::make_unique<SystemHotkeys>(Handle());
  hotkeyBoxes_ = std::make_unique<HotkeyBoxes>(*hotkeyRegistration_);
  for (int i = 0; i < kHotkeyBoxCount; ++i) {
    const auto box = static_cast<HotkeyBox>(i);
    hotkeyBoxes_->SetUp(box, texts[i]);
    AttachHotkeyBox(controls_[kHotkeyBoxIds[i]], *hotkeyBoxes_, box);
  }
  const ScheduleStripControls strip{controls_[kScheduleCheck], controls_[kStartHourEdit], controls_[kStartMinuteEdit],
                                    controls_[kStartSecondEdit], controls_[kScheduleCountdownLabel]};
  schedule_ = std::make_unique<ScheduleStrip>(Handle(), kScheduleTimer, strip, [this] { StartScheduledRun(); });
}

void MainWindow::ReleaseHotkeysAndSchedule() {
  schedule_.reset();
  // The edit boxes may outlive this object for a moment (the window goes
  // last): they must no longer reach the boxes' state.
  for (int id : kHotkeyBoxIds) {
    if (IsWindow(controls_[id])) DetachHotkeyBox(controls_[id]);
  }
  hotkeyBoxes_.reset();
  hotkeyRegistration_.reset();
}

HotkeyIds MainWindow::CurrentHotkeyIds() const {
  if (!hotkeyBoxes_) return {};
  return {hotkeyBoxes_->IdOf(HotkeyBox::kStart), hotkeyBoxes_->IdOf(HotkeyBox::kPause),
          hotkeyBoxes_->IdOf(HotkeyBox::kResume), hotkeyBoxes_->IdOf(HotkeyBox::kExit)};
}

void MainWindow::OnHotkey(int id) {
  if (!hotkeyBoxes_ || !hotkeyBoxes_->IsOurs(id)) return;
  run_.ReceiveHotkey(id, CurrentHotkeyIds(), [this] { RequestClose(); });
}

void MainWindow::SaveHotkeySettings() {
  if (!hotkeyBoxes_) return;
  HotkeyTexts texts;
  for (int i = 0; i < kHotkeyBoxCount; ++i) texts[i] = hotkeyBoxes_->SettledText(static_cast<HotkeyBox>(i));
  SaveSettings(hooks_.settingsPath, texts);
}

void MainWindow::RequestClose() {
  SaveHotkeySettings();
  hooks_.requestExit();
}

void MainWindow::StartScheduledRun() {
  // The schedule starts the workers as they are: no tidying of the script.
  if (ActionText().empty()) {
    Show(RunMessage::kEmptyScript);
  } else if (rows_.empty()) {
    Show(RunMessage::kEmptyList);
  } else {
    run_.StartWorkers();
  }
}

void MainWindow::ToggleScheduleStrip() { SetScheduleStripOpen(!ScheduleStripOpen()); }

bool MainWindow::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
  const POINT screen{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  return schedule_ && schedule_->OnMouseWheel(screen, GET_WHEEL_DELTA_WPARAM(wParam));
}

}  // namespace vorrel
