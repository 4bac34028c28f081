#include "automation/image/template_bitmap.h"

#include <cmath>

#include "automation/image/bitmap_file.h"
#include "automation/image/image_header.h"

namespace vorrel {
namespace {

std::uint32_t ColourAt(const Image& image, int x, int y) {
  const std::uint8_t* p = image.At(x, y);
  return p[0] | (p[1] << 8) | (std::uint32_t{p[2]} << 16);
}

// Hexadecimal digits from the start, at most 16, up to the first other
// character.
std::uint64_t ReadHex(std::string_view text) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < text.size() && i < 16; ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace

Tolerances ColourTolerances(std::string_view colour, float similarity) {
  if (!(similarity > 0.0000001f) || similarity - 1 > 0.0000001f) similarity = 0.95f;
  const int base = static_cast<int>(std::floor((1.0 - static_cast<double>(similarity)) * 255));
  if (colour.empty()) colour = "050505";
  if (colour.size() < 6) return {base, base, base};
  const std::uint64_t v = ReadHex(colour);
  return {static_cast<int>((v >> 16) & 0xFFFF) + base, static_cast<int>((v >> 8) & 0xFF) + base,
          static_cast<int>(v & 0xFF) + base};
}

namespace {

bool Fits(ImageSize size, ImageSize largest) { return size.width <= largest.width && size.height <= largest.height; }

}  // namespace

std::optional<ImageSize> DeclaredTemplateSize(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 20) return std::nullopt;
  if (IsBitmap24(bytes)) {
    if (const std::optional<ImageSize> size = BitmapSize(bytes)) return size;
  }
  return DeclaredImageSize(bytes);
}

Image DecodeTemplate(std::span<const std::uint8_t> bytes, const SystemImageDecoder& systemDecoder,
                     ImageSize largest) {
  if (bytes.size() < 20) return {};
  // The system decoder decodes the whole picture before its size shows: a
  // size declared larger than the capture is refused before any pixel is
  // read or the decoder gets there.
  if (const std::optional<ImageSize> size = DeclaredTemplateSize(bytes); size && !Fits(*size, largest)) return {};
  if (IsBitmap24(bytes)) {
    if (std::optional<Image> image = ReadBitmap24(bytes)) return std::move(*image);
  }
  if (!systemDecoder) return {};
  std::optional<Image> image = systemDecoder(bytes, largest);
  // Whatever the decoder hands back must hold the pixels it claims.
  if (!image || !image->Whole() || !Fits({image->width, image->height}, largest)) return {};
  return std::move(*image);
}

std::optional<std::uint32_t> TransparentColour(const Image& image) {
  if (image.Empty()) return std::nullopt;
  const int w = image.width, h = image.height;
  const std::uint32_t corner = ColourAt(image, 0, 0);
  if (ColourAt(image, 0, h - 1) != corner || ColourAt(image, w - 1, h - 1) != corner ||
      ColourAt(image, w - 1, 0) != corner) {
    return std::nullopt;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (ColourAt(image, x, y) != corner) return corner;
  return std::nullopt;  // a single-colour image has nothing to leave out
}

PreparedTemplate PrepareTemplate(const Image& image, std::string_view colour, float similarity, int direction) {
  PreparedTemplate prepared;
  if (image.Empty()) return prepared;
  const Tolerances t = ColourTolerances(colour, similarity);
  const std::optional<std::uint32_t> transparent = TransparentColour(image);
  if (!transparent && direction == 0) return prepared;

  prepared.pointForm = true;
  // Exactly as many points as there are compared pixels: a vector grown by
  // doubling would hold up to twice that for a large template.
  std::size_t compared = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (!transparent || ColourAt(image, x, y) != *transparent) ++compared;
  prepared.points.reserve(compared > 0 ? compared - 1 : 0);
  bool haveAnchor = false;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (transparent && ColourAt(image, x, y) == *transparent) continue;
      const ChannelRange range = RangeAround(image.At(x, y), t);
      if (!haveAnchor) {
        haveAnchor = true;
        prepared.anchorX = x;
        prepared.anchorY = y;
        prepared.anchor = range;
      } else {
        prepared.points.push_back({x - prepared.anchorX, y - prepared.anchorY, range});
      }
    }
  }
  return prepared;
}

}  // namespace vorrel
