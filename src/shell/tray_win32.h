// The program's icon in the notification area: added when the window first
// goes to the tray, removed when its owner goes, and added again when the
// taskbar restarts (Explorer forgets every icon then).
#pragma once

#include <windows.h>

#include <string>

namespace vorrel {

class TrayIcon {
 public:
  TrayIcon() = default;
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  ~TrayIcon() { Remove(); }

  // Shows `icon` for `window`, which gets `callbackMessage` with the mouse
  // message in lParam; no tooltip. True when the icon is (already) there.
  bool Add(HWND window, UINT callbackMessage, HICON icon);
  // After the taskbar restarted: adds the icon again if it was shown.
  void AddAgain();
  void Remove();
  bool Shown() const { return window_ != nullptr; }
  // A balloon at the icon, which must be shown: `title` and `text` are cut
  // to what the system holds (63 and 255 characters).
  bool ShowBalloon(const std::string& title, const std::string& text) const;

 private:
  bool Notify(DWORD action) const;

  HWND window_ = nullptr;
  UINT callbackMessage_ = 0;
  HICON icon_ = nullptr;
};

}  // namespace vorrel
