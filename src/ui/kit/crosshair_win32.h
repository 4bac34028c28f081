// The crosshair of the window pickers (the main window's, the mouse
// editor's and the recorder's): a picture box showing it, dragged out with
// the left button and let go over another window.
#pragma once

#include <windows.h>

#include <functional>

#include "ui/kit/owned_win32.h"

namespace vorrel {

// The crosshair cursor of `module`'s resource at `size` pixels (see
// ui/kit/crosshair.h), owned by the caller; null when the module has none.
HCURSOR LoadCrosshair(HMODULE module, int size);

// The program's own cursor resource at `size`; a cursor built in code from
// bit masks does not show in a picture control on every system. Where the
// program carries no such resource, the system's cross. Shared: never
// destroyed.
HCURSOR PickerCrosshair(int size);

// One picture box made a picker. Pressing on it takes the mouse and the
// crosshair leaves the box with the pointer; letting go hands the screen
// point under the pointer to `dropped`. Another window taking the mouse
// meanwhile (a message box, Alt+Tab) ends the pick without a drop.
class CrosshairPicker {
 public:
  using Dropped = std::function<void(POINT screen)>;

  CrosshairPicker() = default;
  CrosshairPicker(const CrosshairPicker&) = delete;
  CrosshairPicker& operator=(const CrosshairPicker&) = delete;

  // Shows the crosshair in `picture` and listens to it until it is destroyed.
  void Attach(HWND picture, Dropped dropped);
  bool Picking() const { return capture_.Held(); }

 private:
  static LRESULT CALLBACK PictureProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  void Start();
  void Finish();
  void ShowInBox();
  // Takes the crosshair of the size that fits the box, as it is laid out now.
  void FitToBox();

  HWND picture_ = nullptr;
  HCURSOR crosshair_ = nullptr;
  int size_ = 0;
  OwnedCapture capture_;
  Dropped dropped_;
};

}  // namespace vorrel
