// The first step of the pixel searches: rule out most candidate positions by
// looking at a few frame pixels only. Take a block of the template in which
// every pixel is compared, w x h pixels. Frame pixels on a lattice every w
// columns and every h rows put exactly one of them inside that block of any
// candidate; a lattice pixel whose colour lies in no range of the block
// rules out all w x h candidates around it. A template is seldom made of the
// colours that fill the screen around it, so this often rules out nearly
// every candidate after reading one frame pixel in w x h.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "automation/image/image.h"
#include "automation/image/pixel_chunks.h"
#include "automation/image/pixel_scan.h"

namespace vorrel {

// A block of template offsets, every pixel in it compared.
struct ComparedBlock {
  int left = 0, top = 0;  // offsets from the candidate position
  int width = 0, height = 0;
};

// The largest block in which every pixel of a point list is compared (and
// not of any colour); empty (width 0) when the list is too sparse for one to
// be worth looking for.
ComparedBlock LargestComparedBlock(std::span<const ComparedPixel> pixels, int minDx, int maxDx, int minDy,
                                   int maxDy);

// Colours at 16 levels per channel: a cell is set when some range reaches
// into it.
class ColourCells {
 public:
  ColourCells() { added_.fill(0xFFFFFFFFu); }
  void Add(const std::uint8_t low[3], const std::uint8_t span[3]);
  bool Has(const std::uint8_t* bgr) const { return (red_[bgr[0] >> 4][bgr[1] >> 4] >> (bgr[2] >> 4) & 1) != 0; }

 private:
  std::uint16_t red_[16][16] = {};  // per blue and green level, a bit per red level
  std::array<std::uint32_t, 256> added_;  // cells of ranges added, by a hash of them
};

class LatticeFilter {
 public:
  // Candidates x in xFirst..xLast, y in yFirst..yLast; `block` not empty.
  LatticeFilter(const PixelView& frame, const ComparedBlock& block, const ColourCells& colours, int xFirst, int xLast,
                int yFirst, int yLast);

  bool AnyLeft() const { return anyLeft_; }
  // About what share of the candidates is left: the share of lattice
  // pixels not ruled out.
  double ShareLeft() const { return alive_.empty() ? 0.0 : static_cast<double>(aliveCount_) / alive_.size(); }

  // The candidate columns of row y not ruled out, counted from xFirst, in
  // increasing order, neighbouring ones joined. Some ruled out may be among
  // them (see kMinRun).
  const std::vector<ColumnRun>& RunsOfRow(int y);

 private:
  // Runs are made at least this long where the row allows, and joined
  // across smaller gaps: a vector block of the row matcher.
  static constexpr int kMinRun = 32;

  ComparedBlock block_;
  int xFirst_, xLast_;
  int firstLatticeRow_ = 0;
  int columns_ = 0;                 // lattice columns 0, w, 2w, ...
  std::vector<std::uint8_t> alive_;  // per lattice row and column
  bool anyLeft_ = false;
  std::size_t aliveCount_ = 0;
  int runsOfLatticeRow_ = -1;
  std::vector<ColumnRun> runs_;
};

}  // namespace vorrel
