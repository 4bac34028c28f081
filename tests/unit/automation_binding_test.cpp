#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "automation/private_messages.h"
#include "automation_rig.h"

namespace vorrel::testing {
namespace {

using Steps = std::vector<std::string>;

TEST(AutomationBinding, AFreshObjectIsActiveWithRealInputAndNoWindow) {
  AutomationRig rig;
  const AutomationObject& o = rig.object;
  EXPECT_EQ(o.active, 1);
  EXPECT_EQ(o.mouseMode, 0);
  EXPECT_EQ(o.keyboardMode, 0);
  EXPECT_EQ(o.targetWindow, 0u);
  EXPECT_EQ(o.boundWindow, 0u);
  EXPECT_EQ(o.keyPressDelay, 25);
  EXPECT_EQ(o.buttonPressDelay, 25);
  EXPECT_EQ(o.randomExtraDelay, 8);
  EXPECT_TRUE(std::all_of(o.keyState.begin(), o.keyState.end(), [](auto b) { return b == 0; }));
}

TEST(AutomationBinding, BindingAChildRecordsItsTreeModesAndTheCursorAsPointer) {
  AutomationRig rig;
  rig.fake.cursor = {150, 260};  // the button's client point (40, 50)
  ASSERT_EQ(rig.object.BindWindow(static_cast<std::intptr_t>(rig.button), 3, 2, 1), 1);
  const AutomationObject& o = rig.object;
  EXPECT_EQ(o.active, 1);
  EXPECT_EQ(o.boundWindow, rig.button);
  EXPECT_EQ(o.targetWindow, rig.button);
  EXPECT_EQ(o.rootWindow, rig.top);
  EXPECT_EQ(o.windowThreadId, 7);
  EXPECT_EQ(o.windowProcessId, 9);
  EXPECT_EQ(o.displayMode, 3);
  EXPECT_EQ(o.bindMouseMode, 2);
  EXPECT_EQ(o.bindKeyboardMode, 1);
  EXPECT_EQ(o.mouseMode, 2);
  EXPECT_EQ(o.keyboardMode, 1);
  EXPECT_EQ(o.pointerX, 40);
  EXPECT_EQ(o.pointerY, 50);
  const auto messages = Messages(rig.fake.trace);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, 0u);
  EXPECT_EQ(messages[0].timeoutMs, 10000);

  // A LeftDown without a MoveTo acts at that pointer, which lies past the
  // inner child: the button itself receives it.
  rig.Take();
  rig.object.LeftDown();
  EXPECT_EQ(rig.Take(), (Steps{"S cmd -18 @button", "S hittest 0 @button", "P ldown 1 @button"}));
}

TEST(AutomationBinding, TheDesktopBindsWithProcessMinusOne) {
  AutomationRig rig;
  ASSERT_EQ(rig.object.BindWindow(kDesktopWindowArgument, 3, 2, 1), 1);
  EXPECT_EQ(rig.object.boundWindow, FakeSystem::kDesktop);
  EXPECT_EQ(rig.object.windowProcessId, -1);
}

TEST(AutomationBinding, FailuresShowAMessageEndingWithTheHandleAndLeaveTheObjectInactive) {
  struct Case {
    const char* name;
    bool hung;
    bool gone;
    bool silent;
  } cases[] = {
      {"no owning thread", false, true, false},
      {"no answer to the null message", true, false, false},
      {"silent: no message", true, false, true},
  };
  for (const Case& c : cases) {
    AutomationRig rig;
    rig.fake.window(rig.top).hung = c.hung;
    rig.fake.window(rig.top).alive = !c.gone;
    rig.object.silent = c.silent;
    EXPECT_EQ(rig.object.BindWindow(static_cast<std::intptr_t>(rig.top), 3, 2, 1), 0) << c.name;
    EXPECT_EQ(rig.object.active, 0) << c.name;
    EXPECT_EQ(rig.object.boundWindow, 0u) << c.name;
    EXPECT_EQ(rig.object.windowProcessId, -2) << c.name;
    if (c.silent) {
      EXPECT_TRUE(rig.fake.informationBoxes.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(rig.fake.informationBoxes.size(), 1u) << c.name;
    const std::string& text = rig.fake.informationBoxes[0];
    const std::string handle = std::to_string(rig.top);
    EXPECT_EQ(text.substr(text.size() - handle.size()), handle) << c.name;
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(text[text.size() - handle.size() - 1]))) << c.name;
  }
  AutomationRig bothTexts;
  bothTexts.fake.window(bothTexts.top).alive = false;
  bothTexts.object.BindWindow(static_cast<std::intptr_t>(bothTexts.top), 3, 2, 1);
  bothTexts.fake.window(bothTexts.top).alive = true;
  bothTexts.fake.window(bothTexts.top).hung = true;
  bothTexts.object.BindWindow(static_cast<std::intptr_t>(bothTexts.top), 3, 2, 1);
  ASSERT_EQ(bothTexts.fake.informationBoxes.size(), 2u);
  EXPECT_NE(bothTexts.fake.informationBoxes[0], bothTexts.fake.informationBoxes[1]);
}

TEST(AutomationBinding, UnbindTellsTheWindowOrItsRootAndStopsAllInput) {
  for (bool boundGone : {false, true}) {
    AutomationRig rig;
    rig.object.BindWindow(static_cast<std::intptr_t>(rig.button), 3, 2, 1);
    rig.object.MoveTo(5, 5);
    rig.Take();
    if (boundGone) rig.fake.window(rig.button).alive = false;
    EXPECT_EQ(rig.object.UnbindWindow(), 1);
    const auto messages = Messages(rig.fake.trace);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, CurrentPrivateMessages().control);
    EXPECT_EQ(static_cast<std::intptr_t>(messages[0].wParam), -2);
    EXPECT_EQ(messages[0].lParam, -1535);
    EXPECT_EQ(messages[0].window, boundGone ? rig.top : rig.button);
    EXPECT_EQ(rig.object.boundWindow, FakeSystem::kDesktop);
    EXPECT_EQ(rig.object.active, 0);
    EXPECT_EQ(rig.object.pointerX, 5) << "the pointer stays";
    rig.Take();
    rig.object.LeftClick();
    rig.object.KeyPress(0x41);
    EXPECT_TRUE(rig.Take().empty());
  }
}

