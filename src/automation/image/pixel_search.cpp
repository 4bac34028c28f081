#include "automation/image/pixel_search.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "automation/image/pixel_census.h"
#include "automation/image/pixel_chunks.h"
#include "automation/image/pixel_lattice.h"
#include "automation/image/pixel_palette.h"
#include "automation/image/pixel_scan.h"

namespace vorrel {
namespace {

bool IsEmptyRange(const ChannelRange& range) {
  return range.low[0] > range.high[0] || range.low[1] > range.high[1] || range.low[2] > range.high[2];
}

// Estimates grouped for ranking: one group per count while counts are small
// (there the order matters most), then groups 32 counts wide.
std::uint8_t RarityGroup(int estimate) {
  constexpr int kFine = 128;
  return static_cast<std::uint8_t>(
      std::min(255, estimate < kFine ? std::max(0, estimate) : kFine + (estimate - kFine) / 32));
}

// How common each compared pixel's colour range is in the frame, worked
// out once per colour. Of a huge template with more colours than the
// palette keeps, an even spread of kRanked of the pixels without a palette
// colour is estimated, and the rest count as most common.
void EstimateRarity(const PixelView& frame, const Palette& palette, std::vector<ComparedPixel>& pixels) {
  constexpr std::size_t kRanked = std::size_t{1} << 16;
  ColourCensus census(frame);
  std::array<std::uint8_t, Palette::kMaxColours> rarityOf;
  for (std::size_t i = 0; i < palette.Size(); ++i) {
    const ComparedPixel& colour = palette.Colour(i);
    rarityOf[i] = AnyColour(colour) ? 255 : RarityGroup(census.Estimate(colour.low, colour.span));
  }
  if (!palette.Overflowed()) {
    for (ComparedPixel& p : pixels) p.rarity = rarityOf[p.colour];
    return;
  }
  const std::size_t step = (pixels.size() + kRanked - 1) / kRanked;
  const ComparedPixel* last = nullptr;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    ComparedPixel& p = pixels[i];
    if (p.colour != Palette::kNone) {
      p.rarity = rarityOf[p.colour];
    } else if (i % step == 0) {
      // Runs of one colour are the rule in a template.
      const bool again = last != nullptr && std::memcmp(p.low, last->low, 3) == 0 &&
                         std::memcmp(p.span, last->span, 3) == 0;
      p.rarity = again ? last->rarity : RarityGroup(census.Estimate(p.low, p.span));
      last = &p;
    }
  }
}

// The two rarest pixels, the first of equally rare ones in the order of
// their reversed index bits (as SpreadByRarity orders them), without
// ordering all. One pixel is its own second.
void RarestTwo(const std::vector<ComparedPixel>& pixels, std::size_t& first, std::size_t& second) {
  int bits = 0;
  while ((std::size_t{1} << bits) < pixels.size()) ++bits;
  // Rarity, then reversed index bits: the bits are only worked out for the
  // few pixels as rare as the two best so far.
  constexpr std::uint64_t kNone = ~std::uint64_t{0};
  std::uint64_t best = kNone, next = kNone;
  first = second = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if ((std::uint64_t{pixels[i].rarity} << 32) > next) continue;
    const std::uint64_t key = std::uint64_t{pixels[i].rarity} << 32 | ReverseBits(static_cast<std::uint32_t>(i), bits);
    if (key < best) {
      next = best, second = first;
      best = key, first = i;
    } else if (key < next) {
      next = key, second = i;
    }
  }
  if (pixels.size() == 1) second = first;
}

// The smallest and largest offsets of the compared pixels, the candidate
// position's own (0, 0) included.
struct Extent {
  int minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
};

// Whether the pixels are every position of their bounding box once, row by
// row, as a plain template lists them.
bool IsWholeBox(const std::vector<ComparedPixel>& pixels, const Extent& extent) {
  const std::int64_t width = std::int64_t{extent.maxDx} - extent.minDx + 1;
  if (width * (std::int64_t{extent.maxDy} - extent.minDy + 1) != static_cast<std::int64_t>(pixels.size())) return false;
  std::int32_t dx = extent.minDx, dy = extent.minDy;
  for (const ComparedPixel& p : pixels) {
    if (p.dx != dx || p.dy != dy) return false;
    if (dx++ == extent.maxDx) dx = extent.minDx, ++dy;
  }
  return true;
}

