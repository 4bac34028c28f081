// A find-image call as a run makes it, from a template file's bytes:
// decoding limited to the captured area, the tolerances from the colour
// text and the similarity, the search form for the direction, and a search
// in a small frame that shows the template. Wherever the template fits,
// the search in any of the four directions must find it, with every
// compared pixel in the frame.
//
// Input: 6 bytes of colour text, a similarity byte, a direction byte, a
// position byte (column, row in the frame), then the template file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "automation/image/bitmap_file.h"
#include "automation/image/pixel_search.h"
#include "automation/image/template_bitmap.h"

namespace {

constexpr int kFrameWidth = 40;
constexpr int kFrameHeight = 24;

float Similarity(std::uint8_t b) {
  switch (b) {
    case 0xFF: return std::numeric_limits<float>::quiet_NaN();
    case 0xFE: return std::numeric_limits<float>::infinity();
    case 0xFD: return -0.5f;
    default: return static_cast<float>(b) / 200.0f;  // 0 to 1.265
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorrel;
  if (size < 9) return 0;
  const std::string_view colour(reinterpret_cast<const char*>(data), 6);
  const float similarity = Similarity(data[6]);
  const int direction = static_cast<std::int8_t>(data[7]);
  const std::span<const std::uint8_t> file(data + 9, size - 9);

  const Tolerances tolerances = ColourTolerances(colour, similarity);
  const Image image = DecodeTemplate(file, nullptr, {kFrameWidth, kFrameHeight});
  if (image.Empty()) return 0;
  if (!image.Whole() || image.width > kFrameWidth || image.height > kFrameHeight) __builtin_trap();

  // The frame: a pattern, with the template at a position that fits.
  Image frame = MakeImage(kFrameWidth, kFrameHeight);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<std::uint8_t>(i * 37 + 11);
  const int left = (data[8] & 0x0F) % (kFrameWidth - image.width + 1);
  const int top = (data[8] >> 4) % (kFrameHeight - image.height + 1);
  for (int row = 0; row < image.height; ++row)
    std::copy_n(image.At(0, row), image.Stride(), frame.At(left, top + row));

  const PreparedTemplate prepared = PrepareTemplate(image, colour, similarity, direction);
  int x = -1, y = -1;
  int found;
  if (prepared.pointForm) {
    if (prepared.anchorX < 0 || prepared.anchorX >= image.width || prepared.anchorY < 0 ||
        prepared.anchorY >= image.height) {
      __builtin_trap();
    }
    found = PointSearch(frame, prepared.anchor, prepared.points, direction, x, y);
  } else {
    found = PlainSearch(frame, image, tolerances, direction, x, y);
  }
  // Tolerances are never below zero, so the copy in the frame always
  // matches; a direction outside 0 to 3 names no scan order and finds
  // nothing.
  if (found != (direction >= 0 && direction <= 3 ? 1 : 0)) __builtin_trap();
  if (found == 0) return 0;
  // Every compared pixel of the match lies in the frame. The point form
  // compares no transparent pixel, so its border of them may reach out.
  const auto inside = [](std::int64_t px, std::int64_t py) {
    return px >= 0 && py >= 0 && px < kFrameWidth && py < kFrameHeight;
  };
  if (prepared.pointForm) {
    if (!inside(x, y)) __builtin_trap();
    for (const SearchPoint& p : prepared.points)
      if (!inside(std::int64_t{x} + p.dx, std::int64_t{y} + p.dy)) __builtin_trap();
  } else if (!inside(x, y) || !inside(std::int64_t{x} + image.width - 1, std::int64_t{y} + image.height - 1)) {
    __builtin_trap();
  }
  return 0;
}
