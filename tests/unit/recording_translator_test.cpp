#include "recorder/recording_translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorrel {
namespace {

constexpr PressedButton L = PressedButton::kLeft;
constexpr PressedButton R = PressedButton::kRight;
constexpr PressedButton M = PressedButton::kMiddle;

InputEvent Button(InputKind kind, uint32_t t, PressedButton b, int x, int y, bool in = true) {
  InputEvent e;
  e.kind = kind;
  e.timeMs = t;
  e.button = b;
  e.x = x;
  e.y = y;
  e.inTarget = in;
  return e;
}
InputEvent Down(uint32_t t, PressedButton b, int x, int y, bool in = true) {
  return Button(InputKind::kButtonDown, t, b, x, y, in);
}
InputEvent Up(uint32_t t, PressedButton b, int x, int y, bool in = true) {
  return Button(InputKind::kButtonUp, t, b, x, y, in);
}
InputEvent Wheel(uint32_t t, int delta, bool in = true) {
  InputEvent e = Button(InputKind::kWheel, t, M, 5, 5, in);
  e.wheelDelta = delta;
  return e;
}
InputEvent Key(uint32_t t, int vk, char32_t c = 0, bool in = true) {
  InputEvent e;
  e.kind = InputKind::kKeyDown;
  e.timeMs = t;
  e.virtualKey = vk;
  e.character = c;
  e.inTarget = in;
  return e;
}
InputEvent KeyUp(uint32_t t, int vk) {
  InputEvent e = Key(t, vk);
  e.kind = InputKind::kKeyUp;
  return e;
}
InputEvent Password(uint32_t t, int vk, char32_t c) {
  InputEvent e = Key(t, vk, c);
  e.passwordBox = true;
  return e;
}
InputEvent Composed(uint32_t t, int vk) {
  InputEvent e = Key(t, vk);
  e.inputMethod = true;
  return e;
}

std::vector<std::string> Plain(const WipedLines& lines) {
  std::vector<std::string> plain;
  for (const WipedString& line : lines) plain.emplace_back(line);
  return plain;
}

InputEvent FromSystem(InputEvent e) {
  e.fromSystemState = true;
  return e;
}
InputEvent Uncertain(uint32_t t, int vk, char32_t c) {
  InputEvent e = Key(t, vk, c);
  e.placeUncertain = true;
  return e;
}

struct Case {
  const char* name;
  std::vector<InputEvent> events;
  std::vector<std::string> lines;
  bool delays = true;
};

std::vector<std::string> Translate(const std::vector<InputEvent>& events, bool delays = true) {
  RecordingOptions options;
  options.delays = delays;
  RecordingTranslator translator(options);
  for (const InputEvent& e : events) translator.Add(e);
  return Plain(translator.Lines());
}

TEST(RecordingTranslator, Mouse) {
  const Case cases[] = {
      {"left click at the down point", {Down(0, L, 10, 20), Up(30, L, 11, 21)}, {"鼠标左键单击,10,20"}},
      {"right and middle clicks, quick enough for no delay",
       {Down(0, R, 1, 2), Up(10, R, 1, 2), Down(40, M, 3, 4), Up(50, M, 3, 4)},
       {"鼠标右键单击,1,2", "鼠标中键单击,3,4"}},
      {"double click", {Down(0, L, 50, 60), Up(40, L, 50, 60), Down(150, L, 51, 59), Up(190, L, 51, 59)},
       {"鼠标左键双击,50,60"}},
      {"right double click", {Down(0, R, 5, 5), Up(20, R, 5, 5), Down(100, R, 5, 5), Up(120, R, 5, 5)},
       {"鼠标右键双击,5,5"}},
      {"middle button: two clicks", {Down(0, M, 5, 5), Up(20, M, 5, 5), Down(60, M, 5, 5), Up(80, M, 5, 5)},
       {"鼠标中键单击,5,5", "鼠标中键单击,5,5"}},
      {"second press too late for a double click",
       {Down(0, L, 5, 5), Up(20, L, 5, 5), Down(600, L, 5, 5), Up(620, L, 5, 5)},
       {"鼠标左键单击,5,5", "延时,530,毫秒", "鼠标左键单击,5,5"}},
      {"second press too far for a double click",
       {Down(0, L, 5, 5), Up(20, L, 5, 5), Down(60, L, 8, 5), Up(70, L, 8, 5)},
       {"鼠标左键单击,5,5", "鼠标左键单击,8,5"}},
      {"a triple click: a double click, then a click",
       {Down(0, L, 5, 5), Up(10, L, 5, 5), Down(50, L, 5, 5), Up(60, L, 5, 5), Down(100, L, 5, 5), Up(110, L, 5, 5)},
       {"鼠标左键双击,5,5", "鼠标左键单击,5,5"}},
      {"double click after a delay keeps the delay before it",
       {Down(0, L, 1, 1), Up(10, L, 1, 1), Down(1000, L, 5, 5), Up(1010, L, 5, 5), Down(1200, L, 5, 5),
        Up(1210, L, 5, 5)},
       {"鼠标左键单击,1,1", "延时,940,毫秒", "鼠标左键双击,5,5"}},
      {"left drag", {Down(0, L, 10, 10), Up(40, L, 110, 15)},
       {"鼠标指针移动,10,10", "鼠标左键按住,不松开", "鼠标指针移动,110,15", "鼠标左键松开,已松开"}},
      {"right drag ending outside the client area", {Down(0, R, 10, 10), Up(40, R, -20, 500, false)},
       {"鼠标指针移动,10,10", "鼠标右键按住,不松开", "鼠标指针移动,-20,500", "鼠标右键松开,已松开"}},
      {"moving a few pixels is still a click", {Down(0, L, 10, 10), Up(40, L, 14, 6)}, {"鼠标左键单击,10,10"}},
      {"a drag is no first click of a double click",
       {Down(0, L, 10, 10), Up(20, L, 30, 10), Down(60, L, 10, 10), Up(70, L, 10, 10)},
       {"鼠标指针移动,10,10", "鼠标左键按住,不松开", "鼠标指针移动,30,10", "鼠标左键松开,已松开",
        "鼠标左键单击,10,10"}},
      {"wheel notches", {Wheel(0, -120), Wheel(20, -240), Wheel(40, 120)},
       {"鼠标中键下滚,一次", "鼠标中键下滚,一次", "鼠标中键下滚,一次", "鼠标中键上滚,一次"}},
      {"fine wheel steps add up to notches", {Wheel(0, 60), Wheel(10, 30), Wheel(20, 30), Wheel(30, 60)},
       {"鼠标中键上滚,一次"}},
      {"outside the target: nothing",
       {Down(0, L, 1, 1, false), Up(10, L, 1, 1, false), Wheel(20, 120, false), Down(30, R, 2, 2, false),
        Up(40, R, 2, 2)},
       {}},
      {"a click elsewhere between two presses breaks the double click",
       {Down(0, L, 5, 5), Up(10, L, 5, 5), Down(20, L, 900, 900, false), Up(30, L, 900, 900, false),
        Down(55, L, 5, 5), Up(60, L, 5, 5)},
       {"鼠标左键单击,5,5", "鼠标左键单击,5,5"}},
      {"a second button while one is held is ignored",
       {Down(0, L, 5, 5), Down(10, R, 6, 6), Up(20, R, 6, 6), Up(30, L, 5, 5)}, {"鼠标左键单击,5,5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Translate(c.events, c.delays), c.lines) << c.name;
}

TEST(RecordingTranslator, Keys) {
  const Case cases[] = {
      {"characters merge into one line, shifted ones included",
       {Key(0, 'H', U'h'), Key(100, 'I', U'i'), Key(200, 0xA0), Key(210, '1', U'!'), KeyUp(220, 0xA0),
        Key(300, 0x20, U' '), Key(400, 'X', U'X')},
       {"键盘输入字符,hi! X"}},
      {"Chinese characters from the layout", {Key(0, 0xDE, U'中'), Key(50, 0xDE, U'文')}, {"键盘输入字符,中文"}},
      {"a comma becomes its key between two text lines",
       {Key(0, 'A', U'a'), Key(20, 0xBC, U','), Key(40, 0xBC, U','), Key(60, 'B', U'b')},
       {"键盘输入字符,a", "键盘单个按键,逗号键,2", "键盘输入字符,b"}},
      {"repeats of one key are counted",
       {Key(0, 0x08, U'\b'), KeyUp(10, 0x08), Key(100, 0x08, U'\b'), Key(130, 0x08, U'\b'), Key(160, 0x0D, U'\r')},
       {"键盘单个按键,退格键,3", "键盘单个按键,回车键,1"}},
      {"other keys by name",
       {Key(0, 0x09, U'\t'), Key(10, 0x1B, 0x1B), Key(20, 0x25), Key(30, 0x74), Key(40, 0x2E)},
       {"键盘单个按键,Tab键,1", "键盘单个按键,Esc键,1", "键盘单个按键,左光标键,1", "键盘单个按键,F5键,1",
        "键盘单个按键,Del键,1"}},
      {"Ctrl, Alt and Shift combinations",
       {Key(0, 0xA2), Key(10, 'A', 1), KeyUp(20, 'A'), Key(30, 0xA0), Key(40, 'S', 0x13), KeyUp(50, 0xA2),
        KeyUp(60, 0xA0), Key(70, 0xA4), Key(80, 0x73), KeyUp(90, 0xA4), Key(100, 0xA1), Key(110, 0x09, U'\t'),
        KeyUp(120, 0xA1)},
       {"键盘组合按键,Ctrl键A键", "键盘组合按键,Ctrl键Shift键S键", "键盘组合按键,Alt键F4键",
        "键盘组合按键,Shift键Tab键"}},
      {"a modifier alone writes nothing", {Key(0, 0xA2), KeyUp(10, 0xA2), Key(20, 0xA0), KeyUp(30, 0xA0)}, {}},
      {"the modifier held is what counts, whichever side",
       {Key(0, 0xA3), KeyUp(10, 0xA2), Key(20, 'C', 3), KeyUp(30, 0xA3), Key(40, 'C', U'c')},
       {"键盘组合按键,Ctrl键C键", "键盘输入字符,c"}},
      {"a modifier pressed outside the target still holds",
       {Key(0, 0xA2, 0, false), Key(10, 'V', 0x16)}, {"键盘组合按键,Ctrl键V键"}},
      {"keys that no line can express are left out",
       {Key(0, 0x5D), Key(10, 0xA2), Key(20, 0xA4), Key(30, 0xA0), Key(40, 'X', 0x18), KeyUp(50, 0xA0),
        KeyUp(60, 0xA4), KeyUp(70, 0xA2), Key(80, 'Y', U'y')},
       {"键盘输入字符,y"}},
      {"keys typed into another window are not recorded",
       {Key(0, 'A', U'a', false), Key(10, 0x0D, U'\r', false), Key(20, 'B', U'b')}, {"键盘输入字符,b"}},
      {"password box keys are left out", {Password(0, 'S', U's'), Password(10, 'E', U'e'), Key(20, 'X', U'x')},
       {"键盘输入字符,x"}},
      {"input method keys are left out", {Composed(0, 0xE5), Key(10, 'Z', U'z')}, {"键盘输入字符,z"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Translate(c.events, c.delays), c.lines) << c.name;
}

TEST(RecordingTranslator, Delays) {
  const Case cases[] = {
      {"the run's own pause is taken off and the rest rounded to 10 ms",
       {Down(0, L, 1, 1), Up(20, L, 1, 1), Down(1020, L, 2, 2), Up(1030, L, 2, 2), Down(1300, L, 30, 30),
        Up(1310, L, 30, 30)},
       {"鼠标左键单击,1,1", "延时,950,毫秒", "鼠标左键单击,2,2", "延时,220,毫秒", "鼠标左键单击,30,30"}},
      {"gaps up to the pause, or a few ms beyond, write no delay",
       {Down(0, L, 1, 1), Up(10, L, 1, 1), Down(60, R, 1, 1), Up(70, R, 1, 1), Down(124, L, 9, 9),
        Up(130, L, 9, 9), Down(186, R, 9, 9), Up(190, R, 9, 9)},
       {"鼠标左键单击,1,1", "鼠标右键单击,1,1", "鼠标左键单击,9,9", "延时,10,毫秒", "鼠标右键单击,9,9"}},
      {"nothing before the first action", {Down(5000, L, 1, 1), Up(5010, L, 1, 1)}, {"鼠标左键单击,1,1"}},
      {"time outside the target counts as waiting",
       {Key(0, 'A', U'a'), Key(100, 'B', U'b', false), Down(3000, L, 1, 1, false), Up(3010, L, 1, 1, false),
        Key(4000, 0x0D, U'\r')},
       {"键盘输入字符,a", "延时,3950,毫秒", "键盘单个按键,回车键,1"}},
      {"a long pause ends a run of characters",
       {Key(0, 'A', U'a'), Key(500, 'B', U'b'), Key(2500, 'C', U'c'), Key(2600, 'D', U'd')},
       {"键盘输入字符,ab", "延时,1950,毫秒", "键盘输入字符,cd"}},
      {"a long pause ends a run of one key",
       {Key(0, 0x0D, U'\r'), Key(3000, 0x0D, U'\r')},
       {"键盘单个按键,回车键,1", "延时,2950,毫秒", "键盘单个按键,回车键,1"}},
      {"the tick wraps", {Down(0xFFFFFF00u, L, 1, 1), Up(0xFFFFFF10u, L, 1, 1), Down(0x100, L, 2, 2), Up(0x110, L, 2, 2)},
       {"鼠标左键单击,1,1", "延时,450,毫秒", "鼠标左键单击,2,2"}},
      {"without delays",
       {Down(0, L, 1, 1), Up(10, L, 1, 1), Down(2000, L, 2, 2), Up(2010, L, 2, 2), Key(5000, 'A', U'a'),
        Key(9000, 'B', U'b')},
       {"鼠标左键单击,1,1", "鼠标左键单击,2,2", "键盘输入字符,a", "键盘输入字符,b"},
       false},
  };
  for (const Case& c : cases) EXPECT_EQ(Translate(c.events, c.delays), c.lines) << c.name;
}

TEST(RecordingTranslator, TheSystemsOwnStateAndKeysOfUnknownPlace) {
  const Case cases[] = {
      {"Ctrl held when the recording started makes a combination; its release writes nothing",
       {FromSystem(Key(0, 0xA2)), Key(100, 'C', 3), KeyUp(110, 'C'), KeyUp(200, 0xA2), Key(300, 'D', U'd')},
       {"键盘组合按键,Ctrl键C键", "键盘输入字符,d"},
       false},
      {"Shift held at the start, released: no line of its own", {FromSystem(Key(0, 0xA0)), KeyUp(50, 0xA0)}, {}, false},
      {"a missed Ctrl release, told by the system: later typing stays typing",
       {Key(0, 0xA2), Key(10, 'A', 1), FromSystem(KeyUp(500, 0xA2)), Key(600, 'B', U'b'), Key(620, 'C', U'c')},
       {"键盘组合按键,Ctrl键A键", "键盘输入字符,bc"},
       false},
      {"Ctrl+Alt+Del, which the system keeps to itself: no combinations afterwards",
       {Key(0, 0xA2), Key(5, 0xA4), FromSystem(KeyUp(900, 0xA2)), FromSystem(KeyUp(900, 0xA4)), Key(1000, 'X', U'x')},
       {"键盘输入字符,x"},
       false},
      {"a missed button release, told by the system: the next click is recorded",
       {Down(0, L, 5, 5), FromSystem(Up(400, L, 0, 0)), Down(500, L, 7, 7), Up(520, L, 7, 7)},
       {"鼠标左键单击,7,7"},
       false},
      {"a missed button release noticed by a second press of the same button",
       {Down(0, L, 5, 5), Down(500, L, 7, 7), Up(520, L, 7, 7), Down(700, R, 1, 1), Up(710, R, 1, 1)},
       {"鼠标左键单击,7,7", "鼠标右键单击,1,1"},
       false},
      {"a button held when the recording started: its release is no click",
       {FromSystem(Down(0, L, 0, 0)), Up(100, L, 5, 5), Down(200, L, 6, 6), Up(210, L, 6, 6)},
       {"鼠标左键单击,6,6"},
       false},
      {"keys of unknown place are left out",
       {Key(0, 'O', U'o'), Uncertain(10, 'S', U's'), Uncertain(20, 'E', U'e'), Key(30, 'K', U'k')},
       {"键盘输入字符,ok"},
       false},
  };
  for (const Case& c : cases) EXPECT_EQ(Translate(c.events, c.delays), c.lines) << c.name;

  RecordingTranslator translator;
  translator.Add(Uncertain(0, 'A', U'a'));
  translator.Add(Uncertain(10, 'B', U'b'));
  translator.Add(Uncertain(20, 'C', U'c'));
  EXPECT_EQ(translator.TakeNotices(), std::vector<RecordingNotice>{RecordingNotice::kPlaceUncertain});
  EXPECT_EQ(translator.NoticeCount(RecordingNotice::kPlaceUncertain), 3u);
  EXPECT_EQ(NoticeText(RecordingNotice::kPlaceUncertain, 3), "有 3 个按键无法确定输入到了哪个窗口，没有录制。");
  EXPECT_EQ(NoticeText(RecordingNotice::kPlaceUncertain, 1), "有 1 个按键无法确定输入到了哪个窗口，没有录制。");
}

TEST(RecordingTranslator, FinalLinesNoLongerChange) {
  RecordingOptions options;
  options.delays = false;
  RecordingTranslator translator(options);
  EXPECT_EQ(translator.FinalLineCount(), 0u);
  translator.Add(Key(0, 'A', U'a'));
  EXPECT_EQ(translator.FinalLineCount(), 0u);  // the text may grow
  translator.Add(Down(100, L, 1, 1));
  translator.Add(Up(110, L, 1, 1));
  EXPECT_EQ(translator.FinalLineCount(), 1u);  // the click may become a double click
  translator.Add(Down(2000, R, 3, 3));
  translator.Add(Up(2010, R, 3, 3));
  EXPECT_EQ(translator.FinalLineCount(), 2u);
  translator.Add(Key(3000, 0x0D, U'\r'));
  EXPECT_EQ(translator.FinalLineCount(), 3u);  // the key's count may grow
  translator.Add(Wheel(3100, 120));
  EXPECT_EQ(translator.FinalLineCount(), 5u);
  EXPECT_EQ(Plain(translator.Lines()),
            (std::vector<std::string>{"键盘输入字符,a", "鼠标左键单击,1,1", "鼠标右键单击,3,3", "键盘单个按键,回车键,1",
                                      "鼠标中键上滚,一次"}));
}

TEST(RecordingTranslator, WipeForgetsTheRecordingAndStartsAfresh) {
  RecordingTranslator translator;
  translator.Add(Key(0, 'S', U's'));
  translator.Add(Uncertain(10, 'X', U'x'));
  translator.Wipe();
  EXPECT_TRUE(translator.Lines().empty());
  EXPECT_EQ(translator.ScriptText(), "");
  EXPECT_EQ(translator.NoticeCount(RecordingNotice::kPlaceUncertain), 0u);
  EXPECT_TRUE(translator.TakeNotices().empty());
  translator.Add(Key(20, 'Q', U'q'));
  EXPECT_EQ(translator.ScriptText(), "键盘输入字符,q\r\n");
}

TEST(RecordingTranslator, NoticesComeOnceEach) {
  RecordingTranslator translator;
  translator.Add(Password(0, 'A', U'a'));
  translator.Add(Password(10, 'B', U'b'));
  translator.Add(Composed(20, 0xE5));
  EXPECT_EQ(translator.TakeNotices(),
            (std::vector<RecordingNotice>{RecordingNotice::kPasswordLeftOut, RecordingNotice::kInputMethod}));
  translator.Add(Password(30, 'C', U'c'));
  translator.Add(Key(40, 0x5D));
  translator.NoteLostInput();
  translator.NoteLostInput();
  EXPECT_EQ(translator.TakeNotices(),
            (std::vector<RecordingNotice>{RecordingNotice::kKeyLeftOut, RecordingNotice::kInputLost}));
  EXPECT_TRUE(translator.TakeNotices().empty());
  EXPECT_TRUE(translator.Lines().empty());
}

TEST(RecordingTranslator, ScriptTextEndsEveryLineWithCrLf) {
  RecordingTranslator translator;
  EXPECT_EQ(translator.ScriptText(), "");
  translator.Add(Down(0, L, 3, 4));
  translator.Add(Up(10, L, 3, 4));
  translator.Add(Key(20, 'Q', U'q'));
  EXPECT_EQ(translator.ScriptText(), "鼠标左键单击,3,4\r\n键盘输入字符,q\r\n");
}

}  // namespace
}  // namespace vorrel
