#include "automation/image/pixel_lattice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace vorrel {
namespace {

// Every pair of top and bottom rows tried, with the longest run of columns
// compared in all the rows between: the largest area of a fully compared
// block.
std::int64_t LargestAreaByTrying(const std::vector<std::vector<bool>>& compared) {
  const int h = static_cast<int>(compared.size()), w = static_cast<int>(compared[0].size());
  std::int64_t best = 0;
  for (int top = 0; top < h; ++top) {
    std::vector<bool> all(w, true);
    for (int bottom = top; bottom < h; ++bottom) {
      int run = 0;
      for (int x = 0; x < w; ++x) {
        all[x] = all[x] && compared[bottom][x];
        run = all[x] ? run + 1 : 0;
        best = std::max<std::int64_t>(best, std::int64_t{run} * (bottom - top + 1));
      }
    }
  }
  return best;
}

// Boxes up to 64 x 64 (row masks) and wider or taller ones (histogram),
// with gaps, pixels of any colour (not compared) and pixels listed twice:
// the block found is fully compared and as large as any.
TEST(PixelLattice, LargestComparedBlockIsLargestAndFullyCompared) {
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    const bool wide = round % 4 == 3;
    const int w = wide ? 60 + static_cast<int>(random() % 20) : 1 + static_cast<int>(random() % 64);
    const int h = wide ? 1 + static_cast<int>(random() % 6) : 1 + static_cast<int>(random() % (round % 2 ? 64 : 12));
    const int minDx = static_cast<int>(random() % 9) - 4, minDy = static_cast<int>(random() % 9) - 4;
    const int holes = static_cast<int>(random() % 40);
    std::vector<std::vector<bool>> compared(h, std::vector<bool>(w, false));
    std::vector<ComparedPixel> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int kind = static_cast<int>(random() % 100);
        if (kind < holes / 2) continue;  // not listed
        ComparedPixel p;
        p.dx = minDx + x;
        p.dy = minDy + y;
        p.span[0] = p.span[1] = p.span[2] = 255;  // any colour unless narrowed
        if (kind >= holes) {
          p.low[static_cast<std::size_t>(random() % 3)] = 10;
          p.span[0] = 5;
          compared[y][x] = true;
        }
        pixels.push_back(p);
        if (random() % 10 == 0) pixels.push_back(p);
      }
    std::shuffle(pixels.begin(), pixels.end(), random);
    // The corners, so that the box is the one asked for.
    for (int y : {0, h - 1})
      for (int x : {0, w - 1}) {
        ComparedPixel p;
        p.dx = minDx + x;
        p.dy = minDy + y;
        p.span[0] = 1;
        pixels.push_back(p);
        compared[y][x] = true;
      }
    const ComparedBlock block = LargestComparedBlock(pixels, minDx, minDx + w - 1, minDy, minDy + h - 1);
    ASSERT_EQ(std::int64_t{block.width} * block.height, LargestAreaByTrying(compared)) << "round " << round;
    for (int y = block.top; y < block.top + block.height; ++y)
      for (int x = block.left; x < block.left + block.width; ++x)
        ASSERT_TRUE(compared[y - minDy][x - minDx]) << "round " << round;
  }
}

}  // namespace
}  // namespace vorrel
