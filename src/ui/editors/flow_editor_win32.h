// The flow editor "编辑流程动作": appends a label, or a jump to one of the
// script's labels (offered in a menu) with an optional count.
#pragma once

#include "ui/editors/editor_window_win32.h"

namespace vorrel {

class FlowEditor : public EditorWindow {
 public:
  explicit FlowEditor(EditorHooks& hooks) : EditorWindow(kFlowEditorDesign, FlowEditorLayout(), hooks) {}
  ~FlowEditor() override { Close(); }

 protected:
  void OnCreated() override;
  void OnCommand(int id, int code) override;
  int ControlOfBox(EditorBox box) const override;

 private:
  void AcceptLine();
};

}  // namespace vorrel
