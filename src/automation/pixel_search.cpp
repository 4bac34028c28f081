#include "automation/pixel_search.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "automation/pixel_scan.h"

namespace vorrel {
namespace {

// A compared pixel as the scan uses it: offset from the candidate position
// and the range as low + span (span = high - low).
struct PatternPixel {
  int dx = 0;
  int dy = 0;
  std::uint8_t low[3] = {0, 0, 0};
  std::uint8_t span[3] = {0, 0, 0};
};

PatternPixel ToPatternPixel(int dx, int dy, const ChannelRange& range) {
  PatternPixel p;
  p.dx = dx;
  p.dy = dy;
  for (int c = 0; c < 3; ++c) {
    p.low[c] = range.low[c];
    p.span[c] = static_cast<std::uint8_t>(range.high[c] - range.low[c]);
  }
  return p;
}

bool IsEmptyRange(const ChannelRange& range) {
  return range.low[0] > range.high[0] || range.low[1] > range.high[1] || range.low[2] > range.high[2];
}

// How many pixels of the frame fall into a colour box, estimated from a
// sample: a 16-level-per-channel histogram turned into a summed volume, so
// each estimate is eight look-ups whatever the range's size.
class ColourCensus {
 public:
  explicit ColourCensus(const Image& frame) {
    // Whole rows spread over the frame: read in sequence they cost a few
    // per cent of the scan, where scattered single pixels would cost a
    // cache miss each.
    constexpr int kRows = 16;
    const int rows = std::min(frame.height, kRows);
    for (int i = 0; i < rows; ++i) {
      const int y = static_cast<int>((2 * i + 1) * static_cast<std::int64_t>(frame.height) / (2 * rows));
      const std::uint8_t* p = frame.At(0, y);
      for (int x = 0; x < frame.width; ++x, p += 3) ++At(1 + (p[0] >> 4), 1 + (p[1] >> 4), 1 + (p[2] >> 4));
    }
    for (int b = 1; b <= 16; ++b)
      for (int g = 1; g <= 16; ++g)
        for (int r = 1; r <= 16; ++r)
          At(b, g, r) += At(b - 1, g, r) + At(b, g - 1, r) + At(b, g, r - 1) - At(b - 1, g - 1, r) -
                         At(b - 1, g, r - 1) - At(b, g - 1, r - 1) + At(b - 1, g - 1, r - 1);
  }

  int Estimate(const PatternPixel& p) const {
    int lo[3], hi[3];
    for (int c = 0; c < 3; ++c) {
      lo[c] = p.low[c] >> 4;
      hi[c] = (p.low[c] + p.span[c]) >> 4;
    }
    auto s = [&](int b, int g, int r) { return table_[(b * 17 + g) * 17 + r]; };
    const int B0 = lo[0], B1 = hi[0] + 1, G0 = lo[1], G1 = hi[1] + 1, R0 = lo[2], R1 = hi[2] + 1;
    return s(B1, G1, R1) - s(B0, G1, R1) - s(B1, G0, R1) - s(B1, G1, R0) + s(B0, G0, R1) + s(B0, G1, R0) +
           s(B1, G0, R0) - s(B0, G0, R0);
  }

 private:
  int& At(int b, int g, int r) { return table_[(b * 17 + g) * 17 + r]; }
  std::array<int, 17 * 17 * 17> table_{};
};

// Visits 0, 1, 2, ... in the order of their reversed bits: each prefix of
// that order is spread evenly over the whole range.
std::uint32_t SpreadKey(std::size_t index) {
  std::uint32_t v = static_cast<std::uint32_t>(index), r = 0;
  for (int bit = 0; bit < 32; ++bit, v >>= 1) r = (r << 1) | (v & 1);
  return r;
}

// The order in which the compared pixels are tested: those least likely to
// match first. The first two drive the vector scan, the next ones reject
// wrong candidates after a compare or two. Pixels of equally common colours
// (the background of a template) are spread over the template, so a wrong
// candidate meets a differing pixel early instead of walking along one row of
// background. An estimate is eight look-ups, so every pixel of a usual
// template is ranked; of a huge one an even spread of kRanked pixels is, and
// the rest follow in template order. `visit` gets each pixel index once, in
// that order; nothing per pixel is copied here.
template <typename PixelAt, typename Visit>
void VisitByRarity(std::size_t count, const PixelAt& pixelAt, const Image& frame, const Visit& visit) {
  constexpr std::size_t kRanked = std::size_t{1} << 16;
  const ColourCensus census(frame);
  const std::size_t step = (count + kRanked - 1) / kRanked;
  struct Ranked {
    int estimate;
    std::uint32_t spread;
    std::size_t index;
  };
  std::vector<Ranked> ranked;
  ranked.reserve((count + step - 1) / step);
  for (std::size_t i = 0; i < count; i += step) ranked.push_back({census.Estimate(pixelAt(i)), SpreadKey(i / step), i});
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return a.estimate != b.estimate ? a.estimate < b.estimate : a.spread < b.spread;
  });
  for (const Ranked& r : ranked) visit(r.index);
  if (step == 1) return;
  for (std::size_t i = 0; i < count; ++i)
    if (i % step != 0) visit(i);
}

// A compared pixel other than the two of the vector scan, 12 bytes: a
// large template has millions.
struct CheckedPixel {
  std::int32_t offset;  // bytes from the candidate position
  std::uint8_t low[3];
  std::uint8_t span[3];
};

