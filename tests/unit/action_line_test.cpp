#include "script/action_line.h"
#include "script/script_action.h"
#include "script/window_values.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vorrel {
namespace {

using Segments = std::vector<std::string_view>;

TEST(ActionLine, SplittingLines) {
  struct Case {
    std::string text;
    Segments lines;
  } cases[] = {
      {"", {}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\r\nB", {"A", "B"}},
      {"A\r\n\r\nB", {"A", "", "B"}},
      {"\r\nA", {"", "A"}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"A\rB\nC", {"A\rB\nC"}},  // a lone CR or LF separates nothing
      {"A\n\r\nB", {"A\n", "B"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitScriptLines(c.text), c.lines) << c.text;
}

TEST(ActionLine, SplittingFields) {
  struct Case {
    std::string line;
    Segments fields;
  } cases[] = {
      {"找图,a.bmp,左键单击,0,", {"找图", "a.bmp", "左键单击", "0"}},
      {"a,,b", {"a", "", "b"}},
      {",a", {"", "a"}},
      {"a,,", {"a", ""}},
      {",", {""}},
      {"键盘输入文本,a，b", {"键盘输入文本", "a，b"}},  // the full-width comma is text
      {" 鼠标左键单击 , 1", {" 鼠标左键单击 ", " 1"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitFields(c.line), c.fields) << c.line;
}

TEST(ActionLine, KindWordsMatchExactly) {
  EXPECT_EQ(KindFromWord("鼠标左键单击"), ActionKind::kLeftClick);
  EXPECT_EQ(KindFromWord("找图"), ActionKind::kFindImage);
  EXPECT_EQ(KindFromWord("延时"), ActionKind::kDelay);
  for (const char* word : {" 鼠标左键单击", "鼠标左键单击 ", "鼠标左键单击\r", "找 图", "", "Delay"}) {
    EXPECT_EQ(KindFromWord(word), ActionKind::kNone) << word;
  }
  for (int k = 1; k <= 20; ++k) {
    const auto kind = static_cast<ActionKind>(k);
    EXPECT_EQ(KindFromWord(KindWord(kind)), kind);
  }
}

TEST(ActionLine, PointLines) {
  struct Case {
    std::string line;
    ActionKind kind;
    int x, y;
  } cases[] = {
      {"鼠标左键单击,120,245", ActionKind::kLeftClick, 120, 245},
      {"鼠标左键单击, 120 , 245", ActionKind::kLeftClick, 120, 245},
      {"鼠标左键单击,x,y", ActionKind::kLeftClick, 0, 0},
      {"鼠标右键双击,-5,12abc", ActionKind::kRightDoubleClick, -5, 12},
      {"鼠标指针移动,1,2,extra,fields", ActionKind::kMove, 1, 2},
      {"鼠标中键单击,7,8", ActionKind::kMiddleClick, 7, 8},
  };
  for (const auto& c : cases) {
    const ParsedAction a = ParseActionLine(c.line);
    ASSERT_TRUE(a.IsAction()) << c.line;
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.As<PointAt>(), (PointAt{c.x, c.y})) << c.line;
  }
}

TEST(ActionLine, LinesThatAreNoAction) {
  using P = ParsedAction::Problem;
  struct Case {
    std::string line;
    P problem;
  } cases[] = {
      {"", P::kUnknownKind},
      {" 鼠标左键单击,1,2", P::kUnknownKind},
      {"鼠标左键单击 ,1,2", P::kUnknownKind},
      {"鼠标左键单击,100", P::kTooFewFields},
      {"延时,5", P::kTooFewFields},
      {"键盘单个按键", P::kTooFewFields},
      {"键盘单个按键,A键", P::kNone},  // a missing count reads as an empty one
      {"找图,a.bmp,左键单击", P::kTooFewFields},
      {"延时,5,天", P::kUnknownUnit},
      {"键盘组合按键,Ctrl键Alt键Shift键A键", P::kTooManyKeys},
      {"键盘组合按键,", P::kTooFewFields},
      {"键盘组合按键,,x", P::kNoKey},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseActionLine(c.line).problem, c.problem) << c.line;
}

TEST(ActionLine, FixedSecondFieldsAreOptional) {
  for (const char* line : {"鼠标中键下滚", "鼠标中键上滚,一次", "鼠标左键按住", "鼠标右键松开,已松开"}) {
    EXPECT_TRUE(ParseActionLine(line).IsAction()) << line;
  }
}

TEST(ActionLine, KeyboardLines) {
  ParsedAction a = ParseActionLine("键盘单个按键,F5键,3");
  EXPECT_EQ(a.As<KeyPressAction>(), (KeyPressAction{{"F5键", 0x74}, 3}));
  // The editor writes an empty count box as "键盘单个按键,A键,": the count
  // reads 0, which presses once.
  for (const char* line : {"键盘单个按键,A键,", "键盘单个按键,A键", "键盘单个按键,A键,,"}) {
    a = ParseActionLine(line);
    EXPECT_TRUE(a.IsAction()) << line;
    EXPECT_EQ(a.As<KeyPressAction>(), (KeyPressAction{{"A键", 0x41}, 0})) << line;
  }
  a = ParseActionLine("键盘按键按住,Foo键");
  EXPECT_TRUE(a.IsAction());  // an unknown key name still runs, sending nothing
  EXPECT_EQ(a.As<KeyHoldAction>().key, (NamedKey{"Foo键", 0}));
  a = ParseActionLine("键盘输入文本,a,b");
  EXPECT_EQ(a.As<TextAction>().text, "a");  // cut at the first comma
  a = ParseActionLine("键盘输入字符,你好 world");
  EXPECT_EQ(a.kind, ActionKind::kTypeCharacters);
  EXPECT_EQ(a.As<TextAction>().text, "你好 world");
}

TEST(ActionLine, TheCommaWordTypesACommaAndADoubleBraceKeepsItsMeaning) {
  // The field as written, the text the line types: before and after the
  // window's values are filled in (the row's first value is "{逗号}甲").
  struct Case {
    std::string_view field;
    std::string_view parsed;
    std::string_view typed;
  } cases[] = {
      {"a{逗号}b", "a,b", "a,b"},
      {"{逗号}{逗号}x{逗号}", ",,x,", ",,x,"},
      {"{{逗号}", "{{逗号}", "{逗号}"},
      {"{{{逗号}", "{{,", "{,"},
      {"{{{{逗号}", "{{{{逗号}", "{{逗号}"},
      {"{逗号", "{逗号", "{逗号"},
      {"{逗号}}", ",}", ",}"},
      {"{参数1}{逗号}2", "{参数1},2", "{逗号}甲,2"},  // a value is typed as it stands
      {"{参数{逗号}", "{参数,", "{参数,"},
  };
  const WindowValues values = {"{逗号}甲"};
  for (const Case& c : cases) {
    for (std::string_view word : {"键盘输入字符,", "键盘输入文本,"}) {
      const ParsedAction a = ParseActionLine(std::string(word) + std::string(c.field));
      EXPECT_EQ(a.As<TextAction>().text, c.parsed) << word << c.field;
      EXPECT_EQ(FillValues(a.As<TextAction>().text, values), c.typed) << word << c.field;
    }
  }
  // Other fields keep it as text.
  EXPECT_EQ(ParseActionLine("找图,a{逗号}b.bmp,左键单击,0,").As<FindImageAction>().paths, "a{逗号}b.bmp");
  EXPECT_EQ(ParseActionLine("键盘单个按键,{逗号},1").As<KeyPressAction>().key.name, "{逗号}");
}

TEST(ActionLine, Combinations) {
  struct Case {
    std::string field;
    int modifiers;
    std::string key;
    int code;
  } cases[] = {
      {"Ctrl键A键", kModCtrl, "A键", 0x41},
      {"Ctrl键Shift键S键", kModCtrl | kModShift, "S键", 0x53},
      {"Ctrl键Ctrl键C键", kModCtrl, "C键", 0x43},
      {"Win键A键", 0, "A键", 0x41},
      {"Alt键F4键", kModAlt, "F4键", 0x73},
      {"F5键", 0, "F5键", 0x74},           // a single key presses alone
      {"ctrl键A键", 0, "A键", 0x41},       // modifiers are exact texts
      {"Ctrl键A", kModCtrl, "A键", 0x41},  // the last part gets its 键 back
  };
  for (const auto& c : cases) {
    KeyCombination k;
    ASSERT_TRUE(ReadCombination(c.field, k)) << c.field;
    EXPECT_EQ(k.modifiers, c.modifiers) << c.field;
    EXPECT_EQ(k.keyName, c.key) << c.field;
    EXPECT_EQ(k.keyCode, c.code) << c.field;
  }
  KeyCombination k;
  EXPECT_FALSE(ReadCombination("Ctrl键Alt键Shift键A键", k));
  EXPECT_FALSE(ReadCombination("", k));
}

TEST(ActionLine, DelayAndFindImage) {
  EXPECT_EQ(ParseActionLine("延时,2,秒钟").As<DelayAction>(), (DelayAction{2, 2, 1000}));
  EXPECT_EQ(ParseActionLine("延时,3,分钟").As<DelayAction>().millisecondsPerUnit, 60000);
  EXPECT_EQ(ParseActionLine("延时,1,小时").As<DelayAction>().millisecondsPerUnit, 3600000);
  EXPECT_EQ(ParseActionLine("延时,500,毫秒").As<DelayAction>().millisecondsPerUnit, 1);
  EXPECT_EQ(ParseActionLine("延时,99999999999,毫秒").As<DelayAction>().low, 99999999999);

  ParsedAction a = ParseActionLine("找图,D:\\img\\ok.bmp,左键单击,0,");
  ASSERT_TRUE(a.IsAction());
  EXPECT_EQ(a.As<FindImageAction>(), (FindImageAction{"D:\\img\\ok.bmp", FoundClick::kLeft, 0, {}}));
  // A path containing a comma cannot be expressed.
  a = ParseActionLine("找图,C:\\a,b.bmp,左键单击,0,");
  EXPECT_EQ(a.As<FindImageAction>(), (FindImageAction{"C:\\a", FoundClick::kNone, 0, {}}));
}

TEST(ActionLine, ClickWordsOfAFindLine) {
  const std::pair<std::string_view, FoundClick> cases[] = {
      {"左键单击", FoundClick::kLeft},  {"左键双击", FoundClick::kLeftDouble}, {"右键单击", FoundClick::kRight},
      {"暂停任务", FoundClick::kNone},  {"右键双击", FoundClick::kNone},       {"", FoundClick::kNone},
      {" 左键单击", FoundClick::kNone},
  };
  for (const auto& [word, click] : cases) EXPECT_EQ(FoundClickFromWord(word), click) << word;
}

// Numbers at and past the limits of their fields saturate: a count of
// 2^32 + 1 read through a 32-bit long, or a size_t, would be 1.
TEST(ActionLine, NumbersNearTheirLimitsSaturateAndNeverWrap) {
  struct Case {
    const char* line;
    int64_t delay;
    int32_t count, x;
  } cases[] = {
      {"延时,4294967297,毫秒", 4294967297, 0, 0},
      {"延时,9223372036854775807,小时", INT64_MAX, 0, 0},
      {"延时,18446744073709551617,秒钟", INT64_MAX, 0, 0},
      {"延时,-4294967297,秒钟", -4294967297, 0, 0},
      {"键盘单个按键,A键,2147483647", 0, INT32_MAX, 0},
      {"键盘单个按键,A键,4294967297", 0, INT32_MAX, 0},
      {"鼠标左键单击,4294967296,1", 0, 0, INT32_MAX},
      {"鼠标左键单击,-4294967297,1", 0, 0, INT32_MIN},
  };
  for (const Case& c : cases) {
    const ParsedAction a = ParseActionLine(c.line);
    ASSERT_TRUE(a.IsAction()) << c.line;
    if (a.kind == ActionKind::kDelay) {
      EXPECT_EQ(a.As<DelayAction>().low, c.delay) << c.line;
    } else if (a.kind == ActionKind::kKeyPress) {
      EXPECT_EQ(a.As<KeyPressAction>().count, c.count) << c.line;
    } else {
      EXPECT_EQ(a.As<PointAt>().x, c.x) << c.line;
    }
  }
}

TEST(ActionLine, TwoAppendedFindImageLinesStayTwo) {
  const std::string script = "找图,a.bmp,左键单击,0,\r\n找图,b.bmp,暂停任务,3,\r\n";
  const auto lines = SplitScriptLines(script);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(ParseActionLine(lines[1]).As<FindImageAction>(), (FindImageAction{"b.bmp", FoundClick::kNone, 3, {}}));
}

}  // namespace
}  // namespace vorrel
