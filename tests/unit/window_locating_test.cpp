// "定位": which windows get a frame, where, and what the user is told of
// the others.
#include "targets/window_locating.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorrel {
namespace {

constexpr WindowBox kScreen{0, 0, 1024, 768};

struct LocateCase {
  std::string what;
  LocatedWindow window;
  std::vector<WindowBox> frames;
  std::string message;
};

TEST(WindowLocating, AWindowOnTheScreenGetsAFrameAndTheOthersAreNamed) {
  const LocateCase cases[] = {
      {"on the screen", {101, true, false, false, {10, 20, 300, 200}}, {{10, 20, 300, 200}}, ""},
      {"partly off the screen: the frame stays on it", {102, true, false, false, {900, -50, 300, 200}},
       {{900, 0, 124, 150}}, ""},
      {"left of the screen", {103, true, false, false, {-1000, 0, 10, 10}},
       {}, "窗口【103】不在屏幕上，无法定位"},
      {"closed", {104, false, false, false, {}}, {}, "窗口【104】已经关闭，无法定位"},
      {"minimised", {105, true, true, false, {-32000, -32000, 160, 28}}, {}, "窗口【105】已最小化，不在屏幕上，无法定位"},
      {"hidden by this program (a control of it: its own box is not at the hiding place)",
       {106, true, false, true, {-9990, -9970, 100, 20}}, {},
       "窗口【106】已被“隐藏选中窗口”移出屏幕，请先点“显示选中窗口”，无法定位"},
      {"touching the screen's edge from outside", {107, true, false, false, {1024, 0, 100, 100}}, {},
       "窗口【107】不在屏幕上，无法定位"},
  };
  for (const LocateCase& c : cases) {
    const LocatePlan plan = PlanLocate({c.window}, kScreen);
    EXPECT_EQ(plan.frames, c.frames) << c.what;
    EXPECT_EQ(plan.message, c.message) << c.what;
  }
}

TEST(WindowLocating, SeveralWindowsGetAFrameEachAndOneMessageForTheRest) {
  const LocatePlan plan = PlanLocate({{1, true, false, false, {0, 0, 50, 50}},
                                      {2, false, false, false, {}},
                                      {3, true, false, false, {60, 60, 50, 50}},
                                      {4, true, true, false, {}}},
                                     kScreen);
  EXPECT_EQ(plan.frames, (std::vector<WindowBox>{{0, 0, 50, 50}, {60, 60, 50, 50}}));
  EXPECT_EQ(plan.message, "窗口【2】已经关闭，无法定位\r\n窗口【4】已最小化，不在屏幕上，无法定位");
}

}  // namespace
}  // namespace vorrel
