// The differential check of the colour search, shared by the native and the
// Windows tests: the search against a plain reference written from the
// rule in colour_search.h, on random frames, rectangles and patterns.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <vector>

#include "automation/image/colour_pattern.h"
#include "automation/image/colour_search.h"
#include "pixel_search_cases.h"

namespace vorrel::testcases {

// Every position of the clipped rectangle in row order, every point of the
// pattern compared channel by channel with its colour (red, green, blue:
// the frame's bytes in reverse). Kept deliberately naive.
inline Found ReferenceColourSearch(const Image& frame, const Rect& rect, const ColourPattern& pattern) {
  if (pattern.points.empty()) return {};
  const int left = std::max(rect.left, 0), right = std::min(rect.right, frame.width - 1);
  const int top = std::max(rect.top, 0), bottom = std::min(rect.bottom, frame.height - 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      bool all = true;
      for (const ColourPoint& p : pattern.points) {
        const int px = x + p.dx, py = y + p.dy;
        if (px < left || px > right || py < top || py > bottom) {
          all = false;
          break;
        }
        const std::uint8_t* v = frame.At(px, py);
        if (std::abs(v[2] - p.colour.red) > p.tolerance.red || std::abs(v[1] - p.colour.green) > p.tolerance.green ||
            std::abs(v[0] - p.colour.blue) > p.tolerance.blue) {
          all = false;
          break;
        }
      }
      if (all) return {true, x, y};
    }
  return {};
}

// The search's result; the same search over the frame's pixels as a capture
// surface holds them (4 bytes a pixel) must give the same.
inline Found SearchColours(const Image& frame, const Rect& rect, const ColourPattern& pattern) {
  const PreparedColourPattern prepared = PrepareColourPattern(pattern);
  Found f, inSurface;
  if (const std::optional<Point> at = FindColourPattern(ViewOf(frame), rect, prepared)) f = {true, at->x, at->y};
  const SurfacePixels surface = AsSurface(frame);
  if (const std::optional<Point> at = FindColourPattern(surface.view, rect, prepared)) inSurface = {true, at->x, at->y};
  EXPECT_EQ(inSurface, f) << "4-byte pixels";
  return f;
}

// A rectangle of one of the kinds a line may give: the whole window, one
// inside the frame, one reaching past its sides, a row, a column, a pixel,
// an empty or reversed one, extreme values.
inline Rect RandomRect(std::mt19937& random, int width, int height) {
  auto in = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
  switch (random() % 9) {
    case 0:
      return {0, 0, 9999, 9999};
    case 1:
    case 2: {
      const int l = in(width), t = in(height);
      return {l, t, l + in(width - l), t + in(height - t)};
    }
    case 3:
      return {-in(8) - 1, -in(8) - 1, width - 4 + in(12), height - 4 + in(12)};
    case 4: {
      const int t = in(height);
      return {in(width), t, width - 1, t};
    }
    case 5: {
      const int l = in(width);
      return {l, 0, l, height - 1 + in(3)};
    }
    case 6: {
      const int l = in(width), t = in(height);
      return {l, t, l, t};
    }
    case 7: {
      const int l = in(width), t = in(height);
      return random() % 2 ? Rect{l, t, l - 1 - in(4), t + in(4)} : Rect{l, t, l + in(4), t - 1 - in(4)};
    }
    default:
      return random() % 2 ? Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX} : Rect{width + in(4), 0, INT_MAX, height};
  }
}

// Patterns of 1 to 9 points at distinct offsets on every side of the first,
// now and then reaching further than the frame, placed where they fit when
// they can; their colours mostly taken from the frame there (few colours, so
// that partial and whole matches abound), tolerances from none to
// everything, some colours a step inside or outside of what the frame holds.
struct PlacedPattern {
  ColourPattern pattern;
  Rect box;  // where it was placed: the frame pixels of its points lie inside
};

