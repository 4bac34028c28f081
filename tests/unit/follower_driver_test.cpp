#include "sync/follower_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "automation_rig.h"

namespace vorrel::testing {
namespace {

using Steps = std::vector<std::string>;

FollowerCall Call(FollowerAction action, int x = 0, int y = 0) {
  FollowerCall c;
  c.action = action;
  c.point = {x, y};
  c.leaderSize = {400, 300};
  return c;
}
FollowerCall Press(FollowerAction action, int x, int y, PressedButton b = PressedButton::kLeft) {
  FollowerCall c = Call(action, x, y);
  c.button = b;
  return c;
}
FollowerCall DoublePress(int x, int y) {
  FollowerCall c = Press(FollowerAction::kButtonDown, x, y);
  c.doubleClick = true;
  return c;
}
FollowerCall Wheel(int notches, int x, int y) {
  FollowerCall c = Call(FollowerAction::kWheel, x, y);
  c.notches = notches;
  return c;
}
FollowerCall Key(FollowerAction action, int vk) {
  FollowerCall c = Call(action);
  c.virtualKey = vk;
  return c;
}
FollowerCall Character(char32_t ch) {
  FollowerCall c = Call(FollowerAction::kCharacter);
  c.character = ch;
  return c;
}

// The rig's window: "top" (400 x 300) with "button" at client 10,10
// (100 x 50) holding "inner" at its client 20,20 (30 x 20).
struct Follower {
  Follower() {
    rig.BindTop();
    rig.object.MoveTo(300, 250);  // the pointer somewhere else first
    rig.Take();
  }
  Steps Apply(const std::vector<FollowerCall>& calls, Point size = {400, 300}) {
    for (const FollowerCall& c : calls) driver.Apply(c, size);
    return rig.Take();
  }
  AutomationRig rig;
  FollowerDriver driver{rig.object, false};
};

TEST(FollowerDriver, EveryCallPostsItsMessagesAtOnceToTheChildUnderThePoint) {
  const FollowerAction down = FollowerAction::kButtonDown, up = FollowerAction::kButtonUp;
  struct Case {
    const char* name;
    std::vector<FollowerCall> calls;
    Steps expected;
  } cases[] = {
      {"a click on the child, in the child's own coordinates: the pointer moves there first",
       {Press(down, 20, 30), Press(up, 20, 30)},
       {"P move 0 @button", "P ldown 1 @button", "P lup 0 @button"}},
      {"a click on the nested child",
       {Press(down, 40, 40), Press(up, 40, 40)},
       {"P move 0 @inner", "P ldown 1 @inner", "P lup 0 @inner"}},
      {"a press where the pointer already is needs no move",
       {Call(FollowerAction::kMove, 20, 30), Press(down, 20, 30)},
       {"P move 0 @button", "P ldown 1 @button"}},
      {"a double click's second press",
       {Press(down, 20, 30), Press(up, 20, 30), DoublePress(20, 30), Press(up, 20, 30)},
       {"P move 0 @button", "P ldown 1 @button", "P lup 0 @button", "P ldbl 1 @button", "P lup 0 @button"}},
      {"a drag: the moves carry the held button",
       {Press(down, 20, 30), Call(FollowerAction::kMove, 40, 40), Press(up, 45, 45)},
       {"P move 0 @button", "P ldown 1 @button", "P move 1 @inner", "P move 1 @inner", "P lup 0 @inner"}},
      {"right and middle buttons",
       {Press(down, 20, 30, PressedButton::kRight), Press(up, 20, 30, PressedButton::kRight),
        Press(down, 20, 30, PressedButton::kMiddle), Press(up, 20, 30, PressedButton::kMiddle)},
       {"P move 0 @button", "P rdown 2 @button", "P rup 0 @button", "P mdown 16 @button", "P mup 0 @button"}},
      {"wheel notches, one message each",
       {Wheel(2, 20, 30), Wheel(-1, 20, 30)},
       {"P move 0 @button", "P wheel " + std::to_string(120 << 16) + " @button",
        "P wheel " + std::to_string(120 << 16) + " @button",
        "P wheel " + std::to_string(static_cast<std::intptr_t>(std::uintptr_t{0xFF88} << 16)) + " @button"}},
      {"keys and characters to where typing goes",
       {Key(FollowerAction::kKeyDown, 0x74), Key(FollowerAction::kKeyUp, 0x74), Character(U'中')},
       {"P keydown 116 @top", "P keyup 116 @top", "P char 20013 @top"}},
  };
  for (const Case& c : cases) {
    Follower f;
    const Steps steps = f.Apply(c.calls);
    EXPECT_EQ(steps, c.expected) << c.name;
    for (const std::string& s : steps) EXPECT_NE(s, "pause") << c.name << ": the user's own timing is the pace";
  }
}

TEST(FollowerDriver, KeysGoWhereTheClickPutThemInTheFollower) {
  Follower f;
  f.rig.fake.window(f.rig.button).className = "Edit";
  EXPECT_EQ(f.Apply({Press(FollowerAction::kButtonDown, 20, 30), Press(FollowerAction::kButtonUp, 20, 30),
                     Character(U'a'), Key(FollowerAction::kKeyDown, 0x0D)}),
            (Steps{"P move 0 @button", "P ldown 1 @button", "P lup 0 @button", "P char 97 @button",
                   "P keydown 13 @button"}));
}

TEST(FollowerDriver, AModifierGoesUpOnlyOnceTheKeySentUnderItHasHadItsTime) {
  struct Case {
    const char* name;
    std::int64_t betweenUs;  // from the key's up to the modifier's
    int pauseMs;             // -1: none
  } cases[] = {{"released at once", 0, 25}, {"released 10 ms later", 10000, 15}, {"released 40 ms later", 40000, -1}};
  for (const Case& c : cases) {
    Follower f;
    f.Apply(
        {Key(FollowerAction::kKeyDown, 0x11), Key(FollowerAction::kKeyDown, 'C'), Key(FollowerAction::kKeyUp, 'C')});
    f.rig.fake.nowUs += c.betweenUs;
    f.driver.Apply(Key(FollowerAction::kKeyUp, 0x11), {400, 300});
    const std::vector<int> sleeps = Sleeps(f.rig.fake.trace);
    if (c.pauseMs < 0) {
      EXPECT_TRUE(sleeps.empty()) << c.name;
    } else {
      EXPECT_EQ(sleeps, std::vector<int>{c.pauseMs}) << c.name;
    }
    EXPECT_EQ(f.rig.Take().back(), "P keyup 17 @top") << c.name;
  }
}

TEST(FollowerDriver, ProportionalClicksLandAtTheSameFractionOfAFollowerOfAnotherSize) {
  AutomationRig rig;
  rig.BindTop();
  rig.Take();
  FollowerDriver driver(rig.object, true);
  FollowerCall press = Press(FollowerAction::kButtonDown, 80, 120);
  press.leaderSize = {1600, 1200};  // a quarter of the leader's size is 400 x 300: the button's 10,20
  driver.Apply(press, {400, 300});
  EXPECT_EQ(rig.Take(), (Steps{"P move 0 @button", "P ldown 1 @button"}));
  EXPECT_EQ(rig.object.pointerX, 20);
  EXPECT_EQ(rig.object.pointerY, 30);
}

TEST(FollowerDriver, MapsPointsToTheSameFractionOnlyWhenAsked) {
  struct Case {
    Point point, leader, follower;
    bool proportional;
    Point expected;
  } cases[] = {
      {{100, 50}, {400, 300}, {800, 600}, false, {100, 50}},
      {{100, 50}, {400, 300}, {800, 600}, true, {200, 100}},
      {{399, 299}, {400, 300}, {200, 150}, true, {200, 150}},  // rounded, as near as the pixels allow
      {{3, 3}, {400, 300}, {200, 150}, true, {2, 2}},
      {{-10, 320}, {400, 300}, {800, 600}, true, {-20, 640}},  // a drag's end outside stays outside
      {{100, 50}, {0, 0}, {800, 600}, true, {100, 50}},        // no size known: the same point
      {{100, 50}, {400, 300}, {0, 0}, true, {100, 50}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapToFollower(c.point, c.leader, c.follower, c.proportional), c.expected)
        << c.point.x << "," << c.point.y << " in " << c.leader.x << "x" << c.leader.y;
  }
}

TEST(FollowerDriver, ReleasesEveryKeyAndButtonTheFollowerStillHolds) {
  Follower f;
  f.Apply({Press(FollowerAction::kButtonDown, 20, 30),
           Press(FollowerAction::kButtonDown, 20, 30, PressedButton::kMiddle), Key(FollowerAction::kKeyDown, 0x10),
           Key(FollowerAction::kKeyDown, 0x41)});
  f.rig.fake.nowUs += 100000;
  EXPECT_EQ(f.driver.ReleaseAll(), 4);
  // The keys go up where they went down: into the clicked child, a control
  // of the program's own that does not refuse typing.
  EXPECT_EQ(f.rig.Take(), (Steps{"P lup 20 @button", "P mup 0 @button", "P keyup 16 @button", "P keyup 65 @button"}));
  EXPECT_EQ(f.driver.ReleaseAll(), 0);
}

}  // namespace
}  // namespace vorrel::testing
