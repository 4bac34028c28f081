// The colour text of a find-colour line is typed by hand or edited in a
// script file. Whatever it holds, reading it ends with a pattern or with a
// message; a pattern is within its limits, and its text reads back as the
// same pattern and formats to the same text again. The pattern is then
// searched for in a small frame of the bytes after the first NUL, inside a
// rectangle taken from the first of them; a match must be one by the
// pattern's rule.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "automation/image/colour_pattern.h"
#include "automation/image/colour_search.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorrel;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view text = fuzzing::Take(rest);
  std::string error = "unchanged";
  const std::optional<ColourPattern> pattern = ParseColourPattern(text, error);
  if (!pattern) {
    if (error.empty() || error == "unchanged") std::abort();
    return 0;
  }
  const std::size_t count = pattern->points.size();
  if (count < 1 || count > static_cast<std::size_t>(kMaxColourPoints)) std::abort();
  if (pattern->points[0].dx != 0 || pattern->points[0].dy != 0) std::abort();
  for (std::size_t i = 0; i < count; ++i) {
    const ColourPoint& p = pattern->points[i];
    if (p.dx < -kMaxColourOffset || p.dx > kMaxColourOffset || p.dy < -kMaxColourOffset || p.dy > kMaxColourOffset)
      std::abort();
    for (std::size_t j = 0; j < i; ++j)
      if (pattern->points[j].dx == p.dx && pattern->points[j].dy == p.dy) std::abort();
  }
  const std::string formatted = FormatColourPattern(*pattern);
  std::string again;
  const std::optional<ColourPattern> reread = ParseColourPattern(formatted, again);
  if (!reread || *reread != *pattern || FormatColourPattern(*reread) != formatted) std::abort();

  // A frame of the rest, 3 bytes a pixel, 8 pixels a row.
  if (rest.size() < 4 + 3 * 8) return 0;
  const Rect rect{static_cast<std::int8_t>(rest[0]), static_cast<std::int8_t>(rest[1]),
                  static_cast<std::int8_t>(rest[2]), static_cast<std::int8_t>(rest[3])};
  rest.remove_prefix(4);
  const int height = static_cast<int>(rest.size() / (3 * 8));
  const PixelView frame{reinterpret_cast<const std::uint8_t*>(rest.data()), 8, height, 3 * 8, 3};
  const std::optional<Point> at = FindColourPattern(frame, rect, PrepareColourPattern(*pattern));
  if (!at) return 0;
  for (const ColourPoint& p : pattern->points) {
    const int x = at->x + p.dx, y = at->y + p.dy;
    if (x < rect.left || x > rect.right || y < rect.top || y > rect.bottom || x < 0 || x >= 8 || y < 0 ||
        y >= height)
      std::abort();
    const std::uint8_t* v = frame.At(x, y);
    if (std::abs(v[2] - p.colour.red) > p.tolerance.red || std::abs(v[1] - p.colour.green) > p.tolerance.green ||
        std::abs(v[0] - p.colour.blue) > p.tolerance.blue)
      std::abort();
  }
  return 0;
}
