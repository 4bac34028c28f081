// The differential checks of the pixel searches, shared by the native and
// the Windows tests so the 32-bit and 64-bit builds, whose vector code and
// 64-bit arithmetic differ, are held to the same results.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <random>
#include <vector>

#include "automation/image/pixel_scan.h"
#include "automation/image/pixel_search.h"
#include "automation/image/template_bitmap.h"

namespace vorrel::testcases {

inline RangeProbe Probe(const std::vector<std::uint8_t>& row, std::uint8_t l0, std::uint8_t l1, std::uint8_t l2,
                 std::uint8_t s0, std::uint8_t s1, std::uint8_t s2, int pixelBytes = 3) {
  RangeProbe p;
  p.row = row.data();
  const std::uint8_t low[3] = {l0, l1, l2}, span[3] = {s0, s1, s2};
  p.SetRange(low, span, pixelBytes);
  return p;
}

// The vector forms must report exactly the candidates the scalar form
// reports, for every length (block boundaries and tails) and range
// (including empty spans and ranges touching 0 and 255); for 4-byte pixels
// whatever their fourth bytes hold.
inline void ExpectRowMatchersAgree(int size = 3) {
  std::vector<RowMatcher> matchers = {size == 4 ? MatchRow4Sse2 : MatchRowSse2};
  if (ProcessorHasAvx2()) matchers.push_back(size == 4 ? MatchRow4Avx2 : MatchRowAvx2);
  std::mt19937 random(7);
  auto byte = [&](int below) { return static_cast<std::uint8_t>(random() % below); };
  for (int round = 0; round < 600; ++round) {
    int count = static_cast<int>(random() % 140);
    // Few distinct values, so that ranges hit often and partly.
    const int levels = 1 + static_cast<int>(random() % 6);
    std::vector<std::uint8_t> rows[2];
    for (auto& row : rows) {
      row.resize(size * count + 1);
      for (auto& b : row) b = static_cast<std::uint8_t>((random() % levels) * 255 / std::max(1, levels - 1));
    }
    RangeProbe probes[2];
    for (int k = 0; k < 2; ++k) {
      std::uint8_t low[3], span[3];
      for (int c = 0; c < 3; ++c) {
        low[c] = random() % 4 == 0 ? 0 : byte(256);
        span[c] = random() % 3 == 0 ? 0 : byte(256 - low[c]);
      }
      probes[k] = Probe(rows[k], low[0], low[1], low[2], span[0], span[1], span[2], size);
    }
    if (round % 4 == 0) probes[1] = probes[0];  // a one-pixel template
    if (round % 3 == 1) {
      // Long rows of a colour outside both ranges with a few pixels inside,
      // often at the same candidates in both rows: whole blocks are passed
      // over, and the blocks next to them must not be.
      count = 64 + static_cast<int>(random() % 400);
      for (auto& row : rows) row.assign(size * count + 1, 0);
      for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 3; ++c) {
          const int outside = (probes[k].low[c] + probes[k].span[c] + 1) & 255;
          for (int i = 0; i < count; ++i) rows[k][size * i + c] = static_cast<std::uint8_t>(outside);
        }
      // A fourth byte inside the first byte's range, or anything.
      if (size == 4)
        for (int k = 0; k < 2; ++k)
          for (int i = 0; i < count; ++i)
            rows[k][4 * i + 3] = static_cast<std::uint8_t>(round % 2 ? probes[k].low[0] : random() % 256);
      for (int hit = static_cast<int>(random() % 6); hit > 0; --hit) {
        const int i = static_cast<int>(random() % count);
        for (int k = 0; k < 2; ++k)
          if (k == 0 || random() % 3 != 0)
            for (int c = 0; c < 3; ++c)
              rows[k][size * i + c] = static_cast<std::uint8_t>(probes[k].low[c] + probes[k].span[c] / 2);
      }
      probes[0].row = rows[0].data();
      probes[1].row = rows[1].data();
    }
    // The whole row as one run, or as runs of any length with gaps between
    // them, as the lattice leaves them: run ends fall anywhere in a block.
    std::vector<ColumnRun> runs;
    if (round % 2 == 0 || count == 0) {
      runs.push_back({0, count - 1});
    } else {
      for (int x = static_cast<int>(random() % 8); x < count;) {
        const int length = 1 + static_cast<int>(random() % (random() % 2 ? 40 : 120));
        runs.push_back({x, std::min(count, x + length) - 1});
        x += length + static_cast<int>(random() % 20);
      }
    }
    if (count == 0) runs.clear();
    // Every candidate of a run is looked at; no other.
    std::vector<std::int32_t> expected(count + 1), actual(count + 1);
    int n = 0;
    for (const ColumnRun& run : runs)
      for (int i = run.first; i <= run.last; ++i) {
        const ColumnRun one{i, i};
        n += MatchRowScalar(probes[0], probes[1], &one, 1, expected.data() + n);
      }
    ASSERT_EQ(MatchRowScalar(probes[0], probes[1], runs.data(), static_cast<int>(runs.size()), actual.data()), n);
    for (RowMatcher match : matchers) {
      const int m = match(probes[0], probes[1], runs.data(), static_cast<int>(runs.size()), actual.data());
      ASSERT_EQ(m, n) << "round " << round;
      for (int i = 0; i < n; ++i) ASSERT_EQ(actual[i], expected[i]) << "round " << round;
    }
  }
}

