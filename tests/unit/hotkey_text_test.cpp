#include "ui/hotkeys/hotkey_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vorrel {
namespace {

// Every name of the hotkey texts, as saved files hold them.
std::map<int, std::string> ExpectedNames() {
  std::map<int, std::string> names = {
      {8, "Backspace"},   {9, "Tab"},      {12, "Clear"},   {13, "Enter"},   {16, "Shift"},         {17, "Ctrl"},
      {18, "Alt"},        {19, "Pause"},   {20, "CapsLock"}, {27, "Esc"},           {32, "Space"},
      {33, "PgUp"},       {34, "PgDn"},    {35, "End"},     {36, "Home"},          {37, "←"},
      {38, "↑"},          {39, "→"},       {40, "↓"},       {45, "Ins"},           {46, "Del"},
      {91, "Win"},        {93, "Menu"},    {106, "Num *"},  {107, "Num +"},        {109, "Num -"},
      {110, "Num ."},     {111, "Num /"},  {144, "NumLock"}, {145, "ScrollLock"},  {174, "AudioVolumeDown"},
      {175, "AudioVolumeUp"}, {179, "MediaPlayPause"},      {181, "LaunchMediaPlaye"},
      {186, ";"},         {187, "="},      {188, ","},      {189, "-"},            {190, "."},
      {191, "/"},         {192, "`"},      {219, "["},      {220, "\\"},           {221, "]"},
      {222, "'"},
  };
  for (int d = 0; d <= 9; ++d) names[48 + d] = std::to_string(d);
  for (int c = 0; c < 26; ++c) names[65 + c] = std::string(1, static_cast<char>('A' + c));
  for (int d = 0; d <= 9; ++d) names[96 + d] = "Num " + std::to_string(d);
  for (int f = 1; f <= 24; ++f) names[111 + f] = "F" + std::to_string(f);
  return names;
}

TEST(HotkeyKeyNames, EveryCodeHasExactlyItsNameBothWays) {
  const auto expected = ExpectedNames();
  EXPECT_EQ(expected.size(), 115u);
  for (int code = -1; code <= 256; ++code) {
    const auto it = expected.find(code);
    const std::string name = it == expected.end() ? "" : it->second;
    EXPECT_EQ(HotkeyNameFromCode(code), name) << code;
    if (!name.empty()) {
      EXPECT_EQ(HotkeyCodeFromName(name), code) << name;
    }
  }
  EXPECT_EQ(std::string("LaunchMediaPlaye").size(), 16u);
}

TEST(HotkeyKeyNames, UnknownNamesHaveCodeZero) {
  for (const char* name : {"", "LaunchMediaPlayer", "a", "f5", "F25", "F0", "Num+", "num 1", "Enter ", " A", "Ctrl + A",
                           "Backspace键", "退格键", "无"}) {
    EXPECT_EQ(HotkeyCodeFromName(name), 0) << name;
  }
}

// A key that typing uses is a hotkey only with Ctrl or Alt: registered
// alone (or with Shift, which types its other character), it would be taken
// from every program.
TEST(HotkeyAllowed, TypingKeysNeedCtrlOrAlt) {
  constexpr int kNone = 0, kCtrl = kHotkeyCtrl, kShift = kHotkeyShift, kAlt = kHotkeyAlt;
  struct Case {
    int modifiers;
    int key;
    bool allowed;
  } cases[] = {
      // Typing and editing keys alone.
      {kNone, 'A', false}, {kNone, '1', false}, {kNone, 9, false},    // Tab
      {kNone, 13, false},  {kNone, 27, false},  {kNone, 32, false},   // Enter, Esc, Space
      {kNone, 8, false},   {kNone, 20, false},  {kNone, 144, false},  // Backspace, CapsLock, NumLock
      {kNone, 33, false},  {kNone, 34, false},  {kNone, 35, false},   // PgUp, PgDn, End
      {kNone, 36, false},  {kNone, 37, false},  {kNone, 40, false},   // Home, the arrows
      {kNone, 45, false},  {kNone, 46, false},  {kNone, 93, false},   // Ins, Del, Menu
      {kNone, 96, false},  {kNone, 105, false}, {kNone, 107, false},  // the keypad with Num Lock on
      {kNone, 110, false}, {kNone, 186, false}, {kNone, 222, false},  // Num ., ; and '
      // Shift types the key's other character.
      {kShift, 'A', false}, {kShift, 9, false}, {kShift, 32, false}, {kShift, 37, false},
      // The keys no typing uses.
      {kNone, 112, true},  {kNone, 123, true},  {kNone, 124, true},   // F1, F12, F13
      {kNone, 135, true},  {kNone, 19, true},   {kNone, 145, true},   // F24, Pause, ScrollLock
      {kNone, 12, true},   {kNone, 174, true},  {kNone, 175, true},   // Clear, the volume keys
      {kNone, 179, true},  {kNone, 181, true},  {kShift, 116, true},  // media keys, Shift + F5
      {kNone, 111, false}, {kNone, 136, false},                       // Num / and the code after F24
      // Ctrl or Alt make any key a hotkey.
      {kCtrl, 'A', true},  {kAlt, 'S', true},   {kCtrl | kShift, 'Z', true},
      {kCtrl, 9, true},    {kShift | kAlt, 220, true}, {kAlt, 37, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HotkeyAllowed(c.modifiers, c.key), c.allowed) << c.modifiers << " + " << c.key;
  }
}

// The forms a box tries, the first that fits shown: never a word or the
// mark cut in two.
TEST(HotkeyText, FormsFromTheWholeTextDownToTheKey) {
  using Forms = std::vector<std::string>;
  struct Case {
    const char* shown;
    Forms forms;
  } cases[] = {
      {"无", {"无"}},
      {"F9", {"F9"}},
      {"Num +", {"Num +"}},
      {"Alt + S", {"Alt + S", "Alt+S", "…+S"}},
      {"Alt + S 被占用", {"Alt + S 被占用", "Alt+S 被占用", "…+S 被占用"}},
      {"Ctrl + Shift + F12 被占用",
       {"Ctrl + Shift + F12 被占用", "Ctrl+Shift+F12 被占用", "…+Shift+F12 被占用", "…+F12 被占用"}},
      {"Ctrl + Shift + Alt + LaunchMediaPlaye",
       {"Ctrl + Shift + Alt + LaunchMediaPlaye", "Ctrl+Shift+Alt+LaunchMediaPlaye", "…+Shift+Alt+LaunchMediaPlaye",
        "…+Alt+LaunchMediaPlaye", "…+LaunchMediaPlaye"}},
      {"Ctrl + Num +", {"Ctrl + Num +", "Ctrl+Num +", "…+Num +"}},
      {"Ctrl + Num + 被占用", {"Ctrl + Num + 被占用", "Ctrl+Num + 被占用", "…+Num + 被占用"}},
      {"Ctrl + Shift + ", {"Ctrl + Shift + ", "Ctrl+Shift+", "…+Shift+", "…+"}},  // still pressing
  };
  for (const Case& c : cases) EXPECT_EQ(HotkeyTextForms(c.shown), c.forms) << c.shown;
}

TEST(HotkeyText, PrefixesOfTheEightModifierSets) {
  const char* prefixes[] = {"",       "Ctrl + ",       "Shift + ",       "Ctrl + Shift + ",
                            "Alt + ", "Ctrl + Alt + ", "Shift + Alt + ", "Ctrl + Shift + Alt + "};
  for (int set = 0; set < 8; ++set) EXPECT_EQ(HotkeyPrefix(set), prefixes[set]) << set;
  EXPECT_EQ(FormatHotkeyText(kHotkeyCtrl | kHotkeyShift, 116), "Ctrl + Shift + F5");
  EXPECT_EQ(FormatHotkeyText(0, 120), "F9");
  EXPECT_EQ(FormatHotkeyText(kHotkeyCtrl, 107), "Ctrl + Num +");
}

TEST(HotkeyText, ParsesSavedTexts) {
  struct Case {
    const char* text;
    int modifiers;
    int keyCode;
  } cases[] = {
      {"Alt + S", 4, 'S'},
      {"Ctrl + Num +", 1, 107},
      {"Ctrl + Shift + F5", 3, 116},
      {"Ctrl + Shift + Alt + LaunchMediaPlaye", 7, 181},
      {"F9", 0, 120},
      {"Num +", 0, 107},
      {"Shift + Alt + \\", 6, 220},
      {"Alt + Num -", 4, 109},
      {"Alt + ←", 4, 37},
      // Written in another order, the modifiers are still found.
      {"Shift + Ctrl + A", 3, 'A'},
      // No hotkey: nothing, modifiers alone, unknown or cut names, no blanks.
      {"", 0, 0},
      {"无", 0, 0},
      {"Ctrl + ", 0, 0},
      {"Ctrl + Shift + ", 0, 0},
      {"Alt", 0, 0},
      {"Ctrl + Alt", 0, 0},
      {"Alt + Foo", 0, 0},
      {"Alt+S", 0, 0},
      {"Alt + s", 0, 0},
      {"Alt + S ", 0, 0},
      {"Alt + LaunchMediaPlayer", 0, 0},
      {"\xff\xfe junk", 0, 0},
  };
  for (const auto& c : cases) {
    const HotkeyCombination parsed = ParseHotkeyText(c.text);
    EXPECT_EQ(parsed.modifiers, c.modifiers) << c.text;
    EXPECT_EQ(parsed.keyCode, c.keyCode) << c.text;
  }
}

TEST(HotkeyText, EveryFormattedTextParsesBack) {
  for (int set = 0; set < 8; ++set) {
    for (int code = 0; code < 256; ++code) {
      if (HotkeyNameFromCode(code).empty() || HotkeyModifierOfKey(code) != 0) continue;
      const HotkeyCombination parsed = ParseHotkeyText(FormatHotkeyText(set, code));
      EXPECT_EQ(parsed.modifiers, set) << code;
      EXPECT_EQ(parsed.keyCode, code) << set;
    }
  }
}

}  // namespace
}  // namespace vorrel
