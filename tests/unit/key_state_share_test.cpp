// The target thread's key state around key messages: when the worker joins
// the target's input, which modifier bits it sets and clears, and when it
// parts again, in order with the messages it sends.
#include <gtest/gtest.h>

#include <functional>

#include "automation_rig.h"

namespace vorrel::testing {
namespace {

using Steps = std::vector<std::string>;
using Keys = std::vector<int>;

constexpr std::uint32_t kWorker = 5;
constexpr std::uint32_t kTarget = 7;  // the fake's windows all belong to thread 7

TEST(KeyStateShare, ModifiersShowDownFromTheirDownMessageUntilThePauseAfterTheirUpMessage) {
  struct Case {
    const char* name;
    std::function<void(AutomationObject&)> act;
    Steps expected;
  } cases[] = {
      {"Ctrl+A", [](auto& o) { o.KeyPressWithModifiers(0x41, 2); },
       {"join 5>7", "keys +17 +162", "P keydown 17 @top", "pause", "P keydown 65 @top", "pause",
        "P keyup 17 @top", "pause", "keys -17 -162", "part 5>7", "P keyup 65 @top"}},
      {"Ctrl+Shift+S: each modifier goes up on its own", [](auto& o) { o.KeyPressWithModifiers(0x53, 6); },
       {"join 5>7", "keys +17 +162", "P keydown 17 @top", "pause", "keys +16 +160", "P keydown 16 @top", "pause",
        "P keydown 83 @top", "pause", "P keyup 17 @top", "pause", "keys -17 -162", "P keyup 16 @top", "pause",
        "keys -16 -160", "part 5>7", "P keyup 83 @top"}},
      {"Alt+A", [](auto& o) { o.KeyPressWithModifiers(0x41, 1); },
       {"join 5>7", "keys +18 +164", "P syskeydown 18 @top", "pause", "P syskeydown 65 @top", "pause",
        "P keyup 18 @top", "pause", "keys -18 -164", "part 5>7", "P keyup 65 @top"}},
      {"a hold line and its release around a key",
       [](auto& o) {
         o.KeyDown(0x10);
         o.KeyPress(0x24, 1);
         o.KeyUp(0x10);
       },
       {"join 5>7", "keys +16 +160", "P keydown 16 @top", "pause", "P keydown 36 @top", "pause", "P keyup 36 @top",
        "P keyup 16 @top", "keys -16 -160", "part 5>7"}},
      {"right Ctrl shows its own side",
       [](auto& o) {
         o.KeyDown(0xA3);
         o.KeyUp(0xA3);
       },
       {"join 5>7", "keys +17 +163", "P keydown 163 @top", "pause", "P keyup 163 @top", "keys -17 -163",
        "part 5>7"}},
      {"both sides: the generic key stays down until the last side goes up",
       [](auto& o) {
         o.KeyDown(0xA0);
         o.KeyDown(0xA1);
         o.KeyUp(0xA0);
         o.KeyUp(0xA1);
       },
       {"join 5>7", "keys +16 +160", "P keydown 160 @top", "pause", "keys +161", "P keydown 161 @top", "pause",
        "P keyup 160 @top", "keys -160", "P keyup 161 @top", "keys -16 -161", "part 5>7"}},
      {"the generic key's up lifts both sides",
       [](auto& o) {
         o.KeyDown(0xA1);
         o.KeyDown(0x10);
         o.KeyUp(0x10);
       },
       {"join 5>7", "keys +16 +161", "P keydown 161 @top", "pause", "keys +160", "P keydown 16 @top", "pause",
        "P keyup 16 @top", "keys -16 -160 -161", "part 5>7"}},
      {"other keys leave the state alone", [](auto& o) { o.KeyPress(0x41, 2); o.KeyDown(0x5B); o.KeyUp(0x5B); },
       {"P keydown 65 @top", "pause", "P keyup 65 @top", "P keydown 65 @top", "pause", "P keyup 65 @top",
        "P keydown 91 @top", "pause", "P keyup 91 @top"}},
  };
  for (const Case& c : cases) {
    AutomationRig rig;
    rig.BindTop();
    rig.Take();
    c.act(rig.object);
    EXPECT_EQ(rig.Take(true), c.expected) << c.name;
    EXPECT_EQ(rig.fake.KeysDown(kTarget), Keys{}) << c.name;
    EXPECT_TRUE(rig.fake.joinedTo.empty()) << c.name;
  }
}

TEST(KeyStateShare, WhileHeldTheTargetThreadSeesTheModifierDown) {
  AutomationRig rig;
  rig.BindTop();
  rig.object.KeyDown(0x11);
  EXPECT_EQ(rig.fake.KeysDown(kTarget), (Keys{0x11, 0xA2}));
  EXPECT_EQ(rig.fake.joinedTo, (std::map<std::uint32_t, std::uint32_t>{{kWorker, kTarget}}));
  rig.object.LeftClick();
  rig.object.TypeCharacters("x");
  EXPECT_EQ(rig.fake.KeysDown(kTarget), (Keys{0x11, 0xA2})) << "held across other lines";
  rig.object.KeyUp(0x11);
  EXPECT_EQ(rig.fake.KeysDown(kTarget), Keys{});
  EXPECT_TRUE(rig.fake.joinedTo.empty());
}

TEST(KeyStateShare, TurnedOffTheMessagesAreTheSameAndTheStateIsLeftAlone) {
  const auto script = [](AutomationObject& o) {
    o.KeyPressWithModifiers(0x41, 6);
    o.KeyDown(0x12);
    o.KeyPress(0x09, 2);
    o.KeyUp(0x12);
    o.TypeCharacters("ab");
  };
  AutomationRig on, off;
  on.BindTop();
  off.BindTop();
  off.object.shareKeyState = 0;
  on.Take();
  off.Take();
  script(on.object);
  script(off.object);
  for (const TraceEvent& e : off.fake.trace) EXPECT_TRUE(e.kind <= TraceEvent::kSleep) << e.kind;
  EXPECT_EQ(off.Take(true), on.Take()) << "only the key state differs";
  EXPECT_TRUE(off.fake.keyStates.empty());
  EXPECT_TRUE(off.fake.joinedTo.empty());
}

TEST(KeyStateShare, TurningItOffWhileHeldClearsAtTheNextKey) {
  AutomationRig rig;
  rig.BindTop();
  rig.object.KeyDown(0x10);
  rig.Take();
  rig.object.shareKeyState = 0;
  rig.object.KeyPress(0x41);
  EXPECT_EQ(rig.Take(true), (Steps{"keys -16 -160", "part 5>7", "P keydown 65 @top", "pause", "P keyup 65 @top"}));
}

TEST(KeyStateShare, AnInterruptedRunIsUndoneFromAnotherThreadAndResumesAtTheNextKey) {
  AutomationRig rig;
  rig.BindTop();
  rig.object.KeyDown(0x11);
  rig.Take();
  // The ending path, on its own thread.
  rig.fake.currentThread = 3;
  rig.object.ReleaseKeyState();
  EXPECT_EQ(rig.Take(true), (Steps{"join 3>7", "keys -17 -162", "part 3>7", "part 5>7"}));
  EXPECT_EQ(rig.fake.KeysDown(kTarget), Keys{});
  EXPECT_TRUE(rig.fake.joinedTo.empty());
  rig.object.ReleaseKeyState();
  EXPECT_EQ(rig.Take(true), Steps{}) << "a second release has nothing to do";

  // A paused worker that resumes still holds Ctrl for its next keys.
  rig.fake.currentThread = kWorker;
  rig.object.KeyPress(0x41);
  EXPECT_EQ(rig.Take(true), (Steps{"join 5>7", "keys +17 +162", "P keydown 65 @top", "pause", "P keyup 65 @top"}));
  rig.object.ReleaseKeyState();
  EXPECT_EQ(rig.Take(true), (Steps{"keys -17 -162", "part 5>7"})) << "the worker's own release";
}

TEST(KeyStateShare, UnbindingOrRebindingOrDestroyingTheObjectClearsTheState) {
  struct Case {
    const char* name;
    std::function<void(AutomationRig&)> end;
  } cases[] = {
      {"unbind", [](AutomationRig& r) { r.object.UnbindWindow(); }},
      {"bind again", [](AutomationRig& r) { r.BindTop(); }},
      {"a failed binding", [](AutomationRig& r) { r.object.BindWindow(0x999999, 3, 2, 1); }},
  };
  for (const Case& c : cases) {
    AutomationRig rig;
    rig.object.silent = 1;
    rig.BindTop();
    rig.object.KeyDown(0x10);
    c.end(rig);
    EXPECT_EQ(rig.fake.KeysDown(kTarget), Keys{}) << c.name;
    EXPECT_TRUE(rig.fake.joinedTo.empty()) << c.name;
    EXPECT_EQ(rig.object.keyState[0x10], 0x80) << c.name << ": the object's own marks stay, as its messages do";
  }
  FakeSystem fake;
  const WindowHandle top = fake.AddWindow(0, {0, 0, 100, 100});
  PluginLibrary plugin{fake};
  {
    AutomationObject object(fake, fake, plugin);
    object.BindWindow(static_cast<std::intptr_t>(top), 3, 2, 1);
    object.KeyDown(0x12);
    EXPECT_EQ(fake.KeysDown(kTarget), (Keys{0x12, 0xA4}));
  }
  EXPECT_EQ(fake.KeysDown(kTarget), Keys{}) << "destroyed";
  EXPECT_TRUE(fake.joinedTo.empty());
}

TEST(KeyStateShare, HungOrRefusingTargetsGetMessagesAlone) {
  for (const bool hung : {true, false}) {
    AutomationRig rig;
    rig.BindTop();
    rig.Take();
    if (hung) {
      rig.fake.window(rig.top).hung = true;
    } else {
      rig.fake.refusingThreads = {kTarget};
    }
    rig.object.KeyPressWithModifiers(0x41, 2);
    rig.object.KeyPressWithModifiers(0x41, 2);
    const Steps joins = hung ? Steps{} : Steps{"join 5>7"};
    Steps expected = joins;
    for (const char* step : {"P keydown 17 @top", "pause", "P keydown 65 @top", "pause", "P keyup 17 @top", "pause",
                             "P keyup 65 @top"}) {
      expected.push_back(step);
    }
    Steps twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    EXPECT_EQ(rig.Take(true), twice) << (hung ? "hung" : "refused") << ": asked once per hold, nothing set";
    EXPECT_TRUE(rig.fake.keyStates.empty());
    EXPECT_TRUE(rig.fake.joinedTo.empty());
  }
}

TEST(KeyStateShare, WorkersWhoseWindowsShareAThreadKeepEachOthersModifiers) {
  FakeSystem fake;
  const WindowHandle first = fake.AddWindow(0, {0, 0, 100, 100});
  const WindowHandle second = fake.AddWindow(0, {200, 0, 300, 100});
  PluginLibrary plugin{fake};
  AutomationObject a(fake, fake, plugin), b(fake, fake, plugin);
  a.BindWindow(static_cast<std::intptr_t>(first), 3, 2, 1);
  b.BindWindow(static_cast<std::intptr_t>(second), 3, 2, 1);

  // Each worker runs on its own thread.
  const auto onA = [&](const std::function<void()>& act) { fake.currentThread = 5; act(); };
  const auto onB = [&](const std::function<void()>& act) { fake.currentThread = 6; act(); };
  onA([&] { a.KeyDown(0x11); });
  onB([&] { b.KeyDown(0x11); });
  onB([&] { b.KeyUp(0x11); });
  EXPECT_EQ(fake.KeysDown(kTarget), (Keys{0x11, 0xA2})) << "the other worker still holds Ctrl";
  onB([&] { b.KeyPressWithModifiers(0x41, 4); });
  EXPECT_EQ(fake.KeysDown(kTarget), (Keys{0x11, 0xA2})) << "a combination lifts only its own Shift";
  EXPECT_EQ(fake.joinedTo, (std::map<std::uint32_t, std::uint32_t>{{5, kTarget}}));
  onA([&] { a.KeyUp(0x11); });
  EXPECT_EQ(fake.KeysDown(kTarget), Keys{});

  onA([&] { a.KeyDown(0x10); });
  onB([&] { b.KeyDown(0x11); });
  onA([&] { a.ReleaseKeyState(); });
  EXPECT_EQ(fake.KeysDown(kTarget), (Keys{0x11, 0xA2}));
  onB([&] { b.UnbindWindow(); });
  EXPECT_EQ(fake.KeysDown(kTarget), Keys{});
  EXPECT_TRUE(fake.joinedTo.empty());
}

}  // namespace
}  // namespace vorrel::testing
