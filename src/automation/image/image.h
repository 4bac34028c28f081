// A picture as the image search holds it: 3 bytes a pixel in the order blue,
// green, red, rows from top to bottom, each row exactly width * 3 bytes.
// Template bitmaps take this form; a capture is searched where the system
// put it (a PixelView of 4-byte pixels, the same first three bytes), so the
// search compares bytes with bytes and never converts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorrel {

// The bytes of a width x height picture, 3 a pixel; nullopt for sides below
// 1, or when so many bytes cannot make one object in this process (more
// than PTRDIFF_MAX): in the 32-bit program the product of two plausible
// sides may not fit a size_t, and must never be taken wrapped.
std::optional<std::size_t> ImageByteCount(std::int64_t width, std::int64_t height);

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 3 bytes

  bool Empty() const { return width < 1 || height < 1; }
  // Not empty, and the buffer holds exactly the pixels the sizes claim.
  bool Whole() const {
    const std::optional<std::size_t> bytes = ImageByteCount(width, height);
    return bytes && pixels.size() == *bytes;
  }
  std::size_t Stride() const { return static_cast<std::size_t>(width) * 3; }
  const std::uint8_t* At(int x, int y) const { return pixels.data() + y * Stride() + static_cast<std::size_t>(x) * 3; }
  std::uint8_t* At(int x, int y) { return pixels.data() + y * Stride() + static_cast<std::size_t>(x) * 3; }
};

// Pixels the search reads where they are, without owning them: an Image's
// (3 bytes a pixel, rows packed) or a capture surface's as the system left
// them (4 bytes a pixel: blue, green, red and a byte the search ignores;
// rows `stride` bytes apart), so a capture needs no pass that turns its
// pixels into an Image first.
struct PixelView {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;  // bytes from one row to the next
  int pixelBytes = 3;         // 3 or 4

  // Not empty, and its pixels can be addressed: at least a pixel, a known
  // pixel size, rows no shorter than their pixels.
  bool Whole() const {
    return data != nullptr && width > 0 && height > 0 && (pixelBytes == 3 || pixelBytes == 4) &&
           stride >= static_cast<std::ptrdiff_t>(width) * pixelBytes;
  }
  // The bytes from the first pixel to past the last one.
  std::size_t Span() const {
    return static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(stride) +
           static_cast<std::size_t>(width) * static_cast<std::size_t>(pixelBytes);
  }
  const std::uint8_t* At(int x, int y) const {
    return data + y * stride + static_cast<std::ptrdiff_t>(x) * pixelBytes;
  }
};

// The width and height of a picture, without its pixels.
struct ImageSize {
  int width = 0;
  int height = 0;
};

// Larger than any picture: no limit.
constexpr ImageSize kAnySize{0x7FFFFFFF, 0x7FFFFFFF};

// A blank (black) image of the given size; sizes below 1 give an empty one.
// Throws std::bad_alloc, as when memory runs out, for a size whose bytes
// cannot exist in this process (ImageByteCount).
Image MakeImage(int width, int height);

// The image's pixels as the search reads them; an empty view for an image
// that is not Whole().
PixelView ViewOf(const Image& image);

}  // namespace vorrel
