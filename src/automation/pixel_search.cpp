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
  static constexpr int kSamples = 32 * 128;

  explicit ColourCensus(const Image& frame) {
    // A fixed grid of samples, 32 rows of up to 128, whatever the frame's
    // size: the census must stay a small part of the scan even of a small
    // frame. Along a row, samples of one cell (runs of a flat colour) are
    // counted in a register: incrementing one table entry again and again
    // would wait on its own store every time.
    constexpr int kRows = 32, kColumns = 128;
    const int rows = std::min(frame.height, kRows);
    const int columns = std::min(frame.width, kColumns);
    std::array<int, kColumns> byteOffset{};
    for (int j = 0; j < columns; ++j)
      byteOffset[j] = 3 * static_cast<int>((2 * j + 1) * static_cast<std::int64_t>(frame.width) / (2 * columns));
    for (int i = 0; i < rows; ++i) {
      const int y = static_cast<int>((2 * i + 1) * static_cast<std::int64_t>(frame.height) / (2 * rows));
      const std::uint8_t* row = frame.At(0, y);
      int cell = -1, run = 0;
      for (int j = 0; j < columns; ++j) {
        const std::uint8_t* p = row + byteOffset[j];
        const int here = Index(1 + (p[0] >> 4), 1 + (p[1] >> 4), 1 + (p[2] >> 4));
        if (here != cell) {
          if (cell >= 0) table_[cell] += run;
          cell = here;
          run = 0;
        }
        ++run;
      }
      if (cell >= 0) table_[cell] += run;
    }
    // Summed along each axis in turn: the inner loops run over contiguous
    // entries.
    for (int b = 0; b <= 16; ++b)
      for (int g = 0; g <= 16; ++g)
        for (int r = 1; r <= 16; ++r) table_[Index(b, g, r)] += table_[Index(b, g, r - 1)];
    for (int b = 0; b <= 16; ++b)
      for (int g = 1; g <= 16; ++g)
        for (int r = 0; r <= 16; ++r) table_[Index(b, g, r)] += table_[Index(b, g - 1, r)];
    for (int b = 1; b <= 16; ++b)
      for (int g = 0; g <= 16; ++g)
        for (int r = 0; r <= 16; ++r) table_[Index(b, g, r)] += table_[Index(b - 1, g, r)];
  }

  int Estimate(const PatternPixel& p) const {
    int lo[3], hi[3];
    for (int c = 0; c < 3; ++c) {
      lo[c] = p.low[c] >> 4;
      hi[c] = (p.low[c] + p.span[c]) >> 4;
    }
    auto s = [&](int b, int g, int r) { return table_[Index(b, g, r)]; };
    const int B0 = lo[0], B1 = hi[0] + 1, G0 = lo[1], G1 = hi[1] + 1, R0 = lo[2], R1 = hi[2] + 1;
    return s(B1, G1, R1) - s(B0, G1, R1) - s(B1, G0, R1) - s(B1, G1, R0) + s(B0, G0, R1) + s(B0, G1, R0) +
           s(B1, G0, R0) - s(B0, G0, R0);
  }

 private:
  static int Index(int b, int g, int r) { return (b * 17 + g) * 17 + r; }
  std::array<int, 17 * 17 * 17> table_{};
};

// The bits of the low `bits` bits of v in reverse order.
std::uint32_t ReverseBits(std::uint32_t v, int bits) {
  v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
  v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
  v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
  v = ((v >> 8) & 0x00FF00FFu) | ((v & 0x00FF00FFu) << 8);
  v = (v >> 16) | (v << 16);
  return bits == 0 ? 0 : v >> (32 - bits);
}

// Estimates grouped for ranking: one group per count while counts are small
// (there the order matters most), then groups 32 counts wide.
int RarityGroup(int estimate) {
  constexpr int kFine = 128;
  return std::min(255, estimate < kFine ? std::max(0, estimate) : kFine + (estimate - kFine) / 32);
}

