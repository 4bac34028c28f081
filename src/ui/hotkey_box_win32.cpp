#include "ui/hotkey_box_win32.h"

#include <commctrl.h>

#include <vector>

#include "base/wide_win32.h"

namespace vorrel {

namespace {

constexpr UINT_PTR kSubclassId = 0x484B;  // "HK"

struct BoxBinding {
  HotkeyBoxes* boxes;
  HotkeyBox which;
};

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
  const int n = GetWindowTextW(window, buffer.data(), length + 1);
  return std::wstring(buffer.data(), n > 0 ? n : 0);
}

// Asks a box to end its procedure; an edit that is no hotkey box ignores it.
UINT DetachMessage() {
  static const UINT message = RegisterWindowMessageW(L"VorrelHotkeyBoxDetach");
  return message;
}

LRESULT CALLBACK HotkeyBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* binding = reinterpret_cast<BoxBinding*>(data);
  HotkeyBoxes& boxes = *binding->boxes;
  const HotkeyBox which = binding->which;
  const int key = static_cast<int>(wParam & 0xFF);
  if (message == DetachMessage()) {
    RemoveWindowSubclass(edit, HotkeyBoxProc, kSubclassId);
    delete binding;
    return 0;
  }
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const bool completed = boxes.KeyDown(which, key);
      ShowHotkeyText(edit, boxes, which);
      if (completed) SetFocus(nullptr);
      break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      boxes.KeyUp(which, key);
      ShowHotkeyText(edit, boxes, which);
      break;
    case WM_SETFOCUS:
      // The hotkeys rest while a box has the focus: Alt + X pressed here
      // assigns it, it does not quit.
      boxes.FocusGained(which);
      break;
    case WM_KILLFOCUS:
      boxes.FocusLost(which);
      ShowHotkeyText(edit, boxes, which);
      break;
    case WM_GETDLGCODE:
      // Tab, Enter and Esc are hotkeys here, not dialog navigation.
      return DefSubclassProc(edit, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_NCDESTROY:
      RemoveWindowSubclass(edit, HotkeyBoxProc, kSubclassId);
      delete binding;
      return DefSubclassProc(edit, message, wParam, lParam);
  }
  // Alt combinations belong to the box: passed on, they would open the
  // window's menu bar (or close the window, for Alt + F4).
  if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP || message == WM_SYSCHAR) return 0;
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void ShowHotkeyText(HWND edit, const HotkeyBoxes& boxes, HotkeyBox which) {
  const std::wstring text = Widen(boxes.Text(which));
  if (WindowText(edit) != text) SetWindowTextW(edit, text.c_str());
}

void DetachHotkeyBox(HWND edit) { SendMessageW(edit, DetachMessage(), 0, 0); }

bool AttachHotkeyBox(HWND edit, HotkeyBoxes& boxes, HotkeyBox which) {
  auto* binding = new BoxBinding{&boxes, which};
  if (!SetWindowSubclass(edit, HotkeyBoxProc, kSubclassId, reinterpret_cast<DWORD_PTR>(binding))) {
    delete binding;
    return false;
  }
  SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
  ShowHotkeyText(edit, boxes, which);
  return true;
}

}  // namespace vorrel
