#include "ui/editors/editor_lines.h"

#include <gtest/gtest.h>

#include "script/line_format.h"
#include "script/script_action.h"

namespace vorrel {
namespace {

TEST(MouseEditorLine, EveryRadioButtonWritesItsLine) {
  const std::string_view expected[] = {
      "鼠标左键单击,120,-45\r\n", "鼠标左键双击,120,-45\r\n", "鼠标右键单击,120,-45\r\n",
      "鼠标右键双击,120,-45\r\n", "鼠标中键下滚,一次\r\n",     "鼠标中键上滚,一次\r\n",
      "鼠标左键按住,不松开\r\n",  "鼠标左键松开,已松开\r\n",   "鼠标右键按住,不松开\r\n",
      "鼠标右键松开,已松开\r\n",  "鼠标指针移动,120,-45\r\n", "鼠标中键单击,120,-45\r\n",
  };
  ASSERT_EQ(MouseActions().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const EditorOutcome outcome = BuildMouseLine(static_cast<int>(i), "120,-45");
    EXPECT_TRUE(outcome.Ok()) << i;
    EXPECT_EQ(outcome.line, expected[i]) << i;
  }
}

TEST(MouseEditorLine, AnEmptyPointIsRefusedOnlyWhereTheLineCarriesIt) {
  for (int i = 0; i < 12; ++i) {
    const EditorOutcome outcome = BuildMouseLine(i, "");
    const bool carriesPoint = MouseActions()[i].fixedField.empty();
    EXPECT_EQ(outcome.Ok(), !carriesPoint) << i;
    EXPECT_EQ(outcome.message, carriesPoint ? kEmptyPointMessage : "") << i;
  }
  // Wheel, press and release lines go without a point.
  EXPECT_EQ(BuildMouseLine(4, "").line, "鼠标中键下滚,一次\r\n");
  EXPECT_EQ(BuildMouseLine(9, "").line, "鼠标右键松开,已松开\r\n");
  EXPECT_EQ(BuildMouseLine(4, "junk").line, "鼠标中键下滚,一次\r\n");
  EXPECT_FALSE(BuildMouseLine(-1, "1,2").Ok());
  EXPECT_FALSE(BuildMouseLine(12, "1,2").Ok());
}

TEST(MouseEditorLine, APointMustBeTwoWholeNumbersThatAMouseMessageCanCarry) {
  const struct {
    std::string_view point;
    std::string_view line;  // empty: refused next to the point box
  } cases[] = {
      {"120,45", "鼠标左键单击,120,45\r\n"},
      {" 7 , -3 ", "鼠标左键单击,7,-3\r\n"},
      {"+5,0", "鼠标左键单击,5,0\r\n"},
      {"-32768,32767", "鼠标左键单击,-32768,32767\r\n"},
      {"abc", ""},
      {"abc,def", ""},
      {"12px,30", ""},
      {"1,2,3", ""},
      {"1;2", ""},
      {"1,", ""},
      {",2", ""},
      {"1.5,2", ""},
      {"1，2", ""},  // the full-width comma separates nothing
      {"32768,0", ""},
      {"0,-32769", ""},
      {"99999999999999999999,1", ""},
  };
  for (const auto& c : cases) {
    const EditorOutcome outcome = BuildMouseLine(0, c.point);
    EXPECT_EQ(outcome.line, c.line) << c.point;
    EXPECT_EQ(outcome.Ok(), !c.line.empty()) << c.point;
    if (c.line.empty()) {
      EXPECT_EQ(outcome.box, EditorBox::kPoint) << c.point;
      EXPECT_FALSE(outcome.note.empty()) << c.point;
      EXPECT_TRUE(outcome.message.empty()) << c.point;
    }
  }
}

TEST(MouseEditorLine, TheWrittenPointReadsBackAsThePoint) {
  const std::string line = BuildMouseLine(0, "-3,17").line;
  const std::string body = line.substr(0, line.size() - 2);
  const auto fields = SplitFields(body);
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0], "鼠标左键单击");
  EXPECT_EQ(fields[1], "-3");
  EXPECT_EQ(fields[2], "17");
}

KeyboardFields Filled() {
  KeyboardFields f;
  f.keys = {"Ctrl键", "Shift键", "S键", "Alt键", "F4键", "回车键"};
  f.count = "3";
  f.characters = "abc";
  f.text = "你好，世界";
  return f;
}

