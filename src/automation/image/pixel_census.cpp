#include "automation/image/pixel_census.h"

#include <algorithm>
#include <cstddef>

namespace vorrel {

ColourCensus::ColourCensus(const PixelView& frame) {
  // A fixed grid of samples, 32 rows of up to 32, whatever the frame's size.
  // Along a row, samples of one cell (runs of a flat colour) are counted in
  // a register: incrementing one table entry again and again would wait on
  // its own store every time.
  constexpr int kRows = 32, kColumns = 32;
  if (!frame.Whole()) return;
  const int rows = std::min(frame.height, kRows);
  const int columns = std::min(frame.width, kColumns);
  std::array<int, kColumns> byteOffset{};
  for (int j = 0; j < columns; ++j)
    byteOffset[j] =
        frame.pixelBytes * static_cast<int>((2 * j + 1) * static_cast<std::int64_t>(frame.width) / (2 * columns));
  for (int i = 0; i < rows; ++i) {
    const int y = static_cast<int>((2 * i + 1) * static_cast<std::int64_t>(frame.height) / (2 * rows));
    const std::uint8_t* row = frame.At(0, y);
    int cell = -1, run = 0;
    for (int j = 0; j < columns; ++j) {
      const std::uint8_t* p = row + byteOffset[j];
      const int here = Index(1 + (p[0] >> 4), 1 + (p[1] >> 4), p[2] >> 4);
      if (here != cell) {
        if (cell >= 0) table_[cell] = static_cast<std::uint16_t>(table_[cell] + run);
        cell = here;
        run = 0;
      }
      ++run;
    }
    if (cell >= 0) table_[cell] = static_cast<std::uint16_t>(table_[cell] + run);
  }
}

void ColourCensus::SumAreas() {
  // Summed areas over blue and green, one per red level; at most 1024
  // samples, so 16 bits hold every sum.
  summed_ = true;
  for (int b = 0; b < kSide; ++b)
    for (int g = 1; g < kSide; ++g)
      for (int r = 0; r < kLevels; ++r)
        table_[Index(b, g, r)] = static_cast<std::uint16_t>(table_[Index(b, g, r)] + table_[Index(b, g - 1, r)]);
  for (int b = 1; b < kSide; ++b)
    for (int g = 0; g < kSide; ++g)
      for (int r = 0; r < kLevels; ++r)
        table_[Index(b, g, r)] = static_cast<std::uint16_t>(table_[Index(b, g, r)] + table_[Index(b - 1, g, r)]);
}

int ColourCensus::Estimate(const std::uint8_t low[3], const std::uint8_t span[3]) {
  int lo[3], hi[3];
  for (int c = 0; c < 3; ++c) {
    lo[c] = low[c] >> 4;
    hi[c] = (low[c] + span[c]) >> 4;
  }
  const std::uint32_t cells = static_cast<std::uint32_t>(lo[0] | hi[0] << 4 | lo[1] << 8 | hi[1] << 12 |
                                                         lo[2] << 16 | hi[2] << 20);
  Remembered& slot = remembered_[(cells * 0x9E3779B1u) >> 26];
  if (slot.cells == cells) return slot.estimate;
  int sum = 0;
  if (!summed_ && (hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) <= kDirectColumns) {
    // A small box: its cells added up directly.
    for (int b = lo[0]; b <= hi[0]; ++b)
      for (int g = lo[1]; g <= hi[1]; ++g)
        for (int r = lo[2]; r <= hi[2]; ++r) sum += table_[Index(1 + b, 1 + g, r)];
  } else {
    if (!summed_) SumAreas();
    const int B0 = lo[0], B1 = hi[0] + 1, G0 = lo[1], G1 = hi[1] + 1;
    for (int r = lo[2]; r <= hi[2]; ++r)
      sum += table_[Index(B1, G1, r)] - table_[Index(B0, G1, r)] - table_[Index(B1, G0, r)] + table_[Index(B0, G0, r)];
  }
  slot = {cells, sum};
  return sum;
}

}  // namespace vorrel
