#include "ui/help/help_window_win32.h"

#include "base/wide_win32.h"
#include "shell/info_document_win32.h"
#include "ui/help/help_window_layout.h"

namespace vorrel {

namespace {

constexpr wchar_t kClassName[] = L"VorrelHelpWindow";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

}  // namespace

HWND HelpWindow::Show(HWND owner, std::string_view helpText, LinkOpener& opener, std::string tutorialUrl) {
  if (!Handle()) {
    // The program's icon (resource 1), as its other windows show it.
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    if (!RegisterWindowClass(kClassName, icon ? icon : LoadIconW(nullptr, IDI_APPLICATION),
                             GetSysColorBrush(COLOR_BTNFACE))) {
      return nullptr;
    }
    // Made without a size first: the DPI of the window where it opens lays
    // out the controls (at WM_CREATE) and sizes the frame (below) alike.
    const Place& p = help_window::kWindowPlace;
    const RECT unsized{p.left, p.top, p.left, p.top};
    if (!CreateTopLevel(kClassName, Widen(help_window::kCaption).c_str(), kStyle, 0, unsized, nullptr, owner)) {
      return nullptr;
    }
    const Place place = Scale(p, dpi_);
    SetWindowPos(Handle(), nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  opener_ = &opener;
  tutorialUrl_ = std::move(tutorialUrl);
  SetWindowTextUtf8(controls_[help_window::kHelpTextBox], helpText);
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
  return Handle();
}

void HelpWindow::Close() {
  if (Handle()) DestroyWindow(Handle());
}

void HelpWindow::LayOut(int dpi) {
  dpi_ = dpi;
  controls_.ApplyLayout(dpi, fonts_.At(dpi));
}

void HelpWindow::OpenTutorialAndClose() {
  // Closed first: a message box with the address, when the page cannot be
  // opened, then stands alone.
  LinkOpener* opener = opener_;
  const std::string url = tutorialUrl_;
  HWND owner = GetWindow(Handle(), GW_OWNER);
  Close();
  if (opener) OpenLinkOrShowIt(owner, url, *opener);
}

LRESULT HelpWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      controls_.Create(Handle(), help_window::Layout(), {});
      LayOut(WindowDpi(Handle()));
      controls_.ShowPage(0);
      return 0;
    case WM_LBUTTONDOWN:  // anywhere outside the controls (labels pass clicks on, except the tutorial line)
      Close();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == help_window::kTutorialLabel && HIWORD(wParam) == STN_CLICKED) OpenTutorialAndClose();
      return 0;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == controls_[help_window::kTutorialLabel]) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      return Window::HandleMessage(msg, wParam, lParam);
    case WM_DPICHANGED:
      if (TakeSuggestedPlace(Handle(), lParam)) LayOut(HIWORD(wParam));
      return 0;
    default: return Window::HandleMessage(msg, wParam, lParam);
  }
}

}  // namespace vorrel
