// The main window's hotkey boxes, their settings file, the fired hotkeys
// and the schedule strip.
#include <windows.h>

#include "ui/hotkeys/hotkey_box_win32.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/main_window_layout.h"
#include "ui/hotkeys/settings_file_win32.h"

namespace vorrel {

namespace {

constexpr int kHotkeyBoxIds[kHotkeyBoxCount] = {kStartHotkeyBox, kPauseHotkeyBox, kResumeHotkeyBox, kExitHotkeyBox};

std::string ScheduleNotStartedText(const std::string& why) { return "定时任务没有开始：" + why; }

}  // namespace

void MainWindow::SetUpHotkeysAndSchedule() {
  if (hooks_.settingsPath.empty()) hooks_.settingsPath = SettingsFile::BesideProgram();
  const HotkeyTexts texts = LoadSettings(hooks_.settingsPath);
  hotkeyRegistration_ = std::make_unique<SystemHotkeys>(Handle());
  hotkeyBoxes_ = std::make_unique<HotkeyBoxes>(*hotkeyRegistration_);
  hotkeyBoxes_->SetTextsChanged([this] { ShowHotkeyTexts(); });
  for (int i = 0; i < kHotkeyBoxCount; ++i) {
    const auto box = static_cast<HotkeyBox>(i);
    const HotkeySetUpOutcome outcome = hotkeyBoxes_->SetUp(box, texts[i]);
    AttachHotkeyBox(controls_[kHotkeyBoxIds[i]], *hotkeyBoxes_, box, &hotkeyNote_);
    // A hotkey not registered says why in the log (and, held by another
    // program, in its box).
    if (const std::string line = HotkeySetUpLogLine(box, outcome); !line.empty()) log_.Append(line);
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

void MainWindow::ShowHotkeyTexts() {
  for (int i = 0; i < kHotkeyBoxCount; ++i) {
    ShowHotkeyText(controls_[kHotkeyBoxIds[i]], *hotkeyBoxes_, static_cast<HotkeyBox>(i));
  }
}

void MainWindow::OnHotkey(int id) {
  // A hotkey pressed just before the program began to end may still arrive.
  if (closing_ || !hotkeyBoxes_ || !hotkeyBoxes_->IsOurs(id)) return;
  run_.ReceiveHotkey(id, CurrentHotkeyIds(), [this] { RequestClose(); });
}

void MainWindow::SaveHotkeySettings() {
  if (!hotkeyBoxes_) return;
  HotkeyTexts texts;
  for (int i = 0; i < kHotkeyBoxCount; ++i) texts[i] = hotkeyBoxes_->SettledText(static_cast<HotkeyBox>(i));
  SaveSettings(hooks_.settingsPath, texts);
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
  if (hotkeyBoxes_) hotkeyBoxes_->Release();
  if (schedule_) schedule_->Close();
}

void MainWindow::SaveForExit() {
  SaveHotkeySettings();
  SaveKeptScript();
}

void MainWindow::StartScheduledRun() {
  // The schedule starts the workers as they are: no tidying of the script.
  if (ActionText().empty()) {
    log_.Append(ScheduleNotStartedText(TextOf(RunMessage::kEmptyScript).text));
    Show(RunMessage::kEmptyScript);
  } else if (rows_.empty()) {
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

}  // namespace vorrel
