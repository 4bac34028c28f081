#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "automation/window_messages.h"
#include "automation_rig.h"

namespace vorrel::testing {
namespace {

using Steps = std::vector<std::string>;

TEST(AutomationKeyboard, KeySequencesPauseAfterEveryDownAndBetweenUps) {
  struct Case {
    const char* name;
    std::function<void(AutomationObject&)> act;
    Steps expected;
  } cases[] = {
      {"KeyPress A twice", [](auto& o) { EXPECT_EQ(o.KeyPress(0x41, 2), 2); },
       {"P keydown 65 @top", "pause", "P keyup 65 @top", "P keydown 65 @top", "pause", "P keyup 65 @top"}},
      {"KeyPress count 0 is one press", [](auto& o) { EXPECT_EQ(o.KeyPress(0x0D, 0), 1); },
       {"P keydown 13 @top", "pause", "P keyup 13 @top"}},
      {"Ctrl+A", [](auto& o) { o.KeyPressWithModifiers(0x41, 2); },
       {"P keydown 17 @top", "pause", "P keydown 65 @top", "pause", "P keyup 17 @top", "pause", "P keyup 65 @top"}},
      {"Ctrl+Shift+S", [](auto& o) { o.KeyPressWithModifiers(0x53, 6); },
       {"P keydown 17 @top", "pause", "P keydown 16 @top", "pause", "P keydown 83 @top", "pause",
        "P keyup 17 @top", "pause", "P keyup 16 @top", "pause", "P keyup 83 @top"}},
      // Under Alt, system keys; Alt's own up after another key is a plain one.
      {"Alt+A, then the unknown mask bits are ignored", [](auto& o) { o.KeyPressWithModifiers(0x41, 1 | 8); },
       {"P syskeydown 18 @top", "pause", "P syskeydown 65 @top", "pause", "P keyup 18 @top", "pause",
        "P keyup 65 @top"}},
      {"KeyDown Shift", [](auto& o) { o.KeyDown(0x10); }, {"P keydown 16 @top", "pause"}},
      {"KeyUp Shift", [](auto& o) { o.KeyUp(0x10); }, {"P keyup 16 @top"}},
      {"code 0 sends nothing", [](auto& o) { o.KeyPress(0); o.KeyDown(0); o.KeyPressWithModifiers(0, 2); }, {}},
      {"code 257 sends nothing", [](auto& o) { o.KeyPress(257); o.KeyUp(-3); }, {}},
  };
  for (const Case& c : cases) {
    AutomationRig rig;
    rig.BindTop();
    rig.Take();
    c.act(rig.object);
    for (int ms : Sleeps(rig.fake.trace)) {
      EXPECT_GE(ms, 25) << c.name;
      EXPECT_LE(ms, 33) << c.name;
    }
    EXPECT_EQ(rig.Take(), c.expected) << c.name;
  }
}

TEST(AutomationKeyboard, AltHeldAcrossLinesMakesSystemKeysWithTheContextBit) {
  AutomationRig rig;
  rig.BindTop();
  rig.Take();
  // 键盘按键按住,Alt键 / 键盘单个按键,I键 / 键盘按键松开,Alt键, then Alt alone.
  rig.object.KeyDown(0x12);
  rig.object.KeyPress(0x49);
  rig.object.KeyUp(0x12);
  rig.object.KeyDown(0x12);
  rig.object.KeyUp(0x12);
  std::vector<std::uint32_t> lParams;  // scan bytes of the fake layout: Alt 0x36, I 0x5B
  for (const TraceEvent& e : Messages(rig.fake.trace)) {
    if (e.kind == TraceEvent::kPost) lParams.push_back(static_cast<std::uint32_t>(e.lParam));
  }
  EXPECT_EQ(rig.Take(), (Steps{"P syskeydown 18 @top", "pause", "P syskeydown 73 @top", "pause", "P syskeyup 73 @top",
                               "P keyup 18 @top", "P syskeydown 18 @top", "pause", "P syskeyup 18 @top"}));
  EXPECT_EQ(lParams, (std::vector<std::uint32_t>{0x20360001, 0x205B0001, 0xE05B0001, 0xC0360001, 0x20360001,
                                                 0xC0360001}));
  // A new binding starts with nothing down.
  rig.object.KeyDown(0x12);
  rig.BindTop();
  rig.Take();
  rig.object.KeyPress(0x49);
  EXPECT_EQ(rig.Take(), (Steps{"P keydown 73 @top", "pause", "P keyup 73 @top"}));
}

TEST(AutomationKeyboard, ScanCodesComeFromTheTableOrTheLayout) {
  AutomationRig rig;
  struct Case {
    int code;
    int scan;
  } cases[] = {
      {0xA3, 0x9D}, {0xA0, 0x2A}, {0x2E, 0xD3}, {0x6F, 0xB5}, {0x5E, 0xDE},
      {0x41, (0x41 * 3) & 0x7F}, {0x141, (0x41 * 3) & 0x7F},  // the layout mapping, of the low byte
  };
  for (const Case& c : cases) EXPECT_EQ(rig.object.KeyScanCode(c.code), c.scan) << c.code;
  EXPECT_EQ(rig.object.KeyMessageLParam(0xA3, msg::kKeyDown), 0x009D0001);
  EXPECT_EQ(static_cast<std::uint32_t>(rig.object.KeyMessageLParam(0xA3, msg::kKeyUp)), 0xC09D0001u);

  rig.BindTop();
  rig.Take();
  rig.object.KeyPress(0xA3);
  auto messages = Messages(rig.fake.trace);
  std::erase_if(messages, [](const TraceEvent& e) { return e.message == msg::kGetDialogCode; });
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].lParam, 0x009D0001);
  EXPECT_EQ(static_cast<std::uint32_t>(messages[1].lParam), 0xC09D0001u);
}