// The compared pixels are read one at a time through `pixelAt` (index ->
// PatternPixel): a plain template gives them from its image, the point form
// from its list, so neither is copied whole.
template <typename PixelAt>
int FindPattern(const Image& frame, std::size_t count, const PixelAt& pixelAt, int direction, int& outX, int& outY) {
  if (!frame.Whole() || count == 0 || direction < 0 || direction > 3) return 0;
  // Offsets inside the frame are kept in 32 bits; no screen comes near.
  if (frame.pixels.size() > static_cast<std::size_t>(INT32_MAX)) return 0;
  int minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const PatternPixel p = pixelAt(i);
    minDx = std::min(minDx, p.dx);
    maxDx = std::max(maxDx, p.dx);
    minDy = std::min(minDy, p.dy);
    maxDy = std::max(maxDy, p.dy);
  }
  // Candidate positions with every compared pixel inside the frame; 64-bit
  // so that offsets from a hostile point list cannot overflow.
  const std::int64_t xFirst = -std::int64_t{minDx}, xLast = std::int64_t{frame.width} - 1 - maxDx;
  const std::int64_t yFirst = -std::int64_t{minDy}, yLast = std::int64_t{frame.height} - 1 - maxDy;
  if (xFirst > xLast || yFirst > yLast) return 0;

  const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(frame.Stride());
  // The two rarest pixels are tested by the vector scan; the rest here.
  PatternPixel lead, second;
  std::size_t visited = 0;
  std::vector<CheckedPixel> rest;
  rest.reserve(count > 2 ? count - 2 : 0);
  VisitByRarity(count, pixelAt, frame, [&](std::size_t i) {
    const PatternPixel p = pixelAt(i);
    if (visited == 0) lead = p;
    if (visited == 1) second = p;
    if (visited >= 2) {
      rest.push_back({static_cast<std::int32_t>(p.dy * stride + p.dx * 3), {p.low[0], p.low[1], p.low[2]},
                      {p.span[0], p.span[1], p.span[2]}});
    }
    ++visited;
  });
  if (count == 1) second = lead;
  const int columns = static_cast<int>(xLast - xFirst + 1);
  const int rows = static_cast<int>(yLast - yFirst + 1);
  const bool upward = direction == 1 || direction == 3;
  const bool leftward = direction == 2 || direction == 3;
  const std::uint8_t* data = frame.pixels.data();
  const RowMatcher match = BestRowMatcher();
  std::vector<std::int32_t> hits(columns);
  RangeProbe leadProbe, secondProbe;
  std::copy_n(lead.low, 3, leadProbe.low);
  std::copy_n(lead.span, 3, leadProbe.span);
  std::copy_n(second.low, 3, secondProbe.low);
  std::copy_n(second.span, 3, secondProbe.span);

  for (int r = 0; r < rows; ++r) {
    const std::ptrdiff_t y = yFirst + (upward ? rows - 1 - r : r);
    const std::ptrdiff_t rowStart = y * stride + xFirst * 3;  // candidate at column xFirst
    leadProbe.row = data + rowStart + lead.dy * stride + lead.dx * 3;
    secondProbe.row = data + rowStart + second.dy * stride + second.dx * 3;
    const int found = match(leadProbe, secondProbe, columns, hits.data());
    for (int h = 0; h < found; ++h) {
      const std::int32_t column = hits[leftward ? found - 1 - h : h];
      const std::uint8_t* candidate = data + rowStart + std::ptrdiff_t{column} * 3;
      bool all = true;
      for (const CheckedPixel& c : rest) {
        const std::uint8_t* v = candidate + c.offset;
        if (static_cast<std::uint8_t>(v[0] - c.low[0]) > c.span[0] ||
            static_cast<std::uint8_t>(v[1] - c.low[1]) > c.span[1] ||
            static_cast<std::uint8_t>(v[2] - c.low[2]) > c.span[2]) {
          all = false;
          break;
        }
      }
      if (all) {
        outX = static_cast<int>(xFirst + column);
        outY = static_cast<int>(y);
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace

ChannelRange RangeAround(const std::uint8_t* bgr, Tolerances t) {
  const int tolerance[3] = {t.blue, t.green, t.red};
  ChannelRange range;
  for (int c = 0; c < 3; ++c) {
    if (tolerance[c] < 0) {  // nothing can match: low above high
      range.low[c] = 255;
      range.high[c] = 0;
      continue;
    }
    range.low[c] = static_cast<std::uint8_t>(std::max(0, bgr[c] - std::min(tolerance[c], 255)));
    range.high[c] = static_cast<std::uint8_t>(std::min(255, bgr[c] + std::min(tolerance[c], 255)));
  }
  return range;
}

int PlainSearch(const Image& frame, const Image& pattern, Tolerances tolerances, int direction, int& x, int& y) {
  if (!pattern.Whole() || tolerances.red < 0 || tolerances.green < 0 || tolerances.blue < 0) return 0;
  if (pattern.width > frame.width || pattern.height > frame.height) return 0;
  const std::size_t width = static_cast<std::size_t>(pattern.width);
  const auto pixelAt = [&](std::size_t i) {
    const int column = static_cast<int>(i % width), row = static_cast<int>(i / width);
    return ToPatternPixel(column, row, RangeAround(pattern.At(column, row), tolerances));
  };
  return FindPattern(frame, width * static_cast<std::size_t>(pattern.height), pixelAt, direction, x, y);
}

int PointSearch(const Image& frame, const ChannelRange& anchor, std::span<const SearchPoint> points, int direction,
                int& x, int& y) {
  if (IsEmptyRange(anchor)) return 0;
  for (const SearchPoint& p : points)
    if (IsEmptyRange(p.range)) return 0;
  const auto pixelAt = [&](std::size_t i) {
    if (i == 0) return ToPatternPixel(0, 0, anchor);
    const SearchPoint& p = points[i - 1];
    return ToPatternPixel(p.dx, p.dy, p.range);
  };
  return FindPattern(frame, points.size() + 1, pixelAt, direction, x, y);
}

}  // namespace vorrel
