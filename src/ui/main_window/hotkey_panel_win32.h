// The four hotkey boxes of the main window ("热键框_开始" ...): their
// registration with the system, the note a box shows beside itself, and
// their texts in the settings file, read at the start and written at the
// end.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "engine/run_control.h"
#include "engine/run_log.h"
#include "ui/editors/editor_lines.h"
#include "ui/hotkeys/hotkey_boxes.h"
#include "ui/hotkeys/hotkey_registration_win32.h"
#include "ui/kit/control_set_win32.h"
#include "ui/kit/note_balloon_win32.h"

namespace vorrel {

class HotkeyPanel {
 public:
  // `controls` are the main window's; `settingsPath` empty: "user.ini"
  // beside the program.
  HotkeyPanel(const ControlSet& controls, std::wstring settingsPath)
      : controls_(controls), settingsPath_(std::move(settingsPath)) {}
  ~HotkeyPanel() { Release(); }
  HotkeyPanel(const HotkeyPanel&) = delete;
  HotkeyPanel& operator=(const HotkeyPanel&) = delete;

  // The controls exist on `window`, which gets the hotkeys: the texts of
  // the settings file are registered, and a hotkey that is not says why
  // in `log` (and, held by another program, in its box).
  void SetUp(HWND window, RunLog& log);
  // The boxes let go of their edit controls and registrations.
  void Release();
  // The program ends: no hotkey fires any more.
  void BeginClosing();
  // The boxes' texts into the settings file.
  void Save();

  // Whether a fired hotkey is one of ours, and which run command each is.
  bool IsOurs(int id) const { return boxes_ && boxes_->IsOurs(id); }
  HotkeyIds Ids() const;
  const HotkeyBoxes& Boxes() const { return *boxes_; }
  // What a box says beside itself, and which box; empty and null when none
  // says anything.
  const std::string& NoteText() const { return note_.Text(); }
  HWND NoteBox() const { return note_.Box(); }
  // The window moved: the note would stay where the box was.
  void HideNote() { note_.Hide(); }

 private:
  void ShowTexts();

  const ControlSet& controls_;
  std::wstring settingsPath_;
  std::unique_ptr<SystemHotkeys> registration_;
  std::unique_ptr<HotkeyBoxes> boxes_;
  NoteBalloon note_{kPromptTitle};  // a refused key, beside its box
};

}  // namespace vorrel
