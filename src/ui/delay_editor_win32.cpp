#include "ui/delay_editor.h"
#include "ui/editor_lines.h"

namespace vorrel {

void DelayEditor::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return;
  if (id == kDelayCancel) Close();
  if (id != kDelayOk) return;
  const int unit = FirstCheckedOf(DelayUnitRadios());
  if (unit < 0) return;
  // Only the checked unit's box is read; nothing is checked.
  AppendLine(BuildDelayLine(static_cast<DelayUnit>(unit), TextOf(DelayAmountEdits()[unit])));
  Close();
}

}  // namespace vorrel
