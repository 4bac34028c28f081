#include "automation/held_input.h"

#include <gtest/gtest.h>

#include <functional>

#include "automation_rig.h"

namespace vorrel::testing {
namespace {

using Steps = std::vector<std::string>;

// The posted messages, which carry the ups.
Steps Posted(const Steps& trace) {
  Steps posted;
  for (const std::string& s : trace) {
    if (s.rfind("P ", 0) == 0) posted.push_back(s);
  }
  return posted;
}

TEST(HeldInput, EveryHeldKeyAndButtonGetsItsUpOnce) {
  struct Case {
    const char* name;
    std::function<void(AutomationObject&)> hold;
    Steps ups;
    int released;
  } cases[] = {
      {"nothing held", [](auto&) {}, {}, 0},
      {"a key", [](auto& o) { o.KeyDown(0x41); }, {"P keyup 65 @top"}, 1},
      {"Shift once, though it marks both its sides", [](auto& o) { o.KeyDown(0x10); }, {"P keyup 16 @top"}, 1},
      {"a left Ctrl alone", [](auto& o) { o.KeyDown(0xA2); }, {"P keyup 162 @top"}, 1},
      {"a released key stays up",
       [](auto& o) {
         o.KeyDown(0x41);
         o.KeyUp(0x41);
       },
       {},
       0},
      {"the middle button", [](auto& o) { o.MiddleDown(); }, {"P mup 0 @button"}, 1},
      {"a double click's second press", [](auto& o) { o.DoubleClickDown(kButtonLeft); }, {"P lup 0 @button"}, 1},
      {"left button, at the pointer, with the held Ctrl still shown",
       [](auto& o) {
         o.KeyDown(0x11);
         o.LeftDown();
       },
       {"P lup 8 @button", "P keyup 17 @top"},
       2},
      // Each key goes up where it went down: Z before the click in the
      // button, Enter after it.
      {"both buttons and two keys, in code order",
       [](auto& o) {
         o.KeyDown(0x5A);
         o.RightDown();
         o.KeyDown(0x0D);
         o.LeftDown();
       },
       {"P lup 2 @button", "P rup 0 @button", "P keyup 13 @button", "P keyup 90 @top"},
       4},
  };
  for (const Case& c : cases) {
    AutomationRig rig;
    rig.BindTop();
    rig.object.MoveTo(20, 30);  // over the button
    c.hold(rig.object);
    rig.Take();
    EXPECT_EQ(ReleaseHeldInput(rig.object), c.released) << c.name;
    EXPECT_EQ(Posted(rig.Take()), c.ups) << c.name;
    for (int code = 1; code <= 256; ++code) EXPECT_EQ(rig.object.keyState[code], 0) << c.name << " " << code;
    EXPECT_EQ(ReleaseHeldInput(rig.object), 0) << c.name << ": a second call has nothing left";
  }
}

TEST(HeldInput, AnUnboundObjectSendsNothingButForgetsWhatItHeld) {
  AutomationRig rig;
  rig.BindTop();
  rig.object.KeyDown(0x41);
  rig.object.UnbindWindow();
  rig.Take();
  EXPECT_EQ(ReleaseHeldInput(rig.object), 1);
  EXPECT_EQ(Posted(rig.Take()), Steps{});
  EXPECT_EQ(rig.object.keyState[0x41], 0);
}

}  // namespace
}  // namespace vorrel::testing
