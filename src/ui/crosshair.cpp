#include "ui/crosshair.h"

#include <algorithm>
#include <cstdint>

namespace vorrel {
namespace {

// Radii of the three circles, in pixels from the hot spot.
constexpr int kRadii[] = {4, 9, 14};

}  // namespace

bool CrosshairInks(int x, int y) {
  if (x < 0 || y < 0 || x >= kCrosshairSize || y >= kCrosshairSize) return false;
  const int dx = x - kCrosshairHotSpotX, dy = y - kCrosshairHotSpotY;
  // The cross leaves the centre pixel open, so the point aimed at shows.
  if ((dx == 0) != (dy == 0)) return true;
  // A ring inks every pixel its circle passes through: the pixel's corners
  // (in half pixels) lie on both sides of the radius.
  int nearest = INT32_MAX, farthest = 0;
  for (int cx : {2 * dx - 1, 2 * dx + 1}) {
    for (int cy : {2 * dy - 1, 2 * dy + 1}) {
      nearest = std::min(nearest, cx * cx + cy * cy);
      farthest = std::max(farthest, cx * cx + cy * cy);
    }
  }
  for (int r : kRadii) {
    if (nearest < 4 * r * r && 4 * r * r < farthest) return true;
  }
  return false;
}

CrosshairMasks MakeCrosshairMasks() {
  CrosshairMasks masks{};
  masks.andMask.fill(0xFF);
  for (int y = 0; y < kCrosshairSize; ++y) {
    for (int x = 0; x < kCrosshairSize; ++x) {
      if (!CrosshairInks(x, y)) continue;
      const size_t byte = static_cast<size_t>(y * kCrosshairSize + x) / 8;
      masks.andMask[byte] &= static_cast<std::uint8_t>(~(0x80u >> (x % 8)));  // black: AND 0, XOR 0
    }
  }
  return masks;
}

}  // namespace vorrel