TEST(KeyboardEditorLine, EveryKindWritesItsBoxes) {
  struct Case {
    KeyboardKind kind;
    std::string_view line;
  } cases[] = {
      {KeyboardKind::kSingleKey, "键盘单个按键,回车键,3\r\n"},
      {KeyboardKind::kCombination, "键盘组合按键,Ctrl键Shift键S键\r\n"},
      {KeyboardKind::kCharacters, "键盘输入字符,abc\r\n"},
      {KeyboardKind::kText, "键盘输入文本,你好，世界\r\n"},  // the full-width comma is ordinary text
      {KeyboardKind::kKeyDown, "键盘按键按住,Alt键\r\n"},
      {KeyboardKind::kKeyUp, "键盘按键松开,F4键\r\n"},
  };
  for (const Case& c : cases) {
    const EditorOutcome outcome = BuildKeyboardLine(c.kind, Filled());
    EXPECT_TRUE(outcome.Ok()) << c.line;
    EXPECT_EQ(outcome.line, c.line);
  }
}

TEST(KeyboardEditorLine, ACommaInATextIsWrittenAsTheCommaWordAndReadBackAsAComma) {
  struct Case {
    KeyboardKind kind;
    std::string_view typed;
    std::string_view line;
  } cases[] = {
      {KeyboardKind::kCharacters, "a,b", "键盘输入字符,a{逗号}b\r\n"},
      {KeyboardKind::kText, ",你好,,世界,", "键盘输入文本,{逗号}你好{逗号}{逗号}世界{逗号}\r\n"},
      {KeyboardKind::kText, "{参数1},{参数2}", "键盘输入文本,{参数1}{逗号}{参数2}\r\n"},
      {KeyboardKind::kCharacters, "a，b", "键盘输入字符,a，b\r\n"},  // the full-width comma is ordinary text
  };
  for (const Case& c : cases) {
    KeyboardFields f = Filled();
    f.characters = f.text = std::string(c.typed);
    const EditorOutcome outcome = BuildKeyboardLine(c.kind, f);
    ASSERT_TRUE(outcome.Ok()) << c.typed << " " << outcome.note;
    EXPECT_EQ(outcome.line, c.line);
    // A run reads back what was typed into the box.
    const ParsedAction read = ParseActionLine(outcome.line.substr(0, outcome.line.size() - 2));
    EXPECT_EQ(read.As<TextAction>().text, c.typed);
  }
}

// An empty box is said next to that box, as every other refusal of the
// keyboard editor: never in a message box.
TEST(KeyboardEditorLine, EachKindChecksOnlyItsOwnBoxes) {
  struct Case {
    KeyboardKind kind;
    void (*clear)(KeyboardFields&);
    std::string_view note;  // empty: still accepted
    EditorBox box;
  } cases[] = {
      {KeyboardKind::kSingleKey, [](KeyboardFields& f) { f.keys[5].clear(); }, "请先设置对应的按键", EditorBox::kKey6},
      {KeyboardKind::kSingleKey, [](KeyboardFields& f) { f.keys[0].clear(); }, "", EditorBox::kNone},
      {KeyboardKind::kCombination, [](KeyboardFields& f) { f.keys[1].clear(); },
       "请先设置对应的组合按键，至少两个编辑框键值", EditorBox::kKey2},
      {KeyboardKind::kCombination, [](KeyboardFields& f) { f.keys[0].clear(); },
       "请先设置对应的组合按键，至少两个编辑框键值", EditorBox::kKey1},
      {KeyboardKind::kCombination, [](KeyboardFields& f) { f.keys[0].clear(), f.keys[1].clear(); },
       "请先设置对应的组合按键，至少两个编辑框键值", EditorBox::kKey1},
      {KeyboardKind::kCombination, [](KeyboardFields& f) { f.keys[2].clear(); }, "", EditorBox::kNone},
      {KeyboardKind::kCharacters, [](KeyboardFields& f) { f.characters.clear(); },
       "当前选择的是模拟输入字符，请先设置要输入的字符", EditorBox::kCharacters},
      {KeyboardKind::kText, [](KeyboardFields& f) { f.text.clear(); }, "当前选择的是模拟输入文本，请先设置要输入的内容",
       EditorBox::kText},
      {KeyboardKind::kKeyDown, [](KeyboardFields& f) { f.keys[3].clear(); }, "请先设置对应的按键", EditorBox::kKey4},
      {KeyboardKind::kKeyDown, [](KeyboardFields& f) { f.keys[4].clear(); }, "", EditorBox::kNone},
      {KeyboardKind::kKeyUp, [](KeyboardFields& f) { f.keys[4].clear(); }, "请先设置对应的按键", EditorBox::kKey5},
      {KeyboardKind::kKeyUp, [](KeyboardFields& f) { f.keys[3].clear(); }, "", EditorBox::kNone},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    KeyboardFields f = Filled();
    cases[i].clear(f);
    const EditorOutcome outcome = BuildKeyboardLine(cases[i].kind, f);
    EXPECT_EQ(outcome.note, cases[i].note) << i;
    EXPECT_EQ(outcome.box, cases[i].box) << i;
    EXPECT_EQ(outcome.message, "") << i;
    EXPECT_EQ(outcome.Ok(), cases[i].note.empty()) << i;
  }
}

