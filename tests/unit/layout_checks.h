// Checks shared by the tests of the layout tables.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "ui/kit/layout.h"

namespace vorrel {

// Every label that stands right beside a one-line box (a few pixels to its
// left or right, overlapping it top to bottom) names that box: it has the
// box's top and height and centres its text top to bottom, so the text
// stands level with the box's text instead of a few pixels higher.
inline void ExpectLabelsLevelWithTheirBoxes(LayoutTable table, const char* window) {
  constexpr int kBeside = 12;
  for (const LayoutRow& label : table) {
    if (label.kind != ControlKind::kLabel) continue;
    for (const LayoutRow& box : table) {
      if (box.parent != label.parent || (box.kind != ControlKind::kEdit && box.kind != ControlKind::kHotkeyBox)) {
        continue;
      }
      const Place& l = label.place;
      const Place& b = box.place;
      const bool overlaps = l.top < b.Bottom() && b.top < l.Bottom();
      const int gap = b.left >= l.Right() ? b.left - l.Right() : l.left - b.Right();
      if (!overlaps || gap < 0 || gap > kBeside) continue;
      EXPECT_EQ(l.top, b.top) << window << ": " << label.name << " beside " << box.name;
      EXPECT_EQ(l.height, b.height) << window << ": " << label.name << " beside " << box.name;
      EXPECT_TRUE(label.flags & kLevel) << window << ": " << label.name << " beside " << box.name;
    }
  }
}

// The width a line of text takes at 96 DPI, estimated on the wide side of
// the fonts the program meets (the system's message font: Microsoft YaHei UI
// at 9 points on a Chinese Windows, WenQuanYi Micro Hei under Wine): 12.5
// pixels for a full-width character (12 in those fonts), 8 for any other.
// In half pixels.
inline int EstimatedLineWidthHalfPixels(std::string_view line) {
  int width = 0;
  for (size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    width += length >= 3 ? 25 : 16;
    i += length;
  }
  return width;
}

// A label with room for several lines breaks its text where the text says
// (CR LF): each of its lines fits the label's width, so none wraps and no
// character is left alone on a line of its own.
inline void ExpectEveryLineFitsItsLabel(const LayoutRow& label) {
  std::string_view text = label.text;
  while (!text.empty()) {
    const size_t end = text.find("\r\n");
    const std::string_view line = text.substr(0, end);
    EXPECT_LE(EstimatedLineWidthHalfPixels(line), 2 * label.place.width)
        << label.name << " is " << label.place.width << " pixels wide for \"" << line << "\"";
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 2);
  }
}

// Every label tall enough for two lines of text (2 x 17 pixels).
inline constexpr int kTwoLinesHeight = 34;
inline void ExpectMultiLineLabelsFit(LayoutTable table) {
  for (const LayoutRow& row : table) {
    if (row.kind == ControlKind::kLabel && row.place.height >= kTwoLinesHeight) ExpectEveryLineFitsItsLabel(row);
  }
}

}  // namespace vorrel
