// The main window grown beyond its designed size: where each control goes
// by its anchors, and the rules of the size and place kept across restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/main_window/main_window_layout.h"
#include "ui/main_window/window_place.h"

namespace vorrel {
namespace {

LayoutTable Table() { return MainLayout(); }

Place Grown(std::string_view name, int dpi, Growth growth) {
  const LayoutRow* row = FindRow(Table(), name);
  EXPECT_NE(row, nullptr) << name;
  return row ? GrownPlace(Table(), *row, dpi, growth) : Place{};
}

bool Overlap(const Place& a, const Place& b) {
  return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

TEST(MainWindowGrowth, AtTheDesignedSizeEveryRowStandsWhereItStood) {
  for (int dpi : {96, 120, 144, 192}) {
    for (const LayoutRow& row : Table()) {
      EXPECT_EQ(GrownPlace(Table(), row, dpi, {}), Scale(PlaceInWindow(Table(), row), dpi))
          << row.name << " at " << dpi;
    }
  }
}

// How far each control moves (dx, dy) and grows (dw, dh) when the window
// grows by 300 x 200 pixels at 96 DPI.
struct Follow {
  std::string_view name;
  int dx, dy, dw, dh;
};
const Follow kFollows[] = {
    {"高级选择夹1", 0, 0, 300, 200},
    // The action area takes the width and the upper half, the log the
    // width and the lower half.
    {"分组框_动作列表区", 0, 0, 300, 100},
    {"编辑框_动作区", 0, 0, 300, 100},
    {"分组框_运行日志", 0, 100, 300, 100},
    {"超级列表框_日志", 0, 100, 300, 100},
    // The buttons beside the action area keep to the right edge; the log's
    // own button and the countdown stay level with the action area's bottom.
    {"按钮_打开脚本", 300, 0, 0, 0},
    {"按钮_保存脚本", 300, 0, 0, 0},
    {"按钮_清空脚本", 300, 0, 0, 0},
    {"标签5", 300, 0, 0, 0},
    {"按钮_清空日志", 300, 100, 0, 0},
    {"标签_倒计时", 300, 100, 0, 0},
    // The left column stays where it is, with its buttons.
    {"分组框_动作面板", 0, 0, 0, 0},
    {"鼠标动作", 0, 0, 0, 0},
    {"分组框_热键设置", 0, 0, 0, 0},
    {"按钮_开始", 0, 0, 0, 0},
    {"热键框_退出", 0, 0, 0, 0},
    // The target list takes width and height; its group keeps to the right
    // edge, as tall as the list, its buttons where they are in it.
    {"超级列表框_多窗口句柄", 0, 0, 300, 200},
    {"分组框1", 300, 0, 0, 200},
    {"按钮_查找窗口", 300, 0, 0, 0},
    {"按钮_显示所有窗口", 300, 0, 0, 0},
    {"图片框1", 300, 0, 0, 0},
    {"标签2", 300, 0, 0, 0},
    // The schedule strip keeps to the bottom.
    {"选择框2", 0, 200, 0, 0},
    {"透明标签3", 0, 200, 0, 0},
};

TEST(MainWindowGrowth, EachControlFollowsByItsAnchors) {
  const Growth growth{300, 200};
  for (const Follow& f : kFollows) {
    const Place at = Grown(f.name, 96, {});
    const Place grown = Grown(f.name, 96, growth);
    EXPECT_EQ(grown.left - at.left, f.dx) << f.name;
    EXPECT_EQ(grown.top - at.top, f.dy) << f.name;
    EXPECT_EQ(grown.width - at.width, f.dw) << f.name;
    EXPECT_EQ(grown.height - at.height, f.dh) << f.name;
  }
  // An odd growth at another scale splits without a gap or an overlap
  // between the action area and the log.
  const Growth odd{301, 201};
  EXPECT_LT(Grown("分组框_动作列表区", 144, odd).Bottom(), Grown("分组框_运行日志", 144, odd).top);
  EXPECT_EQ(Grown("分组框_运行日志", 144, odd).top - Grown("分组框_动作列表区", 144, odd).Bottom(),
            Grown("分组框_运行日志", 144, {}).top - Grown("分组框_动作列表区", 144, {}).Bottom());
}

TEST(MainWindowGrowth, GrownNoTwoControlsOfOnePageOverlapAndEachStaysInItsParent) {
  auto isFrame = [](const LayoutRow& r) {
    return r.kind == ControlKind::kTab || r.kind == ControlKind::kPage || r.kind == ControlKind::kGroup;
  };
  const LayoutTable table = Table();
  for (const Growth growth : {Growth{1, 1}, Growth{300, 0}, Growth{0, 300}, Growth{1370, 600}}) {
    for (int dpi : {96, 144}) {
      const std::string at = std::to_string(growth.width) + "x" + std::to_string(growth.height) + " at " +
                             std::to_string(dpi);
      for (size_t i = 0; i < table.size(); ++i) {
        const LayoutRow& a = table[i];
        if (const LayoutRow* parent = FindRow(table, a.parent); parent) {
          const Place p = GrownPlace(table, *parent, dpi, growth);
          const Place c = GrownPlace(table, a, dpi, growth);
          EXPECT_TRUE(c.left >= p.left && c.top >= p.top && c.Right() <= p.Right() && c.Bottom() <= p.Bottom())
              << a.name << " leaves " << parent->name << " grown " << at;
        }
        for (size_t j = i + 1; j < table.size(); ++j) {
          const LayoutRow& b = table[j];
          if (PageOf(table, a) != PageOf(table, b) || PageOf(table, a) == 0) continue;
          if ((isFrame(a) || isFrame(b)) && !(a.kind == ControlKind::kGroup && b.kind == ControlKind::kGroup)) continue;
          EXPECT_FALSE(Overlap(GrownPlace(table, a, dpi, growth), GrownPlace(table, b, dpi, growth)))
              << a.name << " and " << b.name << " grown " << at;
        }
      }
    }
  }
}

TEST(MainWindowGrowth, AShrunkWindowLaysNothingOverAnything) {
  // Below the designed size (a forced scale on a small screen) the
  // controls keep their designed places and are cut at the edge.
  for (const LayoutRow& row : Table()) {
    EXPECT_EQ(GrownPlace(Table(), row, 96, {-100, -50}), Scale(PlaceInWindow(Table(), row), 96)) << row.name;
  }
}

TEST(WindowPlace, WrittenAndReadBack) {
  const KeptWindowPlace place{{-1200, 40, 900, 700}, 144, true};
  EXPECT_EQ(FormatWindowPlace(place), "-1200,40,900,700,144,1");
  EXPECT_EQ(ParseWindowPlace("-1200,40,900,700,144,1"), place);
  EXPECT_EQ(ParseWindowPlace("50,50,552,554,96,0"), (KeptWindowPlace{{50, 50, 552, 554}, 96, false}));
}

TEST(WindowPlace, AnythingElseIsNoPlace) {
  for (const char* text :
       {"", "50,50,552,554,96", "50,50,552,554,96,0,1", "50,50,0,554,96,0", "50,50,552,-4,96,0", "50,50,552,554,20,0",
        "50,50,552,554,96,2", "50,50,552,554,96,0 ", " 50,50,552,554,96,0", "50,,552,554,96,0", "a,50,552,554,96,0",
        "99999999999,50,552,554,96,0", "50,50,552,70000,96,0", "70000,50,552,554,96,0"}) {
    EXPECT_EQ(ParseWindowPlace(text), std::nullopt) << text;
  }
}

TEST(WindowPlace, OnScreenItStaysOffEveryMonitorItComesToThePrimary) {
  const Growth least{552, 554};
  const Place fallback{50, 50, 552, 554};
  const std::vector<Place> monitors = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1000}};
  struct Case {
    const char* what;
    KeptWindowPlace kept;
    Place want;
  };
  const Case cases[] = {
      {"on the primary", {{100, 80, 900, 700}, 96, false}, {100, 80, 900, 700}},
      {"on the second monitor", {{2000, 100, 900, 700}, 96, false}, {2000, 100, 900, 700}},
      {"its caption half on a monitor", {{1800, 10, 900, 700}, 96, false}, {1800, 10, 900, 700}},
      {"a monitor that was unplugged", {{3500, 100, 900, 700}, 96, false}, {50, 50, 900, 700}},
      {"above every monitor", {{100, -700, 900, 700}, 96, false}, {50, 50, 900, 700}},
      {"only a sliver of the caption shows", {{3160, 100, 900, 700}, 96, false}, {50, 50, 900, 700}},
      {"left of every monitor", {{-900, 100, 900, 700}, 96, false}, {50, 50, 900, 700}},
      {"too large for the primary, off screen", {{5000, 0, 4000, 3000}, 96, false}, {50, 50, 1870, 990}},
      {"kept at 96 DPI, opened at 144", {{100, 80, 600, 600}, 96, false}, {100, 80, 900, 900}},
      {"smaller than the least", {{100, 80, 300, 200}, 96, false}, {100, 80, 552, 554}},
  };
  for (const Case& c : cases) {
    const int dpi = c.kept.outer.width == 600 ? 144 : 96;
    EXPECT_EQ(PlaceForStart(c.kept, dpi, least, monitors, fallback), c.want) << c.what;
  }
}

}  // namespace
}  // namespace vorrel
