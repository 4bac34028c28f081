#include "ui/editors/flow_editor_win32.h"

#include "ui/editors/editor_lines.h"

namespace vorrel {

void FlowEditor::OnCreated() {
  Check(kFlowLabelRadio);
  SetFocus(Control(kFlowLabelEdit));
}

void FlowEditor::OnCommand(int id, int code) {
  // Typing into a kind's box chooses that kind.
  if (code == EN_SETFOCUS && (id == kFlowLabelEdit || id == kFlowJumpEdit || id == kFlowTimesEdit)) {
    const int radio = id == kFlowLabelEdit ? kFlowLabelRadio : kFlowJumpRadio;
    SendMessageW(Control(kFlowLabelRadio), BM_SETCHECK, radio == kFlowLabelRadio ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageW(Control(kFlowJumpRadio), BM_SETCHECK, radio == kFlowJumpRadio ? BST_CHECKED : BST_UNCHECKED, 0);
    return;
  }
  if (code != BN_CLICKED) return;
  if (id == kFlowCancel) Close();
  if (id == kFlowJumpMenu) {
    Check(kFlowJumpRadio);
    SendMessageW(Control(kFlowLabelRadio), BM_SETCHECK, BST_UNCHECKED, 0);
    OfferLabels(kFlowJumpMenu, kFlowJumpEdit);
  }
  if (id == kFlowOk) AcceptLine();
}

void FlowEditor::AcceptLine() {
  const EditorOutcome outcome = Checked(kFlowJumpRadio) ? BuildJumpLine(TextOf(kFlowJumpEdit), TextOf(kFlowTimesEdit))
                                                        : BuildLabelLine(TextOf(kFlowLabelEdit), ScriptLabelsNow());
  if (Refused(outcome)) return;
  AppendLine(outcome.line);
  Close();
}

int FlowEditor::ControlOfBox(EditorBox box) const {
  switch (box) {
    case EditorBox::kLabelName: return kFlowLabelEdit;
    case EditorBox::kJumpLabel: return kFlowJumpEdit;
    case EditorBox::kJumpTimes: return kFlowTimesEdit;
    default: return 0;
  }
}

}  // namespace vorrel
