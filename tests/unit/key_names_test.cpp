#include "script/key_names.h"

#include <gtest/gtest.h>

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
