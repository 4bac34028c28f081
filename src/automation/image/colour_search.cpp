#include "automation/image/colour_search.h"

#include <algorithm>
#include <cstdint>

namespace vorrel {
namespace {

ChannelRange RangeOf(const ColourPoint& point) {
  const std::uint8_t bgr[3] = {point.colour.blue, point.colour.green, point.colour.red};
  return RangeAround(bgr, {point.tolerance.red, point.tolerance.green, point.tolerance.blue});
}

}  // namespace

PreparedColourPattern PrepareColourPattern(const ColourPattern& pattern) {
  PreparedColourPattern prepared;
  if (pattern.points.empty()) {
    prepared.anchor = {{255, 255, 255}, {0, 0, 0}};  // low above high: nothing lies in it
    return prepared;
  }
  prepared.anchor = RangeOf(pattern.points[0]);
  prepared.points.reserve(pattern.points.size() - 1);
  for (std::size_t i = 1; i < pattern.points.size(); ++i) {
    const ColourPoint& p = pattern.points[i];
    prepared.points.push_back({p.dx, p.dy, RangeOf(p)});
  }
  prepared.search = PreparePointPattern(prepared.anchor, prepared.points);
  return prepared;
}

std::optional<Rect> ClipToFrame(const Rect& rect, int width, int height) {
  const Rect clipped{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width - 1),
                     std::min(rect.bottom, height - 1)};
  if (clipped.left > clipped.right || clipped.top > clipped.bottom) return std::nullopt;
  return clipped;
}

std::optional<Point> FindColourPattern(const PixelView& frame, const Rect& rect, const PreparedColourPattern& pattern) {
  if (!frame.Whole()) return std::nullopt;
  const std::optional<Rect> area = ClipToFrame(rect, frame.width, frame.height);
  if (!area) return std::nullopt;
  // The clipped rectangle as a frame of its own: the point form then keeps
  // every point inside it, as it keeps them inside a frame.
  PixelView inside = frame;
  inside.data = frame.At(area->left, area->top);
  inside.width = area->right - area->left + 1;
  inside.height = area->bottom - area->top + 1;
  int x = 0, y = 0;
  if (SearchPrepared(inside, pattern.search, 0, x, y) != 1) return std::nullopt;
  return Point{area->left + x, area->top + y};
}

}  // namespace vorrel
