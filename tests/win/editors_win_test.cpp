// The action editors and the capture overlay with real windows: opened from
// the main window's buttons, driven by messages, checked by the exact text
// they append to the action area.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "automation/image/bitmap_file.h"
#include "automation/image/graphics_port.h"
#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "editor_rig.h"
#include "engine/run_log.h"
#include "probe_process.h"
#include "probe_picture.h"
#include "probe_protocol.h"
#include "ui/editors/editor_lines.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/main_window_layout.h"

namespace vorrel::testing {
namespace {

void Pump() { PumpEditors(); }

class Editors : public EditorRig {
 protected:
  // The find-image editor moved out of the probe's way, its overlay open on
  // the frozen screen; null when the editor did not open.
  FindImageEditor* StartCapture() {
    Press(kFindImageEditorButton);
    FindImageEditor* editor = main_.Editors().FindImage();
    if (!editor) return nullptr;
    SetWindowPos(editor->Handle(), HWND_TOP, 700, 500, 0, 0, SWP_NOSIZE);
    Sleep(200);
    Pump();
    Capture(*editor);
    return editor;
  }
  // "截图", and the wait until the screen is frozen under the overlay.
  static void Capture(FindImageEditor& editor) {
    Click(editor, kFindCaptureButton);
    const DWORD until = GetTickCount() + 5000;
    while (!editor.Overlay().Ready() && editor.Overlay().IsOpen() && GetTickCount() < until) {
      Pump();
      Sleep(5);
    }
    Pump();
  }
};

TEST_F(Editors, MouseEditorAppendsTheLineOfTheCheckedButtonAndRefusesAnEmptyPoint) {
  const struct {
    int radio;
    std::string line;
  } cases[] = {
      {kMouseLeftClickRadio, "鼠标左键单击,120,-45\r\n"},
      {kMouseWheelDownRadio, "鼠标中键下滚,一次\r\n"},
      {kMouseRightUpRadio, "鼠标右键松开,已松开\r\n"},
      {kMouseMiddleClickRadio, "鼠标中键单击,120,-45\r\n"},
  };
  std::string expected;
  for (const auto& c : cases) {
    Press(kMouseEditorButton);
    MouseEditor* editor = main_.Editors().Mouse();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(WindowText(editor->Handle()), "编辑鼠标动作");
    EXPECT_TRUE(editor->Controls().ByName("单选框_左键单击") &&
                SendMessageW(editor->Control(kMouseLeftClickRadio), BM_GETCHECK, 0, 0) == BST_CHECKED);
    EXPECT_EQ(GetFocus(), editor->Control(kMouseHint));
    Click(*editor, c.radio);
    // One group: the default is no longer checked.
    if (c.radio != kMouseLeftClickRadio) {
      EXPECT_EQ(SendMessageW(editor->Control(kMouseLeftClickRadio), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    }
    Click(*editor, kMouseOk);
    // Lines without a point need none.
    const bool carriesPoint = c.line.ends_with(",120,-45\r\n");
    if (carriesPoint) {
      ASSERT_EQ(prompts_, std::vector<std::string>{std::string(kEmptyPointMessage)});
      ASSERT_NE(main_.Editors().Mouse(), nullptr) << "the editor stays open after the message";
      prompts_.clear();
      Type(*editor, kMousePointEdit, "120,-45");
      Click(*editor, kMouseOk);
    }
    EXPECT_TRUE(prompts_.empty());
    expected += c.line;
    EXPECT_EQ(main_.Script().ActionText(), expected);
    EXPECT_EQ(main_.Editors().Mouse(), nullptr) << "closed after appending";
  }
  EXPECT_EQ(WindowText(main_.Control(kActionCountLabel)), "数量：4");
}

TEST_F(Editors, CancelClosesWithoutAppendingAndASecondOpenBringsTheFirstBack) {
  Press(kDelayEditorButton);
  DelayEditor* first = main_.Editors().Delay();
  ASSERT_NE(first, nullptr);
  HWND window = first->Handle();
  ShowWindow(window, SW_MINIMIZE);
  Pump();
  ASSERT_TRUE(IsIconic(window));
  Press(kDelayEditorButton);
  EXPECT_EQ(main_.Editors().Delay(), first);
  EXPECT_EQ(first->Handle(), window) << "no second editor";
  EXPECT_FALSE(IsIconic(window));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(IsWindowEnabled(main_.Handle())) << "the editor is not modal";
  Click(*first, kDelayCancel);
  EXPECT_EQ(main_.Editors().Delay(), nullptr);
  EXPECT_EQ(main_.Script().ActionText(), "");
}

TEST_F(Editors, DelayEditorTakesTheCheckedUnitsOwnBox) {
  Press(kDelayEditorButton);
  Click(*main_.Editors().Delay(), kDelayOk);
  Press(kDelayEditorButton);
  DelayEditor* editor = main_.Editors().Delay();
  Click(*editor, kDelayMinutesRadio);
  Click(*editor, kDelayOk);
  Press(kDelayEditorButton);
  editor = main_.Editors().Delay();
  Click(*editor, kDelaySecondsRadio);
  Type(*editor, kDelaySecondsEdit, "");
  Click(*editor, kDelayOk);
  EXPECT_EQ(editor->NoteBox(), editor->Control(kDelaySecondsEdit)) << "an empty amount is refused at its box";
  Type(*editor, kDelaySecondsEdit, "7");
  Click(*editor, kDelayOk);
  EXPECT_EQ(main_.Script().ActionText(), "延时,1000,毫秒\r\n延时,5,分钟\r\n延时,7,秒钟\r\n");
}

// A last line without its line break stays a line of its own: the editor's
// line starts a new one, and the count goes up by one.
TEST_F(Editors, AppendedLinesNeverJoinALastLineWithoutLineBreak) {
  main_.Script().SetActionText("延时,500,毫秒");
  Press(kDelayEditorButton);
  Click(*main_.Editors().Delay(), kDelayOk);
  EXPECT_EQ(main_.Script().ActionText(), "延时,500,毫秒\r\n延时,1000,毫秒\r\n");
  EXPECT_EQ(WindowText(main_.Control(kActionCountLabel)), "数量：2");

  main_.Script().SetActionText("找图,a.bmp,左键单击,0,");
  Press(kMouseEditorButton);
  MouseEditor* mouse = main_.Editors().Mouse();
  Type(*mouse, kMousePointEdit, "146,95");
  Click(*mouse, kMouseOk);
  EXPECT_EQ(main_.Script().ActionText(), "找图,a.bmp,左键单击,0,\r\n鼠标左键单击,146,95\r\n");
  EXPECT_EQ(WindowText(main_.Control(kActionCountLabel)), "数量：2");
}

// What cannot go into a line as meant is said next to its box, in a balloon
// that goes when the box changes; nothing is appended meanwhile.
TEST_F(Editors, ValuesALineCannotCarryAreNamedNextToTheirBox) {
  Press(kDelayEditorButton);
  DelayEditor* delay = main_.Editors().Delay();
  Type(*delay, kDelayMsEdit, "abc");
  Click(*delay, kDelayOk);
  EXPECT_EQ(delay->NoteBox(), delay->Control(kDelayMsEdit));
  EXPECT_EQ(delay->NoteText(), "延时要写成 0 到 2147483647 之间的整数");
  ASSERT_NE(delay->NoteWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(delay->NoteWindow()));
  EXPECT_EQ(GetFocus(), delay->Control(kDelayMsEdit));
  Type(*delay, kDelayMsEdit, "250");
  Pump();
  EXPECT_EQ(delay->NoteText(), "") << "a changed box takes the note back";
  EXPECT_FALSE(IsWindowVisible(delay->NoteWindow()));
  EXPECT_EQ(main_.Script().ActionText(), "");
  Click(*delay, kDelayOk);
  EXPECT_EQ(main_.Script().ActionText(), "延时,250,毫秒\r\n");

  Press(kMouseEditorButton);
  MouseEditor* mouse = main_.Editors().Mouse();
  Type(*mouse, kMousePointEdit, "abc");
  Click(*mouse, kMouseOk);
  EXPECT_EQ(mouse->NoteBox(), mouse->Control(kMousePointEdit));
  EXPECT_FALSE(mouse->NoteText().empty());
  mouse->Close();

  Press(kKeyboardEditorButton);
  KeyboardEditor* keyboard = main_.Editors().Keyboard();
  Type(*keyboard, kKeyBox6, "F5键");
  Type(*keyboard, kKeyCountEdit, "0");
  Click(*keyboard, kKeyOk);
  EXPECT_EQ(keyboard->NoteBox(), keyboard->Control(kKeyCountEdit));
  Click(*keyboard, kKeyComboRadio);
  EXPECT_EQ(keyboard->NoteText(), "") << "another choice takes the note back";
  Type(*keyboard, kKeyBox1, "Ctrl键");
  Type(*keyboard, kKeyBox2, "S键");
  Type(*keyboard, kKeyBox3, "退格键");
  Click(*keyboard, kKeyOk);
  EXPECT_EQ(keyboard->NoteBox(), keyboard->Control(kKeyBox2)) << "Ctrl+S+退格: S is no modifier";
  EXPECT_TRUE(prompts_.empty());
  EXPECT_EQ(main_.Script().ActionText(), "延时,250,毫秒\r\n");
}

TEST_F(Editors, KeyBoxesEmptyOnBackspaceOrDeleteAndTakeThoseKeysFromTheirMenu) {
  std::vector<std::vector<std::string>> menus;
  int choice = -1;
  main_.Editors().Hooks().chooseFromMenu = [&](HWND, POINT, std::span<const std::string_view> items) {
    menus.emplace_back(items.begin(), items.end());
    return choice;
  };
  Press(kKeyboardEditorButton);
  KeyboardEditor* editor = main_.Editors().Keyboard();
  HWND box = editor->Control(kKeyBox6);
  SetFocus(box);
  for (WPARAM key : {WPARAM{VK_BACK}, WPARAM{VK_DELETE}}) {
    Type(*editor, kKeyBox6, "A键");
    PostMessageW(box, WM_KEYDOWN, key, 1);
    Pump();
    EXPECT_EQ(WindowText(box), "") << key;
    PostMessageW(box, WM_KEYUP, key, 0xC0000001);
    Pump();
    EXPECT_EQ(WindowText(box), "") << "the key does not name itself: " << key;
  }
  const struct {
    int choice;
    std::string shown;
  } picks[] = {{0, "退格键"}, {1, "Del键"}, {2, "Esc键"}, {-1, "Esc键"}, {3, ""}};
  for (const auto& pick : picks) {
    choice = pick.choice;
    SendMessageW(box, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box), MAKELPARAM(10, 10));
    EXPECT_EQ(WindowText(box), pick.shown) << pick.choice;
  }
  ASSERT_EQ(menus.size(), 5u);
  EXPECT_EQ(menus[0], (std::vector<std::string>{"退格键", "Del键", "Esc键", "清空"}));
  // A key chosen from the menu goes into the line.
  choice = 0;
  SendMessageW(box, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box), MAKELPARAM(10, 10));
  Click(*editor, kKeyOk);
  EXPECT_EQ(main_.Script().ActionText(), "键盘单个按键,退格键,1\r\n");
}

TEST_F(Editors, EscapeClosesEachEditorWithoutAppending) {
  const struct {
    int button;
    int control;  // where the focus is when Escape comes
  } cases[] = {
      {kMouseEditorButton, kMousePointEdit},
      {kKeyboardEditorButton, kKeyBox1},
      {kKeyboardEditorButton, kKeyTextEdit},
      {kDelayEditorButton, kDelayMsEdit},
      {kFindImageEditorButton, kFindHint},
  };
  for (const auto& c : cases) {
    Press(c.button);
    EditorWindow* editor = nullptr;
    if (c.button == kMouseEditorButton) editor = main_.Editors().Mouse();
    if (c.button == kKeyboardEditorButton) editor = main_.Editors().Keyboard();
    if (c.button == kDelayEditorButton) editor = main_.Editors().Delay();
    if (c.button == kFindImageEditorButton) editor = main_.Editors().FindImage();
    ASSERT_NE(editor, nullptr) << c.control;
    HWND control = editor->Control(c.control);
    SetFocus(control);
    PostMessageW(control, WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
    EXPECT_FALSE(editor->IsOpen()) << c.control;
  }
  EXPECT_EQ(main_.Script().ActionText(), "");
}

TEST_F(Editors, KeyBoxesNameTheLastKeyReleased) {
  Press(kKeyboardEditorButton);
  KeyboardEditor* editor = main_.Editors().Keyboard();
  ASSERT_NE(editor, nullptr);
  const struct {
    int box;
    std::vector<std::pair<UINT, WPARAM>> keys;
    std::string shown;
  } cases[] = {
      {kKeyBox6, {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYUP, VK_SHIFT}}, "Shift键"},
      {kKeyBox1, {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}, {WM_KEYUP, VK_CONTROL}}, "Ctrl键"},
      {kKeyBox2, {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'A'}, {WM_KEYUP, VK_CONTROL}, {WM_KEYUP, 'A'}}, "A键"},
      {kKeyBox3, {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYUP, VK_MENU}}, "Alt键"},
      {kKeyBox4, {{WM_KEYDOWN, VK_F5}, {WM_KEYUP, VK_F5}}, "F5键"},
      {kKeyBox5, {{WM_KEYUP, VK_OEM_2}}, "除号键"},
  };
  for (const auto& c : cases) {
    HWND box = editor->Control(c.box);
    SetFocus(box);
    for (const auto& [msg, key] : c.keys) {
      const bool up = msg == WM_KEYUP || msg == WM_SYSKEYUP;
      // One at a time, as keys arrive: the characters a key down types
      // come before the next key.
      PostMessageW(box, msg, key, up ? 0xC0000001 : 1);
      Pump();
    }
    Pump();
    EXPECT_EQ(WindowText(box), c.shown);
  }
  // A key without a name empties the box.
  PostMessageW(editor->Control(kKeyBox5), WM_KEYUP, VK_APPS, 0xC0000001);
  Pump();
  EXPECT_EQ(WindowText(editor->Control(kKeyBox5)), "");
}

