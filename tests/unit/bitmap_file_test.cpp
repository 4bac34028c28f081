#include "automation/image/bitmap_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vorrel {
namespace {

Image Gradient(int width, int height) {
  Image image = MakeImage(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.At(x, y);
      p[0] = static_cast<std::uint8_t>(x * 17 + y);
      p[1] = static_cast<std::uint8_t>(y * 29);
      p[2] = static_cast<std::uint8_t>(x ^ (y * 3));
    }
  return image;
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

void PutI32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }

TEST(BitmapFile, WritesTheEditorsLayoutAndReadsItBack) {
  for (int width = 1; width <= 6; ++width) {
    const Image image = Gradient(width, 3);
    const std::vector<std::uint8_t> file = WriteBitmap24(image);
    const std::size_t stride = (3 * width + 3) / 4 * 4;
    ASSERT_EQ(file.size(), 54 + stride * 3) << width;
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(U32(file, 2), file.size());
    EXPECT_EQ(U32(file, 6), 0u);
    EXPECT_EQ(U32(file, 10), 54u);
    EXPECT_EQ(U32(file, 14), 40u);
    EXPECT_EQ(U32(file, 18), static_cast<std::uint32_t>(width));
    EXPECT_EQ(U32(file, 22), 3u);
    EXPECT_EQ(file[26] | file[27] << 8, 1);
    EXPECT_EQ(file[28] | file[29] << 8, 24);
    EXPECT_EQ(U32(file, 30), 0u);
    EXPECT_EQ(U32(file, 34), stride * 3);
    for (std::size_t at = 38; at < 54; ++at) EXPECT_EQ(file[at], 0) << at;
    // Bottom row first; padding bytes are zero.
    EXPECT_EQ(0, std::memcmp(file.data() + 54, image.At(0, 2), 3 * width));
    for (std::size_t pad = 3 * width; pad < stride; ++pad) EXPECT_EQ(file[54 + pad], 0);

    const std::optional<Image> back = ReadBitmap24(file);
    ASSERT_TRUE(back) << width;
    EXPECT_EQ(back->width, width);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->pixels, image.pixels);
  }
  EXPECT_EQ(BitmapRowStride(5), 16);
  EXPECT_TRUE(WriteBitmap24(Image{}).empty());
}

TEST(BitmapFile, ReadsTopDownFilesAndLargerHeaders) {
  const Image image = Gradient(5, 4);
  std::vector<std::uint8_t> file = WriteBitmap24(image);
  // Turn it into a top-down file: negative height, rows in display order.
  const std::size_t stride = 16;
  std::vector<std::uint8_t> topDown(file.begin(), file.begin() + 54);
  for (int row = 3; row >= 0; --row)
    topDown.insert(topDown.end(), file.begin() + 54 + row * stride, file.begin() + 54 + (row + 1) * stride);
  PutI32(topDown, 22, -4);
  std::optional<Image> read = ReadBitmap24(topDown);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->pixels, image.pixels);

  // A V5 header (124 bytes) moves the pixel array; the offset field says where.
  std::vector<std::uint8_t> v5(file.begin(), file.begin() + 54);
  v5.resize(14 + 124, 0);
  PutI32(v5, 10, 14 + 124);
  PutI32(v5, 14, 124);
  v5.insert(v5.end(), file.begin() + 54, file.end());
  read = ReadBitmap24(v5);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->pixels, image.pixels);
}

TEST(BitmapFile, RejectsMalformedFilesCleanly) {
  const std::vector<std::uint8_t> good = WriteBitmap24(Gradient(4, 4));
  struct Case {
    const char* what;
    std::size_t at;  // where to put `value` (0: leave the header alone)
    std::int32_t value;
    std::size_t keep;  // bytes kept (0: all)
  } cases[] = {
      {"zero width", 18, 0, 0},
      {"negative width", 18, -4, 0},
      {"zero height", 22, 0, 0},
      {"most negative height", 22, INT32_MIN, 0},
      {"huge width", 18, 0x7FFFFFFF, 0},
      {"huge height", 22, 0x7FFFFFFF, 0},
      {"huge both", 18, 0x10000, 0},
      {"pixel offset past the end", 10, 0x7FFFFFF0, 0},
      {"pixel offset inside the header", 10, 20, 0},
      {"compressed", 30, 1, 0},
      {"small information header", 14, 12, 0},
      {"truncated pixel array", 0, 0, 54 + 12 * 4 - 1},
      {"header only plus one byte", 0, 0, 55},
      {"a few bytes", 0, 0, 7},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> file = good;
    if (c.at != 0) PutI32(file, c.at, c.value);
    if (std::string(c.what) == "huge both") PutI32(file, 22, 0x10000);
    if (c.keep != 0) file.resize(c.keep);
    EXPECT_FALSE(ReadBitmap24(file)) << c.what;
  }
  std::vector<std::uint8_t> eightBit = good;
  eightBit[28] = 8;
  EXPECT_FALSE(IsBitmap24(eightBit));
  EXPECT_TRUE(IsBitmap24(good));
  EXPECT_FALSE(IsBitmap24({}));
}

}  // namespace
}  // namespace vorrel
