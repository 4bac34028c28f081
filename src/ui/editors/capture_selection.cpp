#include "ui/editors/capture_selection.h"

#include <algorithm>

namespace vorrel {
namespace {

Rect Spanning(Point a, Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

std::array<Place, 4> FrameEdges(const Rect& f) {
  const int width = f.right - f.left, height = f.bottom - f.top;
  return {{{f.left, f.top, width, 1}, {f.left, f.top, 1, height}, {f.left, f.bottom, width, 1}, {f.right, f.top, 1, height}}};
}

bool StrictlyInside(const Rect& f, Point p) {
  return f.left < p.x && p.x < f.right && f.top < p.y && p.y < f.bottom;
}

Rect CaptureRectFor(Point press, Point release) {
  const Rect frame = Spanning(press, release);
  // One pixel in from every line, right and bottom exclusive: a drag from
  // 100 to 200 takes the 98 pixels 101 to 198, as templates always were.
  return {frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
}

std::optional<Rect> ClampToScreen(const Rect& r, int screenWidth, int screenHeight) {
  const Rect clamped{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, screenWidth),
                     std::min(r.bottom, screenHeight)};
  if (clamped.right - clamped.left < 1 || clamped.bottom - clamped.top < 1) return std::nullopt;
  return clamped;
}

CaptureSelection::PressResult CaptureSelection::Press(Point cursor) {
  if (StrictlyInside(frame_, cursor)) return PressResult::kCollision;
  dragging_ = true;
  press_ = cursor;
  edges_.fill({cursor.x, cursor.y, 1, 1});
  return PressResult::kStarted;
}

bool CaptureSelection::Tick(Point cursor) {
  if (!dragging_) return false;
  frame_ = Spanning(press_, cursor);
  edges_ = FrameEdges(frame_);
  return true;
}

CaptureSelection::ReleaseResult CaptureSelection::Release(Point cursor) {
  if (!dragging_) return {true, false, {}};
  dragging_ = false;
  if (StrictlyInside(frame_, cursor)) return {false, true, {}};
  const Rect capture = CaptureRectFor(press_, cursor);
  frame_ = {};
  return {false, false, capture};
}

Image CutOut(const Image& image, const Rect& r) {
  Image cut = MakeImage(r.right - r.left, r.bottom - r.top);
  for (int row = 0; row < cut.height; ++row) {
    std::copy_n(image.At(r.left, r.top + row), cut.Stride(), cut.At(0, row));
  }
  return cut;
}

}  // namespace vorrel
