#include <windows.h>

#include "base/wide_win32.h"
#include "ui/editor_lines.h"
#include "ui/editor_window.h"

namespace vorrel {
namespace {

constexpr wchar_t kClassName[] = L"VorrelEditorWindow";
// No WS_CLIPCHILDREN: a group box paints only its frame, so the window must
// paint the face beneath it.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

}  // namespace

bool EditorWindow::Open() {
  if (HWND open = Handle()) {
    if (IsIconic(open)) ShowWindow(open, SW_RESTORE);
    SetWindowPos(open, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(open);
    return true;
  }
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  if (!RegisterWindowClass(kClassName, icon ? icon : LoadIconW(nullptr, IDI_APPLICATION),
                           GetSysColorBrush(COLOR_BTNFACE))) {
    return false;
  }
  const int dpi = WindowDpi(nullptr);
  const SIZE frame = FrameSizeForClient(Scale(design_.ClientWidth(), dpi), Scale(design_.ClientHeight(), dpi), kStyle,
                                        0, false, dpi);
  // Centred on the primary screen's work area.
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int left = work.left + (work.right - work.left - frame.cx) / 2;
  const int top = work.top + (work.bottom - work.top - frame.cy) / 2;
  const RECT place{left, top, left + frame.cx, top + frame.cy};
  if (!CreateTopLevel(kClassName, Widen(design_.caption).c_str(), kStyle, 0, place, nullptr)) return false;
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
  OnCreated();
  return true;
}

void EditorWindow::Close() {
  if (Handle()) DestroyWindow(Handle());
}

void EditorWindow::LayOut(int dpi) { controls_.ApplyLayout(dpi, fonts_.At(dpi)); }

LRESULT EditorWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      controls_.Create(Handle(), table_, {});
      LayOut(WindowDpi(Handle()));
      controls_.ShowPage(0);
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_DPICHANGED: {
      if (DpiOverride()) return 0;
      const RECT& r = *reinterpret_cast<const RECT*>(lParam);
      LayOut(HIWORD(wParam));
      SetWindowPos(Handle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      Close();
      return 0;
    default:
      return Window::HandleMessage(msg, wParam, lParam);
  }
}

bool EditorWindow::Checked(int id) const {
  return SendMessageW(controls_[id], BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void EditorWindow::Check(int id) { SendMessageW(controls_[id], BM_SETCHECK, BST_CHECKED, 0); }

int EditorWindow::FirstCheckedOf(std::span<const int> radios) const {
  for (size_t i = 0; i < radios.size(); ++i) {
    if (Checked(radios[i])) return static_cast<int>(i);
  }
  return -1;
}

std::string EditorWindow::TextOf(int id) const { return WindowText(controls_[id]); }

void EditorWindow::Prompt(std::string_view text) { hooks_.showPrompt(Handle(), std::string(text)); }

}  // namespace vorrel
