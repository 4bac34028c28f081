// The action area "编辑框_动作区" with what belongs to it: its count, open
// (from the dialog or a dropped file), save, clear, its right-click menu,
// and its kept files (the area with the keyword and the loop controls, read
// back at the start, written a few seconds after each change and at the
// end). The run reads and tidies it as its ScriptArea.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/run_control.h"
#include "engine/worker_controls.h"
#include "ui/kit/control_set_win32.h"
#include "ui/kit/owned_win32.h"
#include "ui/main_window/kept_script_win32.h"
#include "ui/main_window/main_window_hooks_win32.h"

namespace vorrel {

class ActionArea : public ScriptArea {
 public:
  // `controls` are the main window's; they exist once Attach is called.
  // Workers read the area's text from `snapshot`.
  ActionArea(const ControlSet& controls, MainWindowHooks& hooks, ControlsSnapshot& snapshot);

  // The controls exist on `window`, whose menu bar's first menu is "脚本":
  // the area takes files dropped on the window and has its menu.
  void Attach(HWND window);

  std::string ActionText() const;
  // As if typed: the count, the workers' copy and the kept files follow.
  void SetActionText(std::string_view text);
  // Puts a line (ending with CR LF) at the very end and scrolls to it.
  void AppendActionLine(std::string_view line);
  void OpenScript();
  // Opens this file as "打开脚本" does once its dialog has chosen it (a file
  // dropped on the window too).
  void OpenScriptFile(const std::string& path);
  void SaveScript();
  void ClearScript();
  // Whether the area holds work no file holds: it changed since it was
  // last opened or saved (what opening and clearing ask about).
  bool Changed() const;
  // The area's text changed (EN_CHANGE), or the keyword or the loop
  // controls that are kept with it.
  void OnChanged();
  // The kept files are written kKeepDelayMs after a change.
  void KeepSoon();

  // Reads the kept files back into the area, the keyword and the loop
  // controls; what went wrong is told once the window shows.
  void RestoreKept();
  // The program ends: nothing is kept from now on but by SaveKept, which
  // writes the kept files without asking anything.
  void BeginClosing() { closing_ = true; }
  void SaveKept();
  void OnDropFiles(HDROP drop);
  // False for another timer.
  bool OnTimer(UINT_PTR id);

 private:
  // ScriptArea: the run start's tidied text, and an area as opened or saved
  // stays so.
  std::string Text() const override { return ActionText(); }
  void SetText(const std::string& text) override;

  void KeepNow();
  KeptControls CurrentKeptControls() const;
  void ShowMessage(const std::string& text) const;
  void PopUpMenu(POINT screen);
  static LRESULT CALLBACK AreaProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

  const ControlSet& controls_;
  MainWindowHooks& hooks_;
  ControlsSnapshot& snapshot_;
  HWND window_ = nullptr;
  bool closing_ = false;

  std::string lastScriptName_;  // the file dialog's name for the next time
  // The action area as last opened from or saved to a file: anything else
  // in it is unsaved work that opening and clearing ask about.
  std::string savedScript_;
  std::unique_ptr<KeptScriptFiles> kept_;
  OwnedTimer keepTimer_;
  OwnedTimer keptNoticeTimer_;
  std::string keptNotice_;        // told once the window has opened
  bool keepFailureTold_ = false;  // until a write succeeds again
};

}  // namespace vorrel
