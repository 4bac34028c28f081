#include "ui/main_window/main_window_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "layout_checks.h"
#include "vorrel_version.h"

namespace vorrel {
namespace {

LayoutTable Table() { return MainLayout(); }

TEST(MainWindowLayout, NamesAndIdsAreUniqueAndParentsExistBeforeTheirRows) {
  std::set<std::string_view> names;
  std::set<int> ids;
  for (const LayoutRow& row : Table()) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_TRUE(ids.insert(row.id).second) << row.name;
    EXPECT_NE(row.id, 0) << row.name;
    // Parents come first, so one loop in table order can create every row.
    if (row.parent != 0) {
      EXPECT_TRUE(ids.count(row.parent)) << row.name << " has no parent row before it";
    }
  }
  for (const MenuRow& menu : MainMenus()) EXPECT_TRUE(ids.insert(menu.id).second) << menu.text;
}

TEST(MainWindowLayout, EveryRowLiesInsideItsParent) {
  for (const LayoutRow& row : Table()) {
    EXPECT_GT(row.place.width, 0) << row.name;
    EXPECT_GT(row.place.height, 0) << row.name;
    if (row.parent == 0) {
      // Rows on the window: the schedule strip lies below the fold and shows
      // when the window grows by the strip's height.
      EXPECT_LE(row.place.Right(), kMainClientWidth) << row.name;
      EXPECT_LE(row.place.Bottom(), kMainClientHeight + kScheduleStripHeight) << row.name;
      continue;
    }
    const LayoutRow* parent = FindRow(Table(), row.parent);
    ASSERT_NE(parent, nullptr) << row.name;
    EXPECT_GE(row.place.left, 0) << row.name;
    EXPECT_GE(row.place.top, 0) << row.name;
    EXPECT_LE(row.place.Right(), parent->place.width) << row.name << " leaves " << parent->name;
    EXPECT_LE(row.place.Bottom(), parent->place.height) << row.name << " leaves " << parent->name;
  }
}

TEST(MainWindowLayout, TheTabControlEndsAboveTheScheduleStrip) {
  const LayoutRow* tabs = FindRow(Table(), "高级选择夹1");
  ASSERT_NE(tabs, nullptr);
  for (const LayoutRow& row : Table()) {
    if (row.parent == 0 && row.kind != ControlKind::kTab) {
      EXPECT_GT(row.place.top, tabs->place.Bottom()) << row.name;
      EXPECT_GE(row.place.top, kMainClientHeight) << row.name << " would show before the strip is opened";
    }
  }
  EXPECT_LE(tabs->place.Bottom(), kMainClientHeight);
}

bool Overlap(const Place& a, const Place& b) {
  return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

TEST(MainWindowLayout, NoTwoControlsOfOnePageOverlap) {
  // Only frames (tab, pages, groups) may hold other rows.
  auto isFrame = [](const LayoutRow& r) {
    return r.kind == ControlKind::kTab || r.kind == ControlKind::kPage || r.kind == ControlKind::kGroup;
  };
  const LayoutTable table = Table();
  for (size_t i = 0; i < table.size(); ++i) {
    for (size_t j = i + 1; j < table.size(); ++j) {
      const LayoutRow& a = table[i];
      const LayoutRow& b = table[j];
      if (isFrame(a) || isFrame(b) || PageOf(table, a) != PageOf(table, b)) continue;
      // The schedule strip's labels are transparent and, as designed, reach
      // a pixel or two into their neighbours.
      if (PageOf(table, a) == 0) continue;
      EXPECT_FALSE(Overlap(PlaceInWindow(table, a), PlaceInWindow(table, b))) << a.name << " and " << b.name;
    }
  }
  // Groups of one page do not overlap either.
  for (size_t i = 0; i < table.size(); ++i) {
    for (size_t j = i + 1; j < table.size(); ++j) {
      const LayoutRow& a = table[i];
      const LayoutRow& b = table[j];
      if (a.kind != ControlKind::kGroup || b.kind != ControlKind::kGroup) continue;
      if (PageOf(table, a) != PageOf(table, b)) continue;
      EXPECT_FALSE(Overlap(PlaceInWindow(table, a), PlaceInWindow(table, b))) << a.name << " and " << b.name;
    }
  }
}

struct Expected {
  std::string_view name;
  ControlKind kind;
  std::string_view parent;  // empty: the window
  Place place;
  std::string_view text;
};

// The places and first texts the program is designed with.
const Expected kExpected[] = {
    {"高级选择夹1", ControlKind::kTab, "", {2, 5, 722, 495}, ""},
    {"分组框_动作列表区", ControlKind::kGroup, "主窗口", {225, 34, 408, 336}, "动作列表(右键保存脚本)"},
    {"编辑框_动作区", ControlKind::kMemo, "分组框_动作列表区", {7, 16, 392, 312}, ""},
    {"按钮_打开脚本", ControlKind::kButton, "主窗口", {643, 71, 64, 24}, "打开脚本"},
    {"按钮_保存脚本", ControlKind::kButton, "主窗口", {643, 119, 64, 24}, "保存脚本"},
    {"按钮_清空脚本", ControlKind::kButton, "主窗口", {643, 167, 64, 24}, "清空脚本"},
    {"标签5", ControlKind::kLabel, "主窗口", {644, 207, 66, 24}, "数量：0"},
    {"分组框_动作面板", ControlKind::kGroup, "主窗口", {17, 34, 200, 200}, "动作面板"},
    {"鼠标动作", ControlKind::kButton, "分组框_动作面板", {8, 22, 183, 25}, "加入鼠标动作"},
    {"键盘动作", ControlKind::kButton, "分组框_动作面板", {8, 57, 183, 25}, "加入键盘动作"},
    {"找图动作", ControlKind::kButton, "分组框_动作面板", {8, 92, 89, 25}, "加入找图动作"},
    {"找色动作", ControlKind::kButton, "分组框_动作面板", {102, 92, 89, 25}, "加入找色动作"},
    {"延时动作", ControlKind::kButton, "分组框_动作面板", {8, 129, 89, 25}, "加入延时动作"},
    {"流程动作", ControlKind::kButton, "分组框_动作面板", {102, 129, 89, 25}, "加入流程动作"},
    {"标签_循环次数", ControlKind::kLabel, "分组框_动作面板", {8, 167, 48, 20}, "循环次数"},
    {"编辑框_循环次数", ControlKind::kEdit, "分组框_动作面板", {62, 167, 53, 20}, "1"},
    {"选择框1", ControlKind::kCheckBox, "分组框_动作面板", {122, 166, 70, 24}, "无限次数"},
    {"分组框_热键设置", ControlKind::kGroup, "主窗口", {17, 242, 200, 129}, "快捷键"},
    {"按钮_开始", ControlKind::kButton, "分组框_热键设置", {8, 16, 40, 25}, "开始"},
    {"按钮_暂停", ControlKind::kButton, "分组框_热键设置", {8, 43, 40, 25}, "暂停"},
    {"按钮_恢复", ControlKind::kButton, "分组框_热键设置", {8, 70, 40, 25}, "恢复"},
    {"按钮_退出", ControlKind::kButton, "分组框_热键设置", {8, 97, 40, 25}, "退出"},
    {"热键框_开始", ControlKind::kHotkeyBox, "分组框_热键设置", {53, 18, 101, 20}, ""},
    {"热键框_暂停", ControlKind::kHotkeyBox, "分组框_热键设置", {53, 45, 101, 20}, ""},
    {"热键框_恢复", ControlKind::kHotkeyBox, "分组框_热键设置", {53, 72, 101, 20}, ""},
    {"热键框_退出", ControlKind::kHotkeyBox, "分组框_热键设置", {53, 99, 101, 20}, ""},
    {"按钮_定时执行", ControlKind::kButton, "分组框_热键设置", {161, 16, 30, 25}, "定"},
    {"分组框_运行日志", ControlKind::kGroup, "主窗口", {17, 373, 691, 118}, "运行日志(双击清空)"},
    {"超级列表框_日志", ControlKind::kReport, "分组框_运行日志", {8, 16, 540, 95}, ""},
    {"按钮_清空日志", ControlKind::kButton, "主窗口", {643, 340, 64, 24}, "清空日志"},
    {"标签_倒计时", ControlKind::kLabel, "主窗口", {644, 285, 64, 21}, ""},
    {"标签_日志窗口", ControlKind::kLabel, "分组框_运行日志", {556, 16, 127, 20}, "只看窗口："},
    {"组合框_日志窗口", ControlKind::kComboList, "分组框_运行日志", {556, 38, 127, 24}, ""},
    {"超级列表框_多窗口句柄", ControlKind::kReport, "多线程窗口", {8, 34, 464, 419}, ""},
    {"按钮_同步操作", ControlKind::kButton, "多线程窗口", {8, 459, 96, 30}, "同步操作"},
    {"选择框_按比例点击", ControlKind::kCheckBox, "多线程窗口", {114, 462, 120, 24}, "按比例点击"},
    {"分组框1", ControlKind::kGroup, "多线程窗口", {481, 34, 230, 455}, "获取窗口标识符"},
    {"标签1", ControlKind::kLabel, "分组框1", {10, 37, 72, 24}, "窗口关键字："},
    {"编辑框_窗口关键字", ControlKind::kEdit, "分组框1", {83, 37, 135, 24}, ""},
    {"按钮_查找窗口", ControlKind::kButton, "分组框1", {8, 87, 212, 32}, "根据关键字查找窗口标识符"},
    {"按钮_清空窗口数据", ControlKind::kButton, "分组框1", {8, 138, 212, 32}, "清空左侧的窗口标识符数据"},
    {"按钮_删除选中窗口项", ControlKind::kButton, "分组框1", {8, 189, 100, 32}, "删除选中窗口项"},
    {"按钮_定位", ControlKind::kButton, "分组框1", {120, 189, 100, 32}, "定位"},
    {"标签_窗口句柄数量", ControlKind::kLabel, "分组框1", {10, 240, 128, 24}, "数据量：0"},
    {"按钮_隐藏选中窗口", ControlKind::kButton, "分组框1", {8, 284, 100, 32}, "隐藏选中窗口"},
    {"按钮_显示选中窗口", ControlKind::kButton, "分组框1", {120, 284, 100, 32}, "显示选中窗口"},
    {"按钮_隐藏所有窗口", ControlKind::kButton, "分组框1", {8, 332, 100, 32}, "隐藏所有窗口"},
    {"按钮_显示所有窗口", ControlKind::kButton, "分组框1", {120, 332, 100, 32}, "显示所有窗口"},
    {"选择框2", ControlKind::kCheckBox, "", {20, 513, 84, 24}, "定时任务："},
    {"编辑框_开始时", ControlKind::kEdit, "", {106, 514, 28, 21}, "0"},
    {"透明标签_时", ControlKind::kLabel, "", {138, 514, 16, 21}, "时"},
    {"编辑框_开始分", ControlKind::kEdit, "", {158, 514, 28, 21}, "0"},
    {"透明标签_分", ControlKind::kLabel, "", {190, 514, 16, 21}, "分"},
    {"编辑框_开始秒", ControlKind::kEdit, "", {210, 514, 28, 21}, "0"},
    {"透明标签_秒", ControlKind::kLabel, "", {242, 514, 16, 21}, "秒"},
    {"透明标签3", ControlKind::kLabel, "", {266, 512, 270, 24}, ""},
};

TEST(MainWindowLayout, RowsHaveTheirDesignedKindParentPlaceAndText) {
  for (const Expected& e : kExpected) {
    const LayoutRow* row = FindRow(Table(), e.name);
    ASSERT_NE(row, nullptr) << e.name;
    EXPECT_EQ(row->kind, e.kind) << e.name;
    EXPECT_EQ(row->place, e.place) << e.name;
    EXPECT_EQ(row->text, e.text) << e.name;
    const LayoutRow* parent = FindRow(Table(), row->parent);
    EXPECT_EQ(parent ? parent->name : std::string_view(), e.parent) << e.name;
  }
}

TEST(MainWindowLayout, TheTestPageHoldsItsControlsAndIsNeverShown) {
  const LayoutRow* test = FindRow(Table(), "测试");
  ASSERT_NE(test, nullptr);
  EXPECT_TRUE(test->flags & kNeverShown);
  for (int page : ShownPages()) EXPECT_NE(page, test->id);
  for (std::string_view name : {"编辑框_窗口类名", "标签4", "超级列表框动作区"}) {
    const LayoutRow* row = FindRow(Table(), name);
    ASSERT_NE(row, nullptr) << name;
    EXPECT_EQ(PageOf(Table(), *row), test->id) << name;
  }
  std::set<std::string_view> buttons;
  for (const LayoutRow& row : Table()) {
    if (PageOf(Table(), row) == test->id && row.kind == ControlKind::kButton) buttons.insert(row.text);
  }
  EXPECT_EQ(buttons, (std::set<std::string_view>{"编辑动作", "测试动作", "↑上移↑", "↓下移↓", "删除动作", "开始执行多线程"}));
  const LayoutRow* classLabel = FindRow(Table(), "标签_窗口类名");
  ASSERT_NE(classLabel, nullptr);
  EXPECT_EQ(classLabel->text, "窗口类名：");
}

TEST(MainWindowLayout, ThePickerIsOfferedOnTheTargetPage) {
  const LayoutRow* picture = FindRow(Table(), "图片框1");
  const LayoutRow* label = FindRow(Table(), "标签2");
  ASSERT_TRUE(picture && label);
  EXPECT_EQ(PageOf(Table(), *picture), kPageTargets);
  EXPECT_EQ(picture->place.width, 40);
  EXPECT_EQ(picture->place.height, 37);
  EXPECT_EQ(label->text, "拖动光圈到需要执行按键的\r\n窗口或位置松开鼠标，\r\n获取窗口标识符");
}

TEST(MainWindowLayout, LabelsStandLevelWithTheBoxesTheyName) {
  ExpectLabelsLevelWithTheirBoxes(Table(), "main window");
  // The pairs the rule is about, so a table change cannot leave it idle.
  for (const char* name : {"标签_循环次数", "透明标签_时", "透明标签_分", "透明标签_秒", "标签1"}) {
    const LayoutRow* row = FindRow(Table(), name);
    ASSERT_NE(row, nullptr) << name;
    EXPECT_TRUE(row->flags & kLevel) << name;
  }
}

TEST(MainWindowLayout, MultiLineLabelsBreakWhereTheirTextSays) {
  ExpectMultiLineLabelsFit(Table());
  // The label the rule is about, so a table change cannot leave it idle.
  const LayoutRow* picker = FindRow(Table(), "标签2");
  ASSERT_NE(picker, nullptr);
  EXPECT_GE(picker->place.height, kTwoLinesHeight);
}

TEST(MainWindowLayout, ListColumnsAndMenus) {
  std::vector<std::pair<std::string_view, int>> log, targets;
  for (const LayoutColumn& c : MainColumns()) {
    if (c.list == kLogList) log.emplace_back(c.title, c.width);
    if (c.list == kTargetList) targets.emplace_back(c.title, c.width);
  }
  EXPECT_EQ(log, (std::vector<std::pair<std::string_view, int>>{{"时间", 180}, {"日志", 339}}));
  // As designed, the two fill the log list beside its scroll bar.
  const LayoutRow* logList = FindRow(Table(), kLogList);
  ASSERT_NE(logList, nullptr);
  EXPECT_EQ(180 + 339, logList->place.width - 2 * 2 - 17);
  std::vector<std::string_view> targetTitles;
  int targetWidths = 0;
  for (const auto& [title, width] : targets) {
    targetTitles.push_back(title);
    targetWidths += width;
  }
  EXPECT_EQ(targetTitles,
            (std::vector<std::string_view>{"ID", "窗口标题", "窗口标识符", "参数", "状态", "次数", "当前行"}));
  // As designed, the columns fill the target list beside its scroll bar (17
  // pixels at 96 DPI) inside its 2-pixel edges, and none begins beyond it.
  const LayoutRow* targetList = FindRow(Table(), kTargetList);
  ASSERT_NE(targetList, nullptr);
  EXPECT_EQ(targetWidths, targetList->place.width - 2 * 2 - 17);

  std::vector<std::string> menus;
  for (const MenuRow& top : MainMenus()) {
    if (top.parent != 0) continue;
    std::string line(top.text);
    for (const MenuRow& item : MainMenus()) {
      if (item.parent == top.id) line += "|" + std::string(item.text);
    }
    menus.push_back(line);
  }
  EXPECT_EQ(menus, (std::vector<std::string>{"脚本|打开脚本|保存脚本|录制动作|停止运行", "帮助|操作说明|视频教程",
                                             "联系|联系方式|更新记录|免责声明", "最小化|最小化到右下角"}));
  std::vector<std::string> tray;
  for (const MenuRow& item : TrayMenu()) tray.emplace_back(item.text);
  EXPECT_EQ(tray, (std::vector<std::string>{"停止运行", "同步操作", "退出"}));
  EXPECT_EQ(kMainCaption, "Vorrel【多线程】点击器 V" VORREL_VERSION "版");
}

TEST(MainWindowLayout, PagesShareTheTabOriginAndGroupsAddTheirPlace) {
  const LayoutRow* area = FindRow(Table(), "编辑框_动作区");
  ASSERT_NE(area, nullptr);
  // tab 2,5 + group 225,34 + 7,16
  EXPECT_EQ(PlaceInWindow(Table(), *area), (Place{234, 55, 392, 312}));
  const LayoutRow* strip = FindRow(Table(), "选择框2");
  EXPECT_EQ(PlaceInWindow(Table(), *strip), (Place{20, 513, 84, 24}));
}

struct ScaleCase {
  int dpi;
  Place in, out;
};

TEST(Layout, ScalingMovesEdgesSoNeighboursStillTouch) {
  const ScaleCase cases[] = {
      {96, {2, 5, 542, 495}, {2, 5, 542, 495}},
      {120, {2, 5, 542, 495}, {3, 6, 677, 619}},  // edges 2.5->3, 6.25->6, 680, 625
      {144, {463, 71, 64, 24}, {695, 107, 96, 36}},  // 694.5 rounds away from zero
      {192, {7, 16, 212, 312}, {14, 32, 424, 624}},
  };
  for (const ScaleCase& c : cases) EXPECT_EQ(Scale(c.in, c.dpi), c.out) << c.dpi;
  // Two buttons that touch at 96 DPI touch at 150 %.
  const Place a{8, 16, 40, 25}, b{8, 41, 40, 25};
  for (int dpi : {96, 120, 144, 168, 192}) EXPECT_EQ(Scale(a, dpi).Bottom(), Scale(b, dpi).top) << dpi;
}

}  // namespace
}  // namespace vorrel