// An empty box is said next to it, as every other refusal of this editor:
// no message box comes up.
TEST_F(Editors, KeyboardEditorValidatesEachKindAndAppendsItsLine) {
  Press(kKeyboardEditorButton);
  KeyboardEditor* editor = main_.Editors().Keyboard();
  Click(*editor, kKeyOk);
  EXPECT_EQ(editor->NoteText(), "请先设置对应的按键");
  EXPECT_EQ(editor->NoteBox(), editor->Control(kKeyBox6));
  EXPECT_EQ(GetFocus(), editor->Control(kKeyBox6));
  Type(*editor, kKeyBox6, "F5键");
  Type(*editor, kKeyCountEdit, "2");
  Click(*editor, kKeyOk);
  EXPECT_EQ(main_.Editors().Keyboard(), nullptr);

  Press(kKeyboardEditorButton);
  editor = main_.Editors().Keyboard();
  Click(*editor, kKeyComboRadio);
  Type(*editor, kKeyBox1, "Ctrl键");
  Type(*editor, kKeyBox3, "S键");
  Click(*editor, kKeyOk);
  EXPECT_EQ(editor->NoteText(), "请先设置对应的组合按键，至少两个编辑框键值");
  EXPECT_EQ(editor->NoteBox(), editor->Control(kKeyBox2));
  Type(*editor, kKeyBox2, "Shift键");
  Click(*editor, kKeyOk);

  Press(kKeyboardEditorButton);
  editor = main_.Editors().Keyboard();
  Click(*editor, kKeyTextRadio);
  Click(*editor, kKeyOk);
  EXPECT_EQ(editor->NoteText(), "当前选择的是模拟输入文本，请先设置要输入的内容");
  EXPECT_EQ(editor->NoteBox(), editor->Control(kKeyTextEdit));
  Type(*editor, kKeyTextEdit, "你好");
  Click(*editor, kKeyOk);

  Press(kKeyboardEditorButton);
  editor = main_.Editors().Keyboard();
  Click(*editor, kKeyUpRadio);
  Type(*editor, kKeyBox4, "Alt键");  // the hold box is not the release box
  Click(*editor, kKeyOk);
  EXPECT_EQ(editor->NoteText(), "请先设置对应的按键");
  EXPECT_EQ(editor->NoteBox(), editor->Control(kKeyBox5));
  Type(*editor, kKeyBox5, "Alt键");
  Click(*editor, kKeyOk);
  EXPECT_TRUE(prompts_.empty()) << prompts_.front();
  EXPECT_EQ(main_.Script().ActionText(),
            "键盘单个按键,F5键,2\r\n键盘组合按键,Ctrl键Shift键S键\r\n键盘输入文本,你好\r\n键盘按键松开,Alt键\r\n");
}

