// The frames "定位" flashes over listed windows: one red frame per window,
// above every other window, shown and hidden a few times, then hidden. A
// frame is a window of this program: it takes no click and no focus, and
// the listed window is never activated, raised or even sent a message, so
// a window in the background stays there and a program that stopped
// answering is framed all the same.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "targets/window_picking.h"

namespace vorrel {

class LocateFrames {
 public:
  LocateFrames();
  ~LocateFrames();
  LocateFrames(const LocateFrames&) = delete;
  LocateFrames& operator=(const LocateFrames&) = delete;

  // Frames `boxes` (screen coordinates), each with a border `thickness`
  // pixels wide inside the box; frames still flashing from before go.
  void Flash(const std::vector<WindowBox>& boxes, int thickness);
  // The frames' windows: shown and hidden while they flash, hidden after.
  std::vector<HWND> Windows() const;
  bool Flashing() const;

 private:
  class Frame;
  void Step();
  void Clear();

  std::vector<std::unique_ptr<Frame>> frames_;
  int step_ = 0;  // even: shown, odd: away
};

}  // namespace vorrel
