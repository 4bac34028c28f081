#include "ui/help/help_window_win32.h"

#include "base/wide_win32.h"
#include "ui/help/help_window_layout.h"
#include "shell/info_document_win32.h"

namespace vorrel {

namespace {

using help_window::ControlKind;
using help_window::ControlRow;

constexpr wchar_t kClassName[] = L"VorrelHelpWindow";

// There is at most one help window, so its state lives here rather than in
// an object tied to the window's lifetime.
struct HelpWindowState {
  HWND window = nullptr;
  HFONT font = nullptr;
  UINT dpi = 96;  // the one DPI of the frame and the controls
  LinkOpener* opener = nullptr;
  std::string tutorialUrl;
};
HelpWindowState state;

int Scale(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), 96); }

HWND ControlOf(help_window::ControlId id) {
  return GetDlgItem(state.window, id);
}

void CreateControls(HWND window) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const ControlRow& row : help_window::Layout()) {
    const wchar_t* windowClass = row.kind == ControlKind::kTextBox ? L"EDIT" : L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    if (row.kind == ControlKind::kTextBox) {
      exStyle = WS_EX_CLIENTEDGE;
      if (row.style & help_window::kMultiLine) style |= ES_MULTILINE | ES_AUTOVSCROLL;
      if (row.style & help_window::kReadOnly) style |= ES_READONLY;
      if (row.style & help_window::kVerticalScroll) style |= WS_VSCROLL;
    } else {
      if (row.style & help_window::kCentred) style |= SS_CENTER;
      if (row.kind == ControlKind::kClickableLabel) style |= SS_NOTIFY;
    }
    CreateWindowExW(exStyle, windowClass, Widen(row.text).c_str(), style, 0, 0, 0, 0, window,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance, nullptr);
  }
}

// Places every control and sets the font for `dpi`; the table is at 96 DPI.
void ApplyLayout(HWND window, UINT dpi) {
  state.dpi = dpi;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  HFONT font = nullptr;
  if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
    font = CreateFontIndirectW(&metrics.lfMessageFont);
  }
  for (const ControlRow& row : help_window::Layout()) {
    HWND control = GetDlgItem(window, row.id);
    SetWindowPos(control, nullptr, Scale(row.place.left, dpi), Scale(row.place.top, dpi),
                 Scale(row.place.width, dpi), Scale(row.place.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    if (font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  if (font) {
    if (state.font) DeleteObject(state.font);
    state.font = font;
  }
}

void OpenTutorialAndClose(HWND window) {
  // Closed first: a message box with the address, when the page cannot be
  // opened, then stands alone.
  LinkOpener* opener = state.opener;
  const std::string url = state.tutorialUrl;
  HWND owner = GetWindow(window, GW_OWNER);
  DestroyWindow(window);
  if (opener) OpenLinkOrShowIt(owner, url, *opener);
}

LRESULT CALLBACK HelpWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      state.window = window;
      CreateControls(window);
      ApplyLayout(window, GetDpiForWindow(window));
      return 0;
    case WM_LBUTTONDOWN:  // anywhere outside the controls (labels pass clicks on, except the tutorial line)
      DestroyWindow(window);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == help_window::kTutorialLabel && HIWORD(wParam) == STN_CLICKED) {
        OpenTutorialAndClose(window);
      }
      return 0;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == ControlOf(help_window::kTutorialLabel)) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      ApplyLayout(window, HIWORD(wParam));
      return 0;
    }
    case WM_NCDESTROY:
      if (state.font) DeleteObject(state.font);
      state = HelpWindowState{};
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterHelpWindowClass() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = HelpWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    // The program's icon (resource 1), as its other windows show it.
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc) != 0;
  }();
  return registered;
}

}  // namespace

HWND FindHelpWindow() { return state.window; }

HWND ShowHelpWindow(HWND owner, std::string_view helpText, LinkOpener& opener, std::string tutorialUrl) {
  if (!state.window) {
    if (!RegisterHelpWindowClass()) return nullptr;
    // Made without a size first: the DPI of the window where it opens lays
    // out the controls (at WM_CREATE) and sizes the frame (below) alike.
    const help_window::Place& p = help_window::kWindowPlace;
    CreateWindowExW(0, kClassName, Widen(help_window::kCaption).c_str(),
                    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, p.left, p.top, 0, 0, owner, nullptr,
                    GetModuleHandleW(nullptr), nullptr);
    if (!state.window) return nullptr;
    const UINT dpi = state.dpi;
    SetWindowPos(state.window, nullptr, Scale(p.left, dpi), Scale(p.top, dpi), Scale(p.width, dpi),
                 Scale(p.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  state.opener = &opener;
  state.tutorialUrl = std::move(tutorialUrl);
  SetWindowTextW(ControlOf(help_window::kHelpTextBox), Widen(helpText).c_str());
  ShowWindow(state.window, SW_SHOWNORMAL);
  SetForegroundWindow(state.window);
  return state.window;
}

}  // namespace vorrel