// The second pixel for the row matcher. The rarest colours say little about
// how often a pixel matches where the lead pixel already has: on a page of
// text the dot of a mark is found all over, and the blank around it too. So
// the candidates (the second rarest and, in a whole box, the lead's eight
// neighbours, which are the ones most tied to it) are tried at those of
// 32 x 32 sample points where the lead matches, and the one that matches
// least there is taken.
std::size_t BestSecond(const PixelView& frame, const std::vector<ComparedPixel>& pixels, const Extent& extent,
                       bool wholeBox, std::size_t lead, std::size_t rarest) {
  if (pixels.size() < 3 || !wholeBox) return rarest;
  const ComparedPixel& l = pixels[lead];
  const int width = extent.maxDx - extent.minDx + 1;
  std::size_t candidates[9] = {rarest};
  int count = 1;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = l.dx + dx, y = l.dy + dy;
      if ((dx == 0 && dy == 0) || x < extent.minDx || x > extent.maxDx || y < extent.minDy || y > extent.maxDy) continue;
      const std::size_t i = static_cast<std::size_t>(y - extent.minDy) * width + (x - extent.minDx);
      if (i != rarest) candidates[count++] = i;
    }
  const auto inside = [](const std::uint8_t* v, const ComparedPixel& p) {
    return static_cast<std::uint8_t>(v[0] - p.low[0]) <= p.span[0] &&
           static_cast<std::uint8_t>(v[1] - p.low[1]) <= p.span[1] &&
           static_cast<std::uint8_t>(v[2] - p.low[2]) <= p.span[2];
  };
  int matches[9] = {};
  const std::int64_t xFirst = -std::int64_t{extent.minDx}, xLast = std::int64_t{frame.width} - 1 - extent.maxDx;
  const std::int64_t yFirst = -std::int64_t{extent.minDy}, yLast = std::int64_t{frame.height} - 1 - extent.maxDy;
  constexpr int kGrid = 32;
  std::array<std::int64_t, kGrid> sampleX;  // worked out once: a division each
  for (int j = 0; j < kGrid; ++j) sampleX[j] = (2 * j + 1) * std::int64_t{frame.width} / (2 * kGrid);
  for (int i = 0; i < kGrid; ++i)
    for (int j = 0; j < kGrid; ++j) {
      // The lead pixel at a sample point; the candidate position it gives.
      const std::int64_t x = sampleX[j];
      const std::int64_t y = (2 * i + 1) * std::int64_t{frame.height} / (2 * kGrid);
      const std::int64_t cx = x - l.dx, cy = y - l.dy;
      if (cx < xFirst || cx > xLast || cy < yFirst || cy > yLast) continue;
      if (!inside(frame.At(static_cast<int>(x), static_cast<int>(y)), l)) continue;
      for (int k = 0; k < count; ++k) {
        const ComparedPixel& p = pixels[candidates[k]];
        matches[k] += inside(frame.At(static_cast<int>(cx + p.dx), static_cast<int>(cy + p.dy)), p);
      }
    }
  int best = 0;
  for (int k = 1; k < count; ++k)
    if (matches[k] < matches[best]) best = k;
  return candidates[best];
}

// A compared pixel for the pixel-by-pixel check of templates too narrow for
// chunks, 12 bytes: a tall one may have many.
struct CheckedPixel {
  std::int32_t offset;  // bytes from the candidate position
  std::uint8_t low[3];
  std::uint8_t span[3];
};

bool PixelsInside(const std::uint8_t* candidate, const std::vector<CheckedPixel>& pixels) {
  for (const CheckedPixel& c : pixels) {
    const std::uint8_t* v = candidate + c.offset;
    if (static_cast<std::uint8_t>(v[0] - c.low[0]) > c.span[0] ||
        static_cast<std::uint8_t>(v[1] - c.low[1]) > c.span[1] ||
        static_cast<std::uint8_t>(v[2] - c.low[2]) > c.span[2])
      return false;
  }
  return true;
}

