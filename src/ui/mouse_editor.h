// The mouse editor "编辑鼠标动作": a crosshair dragged onto another window
// gives the point, relative to the client area of that window's root owner.
#pragma once

#include "ui/editor_window.h"

namespace vorrel {

class MouseEditor : public EditorWindow {
 public:
  explicit MouseEditor(EditorHooks& hooks) : EditorWindow(kMouseEditorDesign, MouseEditorLayout(), hooks) {}
  ~MouseEditor() override;
  HCURSOR Crosshair() const { return crosshair_; }

 protected:
  void OnCreated() override;
  void OnCommand(int id, int code) override;
  void OnDestroyed() override;
  int ControlOfBox(EditorBox box) const override { return box == EditorBox::kPoint ? kMousePointEdit : 0; }

 private:
  static LRESULT CALLBACK PickerProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  void PickStart();
  void PickFinish();
  void AcceptLine();

  HCURSOR crosshair_ = nullptr;
  bool picking_ = false;
};

}  // namespace vorrel
