#include "automation/image/image_header.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorrel {
namespace {

using Bytes = std::span<const std::uint8_t>;

bool StartsWith(Bytes bytes, std::string_view prefix) {
  if (bytes.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (bytes[i] != static_cast<std::uint8_t>(prefix[i])) return false;
  }
  return true;
}

std::uint32_t BigEndian16(Bytes b, size_t at) { return std::uint32_t{b[at]} << 8 | b[at + 1]; }
std::uint32_t BigEndian32(Bytes b, size_t at) { return BigEndian16(b, at) << 16 | BigEndian16(b, at + 2); }
std::uint32_t LittleEndian16(Bytes b, size_t at) { return std::uint32_t{b[at + 1]} << 8 | b[at]; }

std::optional<ImageSize> Size(std::uint32_t width, std::uint32_t height) {
  if (width < 1 || height < 1 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return std::nullopt;
  return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

// Signature, then the first chunk, which must be IHDR: length 13, the type,
// width and height (4 bytes each, big-endian).
std::optional<ImageSize> PngSize(Bytes b) {
  if (b.size() < 24 || BigEndian32(b, 8) != 13 || !StartsWith(b.subspan(12), "IHDR")) return std::nullopt;
  return Size(BigEndian32(b, 16), BigEndian32(b, 20));
}

// Segments after the start of image: FF, a marker, and (for all but the
// stand-alone markers) a big-endian length that counts itself. A start of
// frame holds the precision, then height and width.
std::optional<ImageSize> JpegSize(Bytes b) {
  size_t at = 2;
  while (at + 1 < b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    at += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA || at + 2 > b.size()) return std::nullopt;  // end, or data without a frame
    const std::uint32_t length = BigEndian16(b, at);
    if (length < 2) return std::nullopt;
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      if (length < 7 || at + 7 > b.size()) return std::nullopt;
      return Size(BigEndian16(b, at + 5), BigEndian16(b, at + 3));
    }
    at += length;
  }
  return std::nullopt;
}

// The logical screen descriptor and its global colour table, then blocks up
// to the first image descriptor: left, top, width, height (little-endian).
std::optional<ImageSize> GifSize(Bytes b) {
  if (b.size() < 13) return std::nullopt;
  size_t at = 13;
  if (b[10] & 0x80) at += size_t{3} << ((b[10] & 0x07) + 1);
  while (at < b.size()) {
    const std::uint8_t block = b[at];
    if (block == 0x2C) {
      if (at + 9 > b.size()) return std::nullopt;
      return Size(LittleEndian16(b, at + 5), LittleEndian16(b, at + 7));
    }
    if (block != 0x21 || at + 2 > b.size()) return std::nullopt;  // the trailer, or not a GIF block
    at += 2;  // introducer and label, then data sub-blocks up to an empty one
    for (;;) {
      if (at >= b.size()) return std::nullopt;
      const std::uint8_t length = b[at++];
      if (length == 0) break;
      at += length;
    }
  }
  return std::nullopt;
}

// A Windows bitmap of any depth: after the 14-byte file header, the
// information header's size, then width and height (16 bits each in the
// old 12-byte core header, 32 in every later one, a negative height meaning
// top-down rows).
std::optional<ImageSize> BitmapHeaderSize(Bytes b) {
  if (b.size() < 26) return std::nullopt;
  const std::uint32_t header = LittleEndian16(b, 14) | LittleEndian16(b, 16) << 16;
  if (header == 12) return Size(LittleEndian16(b, 18), LittleEndian16(b, 20));
  if (header < 40) return std::nullopt;
  const auto width = static_cast<std::int32_t>(LittleEndian16(b, 18) | LittleEndian16(b, 20) << 16);
  const auto height = static_cast<std::int32_t>(LittleEndian16(b, 22) | LittleEndian16(b, 24) << 16);
  if (width < 1 || height == 0 || height == INT32_MIN) return std::nullopt;
  return Size(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height < 0 ? -height : height));
}

}  // namespace

std::optional<ImageSize> DeclaredImageSize(Bytes bytes) {
  if (StartsWith(bytes, "BM")) return BitmapHeaderSize(bytes);
  if (StartsWith(bytes, "\x89PNG\r\n\x1A\n")) return PngSize(bytes);
  if (StartsWith(bytes, "\xFF\xD8")) return JpegSize(bytes);
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return GifSize(bytes);
  return std::nullopt;
}

}  // namespace vorrel
