// Checks shared by the tests of the layout tables.
#pragma once

#include <gtest/gtest.h>

#include "ui/layout.h"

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

}  // namespace vorrel
