#include "ui/kit/crosshair.h"

#include <gtest/gtest.h>

#include "ui/editors/editor_layouts.h"
#include "ui/kit/layout.h"
#include "ui/main_window/main_window_layout.h"
#include "ui/recorder/recorder_window_layout.h"

namespace vorrel {
namespace {

TEST(CrosshairSize, TheLargestThatFitsTheBox) {
  struct Case {
    int width, height, size;
  } cases[] = {
      {40, 37, 32}, {31, 31, 32}, {0, 0, 32},   {40, 39, 32}, {40, 40, 40}, {50, 46, 40},
      {60, 56, 48}, {48, 60, 48}, {64, 63, 48}, {80, 74, 64}, {200, 200, 64},
  };
  for (const Case& c : cases) EXPECT_EQ(CrosshairSizeFor(c.width, c.height), c.size) << c.width << "x" << c.height;
}

// The three picker boxes, laid out at the common scales, take the
// crosshair drawn for that scale.
TEST(CrosshairSize, EveryPickerBoxTakesTheSizeOfItsScale) {
  const LayoutRow* boxes[] = {FindRow(MainLayout(), "图片框1"), FindRow(MouseEditorLayout(), "图片框1"),
                              FindRow(RecorderWindowLayout(), "图片框_靶标")};
  struct Scale {
    int dpi, size;
  } scales[] = {{96, 32}, {120, 40}, {144, 48}, {192, 64}};
  for (const LayoutRow* box : boxes) {
    ASSERT_NE(box, nullptr);
    for (const Scale& s : scales) {
      const Place place = vorrel::Scale(box->place, s.dpi);
      EXPECT_EQ(CrosshairSizeFor(place.width, place.height), s.size) << box->name << " at " << s.dpi;
    }
  }
}

}  // namespace
}  // namespace vorrel