// The order in which the compared pixels are tested: those least likely to
// match first. The first two drive the vector scan, the next ones reject
// wrong candidates after a compare or two. Pixels of equally common colours
// (the background of a template) are spread over the template, so a wrong
// candidate meets a differing pixel early instead of walking along one row of
// background: they are taken in the order of their reversed index bits, each
// prefix of which is spread evenly over the whole template. An estimate is
// eight look-ups, so every pixel of a usual template is ranked; of a huge
// one an even spread of kRanked pixels is, and the rest follow in template
// order. `visit` gets each pixel index once, in that order; nothing per
// pixel is copied here. The ranking is a counting sort by group of
// estimates, as a comparison sort of a thousand pixels would cost as much as
// scanning a small frame.
template <typename PixelAt, typename Visit>
void VisitByRarity(std::size_t count, const PixelAt& pixelAt, const Image& frame, const Visit& visit) {
  constexpr std::size_t kRanked = std::size_t{1} << 16;
  const ColourCensus census(frame);
  const std::size_t step = (count + kRanked - 1) / kRanked;
  const std::size_t ranked = (count + step - 1) / step;
  int bits = 0;
  while ((std::size_t{1} << bits) < ranked) ++bits;
  // Ranked pixels in spread order, with their groups.
  std::vector<std::uint32_t> spread;
  std::vector<std::uint8_t> group;
  spread.reserve(ranked);
  group.reserve(ranked);
  std::array<std::uint32_t, 257> start{};
  for (std::uint32_t k = 0; k < (std::uint32_t{1} << bits); ++k) {
    const std::uint32_t slot = ReverseBits(k, bits);
    if (slot >= ranked) continue;
    const std::uint8_t g = static_cast<std::uint8_t>(RarityGroup(census.Estimate(pixelAt(slot * step))));
    spread.push_back(slot);
    group.push_back(g);
    ++start[g + 1];
  }
  for (int g = 1; g <= 256; ++g) start[g] += start[g - 1];
  std::vector<std::uint32_t> order(spread.size());
  for (std::size_t i = 0; i < spread.size(); ++i) order[start[group[i]]++] = spread[i];
  for (std::uint32_t slot : order) visit(slot * step);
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
// The smallest and largest offsets of the compared pixels, the candidate
// position's own (0, 0) included.
struct Extent {
  int minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
};

template <typename PixelAt>
int FindPattern(const Image& frame, std::size_t count, const PixelAt& pixelAt, const Extent& extent, int direction,
                int& outX, int& outY) {
  if (!frame.Whole() || count == 0 || direction < 0 || direction > 3) return 0;
  // Offsets inside the frame are kept in 32 bits; no screen comes near.
  if (frame.pixels.size() > static_cast<std::size_t>(INT32_MAX)) return 0;
  const int minDx = extent.minDx, maxDx = extent.maxDx, minDy = extent.minDy, maxDy = extent.maxDy;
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
  // FindPattern refuses frames of 2^31 bytes or more before asking for any
  // pixel, so the index fits in 32 bits, and so does the quicker division.
  const auto pixelAt = [&](std::size_t i) {
    const std::uint32_t index = static_cast<std::uint32_t>(i), columns = static_cast<std::uint32_t>(width);
    const int column = static_cast<int>(index % columns), row = static_cast<int>(index / columns);
    return ToPatternPixel(column, row, RangeAround(pattern.At(column, row), tolerances));
  };
  const Extent extent{0, pattern.width - 1, 0, pattern.height - 1};
  return FindPattern(frame, width * static_cast<std::size_t>(pattern.height), pixelAt, extent, direction, x, y);
}

int PointSearch(const Image& frame, const ChannelRange& anchor, std::span<const SearchPoint> points, int direction,
                int& x, int& y) {
  if (IsEmptyRange(anchor)) return 0;
  Extent extent;
  for (const SearchPoint& p : points) {
    if (IsEmptyRange(p.range)) return 0;
    extent.minDx = std::min(extent.minDx, p.dx);
    extent.maxDx = std::max(extent.maxDx, p.dx);
    extent.minDy = std::min(extent.minDy, p.dy);
    extent.maxDy = std::max(extent.maxDy, p.dy);
  }
  const auto pixelAt = [&](std::size_t i) {
    if (i == 0) return ToPatternPixel(0, 0, anchor);
    const SearchPoint& p = points[i - 1];
    return ToPatternPixel(p.dx, p.dy, p.range);
  };
  return FindPattern(frame, points.size() + 1, pixelAt, extent, direction, x, y);
}

}  // namespace vorrel
