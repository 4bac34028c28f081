#include "sync/sync_translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_codec.h"

namespace vorrel::testing {
namespace {

using Calls = std::vector<std::string>;

std::string ButtonName(PressedButton b) {
  return b == PressedButton::kLeft ? "left" : b == PressedButton::kRight ? "right" : "middle";
}

std::string Text(const FollowerCall& c) {
  const std::string at = " " + std::to_string(c.point.x) + "," + std::to_string(c.point.y);
  switch (c.action) {
    case FollowerAction::kMove: return "move" + at;
    case FollowerAction::kButtonDown: return (c.doubleClick ? "dbl " : "down ") + ButtonName(c.button) + at;
    case FollowerAction::kButtonUp: return "up " + ButtonName(c.button) + at;
    case FollowerAction::kWheel: return "wheel " + std::to_string(c.notches) + at;
    case FollowerAction::kKeyDown: return "key down " + std::to_string(c.virtualKey);
    case FollowerAction::kKeyUp: return "key up " + std::to_string(c.virtualKey);
    case FollowerAction::kCharacter: {
      std::string s = "char ";
      AppendUtf8(s, c.character);
      return s;
    }
  }
  return "?";
}

// Events, each built in one expression; `out` marks input outside the leader.
struct Input {
  LeaderEvent e;
  Input& Out() {
    e.inLeader = false;
    return *this;
  }
  Input& At(uint32_t ms) {
    e.timeMs = ms;
    return *this;
  }
  Input& NoDoubleClicks() {
    e.takesDoubleClicks = false;
    return *this;
  }
  Input& FromSystem() {
    e.fromSystemState = true;
    return *this;
  }
};

Input Mouse(LeaderInput kind, PressedButton b, int x, int y) {
  Input i;
  i.e.kind = kind;
  i.e.inLeader = true;
  i.e.button = b;
  i.e.point = {x, y};
  i.e.takesDoubleClicks = true;
  return i;
}
Input Down(int x, int y, PressedButton b = PressedButton::kLeft) { return Mouse(LeaderInput::kButtonDown, b, x, y); }
Input Up(int x, int y, PressedButton b = PressedButton::kLeft) { return Mouse(LeaderInput::kButtonUp, b, x, y); }
Input Move(int x, int y) { return Mouse(LeaderInput::kMove, PressedButton::kLeft, x, y); }
Input Wheel(int delta, int x, int y) {
  Input i = Mouse(LeaderInput::kWheel, PressedButton::kMiddle, x, y);
  i.e.wheelDelta = delta;
  return i;
}
Input Key(bool down, int vk, char32_t character = 0) {
  Input i;
  i.e.kind = down ? LeaderInput::kKeyDown : LeaderInput::kKeyUp;
  i.e.inLeader = true;
  i.e.virtualKey = vk;
  i.e.character = down ? character : 0;
  return i;
}
Input KeyDown(int vk, char32_t character = 0) { return Key(true, vk, character); }
Input KeyUp(int vk) { return Key(false, vk); }

Calls Translate(const std::vector<Input>& inputs, SyncOptions options = {}) {
  SyncTranslator t(options, PointerSettings{});
  FollowerCalls out;
  uint32_t now = 1000;
  for (const Input& i : inputs) {
    LeaderEvent e = i.e;
    // Events without a time of their own come 100 ms apart.
    if (e.timeMs == 0) e.timeMs = now += 100;
    now = e.timeMs;
    t.Add(e, out);
  }
  Calls texts;
  for (const FollowerCall& c : out) texts.push_back(Text(c));
  return texts;
}

TEST(SyncTranslator, MouseInputInTheLeaderBecomesTheSameCallsForTheFollowers) {
  struct Case {
    const char* name;
    std::vector<Input> inputs;
    Calls expected;
  } cases[] = {
      {"a click", {Down(10, 20), Up(10, 20)}, {"down left 10,20", "up left 10,20"}},
      {"a right and a middle click",
       {Down(5, 6, PressedButton::kRight), Up(5, 6, PressedButton::kRight), Down(7, 8, PressedButton::kMiddle),
        Up(7, 8, PressedButton::kMiddle)},
       {"down right 5,6", "up right 5,6", "down middle 7,8", "up middle 7,8"}},
      {"a double click, in a window that takes them",
       {Down(10, 20).At(1000), Up(10, 20).At(1050), Down(11, 21).At(1200), Up(11, 21).At(1250)},
       {"down left 10,20", "up left 10,20", "dbl left 11,21", "up left 11,21"}},
      {"a third quick press starts anew",
       {Down(10, 20).At(1000), Up(10, 20).At(1050), Down(10, 20).At(1100), Up(10, 20).At(1150), Down(10, 20).At(1200),
        Up(10, 20).At(1250)},
       {"down left 10,20", "up left 10,20", "dbl left 10,20", "up left 10,20", "down left 10,20", "up left 10,20"}},
      {"two presses in a window without double clicks stay presses",
       {Down(10, 20).At(1000).NoDoubleClicks(), Up(10, 20).At(1050), Down(10, 20).At(1200).NoDoubleClicks(),
        Up(10, 20).At(1250)},
       {"down left 10,20", "up left 10,20", "down left 10,20", "up left 10,20"}},
      {"too slow, too far apart, or another button: no double click",
       {Down(10, 20).At(1000), Up(10, 20).At(1050), Down(10, 20).At(1600), Up(10, 20).At(1650), Down(20, 20).At(1700),
        Up(20, 20).At(1750), Down(20, 20, PressedButton::kRight).At(1800), Up(20, 20, PressedButton::kRight).At(1850)},
       {"down left 10,20", "up left 10,20", "down left 10,20", "up left 10,20", "down left 20,20", "up left 20,20",
        "down right 20,20", "up right 20,20"}},
      {"a drag: the moves while the button is held, the release where it ends, also outside the leader",
       {Down(10, 10), Move(50, 40), Move(90, 80).Out(), Up(95, 85).Out()},
       {"down left 10,10", "move 50,40", "move 90,80", "up left 95,85"}},
      {"a click elsewhere is not sent, nor its release over the leader", {Down(10, 10).Out(), Up(10, 10)}, {}},
      {"hovering over the leader follows the pointer; away from it nothing goes",
       {Move(1, 2), Move(3, 4).Out(), Move(5, 6)},
       {"move 1,2", "move 5,6"}},
      {"a press whose release the hooks missed is let go before the next press",
       {Down(10, 10), Down(20, 20)},
       {"down left 10,10", "up left 20,20", "down left 20,20"}},
      {"a button held before synchronising: neither its press nor its release",
       {Down(10, 10).FromSystem(), Up(10, 10)},
       {}},
      {"a release the hooks missed, from the system's own state",
       {Down(10, 10), Up(10, 10).FromSystem()},
       {"down left 10,10", "up left 10,10"}},
      {"wheel notches; half notches add up; the wheel elsewhere is not sent",
       {Wheel(120, 3, 4), Wheel(-240, 3, 4), Wheel(60, 3, 4), Wheel(60, 3, 4), Wheel(120, 3, 4).Out()},
       {"wheel 1 3,4", "wheel -2 3,4", "wheel 1 3,4"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Translate(c.inputs), c.expected) << c.name;
}

TEST(SyncTranslator, MovesGoOnAtAPaceAndTheLastPlaceAlwaysDoes) {
  SyncTranslator t({}, PointerSettings{});
  FollowerCalls out;
  const auto move = [&](int x, uint32_t at) { t.Add(Move(x, 0).At(at).e, out); };
  move(1, 1000);  // the first goes at once
  move(2, 1005);  // held back: 20 ms have not passed
  move(3, 1010);  // replaces it
  uint32_t due = 0;
  ASSERT_TRUE(t.MoveDue(due));
  EXPECT_EQ(due, 1020u);
  t.Tick(1019, out);
  EXPECT_EQ(out.size(), 1u);
  t.Tick(1020, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(Text(out[1]), "move 3,0");
  EXPECT_FALSE(t.MoveDue(due));
  move(4, 1030);  // not yet 20 ms after the last that went
  move(5, 1045);  // 25 ms after it: goes
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(Text(out[2]), "move 5,0");
  // A press carries its own point: a move held back before it is dropped.
  move(6, 1050);
  t.Add(Down(7, 0).At(1052).e, out);
  EXPECT_FALSE(t.MoveDue(due));
  EXPECT_EQ(Text(out.back()), "down left 7,0");
}

TEST(SyncTranslator, KeysInTheLeaderBecomeKeysAndCharactersForTheFollowers) {
  constexpr int kShift = 0xA0, kCtrl = 0xA2, kRightCtrl = 0xA3, kAlt = 0xA4, kWin = 0x5B;
  struct Case {
    const char* name;
    std::vector<Input> inputs;
    Calls expected;
    bool asKeys = false;
  } cases[] = {
      {"typed letters go as the characters, their keys not at all",
       {KeyDown('A', U'a'), KeyUp('A'), KeyDown('B', U'b'), KeyUp('B')},
       {"char a", "char b"}},
      {"Chinese, as the leader's layout typed it", {KeyDown(0xE1, U'中'), KeyUp(0xE1)}, {"char 中"}},
      {"a character typed without a key (an input method's)", {KeyDown(0xE7, U'文'), KeyUp(0xE7)}, {"char 文"}},
      {"the keys an input method takes for itself are not sent", {KeyDown(0xE5), KeyUp(0xE5)}, {}},
      {"Shift goes as a key, the capital as the character",
       {KeyDown(kShift), KeyDown('A', U'A'), KeyUp('A'), KeyUp(kShift)},
       {"key down 16", "char A", "key up 16"}},
      {"keys that type nothing go as keys: Enter, Tab, F5, arrows, space",
       {KeyDown(0x0D, U'\r'), KeyUp(0x0D), KeyDown(0x09, U'\t'), KeyUp(0x09), KeyDown(0x74), KeyUp(0x74), KeyDown(0x25),
        KeyUp(0x25), KeyDown(0x20, U' '), KeyUp(0x20)},
       {"key down 13", "key up 13", "key down 9", "key up 9", "key down 116", "key up 116", "key down 37", "key up 37",
        "key down 32", "key up 32"}},
      {"a combination: the keys with Ctrl held, as keys",
       {KeyDown(kCtrl), KeyDown('C', U'\x03'), KeyUp('C'), KeyUp(kCtrl)},
       {"key down 17", "key down 67", "key up 67", "key up 17"}},
      {"with Alt or the Windows key a letter is a key too",
       {KeyDown(kAlt), KeyDown('F', U'f'), KeyUp('F'), KeyUp(kAlt), KeyDown(kWin), KeyDown('E', U'e'), KeyUp('E'),
        KeyUp(kWin)},
       {"key down 18", "key down 70", "key up 70", "key up 18", "key down 91", "key down 69", "key up 69",
        "key up 91"}},
      {"both Ctrl keys are one to a window: it goes up with the last",
       {KeyDown(kCtrl), KeyDown(kRightCtrl), KeyUp(kCtrl), KeyUp(kRightCtrl)},
       {"key down 17", "key down 17", "key up 17"}},
      {"a held key repeats",
       {KeyDown(0x28), KeyDown(0x28), KeyDown(0x28), KeyUp(0x28)},
       {"key down 40", "key down 40", "key down 40", "key up 40"}},
      {"a key typed elsewhere is not sent, nor its release", {KeyDown('A', U'a').Out(), KeyUp('A')}, {}},
      {"a key pressed in the leader goes up in the followers wherever it is released",
       {KeyDown(0x74), KeyDown(0x74).Out(), KeyUp(0x74).Out()},
       {"key down 116", "key up 116"}},
      {"a key held before synchronising: neither it nor its release",
       {KeyDown(kCtrl).FromSystem(), KeyDown('S', U's'), KeyUp('S'), KeyUp(kCtrl)},
       {"key down 83", "key up 83"}},
      {"asked for keys: letters and digits go as the keys",
       {KeyDown(kShift), KeyDown('A', U'A'), KeyUp('A'), KeyUp(kShift), KeyDown('1', U'1'), KeyUp('1')},
       {"key down 16", "key down 65", "key up 65", "key up 16", "key down 49", "key up 49"},
       true},
      {"asked for keys: a character without a key still goes as the character",
       {KeyDown(0xE7, U'文'), KeyUp(0xE7)},
       {"char 文"},
       true},
  };
  for (const Case& c : cases) {
    SyncOptions options;
    options.charactersAsKeys = c.asKeys;
    EXPECT_EQ(Translate(c.inputs, options), c.expected) << c.name;
  }
}

TEST(SyncTranslator, TheProgramsOwnHotkeysAreNeverPassedOn) {
  SyncOptions options;
  options.leftOut = {{0x78, 2}, {0x79, 0}};  // Ctrl+F9 and F10 alone
  const Calls calls =
      Translate({KeyDown(0xA2), KeyDown(0x78), KeyDown(0x78), KeyUp(0x78), KeyUp(0xA2), KeyDown(0x79), KeyUp(0x79),
                 KeyDown(0x78), KeyUp(0x78), KeyDown(0xA0), KeyDown(0x79), KeyUp(0x79), KeyUp(0xA0)},
                options);
  // Ctrl itself goes (it was pressed before F9); F9 without Ctrl and
  // Shift+F10 are not the hotkeys.
  EXPECT_EQ(calls, (Calls{"key down 17", "key up 17", "key down 120", "key up 120", "key down 16", "key down 121",
                          "key up 121", "key up 16"}));
}

TEST(SyncTranslator, KnowsWhileTheFollowersHoldSomethingAndForgetsItWhenWiped) {
  SyncTranslator t({}, PointerSettings{});
  FollowerCalls out;
  EXPECT_FALSE(t.AnythingHeld());
  t.Add(KeyDown('A', U'a').e, out);
  EXPECT_FALSE(t.AnythingHeld()) << "a character holds nothing down";
  t.Add(KeyDown(0x74).e, out);
  EXPECT_TRUE(t.AnythingHeld());
  t.Add(KeyUp(0x74).e, out);
  t.Add(Down(1, 1).e, out);
  EXPECT_TRUE(t.AnythingHeld());
  t.Wipe();
  EXPECT_FALSE(t.AnythingHeld());
  out.clear();
  t.Add(Up(1, 1).e, out);
  EXPECT_TRUE(out.empty()) << "after a wipe nothing is believed held";
}

}  // namespace
}  // namespace vorrel::testing
