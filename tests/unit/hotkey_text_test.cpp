#include "ui/hotkey_text.h"

#include <gtest/gtest.h>

#include <map>

namespace vorrel {
namespace {

// Every name of the hotkey texts, as saved files hold them.
std::map<int, std::string> ExpectedNames() {
  std::map<int, std::string> names = {
      {8, "Backspace"},   {9, "Tab"},      {13, "Enter"},   {16, "Shift"},         {17, "Ctrl"},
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
  for (int f = 1; f <= 12; ++f) names[111 + f] = "F" + std::to_string(f);
  return names;
}

TEST(HotkeyKeyNames, EveryCodeHasExactlyItsNameBothWays) {
  const auto expected = ExpectedNames();
  EXPECT_EQ(expected.size(), 102u);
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
  for (const char* name : {"", "LaunchMediaPlayer", "a", "f5", "F13", "Num+", "num 1", "Enter ", " A", "Ctrl + A",
                           "Backspace键", "退格键", "无"}) {
    EXPECT_EQ(HotkeyCodeFromName(name), 0) << name;
  }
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
