// Picking a window under the cursor, and moving listed windows (see
// hidden_windows.h for hiding and showing). Handles are plain integers, as
// in the list.
#pragma once

#include <cstdint>
#include <optional>

namespace vorrel {

struct WindowBox {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const WindowBox&) const = default;
};

// What the pick reads from the window system.
class PickingWindows {
 public:
  virtual ~PickingWindows() = default;
  // The innermost window at a screen point, as the system reports it; 0
  // when none.
  virtual int64_t WindowAt(int x, int y) const = 0;
  virtual int64_t Parent(int64_t window) const = 0;        // 0 for a top-level window
  virtual int64_t NextInZOrder(int64_t window) const = 0;  // 0 after the last
  virtual bool IsVisible(int64_t window) const = 0;
  virtual bool Box(int64_t window, WindowBox& box) const = 0;  // screen coordinates
};

// The window at (x, y): a top-level window as found; a child replaced by the
// visible sibling after it in Z order that contains the point and has the
// smallest area (strictly smaller than the best so far), since the system
// reports the first child there, which is often a large frame around the
// control the user pointed at.
int64_t WindowUnderPoint(const PickingWindows& windows, int x, int y);

// The place a move gives: each value not given is the window's own.
struct WindowMove {
  std::optional<int> x, y, width, height;
};
WindowBox ResolveMove(const WindowBox& current, const WindowMove& move);

// Where hiding puts a window: far off every screen.
inline constexpr int kHiddenPosition = -9999;

// The real window system (Windows build only).
const PickingWindows& SystemPickingWindows();
bool WindowRectOf(int64_t window, WindowBox& box);
// Asks for the move and returns at once: the window's own thread carries it
// out, so a window that stopped answering never holds the caller up. false
// when the window is gone.
bool MoveWindowTo(int64_t window, const WindowMove& move);
int64_t WindowUnderCursor();

class PlacingWindows;
// Hiding and showing over the real window system.
PlacingWindows& SystemPlacingWindows();

}  // namespace vorrel
