// The find-colour editor "编辑找色动作": the points of a pattern and the area
// to search, picked on the frozen screen with the capture overlay; each
// point's offset, colour and tolerance shown in a list, removable.
#pragma once

#include <vector>

#include "ui/editors/capture_overlay_win32.h"
#include "ui/editors/editor_window_win32.h"

namespace vorrel {

class FindColourEditor : public EditorWindow {
 public:
  explicit FindColourEditor(EditorHooks& hooks)
      : EditorWindow(kFindColourEditorDesign, FindColourEditorLayout(), hooks, FindColourEditorColumns()) {}
  ~FindColourEditor() override;

  CaptureOverlay& Overlay() { return overlay_; }
  const std::vector<PickedPoint>& Points() const { return points_; }
  // "截屏取色": the editor steps aside and the overlay takes clicks and drags.
  void StartPicking();
  // What the overlay reports: a point clicked (taking the tolerance in the
  // box; a place already picked is not taken twice), and the area dragged
  // over the window `under`, whose client area its numbers are relative to.
  void AddPoint(Point screen, Rgb colour);
  void SetArea(const Rect& screen, HWND under);

 protected:
  void OnCreated() override;
  void OnCommand(int id, int code) override;
  int ControlOfBox(EditorBox box) const override;

 private:
  void ShowPoints();
  int SelectedPoint() const;  // -1 for none
  void RemoveSelectedPoint();
  void SetSelectedTolerance();
  void AcceptLine();

  std::vector<PickedPoint> points_;
  CaptureOverlay overlay_;
};

}  // namespace vorrel