TEST(AutomationBinding, PrivateMessageNamesAreCrc32OfPrefixSignatureAndNumber) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);  // the standard check value
  EXPECT_EQ(Crc32(""), 0u);
  const std::string command = PrivateMessageName(0x0F0A0BFFu, kPluginCommandNumber);
  const std::string control = PrivateMessageName(0x0F0A0BFFu, kPluginControlNumber);
  for (const std::string& name : {command, control}) {
    ASSERT_EQ(name.size(), 8u);
    for (char c : name) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << name;
  }
  EXPECT_NE(command, control);
  EXPECT_NE(PrivateMessageName(0x0F0A0BFEu, kPluginCommandNumber), command);
  EXPECT_EQ(PrivateMessageName(0x0F0A0BFFu, kPluginCommandNumber), command);

  // Binding registers both under this processor's names (the fake, like
  // the system, gives one name one number).
  AutomationRig rig;
  rig.BindTop();
  const std::uint32_t signature = ProcessorSignature();
  EXPECT_EQ(CurrentPrivateMessages().command, rig.fake.RegisterMessage(PrivateMessageName(signature, -100)));
  EXPECT_EQ(CurrentPrivateMessages().control, rig.fake.RegisterMessage(PrivateMessageName(signature, -101)));
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_NE(signature, 0u);
#endif
}

TEST(AutomationTiming, RandomBetweenStaysInsideItsBoundsAndReachesBoth) {
  FakeSystem clock;
  EXPECT_EQ(RandomBetween(clock, 5, 5), 5);
  EXPECT_EQ(RandomBetween(clock, 9, 3), 9);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = RandomBetween(clock, 0, 8);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 8);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 9u);
  struct Case {
    std::uint64_t tsc;
    std::int64_t ms;
    int low, high, expected;
  } cases[] = {
      {(3ull << 32) | 4, 0, 10, 20, 17},                 // |3 + 4| mod 11
      {0xFFFFFFFFull << 32 | 0xFFFFFFFEull, 0, 0, 8, 3},  // |-1 + -2| mod 9
      {0, 22, 0, 8, 4},                                   // no count: the millisecond clock
      {0, 0, -4, 4, -4},
      {(1ull << 32) | 0xFFFFFFFFull, 40, 0, 8, 4},       // halves cancel: the clock again
  };
  for (const Case& c : cases) {
    struct FixedClock : Clock {
      std::uint64_t tsc;
      std::int64_t ms;
      void PreciseSleep(int) override {}
      std::int64_t Microseconds() override { return ms * 1000; }
      void SleepUntil(std::int64_t) override {}
      std::uint64_t TimeStampCounter() override { return tsc; }
      std::int64_t Milliseconds() override { return ms; }
    } clockAt;
    clockAt.tsc = c.tsc;
    clockAt.ms = c.ms;
    EXPECT_EQ(RandomBetween(clockAt, c.low, c.high), c.expected) << c.tsc;
  }
}

}  // namespace
}  // namespace vorrel::testing
