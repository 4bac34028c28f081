// The find-image editor "编辑找图动作": a template cut out of the screen with
// the capture overlay, saved as a bitmap file that the appended line names.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "automation/image/image.h"
#include "ui/editors/capture_overlay_win32.h"
#include "ui/editors/editor_window_win32.h"

namespace vorrel {

class FindImageEditor : public EditorWindow {
 public:
  explicit FindImageEditor(EditorHooks& hooks)
      : EditorWindow(kFindImageEditorDesign, FindImageEditorLayout(), hooks) {}
  ~FindImageEditor() override;

  // The overlay's result: the template's bitmap file bytes, or none when the
  // drag took no pixel.
  void SetTemplate(std::optional<Image> picture);
  const std::vector<std::uint8_t>& TemplateFile() const { return templateFile_; }
  CaptureOverlay& Overlay() { return overlay_; }
  void StartCapture();
  void SaveTemplate();

 protected:
  void OnCreated() override;
  void OnCommand(int id, int code) override;
  int ControlOfBox(EditorBox box) const override;

 private:
  static LRESULT CALLBACK PictureProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  void PaintPicture(HWND picture, HDC dc);

  std::vector<std::uint8_t> templateFile_;  // "图片框1"'s picture
  bool lastCaptureEmpty_ = false;
  CaptureOverlay overlay_;
};

// The folder of the program's own executable, with a final backslash.
std::string ExeFolder();

}  // namespace vorrel
