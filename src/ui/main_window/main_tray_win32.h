// The main window in the tray: sent there by "最小化到右下角", brought back
// by a click on the icon, whose right button opens the tray menu; and the
// balloon of the run's notices at the icon.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "engine/wait_port.h"
#include "shell/tray_win32.h"

namespace vorrel {

class MainTray {
 public:
  // `wait` serves the short pauses between the window's steps; `choose`
  // runs the item chosen in the tray menu as the window's command.
  MainTray(WaitPort& wait, std::function<void(int item)> choose) : wait_(wait), choose_(std::move(choose)) {}

  // `window` is the main window, which gets the icon's events as kAppTray.
  void Attach(HWND window);
  void MinimiseToTray();
  // kind: 1 left button released, 2 left double click, 3 right button or
  // context menu; 1 and 2 bring the window back.
  void RestoreFromTray(int kind);
  // The icon's mouse message (kAppTray's lParam).
  void OnTrayEvent(UINT mouseMessage);
  // A notice in the icon's balloon, the icon added for it when it is not
  // shown.
  void ShowNotice(const std::string& text);
  // The taskbar restarted (its message, when `msg` is it): the icon comes
  // back. False for another message.
  bool OnTaskbarCreated(UINT msg);
  void Remove() { icon_.Remove(); }
  bool IconShown() const { return icon_.Shown(); }

 private:
  void PopUpMenu();

  WaitPort& wait_;
  std::function<void(int)> choose_;
  HWND window_ = nullptr;
  UINT taskbarCreated_ = 0;
  TrayIcon icon_;
  bool swallowUp_ = false;  // the release after a double click
};

}  // namespace vorrel
