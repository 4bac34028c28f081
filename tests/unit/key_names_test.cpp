#include "script/key_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vorrel {
namespace {

TEST(KeyNames, NameToCode) {
  struct Case {
    const char* name;
    int code;
  } cases[] = {
      {"回车键", 0x0D},     {"CTRL键", 0x11},      {"ctrl键", 0x11},     {"Ctrl键", 0x11},
      {"cTrL键", 0x11},     {"f5键", 0x74},        {"F5键", 0x74},       {"F16键", 0x7F},
      {"a键", 0x41},        {"Z键", 0x5A},         {"0键", 0x30},        {"9键", 0x39},
      {"Tab键", 0x09},      {"tab键", 0},          {"TAB键", 0},         {"NumLock键", 0x90},
      {"numlock键", 0x90},  {"ScrollLock键", 0x91}, {"~", 0xC0},         {"反撇号键", 0xC0},
      {"capsLock键", 0x14}, {"CAPSLOCK键", 0x14},  {"break键", 0x03},    {"Break键", 0},
      {"PageUp键", 0x21},   {"左shift键", 0xA0},   {"右CTRL键", 0xA3},   {"右ctrl键", 0xA3},
      {"除号键", 0xBF},     {"斜杠键", 0xDC},      {"等号键", 0xBB},     {"乘号键", 0x6A},
      {"加号键", 0x6B},     {"空格键", 0x20},      {"Win键", 0x5B},      {"Del键", 0x2E},
      // Not names: a missing 键, extra blanks, unknown words, the empty text.
      {"A", 0},             {" A键", 0},           {"A键 ", 0},          {"F17键", 0},
      {"", 0},              {"Alt", 0},            {"回车", 0},
      // The editor's display names for Caps Lock and Break are accepted too.
      {"Caps Lock键", 0x14}, {"caps lock键", 0x14}, {"Break", 0x03},     {"BREAK", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
}

TEST(KeyNames, CodeToName) {
  struct Case {
    int code;
    const char* name;
  } cases[] = {
      {0x03, "Break"},     {0x0D, "回车键"},   {0x14, "Caps Lock键"}, {0x41, "A键"},
      {0x70, "F1键"},      {0x7F, "F16键"},    {0xC0, "反撇号键"},    {0xA2, "左CTRL键"},
      {0x5D, ""},          {0x00, ""},         {0x60, ""},            {0x12, "Alt键"},
      {256, ""},           {-1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyNameFromCode(c.code), c.name) << c.code;
}

// The key-name table as it is written down: code, display name, reading
// form, and whether the reading form's letters may be in any case.
struct KeyRow {
  int code;
  std::string display;
  std::string reading;
  bool anyCase;
};

std::vector<KeyRow> WrittenTable() {
  std::vector<KeyRow> rows = {
      {0x03, "Break", "break键", false},        {0x08, "退格键", "退格键", false},
      {0x09, "Tab键", "Tab键", false},          {0x0D, "回车键", "回车键", false},
      {0x10, "Shift键", "shift键", true},       {0x11, "Ctrl键", "ctrl键", true},
      {0x12, "Alt键", "alt键", true},           {0x13, "Pause键", "pause键", true},
      {0x14, "Caps Lock键", "capsLock键", true}, {0x1B, "Esc键", "esc键", true},
      {0x20, "空格键", "空格键", false},        {0x21, "PageUp键", "pageup键", true},
      {0x22, "PageDown键", "pagedown键", true}, {0x23, "End键", "end键", true},
      {0x24, "Home键", "home键", true},         {0x25, "左光标键", "左光标键", false},
      {0x26, "上光标键", "上光标键", false},    {0x27, "右光标键", "右光标键", false},
      {0x28, "下光标键", "下光标键", false},    {0x2D, "Ins键", "ins键", true},
      {0x2E, "Del键", "del键", true},           {0x5B, "Win键", "win键", true},
      {0x6A, "乘号键", "乘号键", false},        {0x6B, "加号键", "加号键", false},
      {0x90, "NumLock键", "numLock键", true},   {0x91, "ScrollLock键", "scrollLock键", true},
      {0xA0, "左shift键", "左shift键", true},   {0xA1, "右shift键", "右shift键", true},
      {0xA2, "左CTRL键", "左CTRL键", true},     {0xA3, "右CTRL键", "右CTRL键", true},
      {0xBA, "分号键", "分号键", false},        {0xBB, "等号键", "等号键", false},
      {0xBC, "逗号键", "逗号键", false},        {0xBD, "减号键", "减号键", false},
      {0xBE, "圆点键", "圆点键", false},        {0xBF, "除号键", "除号键", false},
      {0xC0, "反撇号键", "反撇号键", false},    {0xDB, "左中括号键", "左中括号键", false},
      {0xDC, "斜杠键", "斜杠键", false},        {0xDD, "右中括号键", "右中括号键", false},
      {0xDE, "单引号键", "单引号键", false},
  };
  // "0键" to "9键" (exact), "A键" to "Z键" and "F1键" to "F16键" (any case).
  for (int d = 0; d <= 9; ++d) rows.push_back({0x30 + d, std::to_string(d) + "键", std::to_string(d) + "键", false});
  for (char c = 'A'; c <= 'Z'; ++c) rows.push_back({c, std::string(1, c) + "键", std::string(1, c) + "键", true});
  for (int f = 1; f <= 16; ++f) {
    const std::string name = "F" + std::to_string(f) + "键";
    rows.push_back({0x6F + f, name, name, true});
  }
  return rows;
}

std::string WithCase(std::string text, bool upper) {
  for (char& c : text) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

TEST(KeyNames, EveryCodeHasTheDisplayNameOfTheWrittenTable) {
  const std::vector<KeyRow> rows = WrittenTable();
  ASSERT_EQ(rows.size(), 41u + 10 + 26 + 16);
  std::map<int, std::string> display;
  for (const KeyRow& r : rows) display[r.code] = r.display;
  for (int code = -1; code <= 256; ++code) {
    const auto it = display.find(code);
    EXPECT_EQ(KeyNameFromCode(code), it == display.end() ? "" : it->second) << "code " << code;
  }
}

TEST(KeyNames, EveryReadingFormGivesItsCodeUnderItsCaseRule) {
  for (const KeyRow& r : WrittenTable()) {
    EXPECT_EQ(KeyCodeFromName(r.reading), r.code) << r.reading;
    const std::string upper = WithCase(r.reading, true), lower = WithCase(r.reading, false);
    for (const std::string& other : {upper, lower}) {
      if (other == r.reading) continue;
      EXPECT_EQ(KeyCodeFromName(other), r.anyCase ? r.code : 0) << other;
    }
  }
  EXPECT_EQ(KeyCodeFromName("~"), 0xC0);
}

TEST(KeyNames, EveryDisplayNameReadsBackToItsCode) {
  for (int code = 1; code <= 255; ++code) {
    const std::string name = KeyNameFromCode(code);
    if (!name.empty()) {
      EXPECT_EQ(KeyCodeFromName(name), code) << name;
    }
  }
}

}  // namespace
}  // namespace vorrel
