#include "recorder/key_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorrel {
namespace {

constexpr uint32_t kSettle = 300;
constexpr uint64_t kForm = 5, kOther = 7;  // two top-level windows
constexpr FocusPlace kPlain{true, true, false, kForm};
constexpr FocusPlace kPassword{true, true, true, kForm};
constexpr FocusPlace kElsewhere{true, false, false, kOther};
constexpr FocusPlace kUnknown{false, false, false, 0};

// One thing the hook thread hands over.
struct Step {
  enum Kind { kFocus, kForeground, kKey, kClick, kBeat, kLook } kind;
  uint32_t stamp;
  FocusPlace place{};
  char32_t character = 0;
  int vk = 0;
  uint64_t root = 0;
  uint32_t until = 0;
};

Step Focus(uint32_t t, FocusPlace p) { return {Step::kFocus, t, p}; }
Step Foreground(uint32_t t, FocusPlace p) { return {Step::kForeground, t, p}; }
Step Key(uint32_t t, char32_t c) {
  return {Step::kKey, t, {}, c, static_cast<int>(c >= U'a' && c <= U'z' ? c - 32 : c)};
}
Step KeyCode(uint32_t t, int vk) { return {Step::kKey, t, {}, 0, vk}; }
Step Click(uint32_t t, uint64_t on = kForm) { return {Step::kClick, t, {}, 0, 0, on}; }
Step Beat(uint32_t t) { return {Step::kBeat, t}; }
// A change a look at the focus found: made at some time from `t` to `until`.
Step Found(uint32_t t, uint32_t until, FocusPlace p) { return {Step::kLook, t, p, 0, 0, 0, until}; }

// "t" typed into the target, "p" into a password box, "o" outside, "?"
// uncertain; "c" a click; "+" more waits.
std::string Verdicts(const InputEvents& events) {
  std::string out;
  for (const InputEvent& e : events) {
    if (e.kind == InputKind::kButtonDown) {
      out += 'c';
    } else if (e.kind == InputKind::kKeyDown) {
      out += e.placeUncertain ? '?' : !e.inTarget ? 'o' : e.passwordBox ? 'p' : 't';
    }
  }
  return out;
}

void Feed(KeyPlacer& placer, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    switch (s.kind) {
      case Step::kFocus: placer.AddFocus(s.stamp, s.place, false); break;
      case Step::kForeground: placer.AddFocus(s.stamp, s.place, true); break;
      case Step::kBeat:
        placer.AddHeartbeat(s.stamp);
        placer.AddLook(s.stamp);
        break;
      case Step::kLook: placer.AddFocusBetween(s.stamp, s.until, s.place); break;
      case Step::kKey: {
        InputEvent e;
        e.kind = InputKind::kKeyDown;
        e.virtualKey = s.vk;
        e.character = s.character;
        placer.AddInput(s.stamp, e);
        e.kind = InputKind::kKeyUp;
        placer.AddInput(s.stamp, e);
        break;
      }
      case Step::kClick: {
        InputEvent e;
        e.kind = InputKind::kButtonDown;
        e.root = s.root;
        placer.AddInput(s.stamp, e);
        e.kind = InputKind::kButtonUp;
        placer.AddInput(s.stamp, e);
        break;
      }
    }
  }
}

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::string decided;   // after the steps
  std::string finished;  // what Finish adds
};