// The block of the lattice filter and its colours, where the template has a
// compared block large enough for it to pay: its lattice pixels are few,
// and each rules out many candidates. They depend on the template alone.
struct LatticeOfTemplate {
  ComparedBlock block;
  ColourCells colours;
};

std::optional<LatticeOfTemplate> PrepareLattice(const std::vector<ComparedPixel>& pixels, const Palette& palette,
                                                const Extent& extent, bool wholeBox) {
  constexpr int kMinBlock = 24;
  // A whole box is the block unless some pixel of it takes any colour.
  bool anyColour = false;
  for (std::size_t i = 0; i < palette.Size(); ++i) anyColour = anyColour || AnyColour(palette.Colour(i));
  if (palette.Overflowed())
    for (const ComparedPixel& p : pixels) anyColour = anyColour || (p.colour == Palette::kNone && AnyColour(p));
  const bool boxIsBlock = wholeBox && !anyColour;
  LatticeOfTemplate lattice;
  ComparedBlock& block = lattice.block;
  block = boxIsBlock ? ComparedBlock{extent.minDx, extent.minDy, extent.maxDx - extent.minDx + 1,
                                     extent.maxDy - extent.minDy + 1}
                     : LargestComparedBlock(pixels, extent.minDx, extent.maxDx, extent.minDy, extent.maxDy);
  if (static_cast<std::int64_t>(block.width) * block.height < kMinBlock) return std::nullopt;
  // The colours of the block's pixels. Of a box, every palette colour but
  // "any colour" is taken instead: never fewer than the block's, and the
  // few it may add (of pixels outside the block) cost less than sorting out
  // the block's own.
  ColourCells& colours = lattice.colours;
  const bool allColours = wholeBox && !palette.Overflowed();
  std::array<bool, Palette::kMaxColours> inBlock{};
  if (!allColours) {
    const ComparedPixel* last = nullptr;  // the last pixel without a palette colour
    for (const ComparedPixel& p : pixels) {
      if (!boxIsBlock && (p.dx < block.left || p.dx >= block.left + block.width || p.dy < block.top ||
                          p.dy >= block.top + block.height))
        continue;
      if (p.colour != Palette::kNone) {
        inBlock[p.colour] = true;
        continue;
      }
      if (last == nullptr || std::memcmp(p.low, last->low, 3) != 0 || std::memcmp(p.span, last->span, 3) != 0)
        colours.Add(p.low, p.span);
      last = &p;
    }
  }
  for (std::size_t i = 0; i < palette.Size(); ++i)
    if (allColours ? !AnyColour(palette.Colour(i)) : inBlock[i])
      colours.Add(palette.Colour(i).low, palette.Colour(i).span);
  return lattice;
}

// A lattice of the template's rarest pixels alone: where the template shows
// the colours around its mark (a button's face and the panel beside it),
// every lattice pixel of the whole block lies in its colours and rules
// nothing out, but a block of the mark's own colour rules out nearly every
// candidate. Taken when some block of pixels of the rarest colour group is
// large enough for a lattice.
std::optional<LatticeFilter> RuleOutByRarePixels(const PixelView& frame, const std::vector<ComparedPixel>& pixels,
                                                 const Extent& extent, std::int64_t xFirst, std::int64_t xLast,
                                                 std::int64_t yFirst, std::int64_t yLast) {
  constexpr int kMinBlock = 24;
  std::uint8_t rarest = 255;
  for (const ComparedPixel& p : pixels)
    if (!AnyColour(p)) rarest = std::min(rarest, p.rarity);
  if (rarest == 255) return std::nullopt;  // nothing estimated, or all common
  std::vector<ComparedPixel> rare;
  for (const ComparedPixel& p : pixels)
    if (!AnyColour(p) && p.rarity == rarest) rare.push_back(p);
  const ComparedBlock block = LargestComparedBlock(rare, extent.minDx, extent.maxDx, extent.minDy, extent.maxDy);
  if (static_cast<std::int64_t>(block.width) * block.height < kMinBlock) return std::nullopt;
  ColourCells colours;
  const ComparedPixel* last = nullptr;
  for (const ComparedPixel& p : rare) {
    if (p.dx < block.left || p.dx >= block.left + block.width || p.dy < block.top || p.dy >= block.top + block.height)
      continue;
    if (last == nullptr || std::memcmp(p.low, last->low, 3) != 0 || std::memcmp(p.span, last->span, 3) != 0)
      colours.Add(p.low, p.span);
    last = &p;
  }
  return std::optional<LatticeFilter>(std::in_place, frame, block, colours, static_cast<int>(xFirst),
                                      static_cast<int>(xLast), static_cast<int>(yFirst), static_cast<int>(yLast));
}

}  // namespace

