#include "ui/help/help_window_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vorrel::help_window {
namespace {

TEST(HelpWindowLayout, RowsAreUniqueAndInsideTheWindow) {
  std::set<int> ids;
  std::set<std::string_view> names;
  for (const ControlRow& row : Layout()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(ids.insert(row.id).second);
    EXPECT_TRUE(names.insert(row.name).second);
    EXPECT_EQ(row.parent, kWindowName);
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
  } expected[] = {
      {kTitleLabel, "标签3", ControlKind::kLabel, {0, 17, 550, 24}, "Vorrel点击器操作说明"},
      {kHelpTextBox, "编辑框1", ControlKind::kTextBox, {41, 55, 460, 245}, ""},
      {kTutorialLabel, "标签1", ControlKind::kClickableLabel, {0, 326, 550, 24}, "【更多帮助请看视频教程】"},
  };
  ASSERT_EQ(Layout().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const ControlRow& row = Layout()[i];
    EXPECT_EQ(row.id, expected[i].id);
    EXPECT_EQ(row.name, expected[i].name);
    EXPECT_EQ(row.kind, expected[i].kind);
    EXPECT_EQ(row.place.left, expected[i].place.left);
    EXPECT_EQ(row.place.top, expected[i].place.top);
    EXPECT_EQ(row.place.width, expected[i].place.width);
    EXPECT_EQ(row.place.height, expected[i].place.height);
    EXPECT_EQ(row.text, expected[i].text);
  }
  EXPECT_EQ(kCaption, "Vorrel点击器帮助文档");
  EXPECT_EQ(kWindowPlace.left, 50);
  EXPECT_EQ(kWindowPlace.top, 50);
  EXPECT_EQ(kWindowPlace.width, 550);
  EXPECT_EQ(kWindowPlace.height, 400);
}

}  // namespace
}  // namespace vorrel::help_window
