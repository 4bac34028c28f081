#include "ui/main_window/main_tray_win32.h"

#include "base/wide_win32.h"
#include "engine/wait_routine.h"
#include "ui/kit/app_messages_win32.h"
#include "ui/main_window/main_window_layout.h"

namespace vorrel {
namespace {

constexpr int kTrayPauseMs = 10;
constexpr const char* kRunNoticeTitle = "运行提示";

HICON TrayIconImage() {
  HICON icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 48, 48, LR_DEFAULTCOLOR | LR_SHARED));
  return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace

void MainTray::Attach(HWND window) {
  window_ = window;
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
}

void MainTray::MinimiseToTray() {
  if (!icon_.Add(window_, kAppTray, TrayIconImage())) {
    // Without a tray icon a hidden window could never be brought back.
    ShowWindow(window_, SW_MINIMIZE);
    return;
  }
  ShowWindow(window_, SW_MINIMIZE);
  WaitRoutine(wait_, kTrayPauseMs);
  ShowWindow(window_, SW_HIDE);
}

void MainTray::RestoreFromTray(int kind) {
  if (kind != 1 && kind != 2) return;
  ShowWindow(window_, SW_SHOWMINNOACTIVE);
  WaitRoutine(wait_, kTrayPauseMs);
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  RECT r;
  GetWindowRect(window_, &r);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
  SetWindowPos(window_, HWND_TOP, left, top, 0, 0, SWP_NOSIZE);
  // The user clicked the tray icon to work with the window: it takes the
  // front and the keyboard. The click makes this process the foreground
  // one, which the system requires for taking the front.
  SetForegroundWindow(window_);
}

void MainTray::OnTrayEvent(UINT mouseMessage) {
  // A click brings the window back at once, and so does a double click, as
  // people double-click tray icons by habit: its first click has done it
  // already, so its second (the double click and the release after it)
  // restores only a window that is not back yet.
  switch (mouseMessage) {
    case WM_LBUTTONUP:
      if (swallowUp_) {
        swallowUp_ = false;
        return;
      }
      RestoreFromTray(1);
      return;
    case WM_LBUTTONDBLCLK:
      swallowUp_ = true;
      if (!IsWindowVisible(window_)) RestoreFromTray(2);
      return;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
      RestoreFromTray(3);
      PopUpMenu();
      return;
    default:
      return;
  }
}

void MainTray::PopUpMenu() {
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  for (const MenuRow& item : TrayMenu()) AppendMenuW(menu, MF_STRING, item.id, Widen(item.text).c_str());
  POINT at;
  GetCursorPos(&at);
  // Without being in front the window would never see the menu close when
  // the user clicks elsewhere.
  SetForegroundWindow(window_);
  const int chosen =
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, window_, nullptr);
  DestroyMenu(menu);
  PostMessageW(window_, WM_NULL, 0, 0);
  if (chosen != 0) choose_(chosen);
}

void MainTray::ShowNotice(const std::string& text) {
  // Workers tell while the window may be open or in the tray: the icon is
  // there for the balloon either way, as it stays once the tray was used.
  if (!icon_.Add(window_, kAppTray, TrayIconImage())) return;
  icon_.ShowBalloon(kRunNoticeTitle, text);
}

bool MainTray::OnTaskbarCreated(UINT msg) {
  if (msg == 0 || msg != taskbarCreated_) return false;
  icon_.AddAgain();
  return true;
}

}  // namespace vorrel