TEST(AutomationKeyboard, EveryScanByteOfTheKeyScanCodeTable) {
  // The table of the keyboard's scan bytes, copied as it is written down:
  // 22 keys whose byte is fixed (extended keys carry 0x80).
  const std::map<int, int> table = {
      {0xA0, 0x2A}, {0xA1, 0x36}, {0xA2, 0x1D}, {0xA3, 0x9D}, {0xA4, 0x38}, {0xA5, 0xB8},
      {0x90, 0xC5}, {0x24, 0xC7}, {0x5B, 0xDB}, {0x5C, 0xDC}, {0x5E, 0xDE}, {0x26, 0xC8},
      {0x21, 0xC9}, {0x25, 0xCB}, {0x27, 0xCD}, {0x23, 0xCF}, {0x28, 0xD0}, {0x22, 0xD1},
      {0x2D, 0xD2}, {0x2E, 0xD3}, {0x5D, 0xDD}, {0x6F, 0xB5},
  };
  ASSERT_EQ(table.size(), 22u);
  AutomationRig rig;
  // Every other code takes the layout's byte for its low byte (the fake
  // layout maps v to (v * 3) & 0x7F, which no table byte equals by chance
  // for these codes).
  for (int code = 0; code <= 0x1FF; ++code) {
    const auto row = table.find(code);
    const int expected = row != table.end() ? row->second : ((code & 0xFF) * 3) & 0x7F;
    EXPECT_EQ(rig.object.KeyScanCode(code), expected) << "code " << code;
  }
}

TEST(AutomationKeyboard, HeldKeysAreMarkedWithTheirSides) {
  AutomationRig rig;
  rig.BindTop();
  rig.object.KeyDown(0x11);
  for (int k : {0x11, 0xA2, 0xA3}) EXPECT_EQ(rig.object.keyState[k], 0x80) << k;
  rig.object.KeyUp(0x11);
  for (int k : {0x11, 0xA2, 0xA3}) EXPECT_EQ(rig.object.keyState[k], 0) << k;
  rig.object.KeyDown(0x12);
  EXPECT_EQ(rig.object.keyState[0xA5], 0x80);
  rig.object.KeyDown(0x41);
  rig.object.KeyPress(0x41);
  EXPECT_EQ(rig.object.keyState[0x41], 0x80) << "KeyPress leaves the mark alone";
  rig.object.KeyPressWithModifiers(0x41, 2);
  EXPECT_EQ(rig.object.keyState[0x41], 0) << "KeyPressWithModifiers clears the key's own mark";
}

