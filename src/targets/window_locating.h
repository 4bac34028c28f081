// Showing the user which window a target row is ("定位"): a frame flashes
// over each window where it lies on the screen, and the window itself is
// neither activated nor raised. Two rows with the same title are told apart
// this way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "targets/window_picking.h"

namespace vorrel {

// A row's window as the system answers for it now.
struct LocatedWindow {
  int64_t handle = 0;
  bool exists = false;
  // Of its top-level window: minimised; moved off the screen by hiding.
  bool minimised = false;
  bool atHidingPlace = false;
  WindowBox box{};  // screen coordinates
};

// Where frames go, and what the user is told of the windows that get none.
struct LocatePlan {
  std::vector<WindowBox> frames;  // each window's box as far as it lies on the screen
  std::string message;            // empty when every window got a frame
};

// How many times a frame shows, and for how long each time it shows and
// is away, in milliseconds.
inline constexpr int kLocateFlashes = 3;
inline constexpr int kLocateShownMs = 300;
inline constexpr int kLocateAwayMs = 200;
// The frame's border, at 96 DPI.
inline constexpr int kLocateFrameThickness = 4;

// A window that is gone, minimised, hidden off the screen by "隐藏选中窗口"
// or otherwise outside `screen` (the virtual screen) gets no frame and a
// line of the message naming its handle.
LocatePlan PlanLocate(const std::vector<LocatedWindow>& windows, const WindowBox& screen);

// The real window system (Windows build only): what PlanLocate needs of a
// listed window, and the virtual screen.
LocatedWindow LocateWindow(int64_t handle);
WindowBox VirtualScreen();

}  // namespace vorrel
