#include "targets/window_picking.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vorrel {
namespace {

struct FakeWindow {
  int64_t parent;
  WindowBox box;
  bool visible = true;
};

// Windows in Z order, topmost first.
class FakeScreen : public PickingWindows {
 public:
  std::vector<std::pair<int64_t, FakeWindow>> windows;
  int64_t at = 0;

  int64_t WindowAt(int, int) const override { return at; }
  int64_t Parent(int64_t w) const override { return Find(w) ? Find(w)->parent : 0; }
  int64_t NextInZOrder(int64_t w) const override {
    for (size_t i = 0; i + 1 < windows.size(); ++i) {
      if (windows[i].first == w) return windows[i + 1].first;
    }
    return 0;
  }
  bool IsVisible(int64_t w) const override { return Find(w) && Find(w)->visible; }
  bool Box(int64_t w, WindowBox& box) const override {
    if (!Find(w)) return false;
    box = Find(w)->box;
    return true;
  }

 private:
  const FakeWindow* Find(int64_t w) const {
    for (const auto& [h, fw] : windows) {
      if (h == w) return &fw;
    }
    return nullptr;
  }
};

TEST(WindowUnderPoint, TopLevelWindowIsTakenAsFound) {
  FakeScreen s;
  s.windows = {{10, {0, {0, 0, 500, 500}}}, {11, {0, {0, 0, 10, 10}}}};
  s.at = 10;
  EXPECT_EQ(WindowUnderPoint(s, 5, 5), 10);
  s.at = 0;
  EXPECT_EQ(WindowUnderPoint(s, 5, 5), 0);
}

TEST(WindowUnderPoint, TheSmallestVisibleSiblingContainingThePointWins) {
  FakeScreen s;
  s.windows = {
      {20, {1, {0, 0, 400, 400}}},          // frame reported at the point
      {21, {1, {0, 0, 100, 100}}},          // smaller, contains
      {22, {1, {0, 0, 50, 50}, false}},     // smaller but hidden
      {23, {2, {0, 0, 20, 20}}},            // smaller, other parent
      {24, {1, {200, 200, 10, 10}}},        // smaller, elsewhere
      {25, {1, {0, 0, 100, 100}}},          // same area: the earlier stays
      {26, {1, {5, 5, 60, 60}}},            // smallest that contains (10, 10)
  };
  s.at = 20;
  EXPECT_EQ(WindowUnderPoint(s, 10, 10), 26);
  // At (70, 70) only 20, 21 and 25 contain the point; 21 is the smaller.
  EXPECT_EQ(WindowUnderPoint(s, 70, 70), 21);
}

TEST(WindowUnderPoint, TheFirstStaysWhenNoneIsSmaller) {
  FakeScreen s;
  s.windows = {{30, {1, {0, 0, 50, 50}}}, {31, {1, {0, 0, 80, 80}}}};
  s.at = 30;
  EXPECT_EQ(WindowUnderPoint(s, 10, 10), 30);
}

TEST(ResolveMove, ValuesNotGivenKeepTheWindowsOwn) {
  const WindowBox current{100, 200, 800, 600};
  EXPECT_EQ(ResolveMove(current, {kHiddenPosition, kHiddenPosition, {}, {}}), (WindowBox{-9999, -9999, 800, 600}));
  EXPECT_EQ(ResolveMove(current, {0, 0, {}, {}}), (WindowBox{0, 0, 800, 600}));
  EXPECT_EQ(ResolveMove(current, {{}, {}, 300, {}}), (WindowBox{100, 200, 300, 600}));
  EXPECT_EQ(ResolveMove(current, {}), current);
}

}  // namespace
}  // namespace vorrel
