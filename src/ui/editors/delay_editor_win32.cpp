#include "ui/editors/delay_editor_win32.h"
#include "ui/editors/editor_lines.h"

namespace vorrel {

void DelayEditor::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return;
  if (id == kDelayCancel) Close();
  if (id != kDelayOk) return;
  const int unit = FirstCheckedOf(DelayUnitRadios());
  if (unit < 0) return;
  // Only the checked unit's box is read.
  const EditorOutcome outcome = BuildDelayLine(static_cast<DelayUnit>(unit), TextOf(DelayAmountEdits()[unit]));
  if (Refused(outcome)) return;
  AppendLine(outcome.line);
  Close();
}

}  // namespace vorrel

namespace vorrel {

int DelayEditor::ControlOfBox(EditorBox box) const {
  const int unit = FirstCheckedOf(DelayUnitRadios());
  return box == EditorBox::kAmount && unit >= 0 ? DelayAmountEdits()[unit] : 0;
}

}  // namespace vorrel