// What a template is for the search, whatever the frame: its compared
// pixels, every position of their bounding box once row by row where
// `wholeBox` (see IsWholeBox), with their palette colours; and its lattice.
struct SearchPattern::Prepared {
  std::vector<ComparedPixel> pixels;
  Extent extent;
  bool wholeBox = false;
  Palette palette;
  std::optional<LatticeOfTemplate> lattice;
};

namespace {

std::shared_ptr<const SearchPattern::Prepared> Prepare(std::vector<ComparedPixel> pixels, const Extent& extent,
                                                       bool wholeBox) {
  auto prepared = std::make_shared<SearchPattern::Prepared>();
  prepared->pixels = std::move(pixels);
  prepared->extent = extent;
  prepared->wholeBox = wholeBox;
  prepared->palette.Assign(prepared->pixels);
  prepared->lattice = PrepareLattice(prepared->pixels, prepared->palette, extent, wholeBox);
  return prepared;
}

// The search itself. The two rarest compared pixels go to the vector row
// matcher, which tests them at every candidate of a row; the few candidates
// it lets through are checked against all compared pixels, rarest first.
int FindPattern(const PixelView& frame, const SearchPattern::Prepared& prepared, int direction, int& outX, int& outY) {
  if (!frame.Whole() || prepared.pixels.empty() || direction < 0 || direction > 3) return 0;
  // Offsets inside the frame are kept in 32 bits; no screen comes near.
  if (frame.Span() > static_cast<std::size_t>(INT32_MAX)) return 0;
  const Extent& extent = prepared.extent;
  const bool wholeBox = prepared.wholeBox;
  const int minDx = extent.minDx, maxDx = extent.maxDx, minDy = extent.minDy, maxDy = extent.maxDy;
  // Candidate positions with every compared pixel inside the frame; 64-bit
  // so that offsets from a hostile point list cannot overflow.
  const std::int64_t xFirst = -std::int64_t{minDx}, xLast = std::int64_t{frame.width} - 1 - maxDx;
  const std::int64_t yFirst = -std::int64_t{minDy}, yLast = std::int64_t{frame.height} - 1 - maxDy;
  if (xFirst > xLast || yFirst > yLast) return 0;

  const std::ptrdiff_t stride = frame.stride;
  const int size = frame.pixelBytes;  // bytes a pixel
  std::optional<LatticeFilter> lattice;
  if (prepared.lattice)
    lattice.emplace(frame, prepared.lattice->block, prepared.lattice->colours, static_cast<int>(xFirst),
                    static_cast<int>(xLast), static_cast<int>(yFirst), static_cast<int>(yLast));
  if (lattice && !lattice->AnyLeft()) return 0;
  // How rare each pixel's colour is belongs to this frame: ranked in a copy.
  std::vector<ComparedPixel> pixels = prepared.pixels;
  EstimateRarity(frame, prepared.palette, pixels);
  // Much left: a lattice of the rarest pixels may rule out more.
  constexpr double kManyLeft = 0.25;
  if (!lattice || lattice->ShareLeft() > kManyLeft) {
    std::optional<LatticeFilter> rare = RuleOutByRarePixels(frame, pixels, extent, xFirst, xLast, yFirst, yLast);
    if (rare && (!lattice || rare->ShareLeft() < lattice->ShareLeft())) lattice = std::move(rare);
    if (lattice && !lattice->AnyLeft()) return 0;
  }

  // The two rarest go to the row matcher; every compared pixel is checked
  // again after it, as chunks where the template is wide enough, else one
  // by one, rarest first.
  const bool chunked = std::int64_t{maxDx} - minDx + 1 >= kMinChunkedWidth;
  std::size_t leadIndex = 0, secondIndex = 0;
  Chunks chunks;
  std::vector<CheckedPixel> single;
  if (chunked) {
    RarestTwo(pixels, leadIndex, secondIndex);
    secondIndex = BestSecond(frame, pixels, extent, wholeBox, leadIndex, secondIndex);
    chunks = wholeBox ? CutWholeBoxIntoChunks(pixels, maxDx - minDx + 1, stride, size)
                      : CutIntoChunks(pixels, minDx, maxDx, stride, size);
    if (!chunks.satisfiable) return 0;
  } else {
    const std::vector<std::uint32_t> order =
        SpreadByRarity(pixels.size(), [&](std::size_t i) { return pixels[i].rarity; });
    leadIndex = order[0];
    secondIndex = order[pixels.size() > 1 ? 1 : 0];
    single.reserve(pixels.size());
    for (std::uint32_t i : order) {
      const ComparedPixel& p = pixels[i];
      if (AnyColour(p)) continue;
      single.push_back({static_cast<std::int32_t>(p.dy * stride + p.dx * size), {p.low[0], p.low[1], p.low[2]},
                        {p.span[0], p.span[1], p.span[2]}});
    }
  }
  const ComparedPixel& lead = pixels[leadIndex];
  const ComparedPixel& second = pixels[secondIndex];

  const int columns = static_cast<int>(xLast - xFirst + 1);
  const int rows = static_cast<int>(yLast - yFirst + 1);
  const bool upward = direction == 1 || direction == 3;
  const bool leftward = direction == 2 || direction == 3;
  const std::uint8_t* data = frame.data;
  const RowMatcher match = BestRowMatcher(size);
  std::vector<std::int32_t> hits(columns);
  RangeProbe leadProbe, secondProbe;
  leadProbe.SetRange(lead.low, lead.span, size);
  secondProbe.SetRange(second.low, second.span, size);

  const ColumnRun wholeRow{0, columns - 1};
  for (int r = 0; r < rows; ++r) {
    const std::ptrdiff_t y = yFirst + (upward ? rows - 1 - r : r);
    const ColumnRun* runs = &wholeRow;
    int runCount = 1;
    if (lattice) {
      const std::vector<ColumnRun>& left = lattice->RunsOfRow(static_cast<int>(y));
      runs = left.data();
      runCount = static_cast<int>(left.size());
      if (runCount == 0) continue;
    }
    // Column 0 is candidate xFirst of row y.
    const std::ptrdiff_t rowStart = y * stride + xFirst * size;
    leadProbe.row = data + rowStart + lead.dy * stride + lead.dx * size;
    secondProbe.row = data + rowStart + second.dy * stride + second.dx * size;
    const int found = match(leadProbe, secondProbe, runs, runCount, hits.data());
    for (int h = 0; h < found; ++h) {
      const std::int32_t column = hits[leftward ? found - 1 - h : h];
      const std::uint8_t* candidate = data + rowStart + std::ptrdiff_t{column} * size;
      const bool all = chunked ? ChunksInside(candidate, chunks.chunks.data(), chunks.chunks.size())
                               : PixelsInside(candidate, single);
      if (all) {
        outX = static_cast<int>(xFirst + column);
        outY = static_cast<int>(y);
        return 1;
      }
    }
  }
  return 0;
}

ComparedPixel ToComparedPixel(int dx, int dy, const ChannelRange& range) {
  ComparedPixel p;
  p.dx = dx;
  p.dy = dy;
  for (int c = 0; c < 3; ++c) {
    p.low[c] = range.low[c];
    p.span[c] = static_cast<std::uint8_t>(range.high[c] - range.low[c]);
  }
  return p;
}

// The whole box of a point list: every cell a pixel of any colour but the
// listed ones, each narrowed to its range (a pixel listed twice to both).
// False when two ranges of one pixel exclude each other. The box is filled
// through a plain pointer, the loops' counters in registers: growing the
// vector cell by cell kept them in memory, a store and a load apart each
// time. `rowByRow`: the points are in the box's order, each once, the
// anchor's own not among them, so that one pass along both fills it.
bool FillBox(const ChannelRange& anchor, std::span<const SearchPoint> points, const Extent& extent, bool rowByRow,
             std::vector<ComparedPixel>& box) {
  ComparedPixel* cell = box.data();
  ComparedPixel anyColour;
  anyColour.span[0] = anyColour.span[1] = anyColour.span[2] = 255;
  if (rowByRow) {
    const SearchPoint* next = points.data();
    const SearchPoint* const end = next + points.size();
    for (std::int32_t dy = extent.minDy; dy <= extent.maxDy; ++dy)
      for (std::int32_t dx = extent.minDx; dx <= extent.maxDx; ++dx, ++cell) {
        if (next != end && next->dx == dx && next->dy == dy) {
          *cell = ToComparedPixel(dx, dy, next->range);
          ++next;
        } else if (dx == 0 && dy == 0) {
          *cell = ToComparedPixel(0, 0, anchor);
        } else {
          *cell = anyColour;
          cell->dx = dx;
          cell->dy = dy;
        }
      }
    return true;
  }
  for (std::int32_t dy = extent.minDy; dy <= extent.maxDy; ++dy)
    for (std::int32_t dx = extent.minDx; dx <= extent.maxDx; ++dx, ++cell) {
      *cell = anyColour;
      cell->dx = dx;
      cell->dy = dy;
    }
  const std::int64_t width = std::int64_t{extent.maxDx} - extent.minDx + 1;
  const auto add = [&](int dx, int dy, const ChannelRange& range) {
    ComparedPixel& p = box[static_cast<std::size_t>((std::int64_t{dy} - extent.minDy) * width + (dx - extent.minDx))];
    for (int c = 0; c < 3; ++c) {
      const int low = std::max<int>(p.low[c], range.low[c]);
      const int high = std::min<int>(p.low[c] + p.span[c], range.high[c]);
      if (low > high) return false;
      p.low[c] = static_cast<std::uint8_t>(low);
      p.span[c] = static_cast<std::uint8_t>(high - low);
    }
    return true;
  };
  if (!add(0, 0, anchor)) return false;
  for (const SearchPoint& p : points)
    if (!add(p.dx, p.dy, p.range)) return false;
  return true;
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
  return PlainSearch(ViewOf(frame), pattern, tolerances, direction, x, y);
}

int PointSearch(const Image& frame, const ChannelRange& anchor, std::span<const SearchPoint> points, int direction,
                int& x, int& y) {
  return PointSearch(ViewOf(frame), anchor, points, direction, x, y);
}

SearchPattern PreparePlainPattern(const Image& pattern, Tolerances tolerances) {
  SearchPattern prepared;
  if (!pattern.Whole() || tolerances.red < 0 || tolerances.green < 0 || tolerances.blue < 0) return prepared;
  const int tolerance[3] = {std::min(tolerances.blue, 255), std::min(tolerances.green, 255),
                           std::min(tolerances.red, 255)};
  // The range of every byte value per channel, as RangeAround gives it:
  // looked up for each pixel of the template.
  std::uint8_t lowOf[3][256], spanOf[3][256];
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) {
      const int low = std::max(0, v - tolerance[c]), high = std::min(255, v + tolerance[c]);
      lowOf[c][v] = static_cast<std::uint8_t>(low);
      spanOf[c][v] = static_cast<std::uint8_t>(high - low);
    }
  std::vector<ComparedPixel> pixels(static_cast<std::size_t>(pattern.width) * static_cast<std::size_t>(pattern.height));
  const std::uint8_t* value = pattern.pixels.data();
  ComparedPixel* p = pixels.data();
  for (int row = 0; row < pattern.height; ++row)
    for (int column = 0; column < pattern.width; ++column, ++p, value += 3) {
      p->dx = column;
      p->dy = row;
      for (int c = 0; c < 3; ++c) {
        p->low[c] = lowOf[c][value[c]];
        p->span[c] = spanOf[c][value[c]];
      }
    }
  prepared.prepared_ = Prepare(std::move(pixels), {0, pattern.width - 1, 0, pattern.height - 1}, true);
  return prepared;
}

