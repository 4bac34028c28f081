// The delay editor "编辑延时动作": four units, each with its own amount box.
#pragma once

#include "ui/editors/editor_window_win32.h"

namespace vorrel {

class DelayEditor : public EditorWindow {
 public:
  explicit DelayEditor(EditorHooks& hooks) : EditorWindow(kDelayEditorDesign, DelayEditorLayout(), hooks) {}
  ~DelayEditor() override { Close(); }

 protected:
  void OnCreated() override { Check(kDelayMsRadio); }
  void OnCommand(int id, int code) override;
  int ControlOfBox(EditorBox box) const override;
};

}  // namespace vorrel
