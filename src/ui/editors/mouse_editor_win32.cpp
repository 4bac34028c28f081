#include <windows.h>

#include <string>

#include "ui/editors/editor_lines.h"
#include "ui/editors/mouse_editor_win32.h"

namespace vorrel {

MouseEditor::~MouseEditor() { Close(); }

void MouseEditor::OnCreated() {
  Check(kMouseLeftClickRadio);
  picker_.Attach(Control(kMousePicker), [this](POINT cursor) { ShowPickedPoint(cursor); });
  // No input control starts with the focus.
  SetFocus(Control(kMouseHint));
}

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

void MouseEditor::ShowPickedPoint(POINT cursor) {
  POINT origin{0, 0};
  // Screen pixels at any DPI: the program is per-monitor aware, so no
  // coordinate here is scaled.
  if (HWND under = WindowFromPoint(cursor)) {
    if (HWND root = GetAncestor(under, GA_ROOTOWNER)) ClientToScreen(root, &origin);
  }
  const std::string point = std::to_string(cursor.x - origin.x) + "," + std::to_string(cursor.y - origin.y);
  SetWindowTextUtf8(Control(kMousePointEdit), point);
}

}  // namespace vorrel
