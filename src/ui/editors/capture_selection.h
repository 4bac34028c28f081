// The drag of the capture overlay as plain arithmetic: the frame that
// follows the cursor, the presses and releases that collide with it, and the
// screen rectangle a finished drag captures. The overlay window feeds it the
// cursor positions (screen pixels) and shows what it returns.
#pragma once

#include <array>
#include <optional>

#include "automation/image/image.h"
#include "automation/window_system.h"
#include "ui/kit/layout.h"

namespace vorrel {

// The four one-pixel edges of a frame, top, left, bottom, right ("外形框1"
// to "外形框4").
std::array<Place, 4> FrameEdges(const Rect& frame);

// Strictly inside: a point on the frame's lines is outside.
bool StrictlyInside(const Rect& frame, Point p);

// The pixels a drag from `press` to `release` takes: left and top one pixel
// inside the frame's lines, right and bottom (exclusive) one pixel before
// them, so the frame is never part of the picture and a drag of two pixels
// or less takes nothing.
Rect CaptureRectFor(Point press, Point release);

// The pixels of `rect` (inside the image) as an image of their own.
Image CutOut(const Image& image, const Rect& rect);

// `rect` cut to the screen (0, 0, width, height); nullopt when nothing of it
// is left (no pixel wide or high).
std::optional<Rect> ClampToScreen(const Rect& rect, int screenWidth, int screenHeight);

class CaptureSelection {
 public:
  enum class PressResult { kCollision, kStarted };
  struct ReleaseResult {
    bool ignored = false;  // no drag ran: a press that collided, or none
    bool collision = false;
    Rect capture;  // when no collision: CaptureRectFor(press, release)
  };

  // A press strictly inside the frame starts nothing; else a drag starts at
  // `cursor` with a 1 x 1 frame there.
  PressResult Press(Point cursor);
  // A timer tick while dragging: the frame spans press and cursor. False when
  // no drag runs (the tick changes nothing).
  bool Tick(Point cursor);
  // Ends the drag. A release strictly inside the frame (as the last tick
  // left it) collides and leaves the frame; otherwise the capture follows.
  // A release with no drag running is ignored, so a press that collided
  // and a release outside never capture from a stale press point.
  ReleaseResult Release(Point cursor);

  bool Dragging() const { return dragging_; }
  const Rect& Frame() const { return frame_; }
  // The edges as they are shown: 1 x 1 at the press point until the first
  // tick.
  const std::array<Place, 4>& Edges() const { return edges_; }

 private:
  bool dragging_ = false;
  Point press_;
  Rect frame_;
  std::array<Place, 4> edges_{};
};

}  // namespace vorrel