TEST(AutomationKeyboard, TypeCharactersPostsEveryCharacterAndPausesAfterLettersAndDigits) {
  // Posted, every one, so that they queue in order behind the clicks and
  // keys posted before them; a letter or digit takes a key press's time.
  // Each carries a repeat count of 1 and, where the layout has a key for
  // the character, that key's scan code (the fake layout: 0x10 plus a third
  // of the code for printable ASCII), as the system's own characters do.
  struct Case {
    const char* name;
    const char* text;
    int codePage;
    Steps expected;
    std::vector<std::intptr_t> lParams;
  } cases[] = {
      {"a, B, 1 and !", "aB1!", 936, {"P char 97 @top", "pause", "P char 66 @top", "P char 49 @top", "pause", "P char 33 @top"},
       {0x00300001, 0x00260001, 0x00200001, 0x001B0001}},
      {"a Chinese character is its UTF-16 unit", "中", 936, {"P char 20013 @top"}, {1}},
      {"whatever the system's code page", "中", 1252, {"P char 20013 @top"}, {1}},
      {"a character outside the basic plane is its surrogate pair", "😀", 936,
       {"P char 55357 @top", "P char 56832 @top"}, {1, 1}},
      {"empty text", "", 936, {}, {}},
  };
  for (const Case& c : cases) {
    AutomationRig rig;
    rig.fake.codePage = c.codePage;
    rig.BindTop();
    rig.Take();
    rig.object.TypeCharacters(c.text);
    std::vector<std::intptr_t> lParams;
    for (const TraceEvent& e : Messages(rig.fake.trace)) {
      if (e.kind == TraceEvent::kPost) lParams.push_back(e.lParam);
    }
    EXPECT_EQ(lParams, c.lParams) << c.name;
    EXPECT_EQ(rig.Take(), c.expected) << c.name;
  }
}

TEST(AutomationKeyboard, CapsLockIsTurnedOffFirstThenPausedForTheInterval) {
  AutomationRig rig;
  rig.fake.capsLock = true;
  rig.BindTop();
  rig.Take();
  rig.object.TypeCharacters("Q", 40);
  const std::vector<int> sleeps = Sleeps(rig.fake.trace);
  EXPECT_EQ(rig.Take(), (Steps{"P keydown 20 @top", "pause", "P keyup 20 @top", "pause", "P char 81 @top"}));
  ASSERT_EQ(sleeps.size(), 2u);
  EXPECT_GE(sleeps[1], 40);
  EXPECT_LE(sleeps[1], 48);
}

// One character at once, to where keys go: no pause even after a letter,
// and Caps Lock left alone (the character is already the one to type).
TEST(AutomationKeyboard, SendCharacterPostsItsUnitsAtOnce) {
  struct Case {
    const char* name;
    char32_t character;
    Steps expected;
  } cases[] = {
      {"a letter", U'a', {"P char 97 @top"}},
      {"a Chinese character", U'中', {"P char 20013 @top"}},
      {"a character outside the basic plane", U'😀', {"P char 55357 @top", "P char 56832 @top"}},
  };
  for (const Case& c : cases) {
    AutomationRig rig;
    rig.fake.capsLock = true;
    rig.BindTop();
    rig.Take();
    rig.object.SendCharacter(c.character);
    EXPECT_EQ(rig.Take(), c.expected) << c.name;
  }
}

TEST(AutomationKeyboard, RealKeyInputInKeyboardModeZero) {
  AutomationRig rig;
  rig.object.BindWindow(static_cast<std::intptr_t>(rig.top), 3, 2, 0);
  rig.Take();
  rig.object.KeyPressWithModifiers(0xA3, 4);
  ASSERT_EQ(rig.fake.keyInputs.size(), 4u);
  const auto& k = rig.fake.keyInputs;
  EXPECT_EQ(k[0].virtualKey, 0x10);
  EXPECT_FALSE(k[0].keyUp);
  EXPECT_EQ(k[1].virtualKey, 0xA3);
  EXPECT_EQ(k[1].scanCode, 0x1D);
  EXPECT_TRUE(k[1].extended);
  EXPECT_TRUE(k[2].keyUp);
  EXPECT_EQ(k[3].virtualKey, 0xA3);
  EXPECT_TRUE(k[3].keyUp);
  EXPECT_EQ(rig.Take(), (Steps{"pause", "pause", "pause"}));
  rig.object.KeyDown(0x41);  // down only: no pause follows
  EXPECT_TRUE(rig.Take().empty());
}

