// Picture sizes whose bytes do not fit the process: in the 32-bit program
// the product of two plausible sides can pass 4 GiB and wrap to a small
// number, which would give a small buffer under a large picture. Such sizes
// are refused as memory that cannot be had, never taken wrapped. The native
// suite runs these cases as a 64-bit and as a 32-bit program.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include "automation/image/bitmap_file.h"
#include "automation/image/image.h"
#include "automation/image/pixel_rows.h"

namespace vorrel {
namespace {

constexpr bool k32Bit = sizeof(void*) == 4;

struct SizeCase {
  std::int64_t width, height;
  std::optional<std::uint64_t> in32, in64;  // the byte count, or none
};

// 65536 x 21846 pixels are 2^32 + 131072 bytes: wrapped, 128 KiB.
const SizeCase kSizes[] = {
    {1, 1, 3, 3},
    {1920, 1080, 6'220'800, 6'220'800},
    {16384, 16384, 805'306'368, 805'306'368},
    {715'827'882, 1, 2'147'483'646, 2'147'483'646},  // the most a 32-bit process can address in one piece
    {715'827'883, 1, std::nullopt, 2'147'483'649},
    {65536, 21846, std::nullopt, 4'295'098'368},
    {INT_MAX, INT_MAX, std::nullopt, std::nullopt},  // past even a 64-bit process's largest object
    {0, 5, std::nullopt, std::nullopt},
    {5, -1, std::nullopt, std::nullopt},
};

TEST(ImageSize, ByteCountsThatDoNotFitTheProcessAreNoneNeverWrapped) {
  for (const SizeCase& c : kSizes) {
    const std::optional<std::uint64_t> expected = k32Bit ? c.in32 : c.in64;
    const std::optional<std::size_t> bytes = ImageByteCount(c.width, c.height);
    ASSERT_EQ(bytes.has_value(), expected.has_value()) << c.width << " x " << c.height;
    if (bytes) {
      EXPECT_EQ(*bytes, *expected) << c.width << " x " << c.height;
    }
  }
  // A picture claiming that size over the wrapped count of bytes is not whole.
  Image wrapped;
  wrapped.width = 65536;
  wrapped.height = 21846;
  wrapped.pixels.resize(131072);
  EXPECT_FALSE(wrapped.Whole());
}

// Making or capturing such a picture throws as running out of memory does,
// which a find-image call reports ("内存不足") and survives, and allocates
// nothing; a capture's picture stays as it was.
TEST(ImageSize, PicturesWhoseBytesCannotExistThrowAsWhenMemoryRunsOut) {
  int refused = 0;
  for (const SizeCase& c : kSizes) {
    if (c.width < 1 || c.height < 1 || ImageByteCount(c.width, c.height)) continue;
    const int width = static_cast<int>(c.width), height = static_cast<int>(c.height);
    EXPECT_THROW(MakeImage(width, height), std::bad_alloc) << width << " x " << height;
    Image capture = MakeImage(2, 2);
    capture.pixels[0] = 7;
    const std::vector<std::uint8_t> row(16, 1);
    EXPECT_THROW(ImageFromBgrx(row.data(), row.size(), width, height, capture), std::bad_alloc);
    EXPECT_EQ(capture.width, 2);
    EXPECT_TRUE(capture.Whole());
    EXPECT_EQ(capture.pixels[0], 7);
    ++refused;
  }
  EXPECT_EQ(refused, k32Bit ? 3 : 1);
}

// A template file is refused by its header before any size is multiplied:
// a bitmap of 65536 x 21846 pixels (a file that claims them and holds a
// few) is no template, in either program.
TEST(ImageSize, TemplatesClaimingMoreThanTheProcessCanHoldAreNotRead) {
  std::vector<std::uint8_t> file = WriteBitmap24(MakeImage(4, 4));
  auto put = [&file](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(18, 65536);
  put(22, 21846);
  EXPECT_FALSE(ReadBitmap24(file).has_value());
  const std::optional<ImageSize> claimed = BitmapSize(file);
  ASSERT_TRUE(claimed.has_value());
  EXPECT_EQ(claimed->width, 65536);
  EXPECT_EQ(claimed->height, 21846);
}

}  // namespace
}  // namespace vorrel
