#include "automation/image/template_bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "automation/image/bitmap_file.h"

namespace vorrel {
namespace {

TEST(ColourTolerances, FollowSimilarityAndDeviation) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* colour;
    float similarity;
    Tolerances expected;  // red, green, blue
  } cases[] = {
      {"000000", 0.95f, {12, 12, 12}},
      {"0A0B0C", 0.95f, {22, 23, 24}},
      {"0a0b0c", 0.95f, {22, 23, 24}},
      {"000000", 0.0f, {12, 12, 12}},   // out of range: 0.95
      {"000000", 1.5f, {12, 12, 12}},
      {"000000", -1.0f, {12, 12, 12}},
      {"000000", nan, {12, 12, 12}},
      {"000000", 1.0f, {0, 0, 0}},
      {"0A0B0C", 1.0f, {10, 11, 12}},
      {"000000", 0.5f, {127, 127, 127}},
      {"", 0.95f, {17, 17, 17}},        // empty: "050505"
      {"0A0B0", 0.95f, {12, 12, 12}},   // short: base only
      {"A", 1.0f, {0, 0, 0}},
      {"0A0BxC", 0.95f, {12, 12 + 0x0A, 12 + 0x0B}},  // reading stops at x: V = 0x0A0B
      {"FFFFFFFF", 1.0f, {0xFFFF, 0xFF, 0xFF}},        // red keeps 16 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColourTolerances(c.colour, c.similarity), c.expected) << '"' << c.colour << "\" " << c.similarity;
  }
}

Image Filled(int width, int height, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  Image image = MakeImage(width, height);
  for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
    image.pixels[i] = b;
    image.pixels[i + 1] = g;
    image.pixels[i + 2] = r;
  }
  return image;
}

void Paint(Image& image, int x, int y, std::uint8_t v) {
  std::uint8_t* p = image.At(x, y);
  p[0] = p[1] = p[2] = v;
}

TEST(PrepareTemplate, ChoosesTheFormByCornersAndDirection) {
  // 10x10, white corners, black marks at (3, 2) and (6, 7).
  Image corners = Filled(10, 10, 255, 255, 255);
  Paint(corners, 3, 2, 0);
  Paint(corners, 6, 7, 0);
  Image uneven = corners;
  Paint(uneven, 9, 9, 0);

  PreparedTemplate p = PrepareTemplate(corners, "000000", 0.95f, 0);
  ASSERT_TRUE(p.pointForm);
  EXPECT_EQ(p.anchorX, 3);
  EXPECT_EQ(p.anchorY, 2);
  EXPECT_EQ(p.anchor, (ChannelRange{{0, 0, 0}, {12, 12, 12}}));
  ASSERT_EQ(p.points.size(), 1u);
  EXPECT_EQ(p.points[0].dx, 3);
  EXPECT_EQ(p.points[0].dy, 5);

  EXPECT_FALSE(PrepareTemplate(uneven, "000000", 0.95f, 0).pointForm);

  p = PrepareTemplate(uneven, "000000", 0.95f, 2);
  ASSERT_TRUE(p.pointForm);
  EXPECT_EQ(p.anchorX, 0);
  EXPECT_EQ(p.anchorY, 0);
  EXPECT_EQ(p.anchor, (ChannelRange{{243, 243, 243}, {255, 255, 255}}));
  ASSERT_EQ(p.points.size(), 99u);
  EXPECT_EQ(p.points.back().dx, 9);
  EXPECT_EQ(p.points.back().dy, 9);
  EXPECT_EQ(p.points.back().range, (ChannelRange{{0, 0, 0}, {12, 12, 12}}));

  const Image single = Filled(4, 3, 9, 9, 9);
  EXPECT_FALSE(TransparentColour(single));
  EXPECT_FALSE(PrepareTemplate(single, "000000", 0.95f, 0).pointForm);
  EXPECT_EQ(PrepareTemplate(single, "000000", 0.95f, 3).points.size(), 11u);
  EXPECT_EQ(TransparentColour(corners), std::optional<std::uint32_t>(0xFFFFFF));

  EXPECT_FALSE(PrepareTemplate(Image{}, "", 0.95f, 1).pointForm);
}

TEST(DecodeTemplate, ReadsBitmapsItselfAndHandsTheRestToTheSystem) {
  const Image image = Filled(3, 2, 1, 2, 3);
  std::vector<std::uint8_t> bmp = WriteBitmap24(image);
  int systemCalls = 0;
  const SystemImageDecoder system = [&](std::span<const std::uint8_t>, ImageSize) {
    ++systemCalls;
    return std::optional<Image>(Filled(2, 2, 7, 7, 7));
  };
  EXPECT_EQ(DecodeTemplate(bmp, system).pixels, image.pixels);
  EXPECT_EQ(systemCalls, 0);

  std::vector<std::uint8_t> png(40, 0x89);
  EXPECT_EQ(DecodeTemplate(png, system).width, 2);
  EXPECT_EQ(systemCalls, 1);

  EXPECT_TRUE(DecodeTemplate(std::vector<std::uint8_t>(19, 0x89), system).Empty());  // too short to try
  EXPECT_EQ(systemCalls, 1);
  EXPECT_TRUE(DecodeTemplate(png, nullptr).Empty());
  const SystemImageDecoder lying = [](std::span<const std::uint8_t>, ImageSize) {
    Image wrong;
    wrong.width = 100;
    wrong.height = 100;
    return std::optional<Image>(wrong);
  };
  EXPECT_TRUE(DecodeTemplate(png, lying).Empty());
}

TEST(DecodeTemplate, NothingLargerThanTheCaptureIsDecoded) {
  const std::vector<std::uint8_t> bmp = WriteBitmap24(Filled(3, 2, 1, 2, 3));
  std::vector<ImageSize> asked;
  const SystemImageDecoder system = [&](std::span<const std::uint8_t>, ImageSize largest) {
    asked.push_back(largest);
    return std::optional<Image>(Filled(3, 2, 7, 7, 7));
  };
  struct Case {
    ImageSize largest;
    bool decoded;
  } cases[] = {{{3, 2}, true}, {{100, 100}, true}, {{2, 2}, false}, {{3, 1}, false}, {{0, 0}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeTemplate(bmp, system, c.largest).Empty(), !c.decoded) << c.largest.width << "x" << c.largest.height;
    EXPECT_EQ(DecodeTemplate(std::vector<std::uint8_t>(40, 0x89), system, c.largest).Empty(), !c.decoded);
  }
  // The bitmap never reached the system decoder; the other format was asked
  // with the limit each time.
  ASSERT_EQ(asked.size(), std::size(cases));
  EXPECT_EQ(asked[2].width, 2);
  // A bitmap header claiming more than the file holds is refused by size
  // first, whatever its pixel array.
  std::vector<std::uint8_t> claims = bmp;
  claims[18] = 0xFF;
  claims[19] = 0xFF;  // 65535 wide
  EXPECT_TRUE(DecodeTemplate(claims, nullptr, {1920, 1080}).Empty());
  EXPECT_EQ(BitmapSize(claims)->width, 65535);
  EXPECT_EQ(BitmapSize(bmp)->height, 2);
}

}  // namespace
}  // namespace vorrel
