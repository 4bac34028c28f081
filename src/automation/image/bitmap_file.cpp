#include "automation/image/bitmap_file.h"

#include <cstring>
#include <limits>

namespace vorrel {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;  // 54
// Larger than any screen and small enough that width * height * 3 fits a
// 32-bit size_t: a header claiming more is not a template.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::int32_t ReadI32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(ReadU32(b, at));
}
std::uint16_t ReadU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = v & 0xFF;
  out[at + 1] = (v >> 8) & 0xFF;
}
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  PutU16(out, at, v & 0xFFFF);
  PutU16(out, at + 2, v >> 16);
}

}  // namespace

std::int64_t BitmapRowStride(std::int64_t width) { return (24 * width + 31) / 32 * 4; }

bool IsBitmap24(std::span<const std::uint8_t> bytes) {
  return bytes.size() > kHeadersSize && bytes[0] == 'B' && bytes[1] == 'M' && ReadU16(bytes, 28) == 24;
}

std::optional<ImageSize> BitmapSize(std::span<const std::uint8_t> bytes) {
  if (!IsBitmap24(bytes) || ReadU32(bytes, 14) < kInfoHeaderSize) return std::nullopt;
  const std::int64_t width = ReadI32(bytes, 18);
  const std::int64_t signedHeight = ReadI32(bytes, 22);
  const std::int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
  if (width < 1 || height < 1 || height > 0x7FFFFFFF) return std::nullopt;
  return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<Image> ReadBitmap24(std::span<const std::uint8_t> bytes) {
  if (!IsBitmap24(bytes)) return std::nullopt;
  const std::uint32_t infoSize = ReadU32(bytes, 14);
  const std::uint32_t compression = ReadU32(bytes, 30);
  // Smaller information headers put the bit count elsewhere; compressed
  // 24-bit data does not exist in valid files.
  if (infoSize < kInfoHeaderSize || compression != 0) return std::nullopt;
  const std::int64_t width = ReadI32(bytes, 18);
  const std::int64_t signedHeight = ReadI32(bytes, 22);
  const bool topDown = signedHeight < 0;
  const std::int64_t height = topDown ? -signedHeight : signedHeight;
  if (width < 1 || height < 1 || width * height > kMaxPixels) return std::nullopt;

  const std::int64_t stride = BitmapRowStride(width);
  const std::int64_t offset = ReadU32(bytes, 10);
  if (offset < static_cast<std::int64_t>(kHeadersSize) ||
      offset + stride * height > static_cast<std::int64_t>(bytes.size())) {
    return std::nullopt;
  }

  Image image = MakeImage(static_cast<int>(width), static_cast<int>(height));
  for (int row = 0; row < image.height; ++row) {
    const int fileRow = topDown ? row : image.height - 1 - row;
    std::memcpy(image.At(0, row), bytes.data() + offset + fileRow * stride, image.Stride());
  }
  return image;
}

std::vector<std::uint8_t> WriteBitmap24(const Image& image) {
  if (image.Empty()) return {};
  const std::size_t stride = static_cast<std::size_t>(BitmapRowStride(image.width));
  const std::size_t arraySize = stride * image.height;
  std::vector<std::uint8_t> out(kHeadersSize + arraySize, 0);
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, static_cast<std::uint32_t>(out.size()));
  PutU32(out, 10, kHeadersSize);
  PutU32(out, 14, kInfoHeaderSize);
  PutU32(out, 18, static_cast<std::uint32_t>(image.width));
  PutU32(out, 22, static_cast<std::uint32_t>(image.height));
  PutU16(out, 26, 1);
  PutU16(out, 28, 24);
  PutU32(out, 34, static_cast<std::uint32_t>(arraySize));
  for (int row = 0; row < image.height; ++row) {
    std::memcpy(out.data() + kHeadersSize + (image.height - 1 - row) * stride, image.At(0, row), image.Stride());
  }
  return out;
}

}  // namespace vorrel