TEST_F(Editors, KeyboardEditorCarriesThreeTooltips) {
  Press(kKeyboardEditorButton);
  KeyboardEditor* editor = main_.Editors().Keyboard();
  ASSERT_NE(editor->Tooltips(), nullptr);
  ASSERT_EQ(SendMessageW(editor->Tooltips(), TTM_GETTOOLCOUNT, 0, 0), 3);
  for (const RadioTooltip& tip : kKeyboardTooltips) {
    wchar_t text[256] = {};
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = editor->Handle();
    info.uId = reinterpret_cast<UINT_PTR>(editor->Control(tip.radio));
    info.lpszText = text;
    SendMessageW(editor->Tooltips(), TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(Narrow(text), tip.text);
  }
}

TEST_F(Editors, MouseEditorPointIsRelativeToTheClientAreaOfTheWindowDroppedOn) {
  ProbeProcess probe(L"Editors mouse drop");
  ASSERT_TRUE(probe.Ready());
  Press(kMouseEditorButton);
  MouseEditor* editor = main_.Editors().Mouse();
  ASSERT_NE(editor, nullptr);
  // Out of the probe's way.
  SetWindowPos(editor->Handle(), HWND_TOP, 800, 500, 0, 0, SWP_NOSIZE);
  Pump();
  const ProbeWindow& top = probe.Window("top");
  const ProbeWindow& nested = probe.Window("nested");
  const struct {
    POINT screen;
    std::string point;
  } drops[] = {
      // On a child two levels down: still the top-level window's client area.
      {{nested.clientOrigin.x + 5, nested.clientOrigin.y + 7},
       std::to_string(nested.clientOrigin.x + 5 - top.clientOrigin.x) + "," +
           std::to_string(nested.clientOrigin.y + 7 - top.clientOrigin.y)},
      {{top.clientOrigin.x + 390, top.clientOrigin.y + 290}, "390,290"},
  };
  for (const auto& drop : drops) {
    HWND picker = editor->Control(kMousePicker);
    SendMessageW(picker, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(GetCapture(), picker);
    SetCursorPos(drop.screen.x, drop.screen.y);
    SendMessageW(picker, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(WindowText(editor->Control(kMousePointEdit)), drop.point);
  }
  // On the editor itself: its own client area.
  POINT origin{0, 0};
  ClientToScreen(editor->Handle(), &origin);
  SendMessageW(editor->Control(kMousePicker), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SetCursorPos(origin.x + 3, origin.y + 4);
  SendMessageW(editor->Control(kMousePicker), WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(WindowText(editor->Control(kMousePointEdit)), "3,4");
}

// The picture the probe paints, cut as the overlay cuts it.
void Drag(CaptureOverlay& overlay, POINT from, POINT to) {
  HWND w = overlay.Handle();
  SetCursorPos(from.x, from.y);
  SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  SetCursorPos(to.x, to.y);
  // Let the 2 ms timer move the frame to the cursor.
  const DWORD until = GetTickCount() + 200;
  while (GetTickCount() < until) {
    Pump();
    Sleep(5);
  }
  SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  Pump();
}

TEST_F(Editors, OverlayCapturesTheFrozenScreenAndTheSavedFileIsTheExactBitmap) {
  ProbeProcess probe(L"Editors capture");
  ASSERT_TRUE(probe.Ready());
  FindImageEditor* editor = StartCapture();
  ASSERT_NE(editor, nullptr);
  CaptureOverlay& overlay = editor->Overlay();
  ASSERT_TRUE(overlay.IsOpen());
  EXPECT_EQ(WindowText(overlay.Handle()), "单击右键结束");
  RECT r;
  GetWindowRect(overlay.Handle(), &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(IsWindowVisible(overlay.Edge(i)));

  const POINT picture = probe.Window("picture").clientOrigin;
  // The probe goes away: the capture still holds it, from the frozen screen.
  probe.Quit();
  Sleep(300);
  Drag(overlay, {picture.x + 60, picture.y + 45}, {picture.x + 10, picture.y + 10});
  EXPECT_FALSE(overlay.IsOpen());
  const std::vector<std::uint8_t> expected = WriteBitmap24(CutProbePicture(11, 11, 48, 33));
  EXPECT_EQ(editor->TemplateFile(), expected);

  Click(*editor, kFindNoClick);
  Click(*editor, kFindDirection3);
  savePath_ = Narrow(TempFilePath(L"template")) + ".bmp";
  Click(*editor, kFindSaveButton);
  EXPECT_EQ(folders_.size(), 1u);
  EXPECT_TRUE(folders_[0].ends_with("\\")) << folders_[0];
  std::string bytes, error;
  ASSERT_TRUE(ReadWholeFile(savePath_, bytes, error)) << error;
  EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));
  EXPECT_EQ(main_.Script().ActionText(), "找图," + savePath_ + ",不点击,3,\r\n");
  EXPECT_EQ(main_.Editors().FindImage(), nullptr);
  DeleteFileW(Widen(savePath_).c_str());
}

TEST_F(Editors, OverlayCollisionsRightClickAndATooSmallCapture) {
  Press(kFindImageEditorButton);
  FindImageEditor* editor = main_.Editors().FindImage();
  Capture(*editor);
  CaptureOverlay& overlay = editor->Overlay();
  // A release back inside the frame, before the timer saw the cursor there.
  SetCursorPos(100, 100);
  SendMessageW(overlay.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  SetCursorPos(200, 150);
  const DWORD until = GetTickCount() + 200;
  while (GetTickCount() < until) {
    Pump();
    Sleep(5);
  }
  RECT edge;
  GetWindowRect(overlay.Edge(3), &edge);
  EXPECT_EQ(edge.left, 200);
  EXPECT_EQ(edge.top, 100);
  EXPECT_EQ(edge.bottom - edge.top, 50);
  SendMessageW(overlay.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(150, 120));
  EXPECT_TRUE(overlay.IsOpen());
  EXPECT_EQ(WindowText(overlay.Handle()), "碰撞!");
  // A right click ends without a capture.
  SendMessageW(overlay.Handle(), WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_FALSE(overlay.IsOpen());
  EXPECT_TRUE(editor->TemplateFile().empty());
  // Escape too.
  Capture(*editor);
  SendMessageW(overlay.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(overlay.IsOpen());

  Click(*editor, kFindSaveButton);
  EXPECT_EQ(prompts_, std::vector<std::string>{std::string(kNoTemplateMessage)});
  // A click without a drag: an empty picture, and saving says why.
  Capture(*editor);
  Drag(overlay, {300, 300}, {300, 300});
  EXPECT_FALSE(overlay.IsOpen());
  EXPECT_TRUE(editor->TemplateFile().empty());
  Click(*editor, kFindSaveButton);
  EXPECT_EQ(prompts_.back(), kTemplateTooSmallMessage);
  EXPECT_TRUE(folders_.empty()) << "no dialog without a picture";
  EXPECT_NE(main_.Editors().FindImage(), nullptr);
  EXPECT_EQ(main_.Script().ActionText(), "");
}

TEST_F(Editors, ATemplateNamedWithoutExtensionIsSavedAsBmp) {
  Press(kFindImageEditorButton);
  FindImageEditor* editor = main_.Editors().FindImage();
  editor->SetTemplate(MakeImage(5, 3));
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  savePath_ = Narrow(folder) + "vorrel-template-" + std::to_string(GetCurrentProcessId());
  Click(*editor, kFindSaveButton);
  std::string bytes, error;
  ASSERT_TRUE(ReadWholeFile(savePath_ + ".bmp", bytes, error)) << error;
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(main_.Script().ActionText(), "找图," + savePath_ + ".bmp,左键单击,0,\r\n");
  EXPECT_EQ(GetFileAttributesW(Widen(savePath_).c_str()), INVALID_FILE_ATTRIBUTES) << "no file without the extension";
  DeleteFileW(Widen(savePath_ + ".bmp").c_str());
}

// The editor steps aside while the screen is frozen, so it is not in the
// picture, and comes back when the overlay closes; the overlay says how it
// is used, moves that hint out of the pointer's way, and lets go of its
// pictures when it closes.
TEST_F(Editors, TheEditorHidesWhileCapturingAndTheOverlayShowsAHint) {
  Press(kFindImageEditorButton);
  FindImageEditor* editor = main_.Editors().FindImage();
  SetWindowPos(editor->Handle(), HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE);
  Pump();
  RECT place;
  GetWindowRect(editor->Handle(), &place);
  const Rect area{place.left, place.top, place.right, place.bottom};
  Image shown;
  ASSERT_TRUE(SystemGraphics().CopyShown(0, area, shown));
  Capture(*editor);
  CaptureOverlay& overlay = editor->Overlay();
  ASSERT_TRUE(overlay.Ready());
  EXPECT_FALSE(IsWindowVisible(editor->Handle())) << "hidden while capturing";
  EXPECT_TRUE(IsWindowVisible(overlay.Handle()));
  // Where the editor stood, the frozen picture holds what lay under it.
  EXPECT_NE(CutOut(overlay.Frozen(), area).pixels, shown.pixels);

  const RECT hint = overlay.HintPlace();
  EXPECT_GT(hint.right - hint.left, 0);
  EXPECT_LT(hint.bottom, GetSystemMetrics(SM_CYSCREEN) / 2) << "at the top first";
  SendMessageW(overlay.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM((hint.left + hint.right) / 2, (hint.top + hint.bottom) / 2));
  EXPECT_GT(overlay.HintPlace().top, GetSystemMetrics(SM_CYSCREEN) / 2) << "out of the pointer's way";

  SendMessageW(overlay.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  EXPECT_FALSE(overlay.IsOpen());
  EXPECT_TRUE(IsWindowVisible(editor->Handle())) << "back after the overlay";
  EXPECT_EQ(overlay.Frozen().width, 0) << "the frozen screen is let go";
  EXPECT_TRUE(overlay.Frozen().pixels.empty());
  RECT back;
  GetWindowRect(editor->Handle(), &back);
  EXPECT_EQ(back.left, place.left);
  EXPECT_EQ(back.top, place.top);
}

TEST_F(Editors, ThePicturePreviewHasAllFourBorders) {
  Press(kFindImageEditorButton);
  FindImageEditor* editor = main_.Editors().FindImage();
  HWND picture = editor->Control(kFindPicture);
  RECT box;
  GetClientRect(picture, &box);
  const int w = box.right, h = box.bottom;
  ASSERT_GT(w, 4);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageW(picture, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  const COLORREF line = GetNearestColor(dc, GetSysColor(COLOR_BTNSHADOW));
  const COLORREF face = GetNearestColor(dc, GetSysColor(COLOR_BTNFACE));
  ASSERT_NE(line, face);
  for (int x = 0; x < w; x += 7) {
    EXPECT_EQ(GetPixel(dc, x, 0), line) << "top " << x;
    EXPECT_EQ(GetPixel(dc, x, h - 1), line) << "bottom " << x;
  }
  for (int y = 0; y < h; y += 7) {
    EXPECT_EQ(GetPixel(dc, 0, y), line) << "left " << y;
    EXPECT_EQ(GetPixel(dc, w - 1, y), line) << "right " << y;
  }
  EXPECT_EQ(GetPixel(dc, w / 2, h / 2), face);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

TEST_F(Editors, ATemplateThatCannotBeWrittenAddsNoLine) {
  Press(kFindImageEditorButton);
  FindImageEditor* editor = main_.Editors().FindImage();
  Image picture = MakeImage(5, 3);
  editor->SetTemplate(picture);
  savePath_ = Narrow(TempFilePath(L"no-such-folder")) + "\\t.bmp";
  Click(*editor, kFindSaveButton);
  ASSERT_EQ(prompts_.size(), 1u);
  EXPECT_TRUE(prompts_[0].starts_with("图片没有保存成功")) << prompts_[0];
  EXPECT_NE(prompts_[0].find(savePath_), std::string::npos);
  EXPECT_EQ(main_.Script().ActionText(), "");
  EXPECT_NE(main_.Editors().FindImage(), nullptr) << "stays open for another name";
  // Cancelling the dialog closes without effect.
  savePath_.clear();
  Click(*editor, kFindSaveButton);
  EXPECT_EQ(main_.Editors().FindImage(), nullptr);
  EXPECT_EQ(main_.Script().ActionText(), "");
}

}  // namespace
}  // namespace vorrel::testing

namespace vorrel::testing {
namespace {

// A whole find-image action made with the editor alone: cut from the probe's
// picture with the overlay, saved, its line run against the probe, which
// receives the click on the template's top-left corner.
TEST_F(Editors, ATemplateCutWithTheOverlayIsFoundAndClickedByARun) {
  ProbeProcess probe(L"Editors round trip");
  ASSERT_TRUE(probe.Ready());
  FindImageEditor* editor = StartCapture();
  ASSERT_NE(editor, nullptr);
  const POINT picture = probe.Window("picture").clientOrigin;
  // From the gradient, which occurs once in the probe.
  Drag(editor->Overlay(), {picture.x + 9, picture.y + 79}, {picture.x + 41, picture.y + 89});
  ASSERT_EQ(editor->TemplateFile(), WriteBitmap24(CutProbePicture(10, 80, 30, 8)));
  savePath_ = Narrow(TempFilePath(L"round-trip")) + ".bmp";
  Click(*editor, kFindSaveButton);
  const std::string script = main_.Script().ActionText();
  ASSERT_EQ(script, "找图," + savePath_ + ",左键单击,0,\r\n");

  const std::wstring scriptPath = TempFilePath(L"round-trip-script");
  std::string error;
  ASSERT_TRUE(WriteWholeFile(Narrow(scriptPath), Utf8ToCp936(script), error)) << error;
  const CliResult r = RunCli(L"run \"" + scriptPath + L"\" --hwnd " +
                             std::to_wstring(reinterpret_cast<intptr_t>(probe.Hwnd("top"))));
  ASSERT_EQ(r.exitCode, 0u) << r.out << r.err;
  const auto clicks = Only(probe.WaitFor([](const std::vector<ProbeRecord>& records) {
    return !Only(records, WM_LBUTTONUP, WM_LBUTTONUP).empty();
  }), WM_LBUTTONDOWN, WM_LBUTTONUP);
  std::vector<ProbeRecord> posted;
  for (const ProbeRecord& rec : clicks) {
    if (!rec.sent) posted.push_back(rec);
  }
  ASSERT_EQ(posted.size(), 2u) << r.out;
  for (const ProbeRecord& rec : posted) {
    EXPECT_EQ(rec.window, "picture");
    EXPECT_EQ(rec.lParam, MAKELPARAM(10, 80));
  }
  DeleteFileW(Widen(savePath_).c_str());
  DeleteFileW(scriptPath.c_str());
}

}  // namespace
}  // namespace vorrel::testing

namespace vorrel::testing {
namespace {

void SaveScreen(const std::string& path, const Rect& area) {
  Image shot;
  ASSERT_TRUE(SystemGraphics().CopyShown(0, area, shot));
  const std::vector<std::uint8_t> bytes = WriteBitmap24(shot);
  std::string error;
  ASSERT_TRUE(WriteWholeFile(path, std::string(bytes.begin(), bytes.end()), error)) << error;
}

Rect Around(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

// Not a check: writes pictures of the four editors and of the overlay with a
// frame into VORREL_SCREENSHOTS for the README. Run it with
// --gtest_also_run_disabled_tests.
TEST_F(Editors, DISABLED_Screenshots) {
  const char* folder = std::getenv("VORREL_SCREENSHOTS");
  ASSERT_NE(folder, nullptr);
  const std::string dir = std::string(folder) + "\\";
  const auto settle = [] {
    const DWORD until = GetTickCount() + 400;
    while (GetTickCount() < until) {
      Pump();
      Sleep(10);
    }
  };
  Press(kMouseEditorButton);
  settle();
  SaveScreen(dir + "mouse-editor.bmp", Around(main_.Editors().Mouse()->Handle()));
  Press(kKeyboardEditorButton);
  settle();
  SaveScreen(dir + "keyboard-editor.bmp", Around(main_.Editors().Keyboard()->Handle()));
  Press(kDelayEditorButton);
  settle();
  SaveScreen(dir + "delay-editor.bmp", Around(main_.Editors().Delay()->Handle()));
  main_.Editors().Mouse()->Close();
  main_.Editors().Keyboard()->Close();
  main_.Editors().Delay()->Close();
  Press(kFindImageEditorButton);
  FindImageEditor* editor = main_.Editors().FindImage();
  SetWindowPos(editor->Handle(), HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE);
  settle();
  Capture(*editor);
  CaptureOverlay& overlay = editor->Overlay();
  SetCursorPos(350, 140);
  SendMessageW(overlay.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(350, 140));
  SetCursorPos(530, 260);
  settle();
  SaveScreen(dir + "capture-overlay.bmp", {0, 0, 800, 600});
  SendMessageW(overlay.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(530, 260));
  settle();
  SaveScreen(dir + "find-image-editor.bmp", Around(editor->Handle()));
}

}  // namespace
}  // namespace vorrel::testing
