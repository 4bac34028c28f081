#include "ui/help/help_window_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vorrel::help_window {
namespace {

TEST(HelpWindowLayout, RowsAreUniqueAndInsideTheWindow) {
  std::set<int> ids;
  std::set<std::string_view> names;
  for (const LayoutRow& row : Layout()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(ids.insert(row.id).second);
    EXPECT_TRUE(names.insert(row.name).second);
    EXPECT_EQ(row.parent, 0);
    EXPECT_GE(row.place.left, 0);
    EXPECT_GE(row.place.top, 0);
    EXPECT_LE(row.place.left + row.place.width, kWindowPlace.width);
    EXPECT_LE(row.place.top + row.place.height, kWindowPlace.height);
  }
}

TEST(HelpWindowLayout, ThreeControlsWithTheirPlacesAndTexts) {
  struct Expected {
    ControlId id;
    const char* name;
    ControlKind kind;
    Place place;
    const char* text;
    uint32_t flags;
  } expected[] = {
      {kTitleLabel, "标签3", ControlKind::kLabel, {0, 17, 550, 24}, "Vorrel点击器操作说明", kCentred},
      {kHelpTextBox, "编辑框1", ControlKind::kTextView, {41, 55, 460, 245}, "", kNoFlags},
      {kTutorialLabel,
       "标签1",
       ControlKind::kLabel,
       {0, 326, 550, 24},
       "【更多帮助请看视频教程】",
       kCentred | kNotifyClicks},
  };
  ASSERT_EQ(Layout().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const LayoutRow& row = Layout()[i];
    EXPECT_EQ(row.id, expected[i].id);
    EXPECT_EQ(row.name, expected[i].name);
    EXPECT_EQ(row.kind, expected[i].kind);
    EXPECT_EQ(row.place, expected[i].place);
    EXPECT_EQ(row.text, expected[i].text);
    EXPECT_EQ(row.flags, expected[i].flags);
  }
  EXPECT_EQ(kCaption, "Vorrel点击器帮助文档");
  EXPECT_EQ(kWindowPlace, (Place{50, 50, 550, 400}));
}

}  // namespace
}  // namespace vorrel::help_window