TEST(KeyPlacer, DecidesEachKeyForItsOwnMoment) {
  const Case cases[] = {
      {"typing into a plain field", {Focus(0, kPlain), Key(10, 'a'), Key(20, 'b'), Beat(30)}, "tt", ""},
      {"typing into a password box", {Focus(0, kPassword), Key(10, 'a'), Beat(30)}, "p", ""},
      {"a password, then a click into a plain field at once: the focus moved after every password key",
       {Focus(0, kPassword), Key(1000, 'h'), Key(1010, 'u'), Key(1020, '2'), Click(1025), Focus(1040, kPlain),
        Key(1050, 'o'), Key(1060, 'k'), Beat(1500)},
       "pppctt",
       ""},
      {"the click into the password box is carried out after the first keys: they are uncertain",
       {Focus(0, kPlain), Click(1000), Key(1010, 's'), Key(1020, 'e'), Focus(1030, kPassword), Key(1040, 'c'),
        Beat(1400)},
       "c??p",
       ""},
      {"a Tab into the password box counts as a move too",
       {Focus(0, kPlain), KeyCode(1000, 0x09), Key(1010, 's'), Focus(1030, kPassword), Beat(1400)},
       "t?",
       ""},
      {"keys long after the last move are decided by the next heartbeat",
       {Focus(0, kPlain), Click(100), Key(2000, 'a'), Beat(2001)},
       "ct",
       ""},
      {"not decided before a heartbeat has passed the horizon",
       {Focus(0, kPlain), Click(1000), Key(1010, 'a'), Beat(1200)},
       "c",
       "?"},
      {"keys typed elsewhere just before the click on the target stay outside",
       {Focus(0, kElsewhere), Key(1000, 'x'), Key(1010, 'y'), Click(1015), Foreground(1020, kPlain), Key(1400, 'a'),
        Beat(1800)},
       "ooct",
       ""},
      {"a change that arrives late still counts by the time it was made",
       {Focus(0, kPassword), Key(1000, 'a'), Focus(990, kPlain), Beat(1100)},
       "t",
       ""},
      {"a change made at the key's own tick leaves its order open",
       {Focus(0, kPlain), Key(1000, 'a'), Focus(1000, kPassword), Beat(1100)},
       "?",
       ""},
      {"a focus that could not be asked is never guessed", {Focus(0, kUnknown), Key(10, 'a'), Beat(20)}, "?", ""},
      {"nothing known before the first change", {Key(10, 'a'), Beat(20)}, "?", ""},
      {"after the foreground changes, the focus change inside it within the settle time counts",
       {Focus(0, kElsewhere), Foreground(1000, kPlain), Key(1010, 'a'), Focus(1050, kPassword), Beat(1400)},
       "?",
       ""},
      {"inputs keep their order: a click waits for the key before it",
       {Focus(0, kPlain), Click(1000), Key(1010, 'a'), Beat(1100), Click(1150), Beat(1200)},
       "c",
       "?c"},
      {"password or outside: left out either way, as a password",
       {Focus(0, kPassword), Click(1000), Key(1010, 'a'), Focus(1020, kElsewhere), Beat(1400)},
       "cp",
       ""},
      {"typing, then a click on another window at once: the move there is the click's",
       {Focus(0, kPlain), Click(1000), Key(1100, 'a'), Key(1110, ' '), Key(1120, 'b'), Click(1200, kOther),
        Foreground(1210, kElsewhere), Focus(1211, kElsewhere), Beat(2000)},
       "ctttc",
       ""},
      {"a move to another window that no later click on it explains leaves the keys uncertain",
       {Focus(0, kPlain), Click(1000), Key(1100, 'a'), Click(1200, kForm), Foreground(1210, kElsewhere), Beat(2000)},
       "c?c",
       ""},
      {"a move inside the target is never put down to a later click",
       {Focus(0, kPlain), Click(1000), Key(1100, 'a'), Click(1200), Focus(1210, kPassword), Beat(2000)},
       "c?c",
       ""},
      {"a change only a look found: keys of its time are uncertain, those after it are placed",
       {Focus(0, kElsewhere), Key(990, 'x'), Click(1000), Key(1030, 'a'), Found(1020, 1040, kPlain), Key(1500, 'b'),
        Beat(2000)},
       "oc?t",
       ""},
      {"the stop click's change found by a look is still the click's",
       {Focus(0, kPlain), Click(100), Key(1000, 'a'), Click(1100, kOther), Found(1090, 1120, kElsewhere), Beat(2000)},
       "ctc",
       ""},
      {"the tick wraps",
       {Focus(0xFFFFFF00u, kPlain), Click(0xFFFFFFF0u), Key(0x20, 'a'), Focus(0x30, kPassword), Beat(0x200)},
       "c?",
       ""},
  };
  for (const Case& c : cases) {
    KeyPlacer placer(kSettle);
    Feed(placer, c.steps);
    InputEvents decided;
    placer.TakeDecided(decided);
    EXPECT_EQ(Verdicts(decided), c.decided) << c.name;
    InputEvents rest;
    placer.Finish(rest);
    EXPECT_EQ(Verdicts(rest), c.finished) << c.name;
    EXPECT_FALSE(placer.Waiting()) << c.name;
  }
}

TEST(KeyPlacer, VerdictOfThePossiblePlaces) {
  struct V {
    std::vector<FocusPlace> places;
    KeyVerdict verdict;
  };
  const V cases[] = {
      {{kPlain}, KeyVerdict::kTarget},
      {{kPlain, kPlain}, KeyVerdict::kTarget},
      {{kPassword}, KeyVerdict::kPassword},
      {{kElsewhere}, KeyVerdict::kOutside},
      {{kElsewhere, kPassword}, KeyVerdict::kPassword},
      {{kPlain, kPassword}, KeyVerdict::kUncertain},
      {{kPlain, kElsewhere}, KeyVerdict::kUncertain},
      {{kElsewhere, kUnknown}, KeyVerdict::kUncertain},
      {{}, KeyVerdict::kUncertain},
  };
  for (const V& v : cases) EXPECT_EQ(VerdictOf(v.places), v.verdict);
}