SearchPattern PreparePointPattern(const ChannelRange& anchor, std::span<const SearchPoint> points) {
  SearchPattern prepared;
  if (IsEmptyRange(anchor)) return prepared;
  // In locals, not in `extent`: kept in memory, each pass of the loop
  // waited on the last one's store.
  int minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
  bool empty = false;
  // Whether the points are row by row, each pixel once and the anchor's
  // own not among them, as a prepared template lists them.
  // (Tests joined with & and |, not && and ||: no branch to mispredict.)
  bool rowByRow = true;
  int lastDx = INT32_MIN, lastDy = INT32_MIN;
  for (const SearchPoint& p : points) {
    const ChannelRange& r = p.range;
    empty = empty | (r.low[0] > r.high[0]) | (r.low[1] > r.high[1]) | (r.low[2] > r.high[2]);
    minDx = std::min(minDx, p.dx);
    maxDx = std::max(maxDx, p.dx);
    minDy = std::min(minDy, p.dy);
    maxDy = std::max(maxDy, p.dy);
    rowByRow = rowByRow & ((p.dx | p.dy) != 0) & ((p.dy > lastDy) | ((p.dy == lastDy) & (p.dx > lastDx)));
    lastDx = p.dx;
    lastDy = p.dy;
  }
  if (empty) return prepared;
  const Extent extent{minDx, maxDx, minDy, maxDy};
  const std::int64_t width = std::int64_t{extent.maxDx} - extent.minDx + 1;
  const std::int64_t area = width * (std::int64_t{extent.maxDy} - extent.minDy + 1);
  if (area <= 2 * (static_cast<std::int64_t>(points.size()) + 1)) {
    // Most of the box is compared (a template with a transparent colour):
    // the whole box, its uncompared pixels taking any colour, is prepared
    // and searched as quickly as a plain template.
    std::vector<ComparedPixel> box(static_cast<std::size_t>(area));
    if (!FillBox(anchor, points, extent, rowByRow, box)) return prepared;
    prepared.prepared_ = Prepare(std::move(box), extent, true);
    return prepared;
  }
  std::vector<ComparedPixel> pixels(points.size() + 1);
  pixels[0] = ToComparedPixel(0, 0, anchor);
  for (std::size_t i = 0; i < points.size(); ++i)
    pixels[i + 1] = ToComparedPixel(points[i].dx, points[i].dy, points[i].range);
  const bool wholeBox = IsWholeBox(pixels, extent);
  prepared.prepared_ = Prepare(std::move(pixels), extent, wholeBox);
  return prepared;
}

