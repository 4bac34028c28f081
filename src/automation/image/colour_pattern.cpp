#include "automation/image/colour_pattern.h"

#include <cstddef>
#include <cstdio>

namespace vorrel {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Six hexadecimal digits, red first.
std::optional<Rgb> ReadRgb(std::string_view text) {
  if (text.size() != 6) return std::nullopt;
  std::uint8_t bytes[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Rgb{bytes[0], bytes[1], bytes[2]};
}

enum class OffsetFault { kNone, kNotWhole, kOutOfRange };

// An optional "-" and decimal digits, nothing else; values past the range
// are only told apart from it, so the digits may be as many as they like.
OffsetFault ReadOffset(std::string_view text, std::int32_t& value) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return OffsetFault::kNotWhole;
  std::int32_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return OffsetFault::kNotWhole;
    if (magnitude <= kMaxColourOffset) magnitude = magnitude * 10 + (c - '0');
  }
  if (magnitude > kMaxColourOffset) return OffsetFault::kOutOfRange;
  value = negative ? -magnitude : magnitude;
  return OffsetFault::kNone;
}

std::string PointName(std::size_t index) { return "第" + std::to_string(index + 1) + "个点"; }

// One point's colour with its tolerance; false with `error` set.
bool ReadColour(std::string_view text, std::size_t index, ColourPoint& point, std::string& error) {
  const std::size_t dash = text.find('-');
  const std::optional<Rgb> colour = ReadRgb(text.substr(0, dash));
  if (!colour) {
    error = PointName(index) + "的颜色不是六位十六进制数";
    return false;
  }
  point.colour = *colour;
  if (dash == std::string_view::npos) return true;
  const std::optional<Rgb> tolerance = ReadRgb(text.substr(dash + 1));
  if (!tolerance) {
    error = PointName(index) + "的容差不是六位十六进制数";
    return false;
  }
  point.tolerance = *tolerance;
  return true;
}

// A further point, dx:dy:colour.
bool ReadFurtherPoint(std::string_view text, std::size_t index, ColourPoint& point, std::string& error) {
  const std::size_t first = text.find(':');
  const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos || text.find(':', second + 1) != std::string_view::npos) {
    error = PointName(index) + "应写成“横偏移:纵偏移:颜色”";
    return false;
  }
  const struct {
    std::string_view text;
    std::int32_t& value;
    const char* name;
  } offsets[] = {{text.substr(0, first), point.dx, "横偏移"},
                 {text.substr(first + 1, second - first - 1), point.dy, "纵偏移"}};
  for (const auto& o : offsets) {
    const OffsetFault fault = ReadOffset(o.text, o.value);
    if (fault == OffsetFault::kNotWhole) {
      error = PointName(index) + "的" + o.name + "不是整数";
      return false;
    }
    if (fault == OffsetFault::kOutOfRange) {
      error = PointName(index) + "的" + o.name + "超出-" + std::to_string(kMaxColourOffset) + "~" +
              std::to_string(kMaxColourOffset);
      return false;
    }
  }
  return ReadColour(text.substr(second + 1), index, point, error);
}

void AppendHex(std::string& text, const Rgb& rgb) {
  char digits[7];
  std::snprintf(digits, sizeof digits, "%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
  text += digits;
}

void AppendColour(std::string& text, const ColourPoint& point) {
  AppendHex(text, point.colour);
  if (point.tolerance == Rgb{}) return;
  text += '-';
  AppendHex(text, point.tolerance);
}

}  // namespace

std::optional<ColourPattern> ParseColourPattern(std::string_view text, std::string& error) {
  if (text.empty()) {
    error = "颜色为空";
    return std::nullopt;
  }
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t bar = text.find('|', start);
    if (parts.size() == static_cast<std::size_t>(kMaxColourPoints)) {
      error = "颜色最多" + std::to_string(kMaxColourPoints) + "个点";
      return std::nullopt;
    }
    parts.push_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  ColourPattern pattern;
  pattern.points.reserve(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    ColourPoint point;
    if (parts[i].empty()) {
      error = PointName(i) + "为空";
      return std::nullopt;
    }
    if (i == 0 && parts[i].find(':') != std::string_view::npos) {
      error = PointName(i) + "只写颜色，不写偏移";
      return std::nullopt;
    }
    if (!(i == 0 ? ReadColour(parts[i], i, point, error) : ReadFurtherPoint(parts[i], i, point, error)))
      return std::nullopt;
    for (std::size_t j = 0; j < i; ++j)
      if (pattern.points[j].dx == point.dx && pattern.points[j].dy == point.dy) {
        error = PointName(i) + "与" + PointName(j) + "位置相同";
        return std::nullopt;
      }
    pattern.points.push_back(point);
  }
  return pattern;
}

std::string FormatColourPattern(const ColourPattern& pattern) {
  std::string text;
  for (std::size_t i = 0; i < pattern.points.size(); ++i) {
    const ColourPoint& p = pattern.points[i];
    if (i > 0) text += '|' + std::to_string(p.dx) + ':' + std::to_string(p.dy) + ':';
    AppendColour(text, p);
  }
  return text;
}

}  // namespace vorrel
