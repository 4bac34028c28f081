#include "ui/hotkeys/hotkey_boxes.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

namespace vorrel {
namespace {

// The system's hotkey table: one owner per combination, refusals on request.
class FakeHotkeyPort : public HotkeyPort {
 public:
  struct Held {
    int modifiers, keyCode;
    bool operator<(const Held& o) const { return std::tie(modifiers, keyCode) < std::tie(o.modifiers, o.keyCode); }
  };
  std::map<int, Held> registered;     // id -> combination
  std::set<Held> heldElsewhere;       // taken by another program
  std::vector<int> attempts;          // ids in the order they were tried
  std::vector<int> unregistered;

  bool Register(int id, int modifiers, int keyCode) override {
    attempts.push_back(id);
    const Held h{modifiers, keyCode};
    if (heldElsewhere.count(h)) return false;
    for (const auto& [other, held] : registered) {
      if (!(held < h) && !(h < held)) return false;
    }
    return registered.emplace(id, h).second;
  }
  void Unregister(int id) override {
    unregistered.push_back(id);
    registered.erase(id);
  }
};

constexpr int kF5 = 116, kF6 = 117, kF9 = 120, kF24 = 135, kPause = 19, kTab = 9;
// A code no key name stands for.
constexpr int kNameless = 0xE8;

// One event in a box and what the box shows after it.
struct Step {
  enum Kind { kDown, kUp, kFocusLost } kind;
  HotkeyBox box;
  int key;
  const char* shows;
  bool losesFocus = false;
  std::string refusal = {};  // what the box says beside itself
};

Step Down(int key, const char* shows, bool completes = false, HotkeyBox box = HotkeyBox::kStart) {
  return {Step::kDown, box, key, shows, completes};
}
// A key the box refuses: it keeps its hotkey and the focus.
Step Refused(int key, const char* shows, std::string refusal, HotkeyBox box = HotkeyBox::kStart) {
  return {Step::kDown, box, key, shows, false, std::move(refusal)};
}
Step Up(int key, const char* shows, HotkeyBox box = HotkeyBox::kStart) { return {Step::kUp, box, key, shows}; }
Step Lost(const char* shows, HotkeyBox box = HotkeyBox::kStart) { return {Step::kFocusLost, box, 0, shows}; }

struct Scenario {
  const char* name;
  const char* startText;  // set up into the start box ("" for none)
  std::vector<Step> steps;
  // What the start box holds at the end: its text and its combination
  // registered with the system (modifiers, key), or none.
  const char* endText;
  int endModifiers;
  int endKey;
};

TEST(HotkeyBoxProcedure, EveryEdgeCase) {
  const Scenario scenarios[] = {
      {"Ctrl, Shift, then F5 registers Ctrl + Shift + F5",
       "Alt + S",
       {Down(kVkCtrl, "Ctrl + "), Down(kVkShift, "Ctrl + Shift + "), Down(kF5, "Ctrl + Shift + F5", true)},
       "Ctrl + Shift + F5", 3, kF5},
      {"Ctrl pressed and released brings the registered text back",
       "Alt + S",
       {Down(kVkCtrl, "Ctrl + "), Up(kVkCtrl, "Alt + S")},
       "Alt + S", 4, 'S'},
      {"releasing one of two modifiers also restores the registered text",
       "Alt + S",
       {Down(kVkCtrl, "Ctrl + "), Down(kVkShift, "Ctrl + Shift + "), Up(kVkShift, "Alt + S")},
       "Alt + S", 4, 'S'},
      {"without a hotkey, releasing shows the modifiers still held",
       "无",
       {Down(kVkCtrl, "Ctrl + "), Down(kVkAlt, "Ctrl + Alt + "), Up(kVkAlt, "Ctrl + "), Up(kVkCtrl, "无")},
       "无", 0, 0},
      {"a function key alone is a hotkey", "Alt + S", {Down(kF9, "F9", true)}, "F9", 0, kF9},
      {"key-up after completing keeps the new hotkey",
       "Alt + S",
       {Down(kVkAlt, "Alt + "), Down('Q', "Alt + Q", true), Up('Q', "Alt + Q"), Up(kVkAlt, "Alt + Q")},
       "Alt + Q", 4, 'Q'},
      {"Backspace clears the box", "Alt + S", {Down(kVkBackspace, "无", true)}, "无", 0, 0},
      {"Backspace with modifiers clears the box too",
       "Alt + S",
       {Down(kVkCtrl, "Ctrl + "), Down(kVkBackspace, "无", true)},
       "无", 0, 0},
      {"the Windows key clears the box", "Alt + S", {Down(kVkWin, "无", true)}, "无", 0, 0},
      {"Ctrl, then a click elsewhere restores the previous text",
       "Alt + S",
       {Down(kVkCtrl, "Ctrl + "), Lost("Alt + S")},
       "Alt + S", 4, 'S'},
      {"a key without a name in an empty box shows 无", "无", {Down(kNameless, "无")}, "无", 0, 0},
      {"an unfinished combination in an empty box falls back to 无", "无", {Down(kVkShift, "Shift + "), Lost("无")}, "无",
       0, 0},
      {"losing the focus keeps a finished text", "Alt + S", {Lost("Alt + S")}, "Alt + S", 4, 'S'},
      {"a key without a name completes nothing and hides nothing",
       "Alt + S",
       {Down(kNameless, "Alt + S"), Down(kVkCtrl, "Ctrl + "), Down(kNameless, "Ctrl + "), Up(kVkCtrl, "Alt + S")},
       "Alt + S", 4, 'S'},
      {"the modifier flags end with a completed combination",
       "Alt + S",
       {Down(kVkCtrl, "Ctrl + "), Down(kF5, "Ctrl + F5", true), Down(kF6, "F6", true)},
       "F6", 0, kF6},
      {"the modifier flags end when the box loses the focus",
       "Alt + S",
       {Down(kVkCtrl, "Ctrl + "), Lost("Alt + S"), Down(kF9, "F9", true)},
       "F9", 0, kF9},
      {"the flags are shared by the boxes",
       "Alt + S",
       {Down(kVkCtrl, "Ctrl + ", false, HotkeyBox::kPause), Up('Q', "Alt + D", HotkeyBox::kPause),
        Down(kVkShift, "Ctrl + Shift + "),
        Down('Z', "Ctrl + Shift + Z", true)},
       "Ctrl + Shift + Z", 3, 'Z'},
      {"a combination another box holds is refused: the box keeps its hotkey and says which box holds it",
       "Alt + S",
       {Down(kVkAlt, "Alt + "), Refused('D', "Alt + S", "Alt + D 已用于暂停"), Up(kVkAlt, "Alt + S"), Lost("Alt + S")},
       "Alt + S", 4, 'S'},
      {"after a refusal the modifiers still held count for the next key",
       "Alt + S",
       {Down(kVkAlt, "Alt + "), Refused('D', "Alt + S", "Alt + D 已用于暂停"), Down('Q', "Alt + Q", true)},
       "Alt + Q", 4, 'Q'},
      {"a letter alone is refused, the box keeps its hotkey",
       "Alt + S",
       {Refused('A', "Alt + S", NeedsModifierNote("A")), Lost("Alt + S")},
       "Alt + S", 4, 'S'},
      {"Tab alone is refused", "Alt + S", {Refused(kTab, "Alt + S", NeedsModifierNote("Tab"))}, "Alt + S", 4, 'S'},
      {"a typing key alone in an empty box leaves it at 无", "无", {Refused('1', "无", NeedsModifierNote("1"))}, "无", 0, 0},
      {"Shift + a letter is refused, for Shift types it",
       "Alt + S",
       {Down(kVkShift, "Shift + "), Refused('A', "Alt + S", NeedsModifierNote("Shift + A")), Up(kVkShift, "Alt + S")},
       "Alt + S", 4, 'S'},
      {"Shift + F5 is a hotkey", "Alt + S", {Down(kVkShift, "Shift + "), Down(kF5, "Shift + F5", true)}, "Shift + F5",
       2, kF5},
      {"Pause alone is a hotkey", "Alt + S", {Down(kPause, "Pause", true)}, "Pause", 0, kPause},
      {"F24 alone is a hotkey", "Alt + S", {Down(kF24, "F24", true)}, "F24", 0, kF24},
      {"Ctrl + a letter is a hotkey", "Alt + S", {Down(kVkCtrl, "Ctrl + "), Down('A', "Ctrl + A", true)}, "Ctrl + A", 1,
       'A'},
      {"a combination another program holds is refused and kept, marked",
       "Alt + S",
       {Down(kVkCtrl, "Ctrl + "), Down('H', "Ctrl + H 被占用", true), Up(kVkCtrl, "Ctrl + H 被占用")},
       "Ctrl + H 被占用", 0, 0},
      {"pressing the same combination again re-registers it",
       "Alt + S",
       {Down(kVkAlt, "Alt + "), Down('S', "Alt + S", true)},
       "Alt + S", 4, 'S'},
  };
  for (const Scenario& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    FakeHotkeyPort port;
    port.heldElsewhere.insert({kHotkeyCtrl, 'H'});
    HotkeyBoxes boxes(port);
    if (*sc.startText) boxes.SetUp(HotkeyBox::kStart, sc.startText);
    boxes.SetUp(HotkeyBox::kPause, "Alt + D");
    int n = 0;
    for (const Step& step : sc.steps) {
      SCOPED_TRACE(++n);
      HotkeyKeyOutcome outcome;
      switch (step.kind) {
        case Step::kDown: outcome = boxes.KeyDown(step.box, step.key); break;
        case Step::kUp: boxes.KeyUp(step.box, step.key); break;
        case Step::kFocusLost: boxes.FocusLost(step.box); break;
      }
      EXPECT_EQ(boxes.Text(step.box), step.shows);
      EXPECT_EQ(outcome.completed, step.losesFocus);
      EXPECT_EQ(outcome.refusal, step.refusal);
    }
    EXPECT_EQ(boxes.Text(HotkeyBox::kStart), sc.endText);
    const int id = boxes.IdOf(HotkeyBox::kStart);
    if (sc.endKey == 0) {
      EXPECT_EQ(id, 0);
    } else {
      ASSERT_TRUE(port.registered.count(id));
      EXPECT_EQ(port.registered[id].modifiers, sc.endModifiers);
      EXPECT_EQ(port.registered[id].keyCode, sc.endKey);
    }
    // Nothing stays registered for the start box but its current hotkey.
    const int pauseId = boxes.IdOf(HotkeyBox::kPause);
    for (const auto& [held, combination] : port.registered) {
      EXPECT_TRUE(held == id || held == pauseId) << held;
    }
    // Pause box untouched by any start-box event.
    EXPECT_EQ(boxes.Text(HotkeyBox::kPause), "Alt + D");
  }
}

TEST(HotkeyBoxProcedure, CompletionReplacesTheRecordAndUnregistersTheOldId) {
  FakeHotkeyPort port;
  HotkeyBoxes boxes(port);
  boxes.SetUp(HotkeyBox::kExit, "Alt + X");
  const int old = boxes.IdOf(HotkeyBox::kExit);
  boxes.KeyDown(HotkeyBox::kExit, kVkCtrl);
  boxes.KeyDown(HotkeyBox::kExit, kF5);
  ASSERT_TRUE(boxes.Record(HotkeyBox::kExit).has_value());
  const HotkeyRecord& r = *boxes.Record(HotkeyBox::kExit);
  EXPECT_EQ(r.keyCode, kF5);
  EXPECT_EQ(r.modifiers, kHotkeyCtrl);
  EXPECT_EQ(r.text, "Ctrl + F5");
  EXPECT_EQ(r.id, old + 1);
  EXPECT_EQ(port.unregistered, std::vector<int>{old});
  // A cleared box keeps a record with id 0, and unregisters nothing more.
  boxes.KeyDown(HotkeyBox::kExit, kVkBackspace);
  EXPECT_EQ(boxes.Record(HotkeyBox::kExit)->id, 0);
  EXPECT_EQ(boxes.Record(HotkeyBox::kExit)->text, "无");
  boxes.KeyDown(HotkeyBox::kExit, kVkWin);
  EXPECT_EQ(port.unregistered, (std::vector<int>{old, old + 1}));
  EXPECT_TRUE(port.registered.empty());
}

TEST(HotkeyBoxSetUp, ParsesRegistersAndShows) {
  using K = HotkeySetUpOutcome::Kind;
  struct Case {
    const char* text;
    const char* shows;
    bool registered;
    K kind;
  } cases[] = {
      {"Alt + S", "Alt + S", true, K::kRegistered},
      {"Ctrl + Num +", "Ctrl + Num +", true, K::kRegistered},
      {"Shift + Ctrl + A", "Ctrl + Shift + A", true, K::kRegistered},
      {"F9", "F9", true, K::kRegistered},
      {"F24", "F24", true, K::kRegistered},
      {"ScrollLock", "ScrollLock", true, K::kRegistered},
      {"无", "无", false, K::kNone},
      {"", "无", false, K::kNone},
      {"Foo", "无", false, K::kNone},
      {"Ctrl + ", "无", false, K::kNone},
      {"Ctrl + H", "Ctrl + H 被占用", false, K::kTakenElsewhere},
      // Saved by an earlier release, which took any key: never registered.
      {"Tab", "无", false, K::kNeedsModifier},
      {"Shift + A", "无", false, K::kNeedsModifier},
      {"Alt + D", "无", false, K::kUsedByBox},  // the pause box holds it
  };
  for (const auto& c : cases) {
    FakeHotkeyPort port;
    port.heldElsewhere.insert({kHotkeyCtrl, 'H'});
    HotkeyBoxes boxes(port);
    ASSERT_EQ(boxes.SetUp(HotkeyBox::kPause, "Alt + D").kind, K::kRegistered);
    const HotkeySetUpOutcome outcome = boxes.SetUp(HotkeyBox::kResume, c.text);
    EXPECT_EQ(outcome.kind, c.kind) << c.text;
    EXPECT_EQ(boxes.Text(HotkeyBox::kResume), c.shows) << c.text;
    EXPECT_EQ(boxes.IdOf(HotkeyBox::kResume) != 0, c.registered) << c.text;
    EXPECT_EQ(port.registered.size(), c.registered ? 2u : 1u) << c.text;
    if (c.kind == K::kUsedByBox) {
      EXPECT_EQ(outcome.other, HotkeyBox::kPause);
    }
    // Named in the log as the boxes write it.
    const HotkeyCombination read = ParseHotkeyText(c.text);
    if (c.kind != K::kNone) {
      EXPECT_EQ(outcome.combination, FormatHotkeyText(read.modifiers, read.keyCode)) << c.text;
    }
    // What the box keeps for the settings file: a combination another
    // program holds is kept to be tried again; a refused one is not.
    EXPECT_EQ(boxes.SettledText(HotkeyBox::kResume), c.kind == K::kTakenElsewhere ? c.text : c.shows) << c.text;
  }
}

// The log line names another program only when another program holds the
// hotkey; one of the boxes is named by its action.
TEST(HotkeyBoxSetUp, LogLinesSayWhoHoldsAHotkey) {
  using K = HotkeySetUpOutcome::Kind;
  struct Case {
    HotkeyBox box;
    HotkeySetUpOutcome outcome;
    const char* line;
  } cases[] = {
      {HotkeyBox::kStart, {K::kTakenElsewhere, "Alt + S"}, "开始的热键Alt + S被其他程序占用，没有注册"},
      {HotkeyBox::kPause, {K::kUsedByBox, "Alt + S", HotkeyBox::kStart}, "暂停的热键Alt + S已用于开始"},
      {HotkeyBox::kExit, {K::kNeedsModifier, "Tab"}, "退出的热键Tab是打字要用的键，已清除"},
      {HotkeyBox::kResume, {K::kRegistered, "Alt + F"}, ""},
      {HotkeyBox::kResume, {K::kNone}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HotkeySetUpLogLine(c.box, c.outcome), c.line) << c.line;
  EXPECT_EQ(UsedByBoxNote("Alt + S", HotkeyBox::kStart), "Alt + S 已用于开始");
}

TEST(HotkeyBoxSetUp, FourDefaultsGetConsecutiveIdsFrom33001) {
  FakeHotkeyPort port;
  HotkeyBoxes boxes(port);
  const char* texts[] = {"Alt + S", "Alt + D", "Alt + F", "Alt + X"};
  for (int i = 0; i < kHotkeyBoxCount; ++i) boxes.SetUp(static_cast<HotkeyBox>(i), texts[i]);
  for (int i = 0; i < kHotkeyBoxCount; ++i) EXPECT_EQ(boxes.IdOf(static_cast<HotkeyBox>(i)), 33001 + i);
  EXPECT_FALSE(boxes.IsOurs(33000));
  EXPECT_TRUE(boxes.IsOurs(33001));
  EXPECT_TRUE(boxes.IsOurs(33004));
  EXPECT_FALSE(boxes.IsOurs(33005));
}

TEST(HotkeyIds, EveryAttemptTakesANewIdAndFailuresToo) {
  FakeHotkeyPort port;
  port.heldElsewhere.insert({kHotkeyAlt, 'S'});
  HotkeyBoxes boxes(port);
  boxes.SetUp(HotkeyBox::kStart, "Alt + S");  // refused: 33001 spent
  EXPECT_EQ(boxes.IdOf(HotkeyBox::kStart), 0);
  EXPECT_EQ(boxes.SettledText(HotkeyBox::kStart), "Alt + S");  // saved as it is, never as 无
  boxes.SetUp(HotkeyBox::kPause, "Alt + D");
  boxes.KeyDown(HotkeyBox::kPause, kF9);
  boxes.KeyDown(HotkeyBox::kPause, kVkAlt);
  boxes.KeyDown(HotkeyBox::kPause, 'D');  // the same as before, a new id all the same
  EXPECT_EQ(port.attempts, (std::vector<int>{33001, 33002, 33003, 33004}));
  EXPECT_EQ(boxes.IdOf(HotkeyBox::kPause), 33004);
  EXPECT_TRUE(boxes.IsOurs(33001));  // a refused id was still handed out
}

TEST(HotkeyIds, AllocatorStopsAtTheLastUsableId) {
  HotkeyIdAllocator ids;
  int last = 0, count = 0;
  for (int id = ids.Next(); id != 0; id = ids.Next()) {
    EXPECT_EQ(id, last == 0 ? 33001 : last + 1);
    last = id;
    ++count;
  }
  EXPECT_EQ(last, 0xBFFF);
  EXPECT_EQ(count, 0xBFFF - 33001 + 1);
  EXPECT_EQ(ids.Next(), 0);
  EXPECT_TRUE(ids.WasIssued(0xBFFF));
  EXPECT_FALSE(ids.WasIssued(0));
}

TEST(HotkeyBoxes, SettledTextResolvesAnUnfinishedPrefix) {
  FakeHotkeyPort port;
  HotkeyBoxes boxes(port);
  boxes.SetUp(HotkeyBox::kStart, "F9");
  boxes.SetUp(HotkeyBox::kPause, "无");
  boxes.KeyDown(HotkeyBox::kStart, kVkCtrl);
  boxes.KeyDown(HotkeyBox::kPause, kVkShift);
  EXPECT_EQ(boxes.Text(HotkeyBox::kStart), "Ctrl + ");
  EXPECT_EQ(boxes.SettledText(HotkeyBox::kStart), "F9");
  EXPECT_EQ(boxes.SettledText(HotkeyBox::kPause), "无");
  EXPECT_EQ(boxes.SettledText(HotkeyBox::kResume), "无");
}

// Any sequence of events: every box shows "无", an unfinished prefix or the
// text of what it holds; exactly the boxes' ids are registered; no id twice;
// no typing key alone and no combination in two boxes.
TEST(HotkeyBoxProcedure, RandomEventsKeepTheBoxesAndTheSystemInStep) {
  FakeHotkeyPort port;
  port.heldElsewhere.insert({kHotkeyCtrl, 'H'});
  HotkeyBoxes boxes(port);
  const char* texts[] = {"Alt + S", "Alt + D", "Alt + F", "Alt + X"};
  for (int i = 0; i < kHotkeyBoxCount; ++i) boxes.SetUp(static_cast<HotkeyBox>(i), texts[i]);
  const int keys[] = {kVkCtrl, kVkShift, kVkAlt, kVkBackspace, kVkWin, 'A', 'D', 'H', 'S', kF5, kF9, kTab, kPause,
                      kNameless, 107, 0};
  std::mt19937 random(1234);
  for (int step = 0; step < 20000; ++step) {
    const auto box = static_cast<HotkeyBox>(random() % kHotkeyBoxCount);
    const int key = keys[random() % std::size(keys)];
    switch (random() % 4) {
      case 0: boxes.KeyDown(box, key); break;
      case 1: boxes.KeyUp(box, key); break;
      case 2: boxes.FocusGained(box); break;
      default: boxes.FocusLost(box); break;
    }
    std::set<int> ids;
    std::set<std::pair<int, int>> held;
    for (int i = 0; i < kHotkeyBoxCount; ++i) {
      const auto b = static_cast<HotkeyBox>(i);
      // No box holds a typing key alone, and no two boxes one combination.
      if (const auto& r = boxes.Record(b); r && r->text != "无") {
        EXPECT_TRUE(HotkeyAllowed(r->modifiers, r->keyCode)) << step << " " << r->text;
        EXPECT_TRUE(held.insert({r->modifiers, r->keyCode}).second) << step << " " << r->text;
      }
      const std::string& text = boxes.Text(b);
      const int id = boxes.IdOf(b);
      const bool live = id != 0 && boxes.Record(b)->live;
      if (live) {
        ASSERT_TRUE(port.registered.count(id)) << step;
        const auto& held = port.registered[id];
        EXPECT_EQ(boxes.Record(b)->text, FormatHotkeyText(held.modifiers, held.keyCode));
        ids.insert(id);
      } else {
        EXPECT_FALSE(port.registered.count(id)) << step;
      }
      const bool prefix = text.size() >= 3 && text.compare(text.size() - 3, 3, " + ") == 0;
      if (!prefix && text != "无") {
        const std::string& held = boxes.Record(b)->text;
        EXPECT_EQ(text, id != 0 ? held : held + " 被占用") << step;
      }
      // What a close saves is never 无 for a box that holds a combination.
      const auto& record = boxes.Record(b);
      EXPECT_EQ(boxes.SettledText(b), record ? record->text : "无") << step;
    }
    EXPECT_EQ(ids.size(), port.registered.size()) << step;
  }
}

// While a box has the focus no hotkey is registered, so a combination
// pressed in it only assigns; losing the focus registers every one again
// under its own id.
TEST(HotkeyBoxes, HotkeysRestWhileABoxHasTheFocus) {
  FakeHotkeyPort port;
  HotkeyBoxes boxes(port);
  int changes = 0;
  boxes.SetTextsChanged([&] { ++changes; });
  const char* texts[] = {"Alt + S", "Alt + D", "Alt + F", "Alt + X"};
  for (int i = 0; i < kHotkeyBoxCount; ++i) boxes.SetUp(static_cast<HotkeyBox>(i), texts[i]);
  boxes.FocusGained(HotkeyBox::kExit);
  EXPECT_TRUE(port.registered.empty());
  EXPECT_EQ(boxes.Text(HotkeyBox::kStart), "Alt + S");  // texts stay
  EXPECT_EQ(boxes.IdOf(HotkeyBox::kStart), 33001);
  boxes.FocusLost(HotkeyBox::kExit);
  ASSERT_EQ(port.registered.size(), 4u);
  for (int i = 0; i < kHotkeyBoxCount; ++i) EXPECT_TRUE(port.registered.count(33001 + i));
  EXPECT_EQ(changes, 0);

  // Alt + X assigned in the exit box while it has the focus: the exit
  // hotkey rests, so the same combination registers anew.
  boxes.FocusGained(HotkeyBox::kExit);
  boxes.KeyDown(HotkeyBox::kExit, kVkAlt);
  EXPECT_TRUE(boxes.KeyDown(HotkeyBox::kExit, 'X').completed);
  EXPECT_EQ(boxes.Text(HotkeyBox::kExit), "Alt + X");
  boxes.FocusLost(HotkeyBox::kExit);
  EXPECT_EQ(port.registered.size(), 4u);

  // A combination taken by another program meanwhile comes back refused,
  // shown so, and is tried again at the next focus loss.
  boxes.FocusGained(HotkeyBox::kPause);
  port.heldElsewhere.insert({kHotkeyAlt, 'F'});
  boxes.FocusLost(HotkeyBox::kPause);
  EXPECT_EQ(boxes.Text(HotkeyBox::kResume), "Alt + F 被占用");
  EXPECT_EQ(boxes.SettledText(HotkeyBox::kResume), "Alt + F");
  EXPECT_EQ(changes, 1);
  port.heldElsewhere.clear();
  boxes.FocusGained(HotkeyBox::kPause);
  boxes.FocusLost(HotkeyBox::kPause);
  EXPECT_EQ(boxes.Text(HotkeyBox::kResume), "Alt + F");
  EXPECT_NE(boxes.IdOf(HotkeyBox::kResume), 0);
  EXPECT_EQ(changes, 2);

  // Released for good at the end: nothing registers again.
  boxes.Release();
  EXPECT_TRUE(port.registered.empty());
  boxes.FocusLost(HotkeyBox::kPause);
  boxes.KeyDown(HotkeyBox::kPause, kF9);
  EXPECT_TRUE(port.registered.empty());
  EXPECT_EQ(boxes.SettledText(HotkeyBox::kStart), "Alt + S");
}

}  // namespace
}  // namespace vorrel