std::size_t SearchPattern::Bytes() const {
  if (!prepared_) return 0;
  return sizeof(Prepared) + prepared_->pixels.capacity() * sizeof(ComparedPixel) +
         prepared_->palette.Size() * sizeof(ComparedPixel);
}

int SearchPrepared(const PixelView& frame, const SearchPattern& pattern, int direction, int& x, int& y) {
  if (pattern.Never()) return 0;
  return FindPattern(frame, *pattern.prepared_, direction, x, y);
}

int PlainSearch(const PixelView& frame, const Image& pattern, Tolerances tolerances, int direction, int& x, int& y) {
  if (pattern.width > frame.width || pattern.height > frame.height || !frame.Whole()) return 0;
  return SearchPrepared(frame, PreparePlainPattern(pattern, tolerances), direction, x, y);
}

int PointSearch(const PixelView& frame, const ChannelRange& anchor, std::span<const SearchPoint> points, int direction,
                int& x, int& y) {
  if (IsEmptyRange(anchor) || !frame.Whole()) return 0;
  // Nothing to prepare when no candidate fits (a hostile list's far points).
  std::int64_t minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
  for (const SearchPoint& p : points) {
    minDx = std::min<std::int64_t>(minDx, p.dx);
    maxDx = std::max<std::int64_t>(maxDx, p.dx);
    minDy = std::min<std::int64_t>(minDy, p.dy);
    maxDy = std::max<std::int64_t>(maxDy, p.dy);
  }
  if (maxDx - minDx >= frame.width || maxDy - minDy >= frame.height) return 0;
  return SearchPrepared(frame, PreparePointPattern(anchor, points), direction, x, y);
}

}  // namespace vorrel