TEST(KeyPlacer, WhatMayMoveTheFocus) {
  const auto key = [](InputKind kind, int vk, char32_t c = 0) {
    InputEvent e;
    e.kind = kind;
    e.virtualKey = vk;
    e.character = c;
    return e;
  };
  InputEvent down;
  down.kind = InputKind::kButtonDown;
  InputEvent up;
  up.kind = InputKind::kButtonUp;
  InputEvent wheel;
  wheel.kind = InputKind::kWheel;
  struct M {
    const char* name;
    InputEvent e;
    bool commandHeld;
    bool moves;
  };
  const M cases[] = {
      {"button down", down, false, true},
      {"button up", up, false, true},
      {"wheel", wheel, false, false},
      {"a letter", key(InputKind::kKeyDown, 'A', U'a'), false, false},
      {"a Chinese character", key(InputKind::kKeyDown, 0xDE, U'中'), false, false},
      {"a letter with Ctrl", key(InputKind::kKeyDown, 'A', 1), true, true},
      {"space", key(InputKind::kKeyDown, 0x20, U' '), false, true},
      {"Tab", key(InputKind::kKeyDown, 0x09, U'\t'), false, true},
      {"Enter", key(InputKind::kKeyDown, 0x0D, U'\r'), false, true},
      {"an arrow", key(InputKind::kKeyDown, 0x25), false, true},
      {"Shift down", key(InputKind::kKeyDown, 0xA0), false, false},
      {"Ctrl down", key(InputKind::kKeyDown, 0xA2), false, false},
      {"Alt up", key(InputKind::kKeyUp, 0xA4), true, true},
      {"Windows up", key(InputKind::kKeyUp, 0x5B), true, true},
      {"space up", key(InputKind::kKeyUp, 0x20), false, true},
      {"a letter up", key(InputKind::kKeyUp, 'A'), false, false},
      {"Ctrl up", key(InputKind::kKeyUp, 0xA2), true, false},
  };
  for (const M& m : cases) EXPECT_EQ(MayMoveFocus(m.e, m.commandHeld), m.moves) << m.name;
}

TEST(KeyPlacer, AKeyWithCtrlHeldMovesTheFocusForTheKeysAfterIt) {
  KeyPlacer placer(kSettle);
  placer.AddFocus(0, kPlain, false);
  InputEvent e;
  e.kind = InputKind::kKeyDown;
  e.virtualKey = 0xA2;  // Ctrl down
  placer.AddInput(1000, e);
  e.virtualKey = 'L';  // Ctrl+L moves the focus in a browser
  e.character = 0x0C;
  placer.AddInput(1010, e);
  e.kind = InputKind::kKeyUp;
  e.virtualKey = 0xA2;
  placer.AddInput(1020, e);
  e.kind = InputKind::kKeyDown;
  e.virtualKey = 'A';
  e.character = U'a';
  placer.AddInput(1030, e);
  placer.AddFocus(1040, kPassword, false);
  placer.AddHeartbeat(1500);
  placer.AddLook(1500);
  InputEvents decided;
  placer.TakeDecided(decided);
  EXPECT_EQ(Verdicts(decided), "tt?");  // Ctrl, Ctrl+L, then the uncertain 'a'
}

TEST(KeyPlacer, NothingIsDecidedBeforeTheFocusWasLookedAtAfterTheKey) {
  KeyPlacer placer(kSettle);
  placer.AddFocus(0, kPlain, false);
  placer.AddLook(0);
  InputEvent e;
  e.kind = InputKind::kKeyDown;
  e.virtualKey = 'A';
  e.character = U'a';
  placer.AddInput(1000, e);
  placer.AddHeartbeat(2000);
  InputEvents decided;
  placer.TakeDecided(decided);
  EXPECT_TRUE(decided.empty());
  placer.AddLook(1001);
  placer.TakeDecided(decided);
  EXPECT_EQ(Verdicts(decided), "t");
}

TEST(KeyPlacer, WipeForgetsEverythingHeld) {
  KeyPlacer placer(kSettle);
  Feed(placer, {Focus(0, kPlain), Click(1000), Key(1010, 'a')});
  EXPECT_TRUE(placer.Waiting());
  placer.Wipe();
  EXPECT_FALSE(placer.Waiting());
  InputEvents rest;
  placer.Finish(rest);
  EXPECT_TRUE(rest.empty());
}

}  // namespace
}  // namespace vorrel
