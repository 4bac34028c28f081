// The crosshair of the mouse editor's point picker, drawn in code: a 32 x 32
// monochrome cursor, a cross of lines through three concentric circles, its
// hot spot at the centre (15, 15). The masks are in the layout CreateCursor
// takes: rows top to bottom, 4 bytes a row, the leftmost pixel in the high
// bit; AND 1 and XOR 0 is transparent, AND 0 and XOR 0 black.
#pragma once

#include <array>
#include <cstdint>

namespace vorrel {

inline constexpr int kCrosshairSize = 32;
inline constexpr int kCrosshairHotSpotX = 15;
inline constexpr int kCrosshairHotSpotY = 15;

struct CrosshairMasks {
  std::array<std::uint8_t, kCrosshairSize * kCrosshairSize / 8> andMask;
  std::array<std::uint8_t, kCrosshairSize * kCrosshairSize / 8> xorMask;
};

// Whether the picture draws pixel (x, y).
bool CrosshairInks(int x, int y);
CrosshairMasks MakeCrosshairMasks();

}  // namespace vorrel
