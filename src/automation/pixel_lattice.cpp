#include "automation/pixel_lattice.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vorrel {

ComparedBlock LargestComparedBlock(std::span<const ComparedPixel> pixels, int minDx, int maxDx, int minDy,
                                   int maxDy) {
  const std::int64_t width = std::int64_t{maxDx} - minDx + 1, height = std::int64_t{maxDy} - minDy + 1;
  // A point list is looked at through a map of its bounding box, when that
  // is not much larger than the list.
  if (width * height > 4 * static_cast<std::int64_t>(pixels.size()) + 64) return {};
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  std::vector<std::uint8_t> compared(static_cast<std::size_t>(w) * h, 0);
  for (const ComparedPixel& p : pixels) compared[static_cast<std::size_t>(p.dy - minDy) * w + (p.dx - minDx)] = 1;
  // The largest rectangle under the histogram of compared runs ending at
  // each row, with a stack of rising heights.
  ComparedBlock best;
  std::vector<int> run(w + 1, 0), stack;
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x) run[x] = compared[static_cast<std::size_t>(row) * w + x] ? run[x] + 1 : 0;
    stack.clear();
    for (int x = 0; x <= w; ++x) {
      while (!stack.empty() && run[stack.back()] >= run[x]) {
        const int height = run[stack.back()];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        if (static_cast<std::int64_t>(height) * (x - left) > static_cast<std::int64_t>(best.width) * best.height)
          best = {minDx + left, minDy + row - height + 1, x - left, height};
      }
      stack.push_back(x);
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

LatticeFilter::LatticeFilter(const Image& frame, const ComparedBlock& block, const ColourCells& colours, int xFirst,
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
      alive[k] = colours.Has(line + static_cast<std::size_t>(k) * block.width * 3) ? 1 : 0;
      anyLeft_ = anyLeft_ || alive[k] != 0;
    }
  }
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
    const int first = std::max(xFirst_, x - right) - xFirst_, last = std::min(xLast_, x - block_.left) - xFirst_;
    if (first > last) continue;
    if (!runs_.empty() && runs_.back().last + 1 >= first)
      runs_.back().last = last;
    else
      runs_.push_back({first, last});
  }
  return runs_;
}

}  // namespace vorrel
