// The colour text of a find-colour line: one colour, or a pattern of several
// points, each further point at an offset from the first, every colour with
// its own tolerance.
//
//   text     := first ( "|" further )*
//   first    := colour                      (the first point, offset 0:0)
//   further  := dx ":" dy ":" colour
//   colour   := RRGGBB [ "-" DDDDDD ]
//
// RRGGBB and DDDDDD are six hexadecimal digits each, upper or lower case,
// red first. DDDDDD is the tolerance per channel: a pixel matches when each
// of its channels lies within that much of the colour's, clamped to 0..FF
// (C81E1E-101010 accepts red B8..D8, green and blue 0E..2E); without it only
// the exact colour matches. dx and dy are whole numbers of pixels, right and
// down, an optional "-" and decimal digits, -9999..9999: more than any
// window's side, so no reachable pattern is refused. Example:
// C81E1E|1:0:FAFAFA|0:1:0A0A0A-080808.
//
// Limits: at most kMaxColourPoints points; no two at the same offset (a
// second colour at one pixel could only narrow the first, and is a slip of
// the hand). Nothing is trimmed: a space anywhere is an error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorrel {

constexpr int kMaxColourPoints = 64;
constexpr int kMaxColourOffset = 9999;

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct ColourPoint {
  std::int32_t dx = 0;  // column - the first point's column
  std::int32_t dy = 0;  // row - the first point's row
  Rgb colour;
  Rgb tolerance;  // per channel, 0 exact
  friend bool operator==(const ColourPoint&, const ColourPoint&) = default;
};

// points[0] is the first point, at offset 0:0; a parsed pattern has 1 to
// kMaxColourPoints points at distinct offsets.
struct ColourPattern {
  std::vector<ColourPoint> points;
  friend bool operator==(const ColourPattern&, const ColourPattern&) = default;
};

// The pattern in `text`; nullopt with `error` set to a short message for the
// user naming the point and what is wrong with it ("第2个点的颜色不是六位十六进制数").
std::optional<ColourPattern> ParseColourPattern(std::string_view text, std::string& error);

// The text of a pattern: hexadecimal digits in upper case, a tolerance only
// where it is not 0, offsets in decimal (the first point's is not written:
// it is 0:0). Parsing it gives the pattern back, and it is the text that
// was parsed whenever that was written this way.
std::string FormatColourPattern(const ColourPattern& pattern);

}  // namespace vorrel
