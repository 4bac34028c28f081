#include "ui/crosshair.h"

#include <gtest/gtest.h>

namespace vorrel {
namespace {

bool MaskBit(const std::array<std::uint8_t, 128>& mask, int x, int y) {
  return (mask[static_cast<size_t>(y * 32 + x) / 8] & (0x80 >> (x % 8))) != 0;
}

TEST(Crosshair, HotSpotAtTheCentreOfA32PixelSquare) {
  EXPECT_EQ(kCrosshairSize, 32);
  EXPECT_EQ(kCrosshairHotSpotX, 15);
  EXPECT_EQ(kCrosshairHotSpotY, 15);
}

TEST(Crosshair, ACrossThroughTheHotSpotWithTheAimedPixelLeftOpen) {
  EXPECT_FALSE(CrosshairInks(15, 15));
  for (int d : {-15, -6, -1, 1, 6, 16}) {
    EXPECT_TRUE(CrosshairInks(15 + d, 15)) << d;
    EXPECT_TRUE(CrosshairInks(15, 15 + d)) << d;
  }
}

TEST(Crosshair, ThreeRingsAroundTheHotSpotAndNothingInTheCorners) {
  // Walking from the hot spot along a diagonal crosses exactly three rings.
  int rings = 0;
  bool inked = false;
  for (int d = 1; d < 16; ++d) {
    const bool now = CrosshairInks(15 + d, 15 + d);
    rings += now && !inked;
    inked = now;
  }
  EXPECT_EQ(rings, 3);
  EXPECT_FALSE(CrosshairInks(0, 0));
  EXPECT_FALSE(CrosshairInks(31, 31));
  EXPECT_FALSE(CrosshairInks(31, 0));
  // Symmetric about the hot spot, as far as the square reaches.
  for (int dy = -15; dy <= 15; ++dy) {
    for (int dx = -15; dx <= 15; ++dx) {
      EXPECT_EQ(CrosshairInks(15 + dx, 15 + dy), CrosshairInks(15 - dx, 15 - dy)) << dx << "," << dy;
    }
  }
}

TEST(Crosshair, MasksDrawInkBlackAndLeaveTheRestTransparent) {
  const CrosshairMasks masks = MakeCrosshairMasks();
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      EXPECT_EQ(MaskBit(masks.andMask, x, y), !CrosshairInks(x, y)) << x << "," << y;
      EXPECT_FALSE(MaskBit(masks.xorMask, x, y));
    }
  }
}

}  // namespace
}  // namespace vorrel