TEST(AutomationKeyboard, PacedTypingUsesShiftForCapitalsAndSymbols) {
  AutomationRig rig;
  rig.object.BindWindow(static_cast<std::intptr_t>(rig.top), 3, 2, 0);
  rig.object.TypeCharacters("a_;中");
  std::vector<std::pair<int, bool>> keys;
  for (const RealKeyInput& k : rig.fake.keyInputs) keys.push_back({k.unicode ? -k.scanCode : k.virtualKey, k.keyUp});
  const std::vector<std::pair<int, bool>> expected = {
      {0x41, false}, {0x41, true}, {0x10, false}, {0xBD, false}, {0x10, true}, {0xBD, true},
      {0xBA, false}, {0xBA, true}, {-0x4E2D, false}, {-0x4E2D, true},
  };
  EXPECT_EQ(keys, expected);
}

TEST(AutomationKeyboard, KeyboardModeTwoNeverTypesIntoTheFocusedWindow) {
  // Real input reaches whatever window has the focus, which is the user's
  // own: only mode 0 asks for it. Mode 2 hands characters without a key to
  // the bound window as messages.
  AutomationRig rig;
  rig.object.BindWindow(static_cast<std::intptr_t>(rig.top), 3, 2, 2);
  rig.Take();
  rig.object.TypeCharacters("中é");
  EXPECT_TRUE(rig.fake.keyInputs.empty());
  EXPECT_EQ(rig.Take(), (Steps{"P char 20013 @top", "pause", "P char 233 @top", "pause"}));
}

TEST(AutomationKeyboard, SendTextTypesEveryUtf16UnitIntoTheBoundWindow) {
  AutomationRig rig;
  rig.BindTop();
  rig.Take();
  EXPECT_EQ(rig.object.SendText("Aé中😀", 0), 1);
  // Each as the system's own characters: repeat count 1, the scan code of
  // the key where the layout has one (the fake's: 0x10 plus a third of the code).
  std::vector<std::intptr_t> lParams;
  for (const TraceEvent& e : Messages(rig.fake.trace)) {
    if (e.kind == TraceEvent::kPost) lParams.push_back(e.lParam);
  }
  EXPECT_EQ(lParams, (std::vector<std::intptr_t>{0x00250001, 1, 1, 1, 1}));
  EXPECT_EQ(rig.Take(), (Steps{"P char 65 @top", "P char 233 @top", "P char 20013 @top", "P char 55357 @top",
                               "P char 56832 @top"}));
  EXPECT_EQ(rig.object.SendText("x", 0, rig.button, 0), 1);
  EXPECT_EQ(rig.Take(), Steps{"P char 120 @button"});
  EXPECT_EQ(rig.object.SendText("", 0), 0);
  rig.fake.window(rig.top).hung = true;
  EXPECT_EQ(rig.object.SendText("xy", 0), 1) << "a window that stops answering reads them when it is back";
  EXPECT_EQ(rig.Take(), (Steps{"P char 120 @top", "P char 121 @top"}));
}

}  // namespace
}  // namespace vorrel::testing

namespace vorrel::testing {
namespace {

TEST(AutomationDelivery, WaitForProcessingSendsEachMessageWithItsTimeOut) {
  AutomationRig rig;
  rig.BindTop();
  rig.object.MoveTo(20, 30);
  rig.object.waitForProcessing = 1;
  rig.Take();
  rig.object.LeftDoubleClick();
  rig.object.WheelUp();
  rig.object.KeyPress(0x41);
  std::vector<std::pair<std::string, int>> delivered;  // message kind and time-out of the input messages
  for (const TraceEvent& e : Messages(rig.fake.trace)) {
    if (e.message == msg::kNcHitTest || e.message == msg::kGetDialogCode || e.message >= 0xC000) continue;
    delivered.push_back({e.kind == TraceEvent::kSend ? "send" : "post", e.timeoutMs});
  }
  const std::vector<std::pair<std::string, int>> expected = {
      {"send", 60000}, {"send", 500}, {"send", 500}, {"send", 500}, {"send", 500}, {"send", 500},  // double click
      {"post", 0},                                                                                 // wheel
      {"send", 1000},  {"send", 1000},                                                             // key press
  };
  EXPECT_EQ(delivered, expected);
}

}  // namespace
}  // namespace vorrel::testing
