// How common the colours of a frame are, so that the pixel searches test the
// template pixels least likely to match first. Built once per search from a
// fixed sample of the frame; it must stay a small part of scanning even a
// small frame.
#pragma once

#include <array>
#include <cstdint>

#include "automation/image/image.h"

namespace vorrel {

class ColourCensus {
 public:
  explicit ColourCensus(const PixelView& frame);

  // About how many of the sampled pixels lie in the colour box low..low+span
  // (bytes blue, green, red), at a resolution of 16 levels per channel.
  // Templates repeat colours, so answers are remembered by their cells.
  int Estimate(const std::uint8_t low[3], const std::uint8_t span[3]);

 private:
  static constexpr int kLevels = 16;
  static constexpr int kSide = kLevels + 1;  // summed areas start with a row and column of zeros

  // Red levels innermost: the summing passes then add whole runs of 16
  // counts at once.
  static int Index(int blue, int green, int red) { return (blue * kSide + green) * kLevels + red; }

  // The counts of each cell, turned into summed areas only when a colour
  // box spans more than kDirectColumns blue-green columns: the few colours
  // of a usual template are quicker added up cell by cell than the table
  // is summed.
  static constexpr int kDirectColumns = 9;
  void SumAreas();
  bool summed_ = false;
  std::array<std::uint16_t, kSide * kSide * kLevels> table_{};
  struct Remembered {
    std::uint32_t cells = 0xFFFFFFFFu;
    int estimate = 0;
  };
  std::array<Remembered, 64> remembered_{};
};

}  // namespace vorrel
