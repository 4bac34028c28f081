#include "automation/pixel_search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "automation/template_bitmap.h"

namespace vorrel {
namespace {

// The plain reference: every candidate in the documented order, every pixel
// compared channel by channel. Kept deliberately naive.
struct Found {
  bool found = false;
  int x = -1;
  int y = -1;
  friend bool operator==(const Found&, const Found&) = default;
};

std::ostream& operator<<(std::ostream& out, const Found& f) {
  return out << (f.found ? "found at " : "not found ") << f.x << "," << f.y;
}

template <class Matches>
Found ReferenceScan(int xFirst, int xLast, int yFirst, int yLast, int direction, Matches matches) {
  const bool upward = direction == 1 || direction == 3;
  const bool leftward = direction == 2 || direction == 3;
  for (int r = 0; r <= yLast - yFirst; ++r) {
    const int y = upward ? yLast - r : yFirst + r;
    for (int c = 0; c <= xLast - xFirst; ++c) {
      const int x = leftward ? xLast - c : xFirst + c;
      if (matches(x, y)) return {true, x, y};
    }
  }
  return {};
}

Found ReferencePlain(const Image& frame, const Image& pattern, Tolerances t, int direction) {
  if (pattern.Empty()) return {};
  const int tolerance[3] = {t.blue, t.green, t.red};
  return ReferenceScan(0, frame.width - pattern.width, 0, frame.height - pattern.height, direction, [&](int x, int y) {
    for (int py = 0; py < pattern.height; ++py)
      for (int px = 0; px < pattern.width; ++px)
        for (int c = 0; c < 3; ++c)
          if (std::abs(frame.At(x + px, y + py)[c] - pattern.At(px, py)[c]) > tolerance[c]) return false;
    return true;
  });
}

bool Inside(const std::uint8_t* p, const ChannelRange& r) {
  for (int c = 0; c < 3; ++c)
    if (p[c] < r.low[c] || p[c] > r.high[c]) return false;
  return true;
}

Found ReferencePoints(const Image& frame, const ChannelRange& anchor, const std::vector<SearchPoint>& points,
                      int direction) {
  int minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
  for (const SearchPoint& p : points) {
    minDx = std::min(minDx, p.dx), maxDx = std::max(maxDx, p.dx);
    minDy = std::min(minDy, p.dy), maxDy = std::max(maxDy, p.dy);
  }
  return ReferenceScan(-minDx, frame.width - 1 - maxDx, -minDy, frame.height - 1 - maxDy, direction,
                       [&](int x, int y) {
                         if (!Inside(frame.At(x, y), anchor)) return false;
                         for (const SearchPoint& p : points)
                           if (!Inside(frame.At(x + p.dx, y + p.dy), p.range)) return false;
                         return true;
                       });
}

Found Plain(const Image& frame, const Image& pattern, Tolerances t, int direction) {
  Found f;
  f.found = PlainSearch(frame, pattern, t, direction, f.x, f.y) == 1;
  return f;
}

Found Points(const Image& frame, const PreparedTemplate& p, int direction) {
  Found f;
  f.found = PointSearch(frame, p.anchor, p.points, direction, f.x, f.y) == 1;
  return f;
}

// A random picture of few colours, so that partial and full matches abound.
Image RandomImage(std::mt19937& random, int width, int height, int levels) {
  Image image = MakeImage(width, height);
  for (auto& b : image.pixels) b = static_cast<std::uint8_t>((random() % levels) * 40 + random() % 3);
  return image;
}

Image Cut(const Image& from, int x, int y, int width, int height) {
  Image part = MakeImage(width, height);
  for (int row = 0; row < height; ++row)
    std::copy_n(from.At(x, y + row), 3 * width, part.At(0, row));
  return part;
}

TEST(PixelSearch, FastSearchesReturnWhatTheReferenceReturns) {
  std::mt19937 random(2024);
  int found = 0;
  for (int round = 0; round < 1500; ++round) {
    const int levels = 1 + static_cast<int>(random() % 3);
    const int width = 1 + static_cast<int>(random() % 80);
    const int height = 1 + static_cast<int>(random() % 20);
    const Image frame = RandomImage(random, width, height, levels);
    const int tw = 1 + static_cast<int>(random() % std::min(width, 5));
    const int th = 1 + static_cast<int>(random() % std::min(height, 5));
    Image pattern = random() % 2 ? Cut(frame, static_cast<int>(random() % (width - tw + 1)),
                                       static_cast<int>(random() % (height - th + 1)), tw, th)
                                 : RandomImage(random, tw, th, levels);
    if (random() % 3 == 0) {  // a transparent colour in the corners
      for (auto [x, y] : {std::pair{0, 0}, {tw - 1, 0}, {0, th - 1}, {tw - 1, th - 1}}) {
        std::uint8_t* p = pattern.At(x, y);
        p[0] = 1, p[1] = 2, p[2] = 3;
      }
    }
    const int tolerance = static_cast<int>(random() % 4) * 3;
    const Tolerances t{tolerance, tolerance + static_cast<int>(random() % 3), tolerance};
    const int direction = static_cast<int>(random() % 4);
    const Found expected = ReferencePlain(frame, pattern, t, direction);
    ASSERT_EQ(Plain(frame, pattern, t, direction), expected) << "round " << round;
    found += expected.found;

    const float similarity = 1.0f - tolerance / 255.0f;
    const PreparedTemplate prepared = PrepareTemplate(pattern, "000000", similarity, 1 + round % 3);
    ASSERT_TRUE(prepared.pointForm);
    ASSERT_EQ(Points(frame, prepared, direction), ReferencePoints(frame, prepared.anchor, prepared.points, direction))
        << "round " << round;
  }
  // Both outcomes must be well represented for the comparison to mean much.
  EXPECT_GT(found, 300);
  EXPECT_LT(found, 1200);
}

// Four copies of a 2x2 mark in a 9x7 frame: each direction reports the copy
// at its own starting corner; in rows shared by two copies the row's side
// decides.
TEST(PixelSearch, EachDirectionStartsAtItsCorner) {
  Image frame = MakeImage(9, 7);
  Image mark = MakeImage(2, 2);
  for (auto& b : mark.pixels) b = 200;
  for (auto [x, y] : {std::pair{1, 1}, {6, 1}, {2, 4}, {7, 5}})
    for (int row = 0; row < 2; ++row) std::copy_n(mark.At(0, row), 6, frame.At(x, y + row));
  const struct {
    int direction;
    Found expected;
  } cases[] = {{0, {true, 1, 1}}, {1, {true, 7, 5}}, {2, {true, 6, 1}}, {3, {true, 7, 5}}};
  for (const auto& c : cases) {
    EXPECT_EQ(Plain(frame, mark, {}, c.direction), c.expected) << c.direction;
    const PreparedTemplate points = PrepareTemplate(mark, "", 1.0f, c.direction == 0 ? 1 : c.direction);
    EXPECT_EQ(Points(frame, points, c.direction), c.expected) << c.direction;
  }
  // Bottom row 4..5 holds only the copy at (2, 4) when (7, 5) is removed.
  frame.At(7, 5)[0] = 0;
  EXPECT_EQ(Plain(frame, mark, {}, 1), (Found{true, 2, 4}));
  EXPECT_EQ(Plain(frame, mark, {}, 3), (Found{true, 2, 4}));
}

TEST(PixelSearch, ImpossibleSearchesFindNothing) {
  const Image frame = MakeImage(4, 4);
  int x = 5, y = 6;
  EXPECT_EQ(PlainSearch(frame, MakeImage(5, 1), {}, 0, x, y), 0);  // wider than the frame
  EXPECT_EQ(PlainSearch(frame, Image{}, {}, 0, x, y), 0);
  EXPECT_EQ(PlainSearch(frame, MakeImage(1, 1), {-1, 0, 0}, 0, x, y), 0);
  EXPECT_EQ(PlainSearch(Image{}, MakeImage(1, 1), {}, 0, x, y), 0);
  EXPECT_EQ(PlainSearch(frame, MakeImage(1, 1), {}, 4, x, y), 0);
  const ChannelRange black;
  const SearchPoint far[] = {{1 << 30, -(1 << 30), black}};
  EXPECT_EQ(PointSearch(frame, black, far, 0, x, y), 0);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
  EXPECT_EQ(PointSearch(frame, black, {}, 3, x, y), 1);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 3);
}

TEST(PixelSearch, RangesAreClampedToTheByte) {
  const std::uint8_t bgr[3] = {5, 128, 250};
  const ChannelRange r = RangeAround(bgr, {/*red*/ 70000, /*green*/ 0, /*blue*/ 12});
  EXPECT_EQ(r, (ChannelRange{{0, 128, 0}, {17, 128, 255}}));
}

}  // namespace
}  // namespace vorrel