TEST(KeyboardEditorLine, ACombinationOfTheFirstAndThirdBoxOnlyIsRefused) {
  KeyboardFields f;
  f.keys[0] = "Ctrl键";
  f.keys[2] = "C键";
  const EditorOutcome refused = BuildKeyboardLine(KeyboardKind::kCombination, f);
  EXPECT_EQ(refused.note, "请先设置对应的组合按键，至少两个编辑框键值");
  EXPECT_EQ(refused.box, EditorBox::kKey2);
  f.keys[1] = "A键";
  f.keys[2].clear();
  EXPECT_EQ(BuildKeyboardLine(KeyboardKind::kCombination, f).line, "键盘组合按键,Ctrl键A键\r\n");
}

TEST(DelayEditorLine, EachUnitWritesItsWordAndAWholeAmountWithinTheLongestWait) {
  const struct {
    DelayUnit unit;
    std::string_view amount;
    std::string_view line;  // empty: refused next to the amount box
  } cases[] = {
      {DelayUnit::kMilliseconds, "1000", "延时,1000,毫秒\r\n"},
      {DelayUnit::kSeconds, "10", "延时,10,秒钟\r\n"},
      {DelayUnit::kMinutes, "5", "延时,5,分钟\r\n"},
      {DelayUnit::kHours, "1", "延时,1,小时\r\n"},
      {DelayUnit::kSeconds, " 3 ", "延时,3,秒钟\r\n"},
      {DelayUnit::kMilliseconds, "0", "延时,0,毫秒\r\n"},
      {DelayUnit::kMilliseconds, "2147483647", "延时,2147483647,毫秒\r\n"},
      {DelayUnit::kHours, "596", "延时,596,小时\r\n"},
      {DelayUnit::kSeconds, "", ""},
      {DelayUnit::kSeconds, "abc", ""},
      {DelayUnit::kMilliseconds, "-2", ""},
      {DelayUnit::kMilliseconds, "2x", ""},
      {DelayUnit::kMilliseconds, "1.5", ""},
      {DelayUnit::kMilliseconds, "2147483648", ""},
      {DelayUnit::kHours, "597", ""},
      {DelayUnit::kMinutes, "35792", ""},
      // A random delay: a range, smallest first, either tilde.
      {DelayUnit::kMilliseconds, "300~800", "延时,300~800,毫秒\r\n"},
      {DelayUnit::kSeconds, " 2 ～ 5 ", "延时,2~5,秒钟\r\n"},
      {DelayUnit::kMilliseconds, "800~300", "延时,300~800,毫秒\r\n"},
      {DelayUnit::kMilliseconds, "7~7", "延时,7,毫秒\r\n"},
      {DelayUnit::kHours, "0~596", "延时,0~596,小时\r\n"},
      {DelayUnit::kHours, "0~597", ""},
      {DelayUnit::kMilliseconds, "~800", ""},
      {DelayUnit::kMilliseconds, "300~", ""},
      {DelayUnit::kMilliseconds, "1~2~3", ""},
      {DelayUnit::kMilliseconds, "-1~5", ""},
  };
  for (const auto& c : cases) {
    const EditorOutcome outcome = BuildDelayLine(c.unit, c.amount);
    EXPECT_EQ(outcome.line, c.line) << c.amount;
    EXPECT_EQ(outcome.Ok(), !c.line.empty()) << c.amount;
    if (c.line.empty()) {
      EXPECT_EQ(outcome.box, EditorBox::kAmount) << c.amount;
    }
  }
  EXPECT_EQ(BuildDelayLine(DelayUnit::kHours, "x").note, "延时要写成 0 到 596 之间的整数");
  EXPECT_EQ(BuildDelayLine(DelayUnit::kHours, "1~x").note, "随机延时的两个数都要是 0 到 596 之间的整数，例如 300~800");
}

