#include "ui/hotkeys/hotkey_box_win32.h"

#include <commctrl.h>

#include <vector>

#include "base/wide_win32.h"
#include "ui/kit/dpi_win32.h"
#include "ui/kit/layout.h"

namespace vorrel {

namespace {

constexpr UINT_PTR kSubclassId = 0x484B;  // "HK"

struct BoxBinding {
  HotkeyBoxes* boxes;
  HotkeyBox which;
  NoteBalloon* note;
};

// The widest a note beside a box may grow, at 96 DPI.
constexpr int kNoteWidth = 260;

void SayBeside(HWND edit, const BoxBinding& binding, const std::string& refusal) {
  if (!binding.note) return;
  if (!refusal.empty()) {
    binding.note->Show(edit, refusal, Scale(kNoteWidth, WindowDpi(edit)));
  } else if (binding.note->Box() == edit) {
    binding.note->Hide();
  }
}

// Tab, and Shift + Tab, move the focus on; with Ctrl or Alt held Tab is a
// key of a combination.
bool MovesTheFocus(const MSG* msg, const HotkeyBoxes& boxes) {
  return msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB &&
         (boxes.HeldModifiers() & (kHotkeyCtrl | kHotkeyAlt)) == 0;
}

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

// The width inside the box's margins that its text may take.
int TextRoom(HWND edit) {
  RECT client{};
  GetClientRect(edit, &client);
  const LRESULT margins = SendMessageW(edit, EM_GETMARGINS, 0, 0);
  return client.right - LOWORD(margins) - HIWORD(margins);
}

bool FitsIn(HWND edit, const std::wstring& text) {
  HDC dc = GetDC(edit);
  if (!dc) return true;
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(edit, dc);
  return size.cx <= TextRoom(edit);
}

LRESULT CALLBACK HotkeyBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* binding = reinterpret_cast<BoxBinding*>(data);
  HotkeyBoxes& boxes = *binding->boxes;
  const HotkeyBox which = binding->which;
  const int key = static_cast<int>(wParam & 0xFF);
  if (message == DetachMessage()) {
    SayBeside(edit, *binding, "");
    RemoveWindowSubclass(edit, HotkeyBoxProc, kSubclassId);
    delete binding;
    return 0;
  }
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const HotkeyKeyOutcome outcome = boxes.KeyDown(which, key);
      ShowHotkeyText(edit, boxes, which);
      SayBeside(edit, *binding, outcome.refusal);
      if (outcome.completed) SetFocus(nullptr);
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
      SayBeside(edit, *binding, "");
      break;
    case WM_GETDLGCODE:
      // Enter and Esc come to the box (which refuses them alone), not to
      // the dialog navigation; Tab moves on.
      if (MovesTheFocus(reinterpret_cast<const MSG*>(lParam), boxes)) {
        return DefSubclassProc(edit, message, wParam, lParam) & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
      }
      return DefSubclassProc(edit, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_SIZE:
    case WM_SETFONT: {
      // Laid out anew (another DPI): the form that fits the box now.
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      ShowHotkeyText(edit, boxes, which);
      return result;
    }
    case WM_NCDESTROY:
      SayBeside(edit, *binding, "");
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
  // The first form that fits: an edit box cuts a longer text off at its
  // right edge, in the middle of a word or of the mark.
  const std::vector<std::string> forms = HotkeyTextForms(boxes.Text(which));
  std::wstring text = Widen(forms.back());
  for (const std::string& form : forms) {
    std::wstring wide = Widen(form);
    if (FitsIn(edit, wide)) {
      text = std::move(wide);
      break;
    }
  }
  if (WindowText(edit) != text) SetWindowTextW(edit, text.c_str());
}

void DetachHotkeyBox(HWND edit) { SendMessageW(edit, DetachMessage(), 0, 0); }

bool AttachHotkeyBox(HWND edit, HotkeyBoxes& boxes, HotkeyBox which, NoteBalloon* note) {
  auto* binding = new BoxBinding{&boxes, which, note};
  if (!SetWindowSubclass(edit, HotkeyBoxProc, kSubclassId, reinterpret_cast<DWORD_PTR>(binding))) {
    delete binding;
    return false;
  }
  SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
  ShowHotkeyText(edit, boxes, which);
  return true;
}

}  // namespace vorrel
