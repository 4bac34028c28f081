// What the main window asks of the program around it: the dialogs and the
// way out. Each has a default (set by the window) that does the real
// thing; tests put recorders in their place.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "shell/info_document.h"

namespace vorrel {

struct MainWindowHooks {
  // A message box with one OK button: text, caption, MB_ICON* flag.
  std::function<void(const std::string& text, const std::string& caption, UINT icon)> showMessage;
  // The common file dialog; false when the user cancels. `path` comes in as
  // the name the dialog starts from and goes out as the chosen one.
  std::function<bool(HWND owner, bool save, std::string& path)> askFile;
  // The program's one way out.
  std::function<void()> requestExit;
  // The settings file of the hotkeys; empty: "user.ini" beside the program.
  std::wstring settingsPath;
  // Where web addresses are opened (the advertisement, the tutorial page);
  // the shell's default browser when null. Must outlive the window.
  LinkOpener* linkOpener = nullptr;
  // A question with the buttons Yes and No; true for Yes.
  std::function<bool(const std::string& text, const std::string& caption)> askYesNo{};
  // Whether to replace the existing file `path` that a save would write
  // though the dialog did not name it (".txt" added after the dialog); a
  // yes/no question when null.
  std::function<bool(const std::string& path)> confirmReplace = nullptr;
  // Where the action area is kept between two runs of the program (and,
  // beside it, the keyword and the loop controls); empty:
  // kKeptScriptFileName beside the program.
  std::wstring keptScriptPath{};
  // The check before a start found something (the question's text): true
  // to start anyway. A yes/no box when null.
  std::function<bool(const std::string& question)> confirmStart = nullptr;
  // A notice of what a worker could not do; the tray icon's balloon when
  // null (the icon is added for it).
  std::function<void(const std::string& text)> showRunNotice = nullptr;
};

}  // namespace vorrel