TEST(KeyboardEditorLine, KeyNamesCountsCombinationsAndTextAreCheckedNextToTheirBox) {
  struct Case {
    KeyboardKind kind;
    void (*change)(KeyboardFields&);
    EditorBox box;  // kNone: accepted
  } cases[] = {
      {KeyboardKind::kSingleKey, [](KeyboardFields& f) { f.keys[5] = "Foo键"; }, EditorBox::kKey6},
      {KeyboardKind::kSingleKey, [](KeyboardFields& f) { f.count = "abc"; }, EditorBox::kCount},
      {KeyboardKind::kSingleKey, [](KeyboardFields& f) { f.count = "0"; }, EditorBox::kCount},
      {KeyboardKind::kSingleKey, [](KeyboardFields& f) { f.count = "-1"; }, EditorBox::kCount},
      {KeyboardKind::kSingleKey, [](KeyboardFields& f) { f.count.clear(); }, EditorBox::kCount},
      {KeyboardKind::kSingleKey, [](KeyboardFields& f) { f.count = "2147483648"; }, EditorBox::kCount},
      {KeyboardKind::kSingleKey, [](KeyboardFields& f) { f.count = "2147483647"; }, EditorBox::kNone},
      // Ctrl+S+退格: S is no modifier, so the reader would drop it.
      {KeyboardKind::kCombination, [](KeyboardFields& f) { f.keys = {"Ctrl键", "S键", "退格键", "", "", ""}; },
       EditorBox::kKey2},
      {KeyboardKind::kCombination, [](KeyboardFields& f) { f.keys = {"A键", "B键", "", "", "", ""}; }, EditorBox::kKey1},
      {KeyboardKind::kCombination, [](KeyboardFields& f) { f.keys = {"Ctrl键", "Ctrl键", "C键", "", "", ""}; },
       EditorBox::kKey2},
      {KeyboardKind::kCombination, [](KeyboardFields& f) { f.keys = {"左CTRL键", "C键", "", "", "", ""}; },
       EditorBox::kKey1},
      {KeyboardKind::kCombination, [](KeyboardFields& f) { f.keys = {"Ctrl键", "Foo键", "", "", "", ""}; },
       EditorBox::kKey2},
      {KeyboardKind::kCombination, [](KeyboardFields& f) { f.keys = {"Alt键", "F4键", "", "", "", ""}; },
       EditorBox::kNone},
      {KeyboardKind::kCombination, [](KeyboardFields& f) { f.keys = {"Ctrl键", "Shift键", "", "", "", ""}; },
       EditorBox::kNone},
      {KeyboardKind::kCharacters, [](KeyboardFields& f) { f.characters = "a,b"; }, EditorBox::kNone},
      {KeyboardKind::kText, [](KeyboardFields& f) { f.text = "你好,世界"; }, EditorBox::kNone},
      {KeyboardKind::kKeyDown, [](KeyboardFields& f) { f.keys[3] = "Alt"; }, EditorBox::kKey4},
      {KeyboardKind::kKeyUp, [](KeyboardFields& f) { f.keys[4] = "x"; }, EditorBox::kKey5},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    KeyboardFields f = Filled();
    cases[i].change(f);
    const EditorOutcome outcome = BuildKeyboardLine(cases[i].kind, f);
    EXPECT_EQ(outcome.box, cases[i].box) << i;
    EXPECT_EQ(outcome.Ok(), cases[i].box == EditorBox::kNone) << i << " " << outcome.note;
    EXPECT_EQ(outcome.note.empty(), cases[i].box == EditorBox::kNone) << i;
    EXPECT_TRUE(outcome.message.empty()) << i;
  }
}

