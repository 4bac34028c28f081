#include "automation/image/pixel_lattice.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace vorrel {
namespace {

// The longest run of set bits in m (not 0): its length and lowest bit.
void LongestRun(std::uint64_t m, int& length, int& first) {
  if ((m & (m + (m & (~m + 1)))) == 0) {  // one run: the usual case
    length = std::popcount(m);
    first = std::countr_zero(m);
    return;
  }
  // After k steps, bit i is set where bits i..i+k are.
  std::uint64_t last = m;
  for (length = 0; m != 0; ++length) {
    last = m;
    m &= m >> 1;
  }
  first = std::countr_zero(last);
}

// LargestComparedBlock for a box of at most 64 x 64: a row is a bit mask,
// and each top row's blocks are the runs of the masks' running AND going
// down. Top rows and heights that cannot beat the best block so far are
// not looked at, so a template that is nearly all compared takes a few
// hundred steps.
ComparedBlock LargestBlockOfNarrowBox(std::span<const ComparedPixel> pixels, int minDx, int minDy, int w, int h) {
  std::uint64_t rows[64] = {};
  for (const ComparedPixel& p : pixels)
    if (!AnyColour(p)) rows[p.dy - minDy] |= std::uint64_t{1} << (p.dx - minDx);
  ComparedBlock best;
  int bestArea = 0;
  for (int top = 0; top < h && w * (h - top) > bestArea; ++top) {
    std::uint64_t m = ~std::uint64_t{0};
    for (int bottom = top; bottom < h; ++bottom) {
      m &= rows[bottom];
      if (std::popcount(m) * (h - top) <= bestArea) break;
      int length, first;
      LongestRun(m, length, first);
      // Of equal areas the wider: the row matcher takes wide runs faster.
      if (length * (bottom - top + 1) > bestArea || (length * (bottom - top + 1) == bestArea && length > best.width)) {
        bestArea = length * (bottom - top + 1);
        best = {minDx + first, minDy + top, length, bottom - top + 1};
      }
    }
  }
  return best;
}

}  // namespace

ComparedBlock LargestComparedBlock(std::span<const ComparedPixel> pixels, int minDx, int maxDx, int minDy,
                                   int maxDy) {
  const std::int64_t width = std::int64_t{maxDx} - minDx + 1, height = std::int64_t{maxDy} - minDy + 1;
  // A point list is looked at through a map of its bounding box, when that
  // is not much larger than the list.
  if (width * height > 4 * static_cast<std::int64_t>(pixels.size()) + 64) return {};
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  if (w <= 64 && h <= 64) return LargestBlockOfNarrowBox(pixels, minDx, minDy, w, h);
  std::vector<std::uint8_t> compared(static_cast<std::size_t>(w) * h, 0);
  // A pixel of any colour rules nothing out: it is left out of the block.
  for (const ComparedPixel& p : pixels)
    if (!AnyColour(p)) compared[static_cast<std::size_t>(p.dy - minDy) * w + (p.dx - minDx)] = 1;
  // The largest rectangle under the histogram of compared runs ending at
  // each row, with a stack of rising heights (a pixel's work is a few
  // instructions: a template has a thousand of them).
  ComparedBlock best;
  std::int64_t bestArea = 0;
  std::vector<int> heights(static_cast<std::size_t>(w) + 1, 0), stackStore(static_cast<std::size_t>(w) + 1);
  int* run = heights.data();  // run[w] stays 0: it empties the stack
  int* stack = stackStore.data();
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* line = compared.data() + static_cast<std::size_t>(row) * w;
    for (int x = 0; x < w; ++x) run[x] = line[x] ? run[x] + 1 : 0;
    int top = 0;
    for (int x = 0; x <= w; ++x) {
      const int here = run[x];
      while (top > 0 && run[stack[top - 1]] >= here) {
        const int tall = run[stack[--top]];
        const int left = top > 0 ? stack[top - 1] + 1 : 0;
        if (static_cast<std::int64_t>(tall) * (x - left) > bestArea) {
          bestArea = static_cast<std::int64_t>(tall) * (x - left);
          best = {minDx + left, minDy + row - tall + 1, x - left, tall};
        }
      }
      stack[top++] = x;
    }
  }
  return best;
}

