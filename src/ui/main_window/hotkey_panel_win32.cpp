#include "ui/main_window/hotkey_panel_win32.h"

#include "ui/hotkeys/hotkey_box_win32.h"
#include "ui/hotkeys/settings_file_win32.h"
#include "ui/main_window/main_window_layout.h"

namespace vorrel {

namespace {

constexpr int kHotkeyBoxIds[kHotkeyBoxCount] = {kStartHotkeyBox, kPauseHotkeyBox, kResumeHotkeyBox, kExitHotkeyBox};

}  // namespace

void HotkeyPanel::SetUp(HWND window, RunLog& log) {
  if (settingsPath_.empty()) settingsPath_ = SettingsFile::BesideProgram();
  const HotkeyTexts texts = LoadSettings(settingsPath_);
  registration_ = std::make_unique<SystemHotkeys>(window);
  boxes_ = std::make_unique<HotkeyBoxes>(*registration_);
  boxes_->SetTextsChanged([this] { ShowTexts(); });
  for (int i = 0; i < kHotkeyBoxCount; ++i) {
    const auto box = static_cast<HotkeyBox>(i);
    const HotkeySetUpOutcome outcome = boxes_->SetUp(box, texts[i]);
    AttachHotkeyBox(controls_[kHotkeyBoxIds[i]], *boxes_, box, &note_);
    // A hotkey not registered says why in the log (and, held by another
    // program, in its box).
    if (const std::string line = HotkeySetUpLogLine(box, outcome); !line.empty()) log.Append(line);
  }
}

void HotkeyPanel::Release() {
  // The edit boxes may outlive this object for a moment (the window goes
  // last): they must no longer reach the boxes' state.
  for (int id : kHotkeyBoxIds) {
    if (IsWindow(controls_[id])) DetachHotkeyBox(controls_[id]);
  }
  boxes_.reset();
  registration_.reset();
}

void HotkeyPanel::BeginClosing() {
  if (boxes_) boxes_->Release();
}

HotkeyIds HotkeyPanel::Ids() const {
  if (!boxes_) return {};
  return {boxes_->IdOf(HotkeyBox::kStart), boxes_->IdOf(HotkeyBox::kPause), boxes_->IdOf(HotkeyBox::kResume),
          boxes_->IdOf(HotkeyBox::kExit)};
}

void HotkeyPanel::ShowTexts() {
  for (int i = 0; i < kHotkeyBoxCount; ++i) {
    ShowHotkeyText(controls_[kHotkeyBoxIds[i]], *boxes_, static_cast<HotkeyBox>(i));
  }
}

void HotkeyPanel::Save() {
  if (!boxes_) return;
  HotkeyTexts texts;
  for (int i = 0; i < kHotkeyBoxCount; ++i) texts[i] = boxes_->SettledText(static_cast<HotkeyBox>(i));
  SaveSettings(settingsPath_, texts);
}

}  // namespace vorrel