TEST(FindImageEditorLine, ClickWordAndDirectionDigitWithATrailingComma) {
  EXPECT_EQ(BuildFindImageLine("C:\\t\\a.bmp", 0, 0).line, "找图,C:\\t\\a.bmp,左键单击,0,\r\n");
  // The last choice looks without clicking, in the word the run reads so.
  EXPECT_EQ(BuildFindImageLine("D:\\图\\ok.bmp", 3, 3).line, "找图,D:\\图\\ok.bmp,不点击,3,\r\n");
  for (int click = 0; click < 4; ++click) {
    for (int direction = 0; direction < 4; ++direction) {
      const std::string line = BuildFindImageLine("x.bmp", click, direction).line;
      EXPECT_EQ(line, "找图,x.bmp," + std::string(kClickWords[click]) + "," + std::to_string(direction) + ",\r\n");
      // Read back: four fields, the trailing comma adds none.
      const std::string body = line.substr(0, line.size() - 2);
      const auto fields = SplitFields(body);
      ASSERT_EQ(fields.size(), 4u);
      EXPECT_EQ(fields[1], "x.bmp");
    }
  }
}

TEST(FindImageEditorLine, APathWithACommaIsRefusedBecauseTheLineCouldNotNameIt) {
  const EditorOutcome outcome = BuildFindImageLine("C:\\a,b.bmp", 0, 0);
  EXPECT_FALSE(outcome.Ok());
  EXPECT_EQ(outcome.line, "");
  EXPECT_EQ(outcome.message, kCommaInPathMessage);
  // The full-width comma is ordinary text.
  EXPECT_TRUE(BuildFindImageLine("C:\\a，b.bmp", 0, 0).Ok());
}

