#include <windows.h>

#include <commctrl.h>

#include <string>

#include "ui/crosshair_win32.h"
#include "ui/editor_lines.h"
#include "ui/mouse_editor.h"

namespace vorrel {

MouseEditor::~MouseEditor() { Close(); }

void MouseEditor::OnCreated() {
  crosshair_ = PickerCrosshair();
  Check(kMouseLeftClickRadio);
  HWND picker = Control(kMousePicker);
  SendMessageW(picker, STM_SETICON, reinterpret_cast<WPARAM>(crosshair_), 0);
  SetWindowSubclass(picker, PickerProc, 1, reinterpret_cast<DWORD_PTR>(this));
  // No input control starts with the focus.
  SetFocus(Control(kMouseHint));
}

void MouseEditor::OnDestroyed() { picking_ = false; }

void MouseEditor::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return;
  if (id == kMouseOk) AcceptLine();
  if (id == kMouseCancel) Close();
}

void MouseEditor::AcceptLine() {
  const EditorOutcome outcome = BuildMouseLine(FirstCheckedOf(MouseActionRadios()), TextOf(kMousePointEdit));
  if (Refused(outcome)) return;
  AppendLine(outcome.line);
  Close();
}

void MouseEditor::PickStart() {
  HWND picker = Control(kMousePicker);
  SetCursor(crosshair_);
  // The crosshair seems to leave the box with the pointer.
  SendMessageW(picker, STM_SETICON, 0, 0);
  PumpPendingMessages();
  picking_ = true;
  SetCapture(picker);
}

void MouseEditor::PickFinish() {
  if (!picking_) return;
  picking_ = false;
  ReleaseCapture();
  PumpPendingMessages();
  if (!Handle()) return;  // the editor went while messages ran
  POINT cursor{};
  GetCursorPos(&cursor);
  POINT origin{0, 0};
  // Screen pixels at any DPI: the program is per-monitor aware, so no
  // coordinate here is scaled.
  if (HWND under = WindowFromPoint(cursor)) {
    if (HWND root = GetAncestor(under, GA_ROOTOWNER)) ClientToScreen(root, &origin);
  }
  const std::string point = std::to_string(cursor.x - origin.x) + "," + std::to_string(cursor.y - origin.y);
  SetWindowTextUtf8(Control(kMousePointEdit), point);
  SetCursor(LoadCursorW(nullptr, IDC_CROSS));
  SendMessageW(Control(kMousePicker), STM_SETICON, reinterpret_cast<WPARAM>(crosshair_), 0);
}

LRESULT CALLBACK MouseEditor::PickerProc(HWND picker, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR self) {
  auto* editor = reinterpret_cast<MouseEditor*>(self);
  switch (msg) {
    case WM_LBUTTONDOWN:
      editor->PickStart();
      return 0;
    case WM_LBUTTONUP:
      editor->PickFinish();
      return 0;
    case WM_SETCURSOR:
      // Resting over the box: the system's cross; while picking: the crosshair.
      SetCursor(editor->picking_ ? editor->crosshair_ : LoadCursorW(nullptr, IDC_CROSS));
      return TRUE;
    case WM_MOUSEMOVE:
      if (editor->picking_) SetCursor(editor->crosshair_);
      break;
    case WM_CAPTURECHANGED:
      // Another window took the mouse (a message box, Alt+Tab): no pick.
      if (editor->picking_ && reinterpret_cast<HWND>(lParam) != picker) {
        editor->picking_ = false;
        SendMessageW(picker, STM_SETICON, reinterpret_cast<WPARAM>(editor->crosshair_), 0);
      }
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(picker, PickerProc, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(picker, msg, wParam, lParam);
}

}  // namespace vorrel