// The plain reference: every candidate in the documented order, every pixel
// compared channel by channel. Kept deliberately naive.
struct Found {
  bool found = false;
  int x = -1;
  int y = -1;
  friend bool operator==(const Found&, const Found&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Found& f) {
  return out << (f.found ? "found at " : "not found ") << f.x << "," << f.y;
}

template <class Matches>
inline Found ReferenceScan(int xFirst, int xLast, int yFirst, int yLast, int direction, Matches matches) {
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

inline Found ReferencePlain(const Image& frame, const Image& pattern, Tolerances t, int direction) {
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

inline bool Inside(const std::uint8_t* p, const ChannelRange& r) {
  for (int c = 0; c < 3; ++c)
    if (p[c] < r.low[c] || p[c] > r.high[c]) return false;
  return true;
}

inline Found ReferencePoints(const Image& frame, const ChannelRange& anchor, const std::vector<SearchPoint>& points,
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

// The frame's pixels as a capture surface holds them: 4 bytes each, the
// fourth anything, rows padded to a longer stride now and then.
struct SurfacePixels {
  std::vector<std::uint8_t> bytes;
  PixelView view;
};

inline SurfacePixels AsSurface(const Image& frame) {
  SurfacePixels s;
  if (!frame.Whole()) return s;
  const int pad = (frame.width * 7 + frame.height) % 3;
  const std::ptrdiff_t stride = (frame.width + pad) * std::ptrdiff_t{4};
  s.bytes.resize(static_cast<std::size_t>(stride) * frame.height);
  std::uint32_t noise = static_cast<std::uint32_t>(frame.width * 31 + frame.height);
  for (std::uint8_t& b : s.bytes) b = static_cast<std::uint8_t>((noise = noise * 1103515245u + 12345u) >> 24);
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) std::copy_n(frame.At(x, y), 3, s.bytes.data() + y * stride + 4 * x);
  s.view = {s.bytes.data(), frame.width, frame.height, stride, 4};
  return s;
}

// The search's result; the same search over the frame's pixels as a
// surface holds them must give the same.
inline Found SearchPoints(const Image& frame, const ChannelRange& anchor, const std::vector<SearchPoint>& points,
                          int direction) {
  Found f, inSurface;
  f.found = PointSearch(frame, anchor, points, direction, f.x, f.y) == 1;
  const SurfacePixels surface = AsSurface(frame);
  inSurface.found = PointSearch(surface.view, anchor, points, direction, inSurface.x, inSurface.y) == 1;
  EXPECT_EQ(inSurface, f) << "point form, 4-byte pixels";
  return f;
}

inline Found Plain(const Image& frame, const Image& pattern, Tolerances t, int direction) {
  Found f, inSurface;
  f.found = PlainSearch(frame, pattern, t, direction, f.x, f.y) == 1;
  const SurfacePixels surface = AsSurface(frame);
  inSurface.found = PlainSearch(surface.view, pattern, t, direction, inSurface.x, inSurface.y) == 1;
  EXPECT_EQ(inSurface, f) << "plain form, 4-byte pixels";
  return f;
}

inline Found Points(const Image& frame, const PreparedTemplate& p, int direction) {
  return SearchPoints(frame, p.anchor, p.points, direction);
}

// A random picture of few colours, so that partial and full matches abound.
inline Image RandomImage(std::mt19937& random, int width, int height, int levels) {
  Image image = MakeImage(width, height);
  for (auto& b : image.pixels) b = static_cast<std::uint8_t>((random() % levels) * 40 + random() % 3);
  return image;
}

inline Image Cut(const Image& from, int x, int y, int width, int height) {
  Image part = MakeImage(width, height);
  for (int row = 0; row < height; ++row)
    std::copy_n(from.At(x, y + row), 3 * width, part.At(0, row));
  return part;
}

// For many random small frames, templates (with and without a transparent
// colour), tolerances and directions, the searches return exactly what the
// reference returns.
inline void ExpectSearchesAgreeWithReference() {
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

// A template prepared once, as a find-image prepares it for its time-out
// and its later calls, serves frame after frame: in each, plain and point
// form, 3- and 4-byte pixels, it finds what the reference finds there, so
// nothing one frame's search works out about its colours stays for the
// next.
inline void ExpectAPreparedTemplateServesEveryFrame() {
  std::mt19937 random(77);
  int found = 0;
  for (int round = 0; round < 60; ++round) {
    const int levels = 1 + static_cast<int>(random() % 3);
    Image pattern =
        RandomImage(random, 3 + static_cast<int>(random() % 30), 3 + static_cast<int>(random() % 12), levels);
    if (round % 2) {  // a transparent colour in the corners
      for (auto [x, y] : {std::pair{0, 0},
                          {pattern.width - 1, 0},
                          {0, pattern.height - 1},
                          {pattern.width - 1, pattern.height - 1}}) {
        std::uint8_t* p = pattern.At(x, y);
        p[0] = 1, p[1] = 2, p[2] = 3;
      }
    }
    const int tolerance = static_cast<int>(random() % 3) * 4;
    const Tolerances t{tolerance, tolerance, tolerance};
    const int direction = static_cast<int>(random() % 4);
    const PreparedTemplate points = PrepareTemplate(pattern, "000000", 1.0f - tolerance / 255.0f, 1 + round % 3);
    const SearchPattern plainOnce = PreparePlainPattern(pattern, t);
    const SearchPattern pointsOnce = PreparePointPattern(points.anchor, points.points);
    for (int look = 0; look < 12; ++look) {
      const int width = 1 + static_cast<int>(random() % 120), height = 1 + static_cast<int>(random() % 40);
      Image frame = RandomImage(random, width, height, levels);
      if (random() % 2 && width >= pattern.width && height >= pattern.height) {
        const int x = static_cast<int>(random() % (width - pattern.width + 1));
        const int y = static_cast<int>(random() % (height - pattern.height + 1));
        for (int row = 0; row < pattern.height; ++row)
          std::copy_n(pattern.At(0, row), pattern.Stride(), frame.At(x, y + row));
      }
      const SurfacePixels surface = AsSurface(frame);
      const Found plain = ReferencePlain(frame, pattern, t, direction);
      const Found point = ReferencePoints(frame, points.anchor, points.points, direction);
      for (const PixelView& view : {ViewOf(frame), surface.view}) {
        Found f;
        f.found = SearchPrepared(view, plainOnce, direction, f.x, f.y) == 1;
        ASSERT_EQ(f, plain) << "plain form, round " << round << ", look " << look << ", " << view.pixelBytes;
        f = {};
        f.found = SearchPrepared(view, pointsOnce, direction, f.x, f.y) == 1;
        ASSERT_EQ(f, point) << "point form, round " << round << ", look " << look << ", " << view.pixelBytes;
      }
      found += plain.found;
    }
  }
  EXPECT_GT(found, 100);
  EXPECT_LT(found, 600);
}

// Frames wide enough for whole vector blocks and their skipping, widths
// that are no multiple of any vector width, and templates wide enough to be
// compared a row piece at a time, found anywhere up to the right and bottom
// edges; some templates differ from the frame by one byte just inside or
// just outside the tolerance.
inline void ExpectWideSearchesAgreeWithReference() {
  std::mt19937 random(4711);
  int found = 0;
  for (int round = 0; round < 400; ++round) {
    const int levels = 1 + static_cast<int>(random() % 3);
    const int width = 6 + static_cast<int>(random() % 230);
    const int height = 1 + static_cast<int>(random() % 24);
    const Image frame = RandomImage(random, width, height, levels);
    const int tw = 6 + static_cast<int>(random() % std::min(width - 5, 40));
    const int th = 1 + static_cast<int>(random() % std::min(height, 8));
    const int tolerance = static_cast<int>(random() % 4) * 3;
    const Tolerances t{tolerance + static_cast<int>(random() % 5), tolerance, tolerance + static_cast<int>(random() % 2)};
    const int toleranceOf[3] = {t.blue, t.green, t.red};
    const bool atEdge = random() % 3 == 0;
    const int cx = atEdge ? width - tw : static_cast<int>(random() % (width - tw + 1));
    const int cy = atEdge ? height - th : static_cast<int>(random() % (height - th + 1));
    Image pattern = random() % 5 == 0 ? RandomImage(random, tw, th, levels) : Cut(frame, cx, cy, tw, th);
    if (random() % 3 == 0) {  // one byte moved to or just past the tolerance
      const int c = static_cast<int>(random() % 3);
      std::uint8_t& b = pattern.At(static_cast<int>(random() % tw), static_cast<int>(random() % th))[c];
      const int by = toleranceOf[c] + static_cast<int>(random() % 2);
      b = static_cast<std::uint8_t>(b + by <= 255 ? b + by : b - by);
    }
    if (random() % 3 == 0) {  // a transparent colour in the corners
      for (auto [x, y] : {std::pair{0, 0}, {tw - 1, 0}, {0, th - 1}, {tw - 1, th - 1}}) {
        std::uint8_t* p = pattern.At(x, y);
        p[0] = 1, p[1] = 2, p[2] = 3;
      }
    }
    const int direction = static_cast<int>(random() % 4);
    const Found expected = ReferencePlain(frame, pattern, t, direction);
    ASSERT_EQ(Plain(frame, pattern, t, direction), expected) << "round " << round;
    found += expected.found;

    const float similarity = 1.0f - tolerance / 255.0f;
    const PreparedTemplate prepared = PrepareTemplate(pattern, "000000", similarity, 1 + round % 3);
    ASSERT_EQ(Points(frame, prepared, direction), ReferencePoints(frame, prepared.anchor, prepared.points, direction))
        << "round " << round;
  }
  EXPECT_GT(found, 80);
  EXPECT_LT(found, 320);
}

// Point lists in any order, with gaps, offsets on every side of the anchor
// and pixels listed twice (both ranges must hold), as a caller of the point
// form may pass them.
inline void ExpectAnyPointListAgreesWithReference() {
  std::mt19937 random(99);
  int found = 0;
  for (int round = 0; round < 400; ++round) {
    const int levels = 1 + static_cast<int>(random() % 2);
    const Image frame = RandomImage(random, 20 + static_cast<int>(random() % 120), 4 + static_cast<int>(random() % 16),
                                    levels);
    const int ax = static_cast<int>(random() % frame.width), ay = static_cast<int>(random() % frame.height);
    auto rangeAt = [&](int x, int y) {
      ChannelRange r = RangeAround(frame.At(x, y), {static_cast<int>(random() % 8), static_cast<int>(random() % 8),
                                                    static_cast<int>(random() % 8)});
      if (random() % 6 == 0) r.low[random() % 3] = static_cast<std::uint8_t>(random() % 256);  // often missed
      return r;
    };
    const ChannelRange anchor = rangeAt(ax, ay);
    std::vector<SearchPoint> points;
    const int count = static_cast<int>(random() % 24);
    for (int i = 0; i < count; ++i) {
      SearchPoint p;
      if (!points.empty() && random() % 5 == 0) {
        p = points[random() % points.size()];  // the same pixel again
      } else {
        p.dx = static_cast<int>(random() % frame.width) - ax;
        p.dy = static_cast<int>(random() % frame.height) - ay;
        if (random() % 4 == 0) p.dx = std::clamp(p.dx, -3, 3);
      }
      p.range = rangeAt(std::clamp(ax + p.dx, 0, frame.width - 1), std::clamp(ay + p.dy, 0, frame.height - 1));
      points.push_back(p);
    }
    const int direction = static_cast<int>(random() % 4);
    const Found expected = ReferencePoints(frame, anchor, points, direction);
    ASSERT_EQ(SearchPoints(frame, anchor, points, direction), expected) << "round " << round;
    found += expected.found;
  }
  EXPECT_GT(found, 60);
  EXPECT_LT(found, 340);
}

// Point lists that fill most of their box, as a template with a
// transparent colour gives them: row by row, or in any order with some
// pixels listed twice (both ranges must hold, and sometimes they exclude
// each other); the anchor anywhere in the box, some pixels of any colour,
// copies of the box in the frame, boxes wide enough for chunks and
// narrower ones.
inline void ExpectDensePointListsAgreeWithReference() {
  std::mt19937 random(2718);
  int found = 0;
  for (int round = 0; round < 400; ++round) {
    const int levels = 1 + static_cast<int>(random() % 3);
    Image frame = RandomImage(random, 8 + static_cast<int>(random() % 150), 4 + static_cast<int>(random() % 30), levels);
    for (auto& b : frame.pixels)  // bytes up to 255 too, which only a pixel of any colour takes
      if (random() % 8 == 0) b = static_cast<std::uint8_t>(random() % 2 ? 255 : random() % 256);
    const int bw = 1 + static_cast<int>(random() % std::min(frame.width, 40));
    const int bh = 1 + static_cast<int>(random() % std::min(frame.height, 12));
    const int bx = static_cast<int>(random() % (frame.width - bw + 1));
    const int by = static_cast<int>(random() % (frame.height - bh + 1));
    const int ax = static_cast<int>(random() % bw), ay = static_cast<int>(random() % bh);
    const int tolerance = static_cast<int>(random() % 3) * 4;
    auto rangeAt = [&](int x, int y) { return RangeAround(frame.At(x, y), {tolerance, tolerance, tolerance}); };
    const ChannelRange anchor = rangeAt(bx + ax, by + ay);
    ChannelRange any;
    for (int c = 0; c < 3; ++c) any.low[c] = 0, any.high[c] = 255;
    std::vector<SearchPoint> points;
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) {
        if (x == ax && y == ay) continue;
        const int kind = static_cast<int>(random() % 20);
        if (kind == 0) continue;  // transparent
        SearchPoint p{x - ax, y - ay, kind == 1 ? any : rangeAt(bx + x, by + y)};
        if (kind == 2 && round % 5 == 0) p.range.low[random() % 3] = static_cast<std::uint8_t>(random() % 256);
        points.push_back(p);
        if (kind == 3 && round % 2 == 1) {  // listed again, with a range that may or may not overlap
          SearchPoint again = p;
          const int shift = random() % 4 == 0 ? static_cast<int>(random() % 3) - 1 : 0;
          again.range = rangeAt(std::clamp(bx + x + shift, 0, frame.width - 1), by + y);
          points.push_back(again);
        }
      }
    if (round % 2 == 1) std::shuffle(points.begin(), points.end(), random);
    for (int copy = static_cast<int>(random() % 3); copy > 0; --copy) {  // the box again elsewhere
      const int cx = static_cast<int>(random() % (frame.width - bw + 1));
      const int cy = static_cast<int>(random() % (frame.height - bh + 1));
      const Image box = Cut(frame, bx, by, bw, bh);
      for (int y = 0; y < bh; ++y) std::copy_n(box.At(0, y), 3 * bw, frame.At(cx, cy + y));
    }
    const int direction = static_cast<int>(random() % 4);
    const Found expected = ReferencePoints(frame, anchor, points, direction);
    ASSERT_EQ(SearchPoints(frame, anchor, points, direction), expected) << "round " << round;
    found += expected.found;
  }
  EXPECT_GT(found, 100);
  EXPECT_LT(found, 360);
}

// Templates of a mark on the colours around it (a button's face, the panel
// beside it), in frames filled with those colours: the whole template's
// colours rule nothing out, a lattice of the mark's colour does. Marks of
// the same colour here and there, some with the template around them, some
// a byte off; found anywhere up to the edges, in every direction.
inline void ExpectMarksOnTheirBackgroundAgreeWithReference() {
  std::mt19937 random(8086);
  int found = 0;
  for (int round = 0; round < 300; ++round) {
    const int width = 40 + static_cast<int>(random() % 200), height = 20 + static_cast<int>(random() % 60);
    const std::uint8_t face[3] = {250, 250, 250}, panel[3] = {230, 232, 236};
    const std::uint8_t mark[3] = {static_cast<std::uint8_t>(random() % 200), static_cast<std::uint8_t>(random() % 200),
                                  static_cast<std::uint8_t>(random() % 256)};
    Image frame = MakeImage(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) std::copy_n((y / 7 + x / 13) % 3 ? face : panel, 3, frame.At(x, y));
    const int tw = 8 + static_cast<int>(random() % 24), th = 8 + static_cast<int>(random() % std::min(height - 8, 24));
    Image pattern = MakeImage(tw, th);
    const int mw = 3 + static_cast<int>(random() % (tw - 4)), mh = 3 + static_cast<int>(random() % (th - 4));
    const int mx = static_cast<int>(random() % (tw - mw + 1)), my = static_cast<int>(random() % (th - mh + 1));
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) {
        const bool inMark = x >= mx && x < mx + mw && y >= my && y < my + mh;
        std::copy_n(inMark ? mark : y < 2 ? panel : face, 3, pattern.At(x, y));
      }
    for (int copy = static_cast<int>(random() % 4); copy > 0; --copy) {
      const int cx = static_cast<int>(random() % (width - tw + 1)), cy = static_cast<int>(random() % (height - th + 1));
      Image placed = pattern;
      if (random() % 3 == 0) placed.At(mx, my)[random() % 3] ^= 0x40;  // a mark that differs
      for (int y = 0; y < th; ++y) std::copy_n(placed.At(0, y), 3 * tw, frame.At(cx, cy + y));
    }
    for (int loose = static_cast<int>(random() % 5); loose > 0; --loose) {  // the mark's colour alone
      const int x = static_cast<int>(random() % width), y = static_cast<int>(random() % height);
      for (int dy = 0; dy < mh && y + dy < height; ++dy)
        for (int dx = 0; dx < mw && x + dx < width; ++dx) std::copy_n(mark, 3, frame.At(x + dx, y + dy));
    }
    const int tolerance = static_cast<int>(random() % 3) * 6;
    const Tolerances t{tolerance, tolerance, tolerance};
    const int direction = static_cast<int>(random() % 4);
    const Found expected = ReferencePlain(frame, pattern, t, direction);
    ASSERT_EQ(Plain(frame, pattern, t, direction), expected) << "round " << round;
    found += expected.found;
    const float similarity = 1.0f - tolerance / 255.0f;
    const PreparedTemplate prepared = PrepareTemplate(pattern, "000000", similarity, 1 + round % 3);
    ASSERT_EQ(Points(frame, prepared, direction), ReferencePoints(frame, prepared.anchor, prepared.points, direction))
        << "round " << round;
  }
  EXPECT_GT(found, 60);
  EXPECT_LT(found, 260);
}

// Frames of a colour no template pixel has, with patches and copies of the
// template's colours here and there, up to the edges: most candidates are
// ruled out from a few frame pixels, and those that are not must still be
// found in the right order.
inline void ExpectRuledOutCandidatesHideNoMatch() {
  std::mt19937 random(31337);
  int found = 0;
  for (int round = 0; round < 300; ++round) {
    const int width = 20 + static_cast<int>(random() % 200);
    const int height = 8 + static_cast<int>(random() % 40);
    Image frame = MakeImage(width, height);
    for (auto& b : frame.pixels) b = static_cast<std::uint8_t>(200 + random() % 56);  // foreign
    const Image palette = RandomImage(random, width, height, 3);  // 0..82: the template's colours
    const int tw = 6 + static_cast<int>(random() % std::min(width - 5, 24));
    const int th = 4 + static_cast<int>(random() % std::min(height - 3, 10));
    for (int patch = static_cast<int>(random() % 6); patch > 0; --patch) {
      const int pw = 1 + static_cast<int>(random() % width), ph = 1 + static_cast<int>(random() % height);
      const int px = static_cast<int>(random() % (width - pw + 1)), py = static_cast<int>(random() % (height - ph + 1));
      for (int y = py; y < py + ph; ++y) std::copy_n(palette.At(px, y), 3 * pw, frame.At(px, y));
    }
    const Image pattern = Cut(palette, static_cast<int>(random() % (width - tw + 1)),
                              static_cast<int>(random() % (height - th + 1)), tw, th);
    for (int copy = static_cast<int>(random() % 3); copy > 0; --copy) {
      const bool edge = random() % 2 == 0;
      const int cx = edge ? (random() % 2 ? 0 : width - tw) : static_cast<int>(random() % (width - tw + 1));
      const int cy = edge ? (random() % 2 ? 0 : height - th) : static_cast<int>(random() % (height - th + 1));
      for (int y = 0; y < th; ++y) std::copy_n(pattern.At(0, y), 3 * tw, frame.At(cx, cy + y));
    }
    const int tolerance = static_cast<int>(random() % 3) * 3;
    const Tolerances t{tolerance, tolerance, tolerance};
    const int direction = static_cast<int>(random() % 4);
    const Found expected = ReferencePlain(frame, pattern, t, direction);
    ASSERT_EQ(Plain(frame, pattern, t, direction), expected) << "round " << round;
    found += expected.found;
    Image framed = pattern;  // the same with a transparent border: point form
    for (int x = 0; x < tw; ++x)
      for (int y : {0, th - 1}) framed.At(x, y)[0] = 250, framed.At(x, y)[1] = 250, framed.At(x, y)[2] = 250;
    for (int y = 0; y < th; ++y)
      for (int x : {0, tw - 1}) framed.At(x, y)[0] = 250, framed.At(x, y)[1] = 250, framed.At(x, y)[2] = 250;
    const PreparedTemplate prepared = PrepareTemplate(framed, "000000", 1.0f - tolerance / 255.0f, direction);
    ASSERT_EQ(Points(frame, prepared, direction), ReferencePoints(frame, prepared.anchor, prepared.points, direction))
        << "round " << round;
  }
  EXPECT_GT(found, 60);
  EXPECT_LT(found, 260);
}

}  // namespace vorrel::testcases
