#include "automation/key_messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "automation/window_messages.h"
#include "fake_window_system.h"

namespace vorrel::testing {
namespace {

struct KeyEvent {
  int key;
  bool up;
};

// "SYSDOWN 12 20120001": the kind, the key and the lParam in hexadecimal,
// the scan byte taken to be the key's own code.
std::vector<std::string> Messages(KeyMessages& keys, const std::vector<KeyEvent>& events) {
  std::vector<std::string> out;
  for (const KeyEvent& e : events) {
    const KeyMessage m = keys.Next(e.key, e.key & 0x7F, e.up);
    const char* kind = m.message == msg::kKeyDown      ? "DOWN"
                       : m.message == msg::kKeyUp      ? "UP"
                       : m.message == msg::kSysKeyDown ? "SYSDOWN"
                       : m.message == msg::kSysKeyUp   ? "SYSUP"
                                                       : "?";
    char text[48];
    std::snprintf(text, sizeof text, "%s %X %08X", kind, static_cast<unsigned>(e.key),
                  static_cast<unsigned>(static_cast<std::uint32_t>(m.lParam)));
    out.push_back(text);
  }
  return out;
}

constexpr int kAlt = 0x12, kCtrl = 0x11, kShift = 0x10, kI = 0x49, kF10 = 0x79;

// The sequences the system makes for a user's keys: system keys under Alt
// with the context bit (29) while Alt is down, Alt's own up a system key
// only when Alt was pressed alone, Ctrl+Alt plain keys.
TEST(KeyMessages, KeysUnderAltAreSystemKeysAsTheSystemMakesThem) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> events;
    std::vector<std::string> expected;
  } cases[] = {
      {"Alt+I, released in the order pressed",
       {{kAlt, false}, {kI, false}, {kI, true}, {kAlt, true}},
       {"SYSDOWN 12 20120001", "SYSDOWN 49 20490001", "SYSUP 49 E0490001", "UP 12 C0120001"}},
      {"Alt+I, Alt released first (the order of a combination line)",
       {{kAlt, false}, {kI, false}, {kAlt, true}, {kI, true}},
       {"SYSDOWN 12 20120001", "SYSDOWN 49 20490001", "UP 12 C0120001", "UP 49 C0490001"}},
      {"Alt alone: its up is a system key too, without the context bit",
       {{kAlt, false}, {kAlt, true}},
       {"SYSDOWN 12 20120001", "SYSUP 12 C0120001"}},
      {"the left and right Alt keys are Alt",
       {{0xA4, false}, {kI, false}, {kI, true}, {0xA4, true}, {0xA5, false}, {0xA5, true}},
       {"SYSDOWN A4 20240001", "SYSDOWN 49 20490001", "SYSUP 49 E0490001", "UP A4 C0240001",
        "SYSDOWN A5 20250001", "SYSUP A5 C0250001"}},
      {"Alt+Ctrl+I: plain keys with the context bit, Ctrl's up under Alt a system key",
       {{kAlt, false}, {kCtrl, false}, {kI, false}, {kI, true}, {kCtrl, true}, {kAlt, true}},
       {"SYSDOWN 12 20120001", "DOWN 11 20110001", "DOWN 49 20490001", "UP 49 E0490001", "SYSUP 11 E0110001",
        "UP 12 C0120001"}},
      {"Ctrl first, then Alt: Alt too is a plain key",
       {{kCtrl, false}, {kAlt, false}, {kAlt, true}, {kCtrl, true}},
       {"DOWN 11 00110001", "DOWN 12 20120001", "UP 12 C0120001", "UP 11 C0110001"}},
      {"Ctrl+I and Shift+I: plain keys",
       {{kCtrl, false}, {kI, false}, {kCtrl, true}, {kI, true}, {kShift, false}, {kI, false}, {kShift, true},
        {kI, true}},
       {"DOWN 11 00110001", "DOWN 49 00490001", "UP 11 C0110001", "UP 49 C0490001", "DOWN 10 00100001",
        "DOWN 49 00490001", "UP 10 C0100001", "UP 49 C0490001"}},
      {"Alt+Shift: Shift is a system key under Alt",
       {{kAlt, false}, {kShift, false}, {kShift, true}, {kAlt, true}},
       {"SYSDOWN 12 20120001", "SYSDOWN 10 20100001", "SYSUP 10 E0100001", "UP 12 C0120001"}},
      {"F10 is a system key by itself",
       {{kF10, false}, {kF10, true}, {kI, false}, {kI, true}},
       {"SYSDOWN 79 00790001", "SYSUP 79 C0790001", "DOWN 49 00490001", "UP 49 C0490001"}},
  };
  for (const Case& c : cases) {
    KeyMessages keys;
    EXPECT_EQ(Messages(keys, c.events), c.expected) << c.name;
  }
}

TEST(KeyMessages, ForgettingLeavesNothingDown) {
  KeyMessages keys;
  Messages(keys, {{kAlt, false}, {kCtrl, false}});
  keys.Forget();
  EXPECT_EQ(Messages(keys, {{kI, false}, {kI, true}}), (std::vector<std::string>{"DOWN 49 00490001", "UP 49 C0490001"}));
}

TEST(KeyMessages, ACharacterCarriesRepeatCountOneAndItsKeysScanCode) {
  FakeSystem fake;  // printable ASCII has keys: 0x10 plus a third of the code
  EXPECT_EQ(CharacterLParam(fake, u'a'), 0x00300001);
  EXPECT_EQ(CharacterLParam(fake, u','), 0x001E0001);
  EXPECT_EQ(CharacterLParam(fake, u'中'), 0x00000001) << "no key: the repeat count alone";
}

}  // namespace
}  // namespace vorrel::testing
