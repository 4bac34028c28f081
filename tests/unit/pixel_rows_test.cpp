#include "automation/image/pixel_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorrel {
namespace {

// Every width around the four-pixel step, rows with padding between them:
// each pixel keeps its three colour bytes in place and the fourth is gone.
TEST(PixelRows, FourBytePixelsBecomeThreeBytePixels) {
  for (int width = 1; width <= 13; ++width) {
    const int height = 3;
    const std::size_t stride = static_cast<std::size_t>(width) * 4 + 8;
    std::vector<std::uint8_t> rows(stride * height, 0xEE);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < 4; ++c) rows[y * stride + x * 4 + c] = static_cast<std::uint8_t>(y * 71 + x * 13 + c * 5);
    Image image;
    ImageFromBgrx(rows.data(), stride, width, height, image);
    ASSERT_TRUE(image.Whole()) << width;
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(image.At(x, y)[c], static_cast<std::uint8_t>(y * 71 + x * 13 + c * 5)) << width << " " << x;
  }
}

TEST(PixelRows, TheImageMemoryIsUsedAgainForTheSameSize) {
  std::vector<std::uint8_t> rows(64 * 4 * 8, 7);
  Image image;
  ImageFromBgrx(rows.data(), 64 * 4, 64, 8, image);
  const std::uint8_t* memory = image.pixels.data();
  ImageFromBgrx(rows.data(), 64 * 4, 64, 8, image);
  EXPECT_EQ(image.pixels.data(), memory);
  ImageFromBgrx(rows.data(), 64 * 4, 0, 8, image);
  EXPECT_TRUE(image.Empty());
  EXPECT_TRUE(image.pixels.empty());
}

}  // namespace
}  // namespace vorrel
