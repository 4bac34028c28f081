#include "ui/editors/editor_layouts.h"
#include "ui/recorder/recorder_window_layout.h"

#include <gtest/gtest.h>

#include <set>

#include "layout_checks.h"

namespace vorrel {
namespace {

struct Editor {
  const char* caption;
  std::span<const LayoutRow> rows;
  EditorWindowDesign design;
};

const Editor kEditors[] = {
    {"mouse", MouseEditorLayout(), kMouseEditorDesign},
    {"keyboard", KeyboardEditorLayout(), kKeyboardEditorDesign},
    {"delay", DelayEditorLayout(), kDelayEditorDesign},
    {"find image", FindImageEditorLayout(), kFindImageEditorDesign},
    {"find colour", FindColourEditorLayout(), kFindColourEditorDesign},
    {"flow", FlowEditorLayout(), kFlowEditorDesign},
    {"recorder", RecorderWindowLayout(), kRecorderWindowDesign},
};

TEST(EditorLayouts, LabelsStandLevelWithTheBoxesTheyName) {
  for (const Editor& e : kEditors) ExpectLabelsLevelWithTheirBoxes(e.rows, e.caption);
  // The pairs the rule is about: "按键次数：" and "需要点击的坐标：".
  const LayoutRow* count = FindRow(KeyboardEditorLayout(), "标签4");
  const LayoutRow* point = FindRow(MouseEditorLayout(), "标签2");
  ASSERT_TRUE(count && point);
  EXPECT_TRUE(count->flags & kLevel);
  EXPECT_TRUE(point->flags & kLevel);
}

TEST(EditorLayouts, MultiLineLabelsBreakWhereTheirTextSays) {
  for (const Editor& e : kEditors) {
    SCOPED_TRACE(e.caption);
    ExpectMultiLineLabelsFit(e.rows);
  }
  // The hints the rule is about, so a table change cannot leave it idle.
  for (const LayoutRow* hint : {FindRow(FindImageEditorLayout(), "标签1"), FindRow(KeyboardEditorLayout(), "标签1")}) {
    ASSERT_NE(hint, nullptr);
    EXPECT_GE(hint->place.height, kTwoLinesHeight) << hint->text;
  }
}

TEST(EditorLayouts, NamesAndIdsUniqueParentsFirstAndEveryRowInsideItsParent) {
  for (const Editor& e : kEditors) {
    std::set<std::string_view> names;
    std::set<int> ids;
    for (const LayoutRow& row : e.rows) {
      EXPECT_TRUE(names.insert(row.name).second) << e.caption << " " << row.name;
      EXPECT_TRUE(ids.insert(row.id).second) << e.caption << " " << row.name;
      EXPECT_GT(row.place.width, 0) << row.name;
      EXPECT_GT(row.place.height, 0) << row.name;
      const Place inWindow = PlaceInWindow(e.rows, row);
      EXPECT_LE(inWindow.Right(), e.design.ClientWidth()) << e.caption << " " << row.name;
      EXPECT_LE(inWindow.Bottom(), e.design.ClientHeight()) << e.caption << " " << row.name;
      if (row.parent == 0) continue;
      EXPECT_TRUE(ids.count(row.parent)) << row.name << " comes before its parent";
      const LayoutRow* parent = FindRow(e.rows, row.parent);
      ASSERT_NE(parent, nullptr);
      EXPECT_LE(row.place.Right(), parent->place.width) << row.name;
      EXPECT_LE(row.place.Bottom(), parent->place.height) << row.name;
    }
  }
}

bool Overlap(const Place& a, const Place& b) {
  return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

TEST(EditorLayouts, NoTwoControlsOverlapExceptInsideTheirGroupBox) {
  for (const Editor& e : kEditors) {
    for (const LayoutRow& a : e.rows) {
      for (const LayoutRow& b : e.rows) {
        if (&a >= &b || a.kind == ControlKind::kGroup || b.kind == ControlKind::kGroup) continue;
        EXPECT_FALSE(Overlap(PlaceInWindow(e.rows, a), PlaceInWindow(e.rows, b))) << a.name << " / " << b.name;
      }
    }
  }
}

// Each radio group starts with a flagged row, and the first control after
// the group is flagged too, so the system keeps the groups apart.
TEST(EditorLayouts, RadioGroupsAreDelimited) {
  const std::span<const int> groups[] = {MouseActionRadios(), KeyboardKindRadios(), DelayUnitRadios(),
                                         ClickWordRadios(),   DirectionRadios(),    ColourClickRadios(),
                                         FlowKindRadios()};
  const std::span<const LayoutRow> tables[] = {MouseEditorLayout(),     KeyboardEditorLayout(),
                                               DelayEditorLayout(),     FindImageEditorLayout(),
                                               FindImageEditorLayout(), FindColourEditorLayout(),
                                               FlowEditorLayout()};
  for (size_t g = 0; g < std::size(groups); ++g) {
    const auto rows = tables[g];
    int first = rows.size(), last = -1;
    for (int id : groups[g]) {
      const LayoutRow* row = FindRow(rows, id);
      ASSERT_NE(row, nullptr) << id;
      EXPECT_EQ(row->kind, ControlKind::kRadio) << row->name;
      const int index = static_cast<int>(row - rows.data());
      first = std::min(first, index);
      last = std::max(last, index);
    }
    EXPECT_TRUE(rows[first].flags & kGroupStart) << rows[first].name;
    for (int i = first + 1; i <= last; ++i) EXPECT_FALSE(rows[i].flags & kGroupStart) << rows[i].name;
    // The next flagged row closes the group; group boxes do not count, as
    // they lie below every control in Z order, which is the order groups
    // follow.
    int next = last + 1;
    while (next < static_cast<int>(rows.size()) &&
           (!(rows[next].flags & kGroupStart) || rows[next].kind == ControlKind::kGroup)) {
      EXPECT_NE(rows[next].kind, ControlKind::kRadio) << rows[next].name << " joins the group";
      ++next;
    }
    EXPECT_LT(next, static_cast<int>(rows.size())) << rows[first].name << "'s group is never closed";
  }
}

TEST(EditorLayouts, ChoicesListTheRadioButtonsInTheOrderTheyAreTested) {
  const auto name = [](std::span<const LayoutRow> rows, int id) { return FindRow(rows, id)->name; };
  EXPECT_EQ(name(MouseEditorLayout(), MouseActionRadios()[0]), "单选框_左键单击");
  EXPECT_EQ(name(MouseEditorLayout(), MouseActionRadios()[10]), "单选框_鼠标移动");
  EXPECT_EQ(name(MouseEditorLayout(), MouseActionRadios()[11]), "单选框_中键单击");
  const std::string_view kinds[] = {"单选框_模拟单个按键", "单选框_模拟组合按键", "单选框_模拟输入字符",
                                    "单选框_模拟输入文本", "单选框_键盘按键按住", "单选框_按键松开"};
  for (size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(name(KeyboardEditorLayout(), KeyboardKindRadios()[i]), kinds[i]);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(name(KeyboardEditorLayout(), KeyboardKeyBoxes()[i]), "编辑框_键" + std::to_string(i + 1));
  }
  const std::string_view amounts[] = {"编辑框_延时毫秒", "编辑框_延时秒", "编辑框_延时分", "编辑框_延时时"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(name(DelayEditorLayout(), DelayAmountEdits()[i]), amounts[i]);
    EXPECT_EQ(name(FindImageEditorLayout(), DirectionRadios()[i]), "单选框_方向" + std::to_string(i));
  }
  EXPECT_EQ(name(FindImageEditorLayout(), ClickWordRadios()[3]), "单选框_不点击");
}

TEST(EditorLayouts, PlacesAndTextsAsDesigned) {
  struct Expected {
    std::span<const LayoutRow> rows;
    std::string_view name;
    Place inWindow;
    std::string_view text;
  } cases[] = {
      {MouseEditorLayout(), "编辑框_坐标", {114, 61, 146, 20}, ""},
      {MouseEditorLayout(), "单选框_中键单击", {146, 289, 72, 24}, "中键单击"},
      {MouseEditorLayout(), "按钮添加鼠标", {60, 348, 60, 25}, "确定"},
      {KeyboardEditorLayout(), "编辑框_键7", {296, 65, 64, 20}, "1"},
      {KeyboardEditorLayout(), "单选框_按键松开", {222, 134, 79, 24}, "按键松开："},
      {DelayEditorLayout(), "编辑框_延时毫秒", {89, 74, 133, 20}, "1000"},
      {DelayEditorLayout(), "编辑框_延时秒", {89, 100, 133, 20}, "10"},
      {DelayEditorLayout(), "编辑框_延时分", {89, 126, 133, 20}, "5"},
      {DelayEditorLayout(), "编辑框_延时时", {89, 153, 133, 20}, "1"},
      {FindImageEditorLayout(), "单选框_方向3", {372, 170, 96, 24}, "从右下到左上"},
      {FindImageEditorLayout(), "按钮_保存图片", {252, 219, 232, 32}, "保存图片"},
  };
  for (const Expected& c : cases) {
    const LayoutRow* row = FindRow(c.rows, c.name);
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_EQ(PlaceInWindow(c.rows, *row), c.inWindow) << c.name;
    EXPECT_EQ(row->text, c.text) << c.name;
  }
}

}  // namespace
}  // namespace vorrel