TEST(FindImageEditorLine, ANameWithoutExtensionGetsBmp) {
  const struct {
    std::string_view chosen, saved;
  } cases[] = {
      {"C:\\t\\a", "C:\\t\\a.bmp"},
      {"C:\\t\\a.bmp", "C:\\t\\a.bmp"},
      {"C:\\t\\a.BMP", "C:\\t\\a.BMP"},
      {"C:\\t\\a.png", "C:\\t\\a.png"},
      {"C:\\t.d\\a", "C:\\t.d\\a.bmp"},  // a dot in a folder is no extension
      {"D:/x/图片", "D:/x/图片.bmp"},
      {"a.", "a.bmp"},
      {"a", "a.bmp"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithBitmapExtension(c.chosen), c.saved) << c.chosen;
}

TEST(EditorRadios, TheFirstCheckedInOrderWins) {
  const bool none[] = {false, false, false};
  const bool second[] = {false, true, true};
  EXPECT_EQ(FirstChecked(none), -1);
  EXPECT_EQ(FirstChecked(second), 1);
}


std::string Body(const std::string& line) { return line.substr(0, line.size() - 2); }

TEST(FindImageEditorLine, TheWaitAndLabelsEndTheLineOnlyWhenGiven) {
  const struct {
    FindThenFields then;
    std::string_view line;
  } cases[] = {
      {{}, "找图,D:\\img\\ok.bmp,左键单击,0,\r\n"},
      {{" ", "", ""}, "找图,D:\\img\\ok.bmp,左键单击,0,\r\n"},
      {{"0", "", ""}, "找图,D:\\img\\ok.bmp,左键单击,0,\r\n"},
      {{"5000", "", ""}, "找图,D:\\img\\ok.bmp,左键单击,0,5000\r\n"},
      {{"5000", "登录", "重来"}, "找图,D:\\img\\ok.bmp,左键单击,0,5000,登录,重来\r\n"},
      {{"", "", "重来"}, "找图,D:\\img\\ok.bmp,左键单击,0,,,重来\r\n"},
      {{"", " a b ", ""}, "找图,D:\\img\\ok.bmp,左键单击,0,, a b \r\n"},  // names as written
  };
  for (const auto& c : cases) {
    const EditorOutcome outcome = BuildFindImageLine("D:\\img\\ok.bmp", 0, 0, c.then);
    EXPECT_EQ(outcome.line, c.line) << c.line;
    const ParsedAction read = ParseActionLine(Body(outcome.line));
    ASSERT_TRUE(read.IsAction()) << c.line;
    EXPECT_EQ(read.As<FindImageAction>().then, FindThenOf(c.then)) << c.line;
  }
  const struct {
    FindThenFields then;
    EditorBox box;
  } refused[] = {
      {{"abc", "", ""}, EditorBox::kWait},
      {{"-1", "", ""}, EditorBox::kWait},
      {{"2147483648", "", ""}, EditorBox::kWait},
      {{"", "a,b", ""}, EditorBox::kFoundLabel},
      {{"", "", "x\r\ny"}, EditorBox::kNotFoundLabel},
  };
  for (const auto& c : refused) {
    const EditorOutcome outcome = BuildFindImageLine("ok.bmp", 0, 0, c.then);
    EXPECT_EQ(outcome.line, "");
    EXPECT_EQ(outcome.box, c.box);
    EXPECT_FALSE(outcome.note.empty());
  }
  EXPECT_EQ(BuildFindImageLine("ok.bmp", 0, 0, {"", "a,b", ""}).note, LabelNameProblem("a,b"));
}

TEST(FindColourEditorLine, PointsBecomeAPatternOfOffsetsFromTheFirst) {
  FindColourFields f;
  f.area = "10,20,300,400";
  f.points = {{{500, 300}, {0xC8, 0x1E, 0x1E}, {}},
              {{501, 300}, {0xFA, 0xFA, 0xFA}, {}},
              {{500, 301}, {0x0A, 0x0A, 0x0A}, {8, 8, 8}},
              {{497, 298}, {0x01, 0x02, 0x03}, {0x10, 0, 0xFF}}};
  f.click = 0;
  f.then = {"2000", "", "没找到"};
  const EditorOutcome outcome = BuildFindColourLine(f);
  ASSERT_TRUE(outcome.Ok()) << outcome.note << outcome.message;
  EXPECT_EQ(outcome.line,
            "找色,10,20,300,400,C81E1E|1:0:FAFAFA|0:1:0A0A0A-080808|-3:-2:010203-1000FF,左键单击,2000,,没找到\r\n");
  const ParsedAction read = ParseActionLine(Body(outcome.line));
  ASSERT_TRUE(read.IsAction());
  EXPECT_EQ(read.As<FindColourAction>().area, (Rect{10, 20, 300, 400}));
  EXPECT_EQ(PointRowTexts(f.points, 0), (std::array<std::string, 3>{"0,0", "C81E1E", "精确"}));
  EXPECT_EQ(PointRowTexts(f.points, 3), (std::array<std::string, 3>{"-3,-2", "010203", "1000FF"}));

  f.points = {f.points[0]};
  f.click = 3;
  f.then = {};
  EXPECT_EQ(BuildFindColourLine(f).line, "找色,10,20,300,400,C81E1E,不点击\r\n");
}

TEST(FindColourEditorLine, AreaPointsAndLabelsAreCheckedWhereTheyAreTyped) {
  const PickedPoint red{{5, 5}, {255, 0, 0}, {}};
  const struct {
    std::string area;
    std::vector<PickedPoint> points;
    FindThenFields then;
    EditorBox box;  // kNone with an empty `message` expected: accepted
    std::string_view message;
  } cases[] = {
      {"0,0,9999,9999", {red}, {}, EditorBox::kNone, ""},
      {" 1 , 2 , 3 , 4 ", {red}, {}, EditorBox::kNone, ""},
      {"0,0,9999", {red}, {}, EditorBox::kArea, ""},
      {"0,0,9999,9999,1", {red}, {}, EditorBox::kArea, ""},
      {"10,0,9,5", {red}, {}, EditorBox::kArea, ""},
      {"0,10,5,9", {red}, {}, EditorBox::kArea, ""},
      {"-1,0,5,5", {red}, {}, EditorBox::kArea, ""},
      {"0,0,100000,5", {red}, {}, EditorBox::kArea, ""},
      {"0,0,9999,9999", {}, {}, EditorBox::kNone, kNoPointsMessage},
      {"0,0,9999,9999", {red, red}, {}, EditorBox::kPoints, ""},  // one place twice
      {"0,0,9999,9999", std::vector<PickedPoint>(kMaxColourPoints + 1, red), {}, EditorBox::kPoints, ""},
      {"0,0,9999,9999", {red}, {"x", "", ""}, EditorBox::kWait, ""},
      {"0,0,9999,9999", {red}, {"", "", "a,b"}, EditorBox::kNotFoundLabel, ""},
  };
  for (const auto& c : cases) {
    const EditorOutcome outcome = BuildFindColourLine({c.area, c.points, 0, c.then});
    EXPECT_EQ(outcome.box, c.box) << c.area;
    EXPECT_EQ(outcome.message, c.message) << c.area;
    EXPECT_EQ(outcome.Ok(), c.box == EditorBox::kNone && c.message.empty()) << c.area << " " << outcome.note;
  }
}

TEST(FindColourEditorLine, TolerancesAndDraggedAreasReadAsTheLineWritesThem) {
  Rgb tolerance{1, 1, 1};
  EXPECT_TRUE(ReadTolerance("10a0Ff", tolerance));
  EXPECT_EQ(tolerance, (Rgb{0x10, 0xA0, 0xFF}));
  EXPECT_EQ(ToleranceText(tolerance), "10A0FF");
  EXPECT_TRUE(ReadTolerance(" ", tolerance));
  EXPECT_EQ(tolerance, Rgb{});
  EXPECT_EQ(ToleranceText(tolerance), "");
  for (std::string_view bad : {"10", "1010101", "GG0000", "-101010", "10 10 10"}) {
    EXPECT_FALSE(ReadTolerance(bad, tolerance)) << bad;
  }
  // Right and bottom exclusive on the screen, inclusive in the line; cut at
  // the client area's top left.
  EXPECT_EQ(AreaTextOf({110, 220, 151, 261}, {100, 200}), "10,20,50,60");
  EXPECT_EQ(AreaTextOf({90, 190, 151, 261}, {100, 200}), "0,0,50,60");
}

TEST(FlowEditorLine, LabelsAndJumpsWithTheirChecks) {
  const std::vector<std::string> existing = {"开始", "重来"};
  EXPECT_EQ(BuildLabelLine("等", existing).line, "标签,等\r\n");
  EXPECT_EQ(BuildLabelLine(" 开始", existing).line, "标签, 开始\r\n") << "compared as written";
  const struct {
    std::string_view name;
    std::string_view note;
  } refusedLabels[] = {
      {"", "标签名不能为空"},
      {"a,b", "标签名中不能有英文逗号“,”（脚本用它分隔各项）"},
      {"重来", "脚本中已经有标签“重来”：同名的标签只能有一个"},
  };
  for (const auto& c : refusedLabels) {
    const EditorOutcome outcome = BuildLabelLine(c.name, existing);
    EXPECT_EQ(outcome.line, "");
    EXPECT_EQ(outcome.box, EditorBox::kLabelName);
    EXPECT_EQ(outcome.note, c.note);
  }
  const struct {
    std::string_view label, times, line;
    EditorBox box;
  } jumps[] = {
      {"开始", "", "跳转,开始\r\n", EditorBox::kNone},
      {"开始", " 3 ", "跳转,开始,3\r\n", EditorBox::kNone},
      {"开始", "0", "跳转,开始,0\r\n", EditorBox::kNone},
      {"以后才有", "", "跳转,以后才有\r\n", EditorBox::kNone},
      {"", "", "", EditorBox::kJumpLabel},
      {"a,b", "", "", EditorBox::kJumpLabel},
      {"开始", "-1", "", EditorBox::kJumpTimes},
      {"开始", "x", "", EditorBox::kJumpTimes},
      {"开始", "2147483648", "", EditorBox::kJumpTimes},
  };
  for (const auto& c : jumps) {
    const EditorOutcome outcome = BuildJumpLine(c.label, c.times);
    EXPECT_EQ(outcome.line, c.line) << c.label << c.times;
    EXPECT_EQ(outcome.box, c.box) << c.label << c.times;
    if (!c.line.empty()) {
      const ParsedAction read = ParseActionLine(Body(outcome.line));
      ASSERT_TRUE(read.IsAction());
      EXPECT_EQ(read.As<JumpAction>().target.label, c.label);
    }
  }
}

}  // namespace
}  // namespace vorrel
