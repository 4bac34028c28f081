// The search of a find-colour line: where a colour pattern (colour_pattern.h)
// shows in a captured frame, inside a rectangle.
//
// The rule. A position is a frame pixel where the pattern's first point
// would lie. It matches when every point of the pattern lies inside the
// rectangle, which is clipped to the frame, and each point's pixel is
// within that point's tolerance of its colour. So the rectangle bounds the
// whole pattern, not only its first point: a pattern wider or taller than
// the clipped rectangle is never found, and a first point near the
// rectangle's right edge is found only when the points to its right fit
// too. Positions are visited row by row from the top of the rectangle,
// each row from the left; the first match is reported.
//
// The rectangle is in the frame's coordinates, left, top, right, bottom
// inclusive: for a frame of the whole client area, the client coordinates
// of the line (0,0,9999,9999 is all of it). A caller that captured only the
// rectangle searches that frame whole and adds the capture's origin.
// Negative sides are clipped like the others; a rectangle with right left of
// left or bottom above top, or that misses the frame, has no positions.
//
// The search is the point form of the pixel search (pixel_search.h) over
// the clipped part of the frame, so it has its speed and its instruction
// sets, and keeps its results for the same pixels.
#pragma once

#include <optional>
#include <vector>

#include "automation/image/colour_pattern.h"
#include "automation/image/image.h"
#include "automation/image/pixel_search.h"
#include "automation/window_system.h"

namespace vorrel {

// A pattern as the pixel search takes it: the first point's range as the
// anchor and every further point's range at its offset, bytes blue, green,
// red. Made once per line, not for every look. Of a pattern without points
// the anchor is a range nothing lies in.
struct PreparedColourPattern {
  ChannelRange anchor;
  std::vector<SearchPoint> points;
  SearchPattern search;  // the same, ready for the search of every frame
};

PreparedColourPattern PrepareColourPattern(const ColourPattern& pattern);

// The part of `rect` inside a frame of width x height pixels, right and
// bottom inclusive; nullopt when nothing of it is.
std::optional<Rect> ClipToFrame(const Rect& rect, int width, int height);

// The first matching position in `frame` (its first point's pixel, in the
// frame's coordinates), or nullopt. Nothing is found in a frame that is not
// Whole().
std::optional<Point> FindColourPattern(const PixelView& frame, const Rect& rect, const PreparedColourPattern& pattern);

}  // namespace vorrel