inline PlacedPattern RandomColourPattern(std::mt19937& random, const Image& frame) {
  auto in = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
  const int count = random() % 4 == 0 ? 1 : 2 + in(8);
  const int reach = random() % 5 == 0 ? std::max(frame.width, frame.height) + 3 : 1 + in(6);
  ColourPattern pattern;
  Rect extent{0, 0, 0, 0};  // of the offsets
  pattern.points.resize(1);
  while (pattern.points.size() < static_cast<std::size_t>(count)) {
    ColourPoint p;
    p.dx = in(2 * reach + 1) - reach;
    p.dy = in(2 * reach + 1) - reach;
    if (std::any_of(pattern.points.begin(), pattern.points.end(),
                    [&](const ColourPoint& q) { return q.dx == p.dx && q.dy == p.dy; }))
      continue;
    extent = {std::min(extent.left, p.dx), std::min(extent.top, p.dy), std::max(extent.right, p.dx),
              std::max(extent.bottom, p.dy)};
    pattern.points.push_back(p);
  }
  auto place = [&](int low, int high, int side) { return low <= high ? low + in(high - low + 1) : in(side); };
  const int x = place(-extent.left, frame.width - 1 - extent.right, frame.width);
  const int y = place(-extent.top, frame.height - 1 - extent.bottom, frame.height);
  for (ColourPoint& p : pattern.points) {
    const int px = x + p.dx, py = y + p.dy;
    const bool onFrame = px >= 0 && px < frame.width && py >= 0 && py < frame.height && random() % 24 != 0;
    std::uint8_t bgr[3], tolerance[3];
    const int kind = in(6);
    for (int c = 0; c < 3; ++c) {
      bgr[c] = onFrame ? frame.At(px, py)[c] : static_cast<std::uint8_t>(random() % 256);
      tolerance[c] = static_cast<std::uint8_t>(kind < 2 ? 0 : kind < 5 ? in(12) : in(256));
      if (random() % 16 == 0) {  // the colour moved to the tolerance's edge, or a step past it
        const int by = tolerance[c] + in(2);
        bgr[c] = static_cast<std::uint8_t>(bgr[c] + by <= 255 ? bgr[c] + by : std::max(0, bgr[c] - by));
      }
    }
    p.colour = {bgr[2], bgr[1], bgr[0]};
    p.tolerance = {tolerance[2], tolerance[1], tolerance[0]};
  }
  return {pattern, {x + extent.left, y + extent.top, x + extent.right, y + extent.bottom}};
}

inline void ExpectColourSearchAgreesWithReference() {
  std::mt19937 random(3838);
  int found = 0, rounds = 0;
  for (int round = 0; round < 3000; ++round) {
    const int levels = 1 + static_cast<int>(random() % 3);
    // Narrow frames, and wide ones for the vector blocks and their tails.
    const int width = 1 + static_cast<int>(random() % (round % 4 == 0 ? 300 : 40));
    const int height = 1 + static_cast<int>(random() % 30);
    Image frame = RandomImage(random, width, height, levels);
    for (auto& b : frame.pixels)  // the ends of the byte too
      if (random() % 16 == 0) b = random() % 2 ? 255 : 0;
    const auto [pattern, box] = RandomColourPattern(random, frame);
    // Half the rectangles around where the pattern was placed, each side on
    // its edge or a pixel outside, and now and then one of them a pixel
    // inside, leaving a point out.
    Rect rect = RandomRect(random, width, height);
    if (round % 2 == 0) {
      auto out = [&] { return static_cast<int>(random() % 2); };
      rect = {box.left - out(), box.top - out(), box.right + out(), box.bottom + out()};
      switch (random() % 8) {
        case 0: rect.left = box.left + 1; break;
        case 1: rect.top = box.top + 1; break;
        case 2: rect.right = box.right - 1; break;
        case 3: rect.bottom = box.bottom - 1; break;
        default: break;  // the whole box inside
      }
    }
    const Found expected = ReferenceColourSearch(frame, rect, pattern);
    ASSERT_EQ(SearchColours(frame, rect, pattern), expected)
        << "round " << round << ", " << FormatColourPattern(pattern) << " in " << width << "x" << height << " at "
        << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    found += expected.found;
    ++rounds;
  }
  // Both outcomes must be well represented for the comparison to mean much.
  EXPECT_GT(found, rounds / 8);
  EXPECT_LT(found, rounds * 4 / 5);
}

}  // namespace vorrel::testcases
