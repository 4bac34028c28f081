// Template bitmap files: reading any 24-bit Windows bitmap and writing the
// one layout the find-image editor saves (a 54-byte header, rows bottom-up,
// each row padded to a multiple of 4 bytes, no colour table).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "automation/image/image.h"

namespace vorrel {

// True when the bytes announce an uncompressed 24-bit bitmap that this reader
// decodes itself: "BM", longer than 54 bytes, 24 bits a pixel. Everything
// else is for the system's image decoder.
bool IsBitmap24(std::span<const std::uint8_t> bytes);

// The size a 24-bit bitmap's header claims (IsBitmap24 bytes with a
// usable information header), without reading its pixels.
std::optional<ImageSize> BitmapSize(std::span<const std::uint8_t> bytes);

// Decodes a 24-bit bitmap file, bottom-up or top-down, with row padding.
// nullopt for anything malformed: sizes that are zero, negative beyond the
// top-down sign, too large to address, or a pixel array the file does not
// hold in full.
std::optional<Image> ReadBitmap24(std::span<const std::uint8_t> bytes);

// The file bytes of `image` in the editor's layout. An empty image gives an
// empty byte sequence (the editor then writes an empty file).
std::vector<std::uint8_t> WriteBitmap24(const Image& image);

// Row length in the file: 3 bytes a pixel, padded to a multiple of 4.
std::int64_t BitmapRowStride(std::int64_t width);

}  // namespace vorrel
