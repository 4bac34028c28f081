#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "automation/private_messages.h"
#include "automation/window_messages.h"
#include "automation_rig.h"

namespace vorrel::testing {
namespace {

using Steps = std::vector<std::string>;

// The two notifications that precede every mouse action on `button`.
Steps Notified(Steps steps) {
  steps.insert(steps.begin(), {"S cmd -18 @top", "S hittest 0 @button"});
  return steps;
}

TEST(AutomationMouse, EveryOperationSendsItsSequenceWithPausesOfTheButtonDelay) {
  struct Case {
    const char* name;
    std::function<void(AutomationObject&)> act;
    Steps expected;
  } cases[] = {
      {"LeftClick", [](auto& o) { o.LeftClick(); }, Notified({"P ldown 1 @button", "pause", "P lup 0 @button"})},
      {"LeftDoubleClick", [](auto& o) { o.LeftDoubleClick(); },
       Notified({"P move 0 @button", "pause", "P ldown 1 @button", "pause", "P lup 0 @button", "pause",
                 "P move 0 @button", "pause", "P ldbl 1 @button", "pause", "P lup 0 @button"})},
      {"RightClick", [](auto& o) { o.RightClick(); }, Notified({"P rdown 2 @button", "pause", "P rup 0 @button"})},
      {"RightDoubleClick", [](auto& o) { o.RightDoubleClick(); },
       Notified({"P rdown 2 @button", "P rup 0 @button", "P rdbl 0 @button"})},
      {"LeftDown", [](auto& o) { o.LeftDown(); }, Notified({"P ldown 1 @button"})},
      {"LeftUp", [](auto& o) { o.LeftUp(); }, Notified({"P lup 0 @button"})},
      {"RightDown", [](auto& o) { o.RightDown(); }, Notified({"P rdown 2 @button"})},
      {"RightUp", [](auto& o) { o.RightUp(); }, Notified({"P rup 0 @button"})},
      {"MiddleClick", [](auto& o) { o.MiddleClick(); }, Notified({"P mdown 16 @button", "pause", "P mup 0 @button"})},
      {"MiddleDown", [](auto& o) { o.MiddleDown(); }, Notified({"P mdown 16 @button"})},
      {"MiddleUp", [](auto& o) { o.MiddleUp(); }, Notified({"P mup 0 @button"})},
      {"DoubleClickDown left", [](auto& o) { o.DoubleClickDown(kButtonLeft); }, Notified({"P ldbl 1 @button"})},
      {"DoubleClickDown right", [](auto& o) { o.DoubleClickDown(kButtonRight); }, Notified({"P rdbl 2 @button"})},
      {"DoubleClickDown middle", [](auto& o) { o.DoubleClickDown(kButtonMiddle); }, Notified({"P mdbl 16 @button"})},
      {"WheelUp", [](auto& o) { o.WheelUp(); }, Notified({"P wheel " + std::to_string(120 << 16) + " @button"})},
      // The high word -120 in a WPARAM: zero-extended in the 64-bit program,
      // its top bit the sign bit of the trace's pointer-wide number in the
      // 32-bit one.
      {"WheelDown", [](auto& o) { o.WheelDown(); },
       Notified({"P wheel " + std::to_string(static_cast<std::intptr_t>(std::uintptr_t{0xFF88} << 16)) + " @button"})},
      {"MoveTo", [](auto& o) { o.MoveTo(20, 30); }, Notified({"P move 0 @button"})},
  };
  for (const Case& c : cases) {
    AutomationRig rig;
    rig.BindTop();
    rig.object.MoveTo(20, 30);  // over the button, at its client point (10, 20)
    rig.Take();
    c.act(rig.object);
    const auto trace = rig.fake.trace;
    EXPECT_EQ(rig.Take(), c.expected) << c.name;
    for (int ms : Sleeps(trace)) {
      EXPECT_GE(ms, 25) << c.name;
      EXPECT_LE(ms, 33) << c.name;
    }
    for (const TraceEvent& e : Messages(trace)) {
      if (e.message == msg::kMouseWheel) {
        EXPECT_EQ(e.lParam, PackedPoint(120, 230)) << c.name << ": the wheel carries the screen point";
      } else if (e.message != CurrentPrivateMessages().command) {
        EXPECT_EQ(e.lParam, PackedPoint(10, 20)) << c.name;
      }
    }
  }
}

// Without the hit-test questions each operation is its posted messages
// alone, still to the child under the pointer in its own coordinates.
TEST(AutomationMouse, WithoutHitTestQuestionsOnlyTheMessagesGoOut) {
  struct Case {
    const char* name;
    std::function<void(AutomationObject&)> act;
    Steps expected;
  } cases[] = {
      {"MoveTo", [](auto& o) { o.MoveTo(20, 30); }, {"P move 0 @button"}},
      {"LeftDown then LeftUp",
       [](auto& o) {
         o.LeftDown();
         o.LeftUp();
       },
       {"P ldown 1 @button", "P lup 0 @button"}},
      {"DoubleClickDown", [](auto& o) { o.DoubleClickDown(kButtonLeft); }, {"P ldbl 1 @button"}},
      {"WheelDown",
       [](auto& o) { o.WheelDown(); },
       {"P wheel " + std::to_string(static_cast<std::intptr_t>(std::uintptr_t{0xFF88} << 16)) + " @button"}},
      {"MoveTo the nested child", [](auto& o) { o.MoveTo(40, 40); }, {"P move 0 @inner"}},
  };
  for (const Case& c : cases) {
    AutomationRig rig;
    rig.BindTop();
    rig.object.askHitTest = 0;
    rig.object.MoveTo(20, 30);
    rig.Take();
    c.act(rig.object);
    EXPECT_EQ(rig.Take(), c.expected) << c.name;
  }
}

TEST(AutomationMouse, LeftClickAtMovesWaitsThirtyAndClicksTheChildInItsOwnCoordinates) {
  AutomationRig rig;
  rig.BindTop();
  rig.Take();
  rig.object.LeftClickAt(10, 20);  // screen (110, 220): the button's client (0, 10)
  const auto trace = rig.fake.trace;
  // The notifications before the down run inside the pause after the move.
  EXPECT_EQ(rig.Take(), (Steps{"S cmd -18 @top", "S hittest 0 @button", "P move 0 @button", "S cmd -18 @top",
                               "S hittest 0 @button", "pause", "P ldown 1 @button", "pause", "P lup 0 @button"}));
  const std::vector<int> sleeps = Sleeps(trace);
  ASSERT_EQ(sleeps.size(), 2u);
  EXPECT_GE(sleeps[0], 30);
  EXPECT_LE(sleeps[0], 38);
  EXPECT_GE(sleeps[1], 25);
  EXPECT_LE(sleeps[1], 33);
  for (const TraceEvent& e : Messages(trace)) {
    if (e.message == CurrentPrivateMessages().command) {
      EXPECT_EQ(e.lParam, static_cast<std::intptr_t>(rig.button));
    } else {
      EXPECT_EQ(e.lParam, PackedPoint(0, 10));
    }
  }
  EXPECT_EQ(rig.object.pointerX, 10);
  EXPECT_EQ(rig.object.pointerY, 20);
}

// The gaps the target sees are the asked pauses, measured from the message
// before: sends that take time (the notifications, a waited message) do not
// lengthen them, and no gap is shorter than asked.
TEST(AutomationMouse, GapsBetweenMessagesAreThePausesWhateverTheSendsInBetweenCost) {
  struct Case {
    const char* name;
    int waitForProcessing;
    std::int64_t sendCostUs;
  } cases[] = {
      {"posted, instant sends", 0, 0},
      {"posted, sends of 1.7 ms", 0, 1700},
      {"waited, sends of 1.7 ms", 1, 1700},
      {"posted, sends longer than a pause", 0, 40000},
  };
  for (const Case& c : cases) {
    AutomationRig rig;
    rig.BindTop();
    rig.object.waitForProcessing = c.waitForProcessing;
    rig.fake.sendCostUs = c.sendCostUs;
    rig.fake.trace.clear();
    rig.object.LeftClickAt(10, 20);

    std::map<unsigned, std::int64_t> at;  // when each message first went out
    for (const TraceEvent& e : Messages(rig.fake.trace)) at.emplace(e.message, e.atUs);
    const double moveToDown = static_cast<double>(at[msg::kLButtonDown] - at[msg::kMouseMove]) / 1000.0;
    const double downToUp = static_cast<double>(at[msg::kLButtonUp] - at[msg::kLButtonDown]) / 1000.0;
    EXPECT_GE(moveToDown, 30) << c.name;
    // Two notifications go before the down: when they take longer than the
    // pause, the down follows them at once.
    EXPECT_LE(moveToDown, std::max(38.0, 2 * static_cast<double>(c.sendCostUs) / 1000.0)) << c.name;
    EXPECT_GE(downToUp, 25) << c.name;
    EXPECT_LE(downToUp, 33) << c.name;
  }
}

TEST(AutomationMouse, HeldKeysAndButtonsShowInLaterMessages) {
  struct Case {
    const char* name;
    std::function<void(AutomationObject&)> act;
    Steps expected;  // the posted messages only
  } cases[] = {
      {"Ctrl held: both click messages carry MK_CONTROL",
       [](auto& o) { o.KeyDown(0x11); o.LeftClick(); }, {"P ldown 9 @button", "P lup 8 @button"}},
      {"Ctrl held: the middle button carries no modifier",
       [](auto& o) { o.KeyDown(0x11); o.MiddleClick(); }, {"P mdown 16 @button", "P mup 0 @button"}},
      {"Shift held by KeyDown shows as MK_SHIFT",
       [](auto& o) { o.KeyDown(0x10); o.RightClick(); }, {"P rdown 6 @button", "P rup 4 @button"}},
      {"released Ctrl no longer shows",
       [](auto& o) { o.KeyDown(0x11); o.KeyUp(0x11); o.LeftClick(); }, {"P ldown 1 @button", "P lup 0 @button"}},
      {"a held right Ctrl is Ctrl too",
       [](auto& o) { o.KeyDown(0xA3); o.LeftDown(); }, {"P ldown 9 @button"}},
      {"a drag: the move carries MK_LBUTTON, the up does not",
       [](auto& o) { o.LeftDown(); o.MoveTo(25, 35); o.LeftUp(); },
       {"P ldown 1 @button", "P move 1 @button", "P lup 0 @button"}},
      {"a held right button shows in a left click",
       [](auto& o) { o.RightDown(); o.LeftClick(); }, {"P rdown 2 @button", "P ldown 3 @button", "P lup 2 @button"}},
      {"the wheel carries held keys and buttons",
       [](auto& o) { o.LeftDown(); o.KeyDown(0x11); o.WheelUp(); },
       {"P ldown 1 @button", "P wheel " + std::to_string((120 << 16) | 9) + " @button"}},
      {"the held button survives UnbindWindow and a new binding",
       [](auto& o) { o.LeftDown(); o.UnbindWindow(); o.BindWindow(0x100, 3, 2, 1); o.MoveTo(20, 30); },
       {"P ldown 1 @button", "P move 1 @button"}},
  };
  for (const Case& c : cases) {
    AutomationRig rig;
    rig.BindTop();
    rig.object.MoveTo(20, 30);
    rig.Take();
    c.act(rig.object);
    Steps posted;
    for (const std::string& s : rig.Take()) {
      if (s.rfind("P ", 0) == 0 && s.find("key") == std::string::npos) posted.push_back(s);
    }
    EXPECT_EQ(posted, c.expected) << c.name;
  }
}

TEST(AutomationMouse, TheReceiverIsTheNearestCornerAndTheLaterOnTies) {
  // A second tree: top-level T (screen 0,0 - 300,300) with children A and B
  // sharing their corner (B later), B's child C sharing it too, a hidden
  // window H and a disabled window D nearer to their points than T.
  struct Case {
    const char* name;
    Point screen;
    std::string receiver;  // "" = none: nothing at all is sent
  } cases[] = {
      {"later sibling wins an equal distance", {60, 60}, "B"},
      {"child wins over parent at equal distance", {30, 30}, "C"},
      {"only the parent holds the point", {110, 110}, "A"},
      {"hidden window is passed over", {210, 210}, "T"},
      {"disabled window is passed over", {210, 110}, "T"},
      {"edges count as inside", {50, 50}, "C"},
      {"point outside every window", {400, 400}, ""},
  };
  for (const Case& c : cases) {
    FakeSystem fake;
    PluginLibrary plugin(fake);
    AutomationObject object(fake, fake, plugin);
    const WindowHandle t = fake.AddWindow(0, {0, 0, 300, 300});
    const WindowHandle a = fake.AddWindow(t, {20, 20, 120, 120});
    const WindowHandle b = fake.AddWindow(t, {20, 20, 100, 100});
    const WindowHandle cc = fake.AddWindow(b, {20, 20, 50, 50});
    const WindowHandle h = fake.AddWindow(t, {200, 200, 250, 250});
    const WindowHandle d = fake.AddWindow(t, {200, 100, 250, 150});
    fake.window(h).visible = false;
    fake.window(d).enabled = false;
    const std::map<WindowHandle, std::string> names = {{t, "T"}, {a, "A"}, {cc, "C"}, {b, "B"}};
    object.BindWindow(static_cast<std::intptr_t>(t), 3, 2, 1);
    fake.trace.clear();

    object.MoveTo(c.screen.x, c.screen.y);  // T's client area is at the screen origin
    const std::vector<TraceEvent> trace = fake.trace;
    if (c.receiver.empty()) {
      EXPECT_TRUE(trace.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(trace.size(), 3u) << c.name;
    EXPECT_EQ(names.at(trace[2].window), c.receiver) << c.name;
  }
}

TEST(AutomationMouse, OtherMessageModesAndRealInput) {
  AutomationRig rig;
  rig.object.BindWindow(static_cast<std::intptr_t>(rig.top), 3, 1, 1);  // mouse mode 1: the bound window itself
  rig.object.MoveTo(20, 30);
  rig.Take();
  rig.object.LeftClick();
  EXPECT_EQ(rig.Take(), (Steps{"S cmd -18 @top", "S hittest 0 @top", "P ldown 1 @top", "pause", "P lup 0 @top"}));

  // Mouse mode 0: real input at the pointer's screen point, normalised to
  // 0..65535 over the primary screen (1281 x 1025 in the fake).
  rig.object.BindWindow(static_cast<std::intptr_t>(rig.top), 3, 0, 1);
  rig.object.pointerX = 20;
  rig.object.pointerY = 30;
  rig.Take();
  rig.object.RightClick();
  ASSERT_EQ(rig.fake.mouseInputs.size(), 2u);
  EXPECT_EQ(rig.fake.mouseInputs[0].flags, 0x8009u);
  EXPECT_EQ(rig.fake.mouseInputs[1].flags, 0x8011u);
  EXPECT_EQ(rig.fake.mouseInputs[0].x, (120 * 65535 + 1279) / 1280);
  EXPECT_EQ(rig.fake.mouseInputs[0].y, (230 * 65535 + 1023) / 1024);
  EXPECT_EQ(rig.Take(), Steps{"pause"});
}

TEST(AutomationMouse, NothingIsSentWhenInactiveOrTheWindowIsGone) {
  const std::function<void(AutomationObject&)> operations[] = {
      [](auto& o) { o.LeftClick(); },  [](auto& o) { o.LeftClickAt(5, 5); }, [](auto& o) { o.MoveTo(5, 5); },
      [](auto& o) { o.WheelDown(); },  [](auto& o) { o.KeyPress(0x41); },   [](auto& o) { o.TypeCharacters("a中"); },
      [](auto& o) { o.SendText("x", 0); },
  };
  for (const auto& operation : operations) {
    AutomationRig unbound;
    unbound.BindTop();
    unbound.object.UnbindWindow();
    unbound.Take();
    operation(unbound.object);
    EXPECT_TRUE(unbound.Take().empty());

    AutomationRig closed;
    closed.BindTop();
    closed.fake.window(closed.top).alive = false;
    closed.Take();
    operation(closed.object);
    EXPECT_TRUE(closed.Take().empty()) << "no message and no pause for a closed window";
  }
}

}  // namespace
}  // namespace vorrel::testing

namespace vorrel::testing {
namespace {

TEST(AutomationMouse, SteppedMovesAndJitterWhenSwitchedOn) {
  AutomationRig rig;
  rig.object.BindWindow(static_cast<std::intptr_t>(rig.top), 3, 1, 1);
  rig.object.MoveTo(20, 30);
  rig.object.smoothMove = 1;
  rig.object.moveStep = 10;
  rig.object.moveSpeedMin = 2;
  rig.object.moveSpeedMax = 4;
  rig.Take();
  rig.object.MoveTo(60, 30);
  std::vector<std::intptr_t> points;
  for (const TraceEvent& e : Messages(rig.fake.trace)) {
    if (e.message == msg::kMouseMove) points.push_back(e.lParam);
  }
  EXPECT_EQ(points, (std::vector<std::intptr_t>{PackedPoint(30, 30), PackedPoint(40, 30), PackedPoint(50, 30),
                                                PackedPoint(60, 30)}));
  const std::vector<int> sleeps = Sleeps(rig.fake.trace);
  ASSERT_EQ(sleeps.size(), 3u);
  for (int ms : sleeps) {
    EXPECT_GE(ms, 2);
    EXPECT_LE(ms, 4);
  }

  rig.object.smoothMove = 0;
  rig.object.jitterX = 3;
  for (int i = 0; i < 50; ++i) {
    rig.object.MoveTo(100, 100);
    EXPECT_GE(rig.object.pointerX, 100);
    EXPECT_LE(rig.object.pointerX, 103);
    EXPECT_EQ(rig.object.pointerY, 100);
  }
}

}  // namespace
}  // namespace vorrel::testing
