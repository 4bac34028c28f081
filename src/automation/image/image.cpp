#include "automation/image/image.h"

#include <new>

namespace vorrel {

std::optional<std::size_t> ImageByteCount(std::int64_t width, std::int64_t height) {
  if (width < 1 || height < 1) return std::nullopt;
  constexpr std::uint64_t kLargest = PTRDIFF_MAX;
  const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // Sides up to 2^31 each: the pixel count cannot wrap 64 bits.
  if (width > INT32_MAX || height > INT32_MAX || pixels > kLargest / 3) return std::nullopt;
  return static_cast<std::size_t>(pixels * 3);
}

Image MakeImage(int width, int height) {
  Image image;
  if (width < 1 || height < 1) return image;
  const std::optional<std::size_t> bytes = ImageByteCount(width, height);
  if (!bytes) throw std::bad_alloc();
  image.pixels.assign(*bytes, 0);
  image.width = width;
  image.height = height;
  return image;
}

PixelView ViewOf(const Image& image) {
  if (!image.Whole()) return {};
  return {image.pixels.data(), image.width, image.height, static_cast<std::ptrdiff_t>(image.Stride()), 3};
}

}  // namespace vorrel
