#include "script/nearest_word.h"

#include <gtest/gtest.h>

#include <functional>

namespace vorrel {
namespace {

TEST(NearestWord, EditsCountCharactersNotBytes) {
  const std::tuple<const char*, const char*, int> cases[] = {
      {"回车键", "回车键", 0},   {"回车键", "回键", 1},     {"Ctlr", "Ctrl", 1},  // a swap is one edit
      {"ctrl", "Ctrl", 0},       {"鼠标左建单击", "鼠标左键单击", 1}, {"", "秒钟", 2},
      {"Enter键", "回车键", 5},
  };
  for (const auto& [a, b, edits] : cases) EXPECT_EQ(EditDistance(a, b), edits) << a << " / " << b;
}

TEST(NearestWord, SuggestsTheWordASlipWasMeantToBe) {
  using Nearest = std::function<std::string(std::string_view)>;
  const Nearest kind = NearestKindWord, key = NearestKeyName, unit = NearestUnitWord, modifier = NearestModifier;
  const struct Case {
    Nearest nearest;
    const char* word;
    const char* meant;
  } cases[] = {
      {kind, "鼠标左建单击", "鼠标左键单击"},
      {kind, " 鼠标左键单击", "鼠标左键单击"},
      {kind, "鼠标单击", "鼠标左键单击"},  // two edits in a long word: the first of the near ones
      {kind, "延迟", "延时"},
      {kind, "点击", ""},
      {kind, "随便写点什么", ""},
      {kind, "鼠标左键单击", ""},  // a word of the vocabulary needs nothing
      {key, "Enter键", "回车键"},  // the names users know from other programs
      {key, "enter键", "回车键"},
      {key, "Entr键", "回车键"},
      {key, "Space键", "空格键"},
      {key, "tab键", "Tab键"},  // read with its exact case only
      {key, "回车建", "回车键"},
      {key, "Foo键", ""},
      {key, "A键", ""},
      {unit, "秒种", "秒钟"},
      {unit, "s", "秒钟"},
      {unit, "天", ""},
      {unit, "秒", ""},
      {modifier, "Ctlr", "Ctrl"},
      {modifier, "ctrl", "Ctrl"},
      {modifier, "Win", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.nearest(c.word), c.meant) << c.word;
}

}  // namespace
}  // namespace vorrel
