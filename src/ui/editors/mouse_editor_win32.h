// The mouse editor "编辑鼠标动作": a crosshair dragged onto another window
// gives the point, relative to the client area of that window's root owner.
#pragma once

#include "ui/kit/crosshair_win32.h"
#include "ui/editors/editor_window_win32.h"

namespace vorrel {

class MouseEditor : public EditorWindow {
 public:
  explicit MouseEditor(EditorHooks& hooks) : EditorWindow(kMouseEditorDesign, MouseEditorLayout(), hooks) {}
  ~MouseEditor() override;

 protected:
  void OnCreated() override;
  void OnCommand(int id, int code) override;
  int ControlOfBox(EditorBox box) const override { return box == EditorBox::kPoint ? kMousePointEdit : 0; }

 private:
  void ShowPickedPoint(POINT cursor);
  void AcceptLine();

  CrosshairPicker picker_;
};

}  // namespace vorrel