void ColourCells::Add(const std::uint8_t low[3], const std::uint8_t span[3]) {
  const int b0 = low[0] >> 4, b1 = (low[0] + span[0]) >> 4;
  const int g0 = low[1] >> 4, g1 = (low[1] + span[1]) >> 4;
  const int r0 = low[2] >> 4, r1 = (low[2] + span[2]) >> 4;
  // Template pixels mostly reach cells that others reached before.
  const std::uint32_t cells = static_cast<std::uint32_t>(b0 | b1 << 4 | g0 << 8 | g1 << 12 | r0 << 16 | r1 << 20);
  std::uint32_t& added = added_[(cells * 0x9E3779B1u) >> 24];
  if (added == cells) return;
  added = cells;
  const auto reds = static_cast<std::uint16_t>((0xFFFFu << r0) & (0xFFFFu >> (15 - r1)));
  for (int b = b0; b <= b1; ++b)
    for (int g = g0; g <= g1; ++g) red_[b][g] = static_cast<std::uint16_t>(red_[b][g] | reds);
}

LatticeFilter::LatticeFilter(const PixelView& frame, const ComparedBlock& block, const ColourCells& colours, int xFirst,
                             int xLast, int yFirst, int yLast)
    : block_(block), xFirst_(xFirst), xLast_(xLast) {
  // Candidate row y has its lattice row in y + top .. y + top + h - 1, and
  // the block of a candidate lies inside the frame, so every lattice pixel
  // looked at here is one.
  columns_ = (frame.width - 1) / block.width + 1;
  const int firstRow = (yFirst + block.top + block.height - 1) / block.height;
  const int lastRow = (yLast + block.top + block.height - 1) / block.height;
  alive_.assign(static_cast<std::size_t>(lastRow - firstRow + 1) * columns_, 0);
  firstLatticeRow_ = firstRow;
  for (int row = firstRow; row <= lastRow; ++row) {
    const int y = row * block.height;
    if (y >= frame.height) continue;
    const std::uint8_t* line = frame.At(0, y);
    std::uint8_t* alive = alive_.data() + static_cast<std::size_t>(row - firstRow) * columns_;
    for (int k = 0; k < columns_; ++k) {
      alive[k] = colours.Has(line + static_cast<std::size_t>(k) * block.width * frame.pixelBytes) ? 1 : 0;
      aliveCount_ += alive[k];
    }
  }
  anyLeft_ = aliveCount_ != 0;
}

const std::vector<ColumnRun>& LatticeFilter::RunsOfRow(int y) {
  const int row = (y + block_.top + block_.height - 1) / block_.height;
  if (row == runsOfLatticeRow_) return runs_;
  runsOfLatticeRow_ = row;
  runs_.clear();
  const std::uint8_t* alive = alive_.data() + static_cast<std::size_t>(row - firstLatticeRow_) * columns_;
  const int right = block_.left + block_.width - 1;
  for (int k = 0; k < columns_; ++k) {
    if (alive[k] == 0) continue;
    // The candidates whose block holds lattice column k * w.
    const int x = k * block_.width;
    int first = std::max(xFirst_, x - right) - xFirst_, last = std::min(xLast_, x - block_.left) - xFirst_;
    if (first > last) continue;
    // Runs shorter than a vector block of the row matcher are widened to
    // one, and runs less than a block apart are joined: the candidates
    // added are ones ruled out, which the search then rules out again, and
    // the matcher does not take them one by one.
    last = std::max(last, std::min(xLast_ - xFirst_, first + kMinRun - 1));
    first = std::max(0, std::min(first, last - kMinRun + 1));
    if (!runs_.empty() && runs_.back().last + kMinRun >= first)
      runs_.back().last = std::max(runs_.back().last, last);
    else
      runs_.push_back({first, last});
  }
  return runs_;
}

}  // namespace vorrel
