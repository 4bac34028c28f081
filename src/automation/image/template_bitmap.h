// Template bitmaps of a find-image call: turning the similarity and colour
// deviation into tolerances, decoding the file's bytes, and choosing the
// search form (plain, or a point list that leaves out a transparent colour).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "automation/image/image.h"
#include "automation/image/pixel_search.h"

namespace vorrel {

// similarity outside (0, 1] (and NaN) counts as 0.95; the base tolerance is
// floor((1 - similarity) * 255). `colour` is RRGGBB hexadecimal extra
// tolerance per channel; empty means "050505", shorter than 6 characters
// means no extra.
Tolerances ColourTolerances(std::string_view colour, float similarity);

// The system's image decoder: any format it reads, as a 24-bit Image; it
// decodes nothing larger than the given size.
using SystemImageDecoder = std::function<std::optional<Image>(std::span<const std::uint8_t>, ImageSize)>;

// The Image in a template file's bytes. Fewer than 20 bytes are nothing; a
// 24-bit bitmap is read here; anything else goes to `systemDecoder` (which
// may be empty). An Image that is Empty() is never found. A template larger
// than `largest` (the captured area) could never match: it is refused from
// its header (bitmap, PNG, JPEG or GIF), before its pixels take any memory
// or the system decoder sees it.
Image DecodeTemplate(std::span<const std::uint8_t> bytes, const SystemImageDecoder& systemDecoder,
                     ImageSize largest = kAnySize);

// The size a template file's header declares, as DecodeTemplate reads it
// before any pixel is decoded; nullopt where no header tells (fewer than
// 20 bytes, a format whose header is not read here).
std::optional<ImageSize> DeclaredTemplateSize(std::span<const std::uint8_t> bytes);

struct PreparedTemplate {
  bool pointForm = false;
  int anchorX = 0;  // the anchor pixel's column and row in the template
  int anchorY = 0;
  ChannelRange anchor;
  std::vector<SearchPoint> points;
};

// The colour of the four corners when they agree and some pixel differs.
std::optional<std::uint32_t> TransparentColour(const Image& image);

// Plain form for direction 0 without a transparent colour (and for an empty
// image); the point form otherwise, every non-transparent pixel included,
// the first one in row order as the anchor.
PreparedTemplate PrepareTemplate(const Image& image, std::string_view colour, float similarity, int direction);

}  // namespace vorrel
