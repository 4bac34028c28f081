#include "automation/keyboard_receiver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "automation/window_messages.h"
#include "automation_rig.h"
#include "fake_window_system.h"

namespace vorrel::testing {
namespace {

constexpr std::intptr_t kEditAnswer = 0x0089;  // DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL

// A program's main window "frame" holding a toolbar with a button, a panel
// with two fields, and a status line.
struct Receiver : ::testing::Test {
  FakeSystem fake;
  KeyboardReceiver receiver{fake};
  WindowHandle frame = fake.AddWindow(0, {0, 0, 600, 400});
  WindowHandle toolbar = fake.AddWindow(frame, {0, 0, 600, 30});
  WindowHandle toolButton = fake.AddWindow(toolbar, {0, 0, 30, 30});
  WindowHandle panel = fake.AddWindow(frame, {0, 30, 600, 370});
  WindowHandle first = fake.AddWindow(panel, {10, 40, 300, 60});
  WindowHandle second = fake.AddWindow(panel, {10, 80, 300, 100});
  WindowHandle status = fake.AddWindow(frame, {0, 370, 600, 400});

  void SetUp() override {
    fake.window(first).className = "Edit";
    fake.window(second).className = "RICHEDIT50W";
  }
  // The WM_GETDLGCODE questions asked, by window, then forgotten.
  std::vector<WindowHandle> Asked() {
    std::vector<WindowHandle> asked;
    for (const TraceEvent& e : fake.trace) {
      if (e.kind == TraceEvent::kSend && e.message == msg::kGetDialogCode) asked.push_back(e.window);
    }
    fake.trace.clear();
    return asked;
  }
};

TEST_F(Receiver, ATopLevelWindowGivesItsKeysToItsFirstTextControl) {
  EXPECT_EQ(receiver.For(frame), first);
  // The toolbar and its button were asked; the edit class needs no question.
  EXPECT_EQ(Asked(), (std::vector<WindowHandle>{toolbar, toolButton, panel}));
  // Remembered while it stays usable: no questions at the next key.
  EXPECT_EQ(receiver.For(frame), first);
  EXPECT_TRUE(Asked().empty());
  // The frame holding the focus itself does not keep the keys from it.
  fake.focus[7] = frame;
  EXPECT_EQ(receiver.For(frame), first);
  // Hidden, disabled or gone, the next one that takes text serves.
  fake.window(first).visible = false;
  EXPECT_EQ(receiver.For(frame), second);
  fake.window(second).enabled = false;
  fake.window(status).dialogCode = kEditAnswer;  // a custom control that asks for characters
  EXPECT_EQ(receiver.For(frame), status);
}

TEST_F(Receiver, InsideAnInvisibleOrDisabledWindowNothingTakesText) {
  fake.window(panel).enabled = false;
  EXPECT_EQ(receiver.For(frame), frame);
  receiver.Forget();
  fake.window(panel).enabled = true;
  fake.window(panel).visible = false;
  EXPECT_EQ(receiver.For(frame), frame);
}

TEST_F(Receiver, TheFocusInsideTheBoundWindowComesFirstThenTheLastClickedControl) {
  fake.focus[7] = second;  // the thread of every fake window
  receiver.NotePress(frame, toolButton);
  EXPECT_EQ(receiver.For(frame), second);
  // A focus outside the bound window (another program's window of the same
  // thread) does not count; the last clicked control does.
  const WindowHandle other = fake.AddWindow(0, {700, 0, 800, 100});
  fake.focus[7] = other;
  EXPECT_EQ(receiver.For(frame), toolButton);
  // A click on the bound window itself leaves the last clicked control.
  receiver.NotePress(frame, frame);
  EXPECT_EQ(receiver.For(frame), toolButton);
  // A click outside it is not this window's.
  receiver.NotePress(frame, other);
  EXPECT_EQ(receiver.For(frame), toolButton);
  // A clicked control that is gone no longer counts; a new binding forgets
  // the clicks.
  fake.window(toolButton).alive = false;
  EXPECT_EQ(receiver.For(frame), first);
  receiver.NotePress(frame, second);
  EXPECT_EQ(receiver.For(frame), second);
  receiver.Forget();
  EXPECT_EQ(receiver.For(frame), first);
}

TEST_F(Receiver, ABoundChildWindowKeepsItsKeysUnlessFocusOrClickIsInsideIt) {
  // What "记事本" or a pick lists: a control, even one with fields inside.
  EXPECT_EQ(receiver.For(first), first);
  EXPECT_EQ(receiver.For(panel), panel);
  EXPECT_TRUE(Asked().empty());
  receiver.NotePress(panel, second);
  EXPECT_EQ(receiver.For(panel), second);
  fake.focus[7] = first;
  EXPECT_EQ(receiver.For(panel), first);
}

TEST_F(Receiver, AWindowWithoutTextControlsKeepsItsKeysAndTheDesktopToo) {
  fake.window(first).className = fake.window(second).className = "Static";
  EXPECT_EQ(receiver.For(frame), frame);
  EXPECT_EQ(receiver.For(FakeSystem::kDesktop), FakeSystem::kDesktop);
  EXPECT_EQ(receiver.For(0), 0u);
}

TEST_F(Receiver, AControlThatDoesNotAnswerEndsTheSearchUntilTheNextBinding) {
  fake.window(toolbar).hung = true;
  EXPECT_EQ(receiver.For(frame), frame);
  EXPECT_EQ(Asked(), std::vector<WindowHandle>{toolbar});
  fake.window(toolbar).hung = false;
  EXPECT_EQ(receiver.For(frame), frame);
  EXPECT_TRUE(Asked().empty());
  receiver.Forget();
  EXPECT_EQ(receiver.For(frame), first);
}

// A form as programs build it: a read-only history pane first, a text
// field, a push button, a label, a check box, a tool bar, a tab strip, a
// button of the program's own class, and a drawing surface (a game's canvas).
struct TypingForm : ::testing::Test {
  FakeSystem fake;
  KeyboardReceiver receiver{fake};
  WindowHandle frame = fake.AddWindow(0, {0, 0, 600, 400});
  WindowHandle history = Control("Edit", 0, msg::kEditReadOnly);
  WindowHandle field = Control("Edit", 0);
  WindowHandle send = Control("Button", 0x2000 | 0x0020);  // DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON
  WindowHandle label = Control("Static", 0x0100);          // DLGC_STATIC
  WindowHandle check = Control("Button", 0x2000);
  WindowHandle toolbar = Control("ToolbarWindow32", 0);
  WindowHandle tabs = Control("SysTabControl32", 0x0081);  // DLGC_WANTARROWS | DLGC_WANTCHARS, as the system's
  WindowHandle contacts = Control("SysListView32", 0x0081);
  WindowHandle ownButton = Control("GameButton", 0x2000 | 0x0010);  // DLGC_DEFPUSHBUTTON
  WindowHandle canvas = Control("GameCanvas", 0);
  WindowHandle customField = Control("NoteField", 0x0080);  // DLGC_WANTCHARS
  WindowHandle grid = Control("DataGrid", 0x0004);          // DLGC_WANTALLKEYS

  WindowHandle Control(const char* className, std::intptr_t dialogCode, std::uint32_t style = 0) {
    const WindowHandle w = fake.AddWindow(frame, {10, 10, 100, 30});
    fake.window(w).className = className;
    fake.window(w).dialogCode = dialogCode;
    fake.window(w).style = style;
    return w;
  }
  // The WM_GETDLGCODE questions asked, by window, then forgotten.
  std::vector<WindowHandle> Asked() {
    std::vector<WindowHandle> asked;
    for (const TraceEvent& e : fake.trace) {
      if (e.kind == TraceEvent::kSend && e.message == msg::kGetDialogCode) asked.push_back(e.window);
    }
    fake.trace.clear();
    return asked;
  }
};

TEST_F(TypingForm, AClickOnAButtonOrALabelLeavesTheKeysWithTheFieldClickedBefore) {
  struct Case {
    const char* name;
    std::vector<WindowHandle TypingForm::*> clicks;
    WindowHandle TypingForm::*receives;
  } cases[] = {
      {"no click: the first writable text control, not the read-only pane", {}, &TypingForm::field},
      {"the field, then the send button", {&TypingForm::field, &TypingForm::send}, &TypingForm::field},
      {"a label", {&TypingForm::field, &TypingForm::label}, &TypingForm::field},
      {"a check box", {&TypingForm::field, &TypingForm::check}, &TypingForm::field},
      {"a tool bar", {&TypingForm::field, &TypingForm::toolbar}, &TypingForm::field},
      {"a tab strip", {&TypingForm::field, &TypingForm::tabs}, &TypingForm::field},
      {"a contact in a list (which asks for characters to find items)", {&TypingForm::field, &TypingForm::contacts},
       &TypingForm::field},
      {"only a list: the first writable text control", {&TypingForm::contacts}, &TypingForm::field},
      {"a button of the program's own class", {&TypingForm::field, &TypingForm::ownButton}, &TypingForm::field},
      {"the read-only pane", {&TypingForm::field, &TypingForm::history}, &TypingForm::field},
      {"only a button: the first writable text control", {&TypingForm::send}, &TypingForm::field},
      {"a drawing surface keeps the keys", {&TypingForm::canvas}, &TypingForm::canvas},
      {"the field, then the surface", {&TypingForm::field, &TypingForm::canvas}, &TypingForm::canvas},
      {"the surface, then a button and a label", {&TypingForm::canvas, &TypingForm::send, &TypingForm::label},
       &TypingForm::canvas},
      {"a field of the program's own that asks for characters", {&TypingForm::customField, &TypingForm::send},
       &TypingForm::customField},
      {"one that asks for all keys", {&TypingForm::grid, &TypingForm::tabs}, &TypingForm::grid},
      {"the last of two fields", {&TypingForm::canvas, &TypingForm::field, &TypingForm::send}, &TypingForm::field},
  };
  for (const Case& c : cases) {
    receiver.Forget();
    for (WindowHandle TypingForm::*click : c.clicks) receiver.NotePress(frame, this->*click);
    EXPECT_EQ(receiver.For(frame), this->*c.receives) << c.name;
  }
}

TEST_F(TypingForm, TheFocusCountsOnlyWhenItTakesTyping) {
  // A button takes the focus when it is clicked; the keys stay with the
  // field clicked before it.
  receiver.NotePress(frame, field);
  fake.focus[7] = send;
  EXPECT_EQ(receiver.For(frame), field);
  fake.focus[7] = history;
  EXPECT_EQ(receiver.For(frame), field);
  fake.focus[7] = customField;
  EXPECT_EQ(receiver.For(frame), customField);
}

TEST_F(TypingForm, AFieldMadeReadOnlyGivesItsKeysUp) {
  receiver.NotePress(frame, field);
  EXPECT_EQ(receiver.For(frame), field);
  fake.window(field).style = msg::kEditReadOnly;
  EXPECT_EQ(receiver.For(frame), customField) << "the next text control: a field that asks for characters";
  fake.window(field).style = 0;
  fake.window(history).style = 0;
  receiver.Forget();
  EXPECT_EQ(receiver.For(frame), history) << "a pane made writable is the first text control again";
}

TEST_F(TypingForm, EachControlIsAskedOnceAndClicksAloneAskNothing) {
  // Clicks and no key: nothing is asked; many of them, each control once.
  for (int i = 0; i < 10; ++i) receiver.NotePress(frame, i % 2 ? ownButton : grid);
  EXPECT_TRUE(Asked().empty());
  for (int i = 0; i < 200; ++i) receiver.NotePress(frame, i % 2 ? ownButton : field);
  for (int i = 0; i < 200; ++i) receiver.NotePress(frame, grid);
  const std::vector<WindowHandle> whileClicking = Asked();
  EXPECT_LE(whileClicking.size(), 2u) << "at most the two controls of the program's own class, once each";
  // Clicks and keys in turn: each control asked once for the binding, and
  // the system's own buttons and labels never (their class tells).
  for (int i = 0; i < 100; ++i) {
    receiver.NotePress(frame, field);
    EXPECT_EQ(receiver.For(frame), field);
    receiver.NotePress(frame, i % 3 == 0 ? ownButton : i % 3 == 1 ? send : label);
    EXPECT_EQ(receiver.For(frame), field);
    receiver.NotePress(frame, canvas);
    EXPECT_EQ(receiver.For(frame), canvas);
  }
  std::vector<WindowHandle> asked = whileClicking;
  for (WindowHandle w : Asked()) asked.push_back(w);
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(std::adjacent_find(asked.begin(), asked.end()), asked.end()) << "a control asked twice";
  EXPECT_EQ(std::count(asked.begin(), asked.end(), send) + std::count(asked.begin(), asked.end(), label), 0);
  // A new binding asks again.
  receiver.Forget();
  receiver.NotePress(frame, canvas);
  EXPECT_EQ(receiver.For(frame), canvas);
  EXPECT_EQ(Asked(), std::vector<WindowHandle>{canvas});
}

TEST(ControlClasses, TheSystemsControlsByNameTheRestThePrograms) {
  struct Case {
    const char* name;
    ControlClass kind;
  } cases[] = {
      {"Edit", ControlClass::kEdit},
      {"EDIT", ControlClass::kEdit},
      {"RichEdit20W", ControlClass::kEdit},
      {"RICHEDIT50W", ControlClass::kEdit},
      {"WindowsForms10.EDIT.app.0.141b42a_r9_ad1", ControlClass::kEdit},
      {"WindowsForms10.RichEdit20W.app.0.141b42a_r9_ad1", ControlClass::kEdit},
      {"Button", ControlClass::kSystem},
      {"Static", ControlClass::kSystem},
      {"ComboBox", ControlClass::kSystem},
      {"#32770", ControlClass::kSystem},
      {"SysListView32", ControlClass::kSystem},
      {"ToolbarWindow32", ControlClass::kSystem},
      {"msctls_statusbar32", ControlClass::kSystem},
      {"WindowsForms10.BUTTON.app.0.141b42a_r9_ad1", ControlClass::kSystem},
      {"WindowsForms10.Window.8.app.0.141b42a_r9_ad1", ControlClass::kOwn},
      {"UnityWndClass", ControlClass::kOwn},
      {"Chrome_RenderWidgetHostHWND", ControlClass::kOwn},
      {"Editor", ControlClass::kOwn},
      {"", ControlClass::kOwn},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyControl(c.name), c.kind) << c.name;
}

// Through the automation object: the click of a run names the receiver of
// the keys that follow, and characters go where the keys go.
TEST(KeyboardDestination, KeysAndTypedTextFollowTheClickedControl) {
  AutomationRig rig;
  rig.fake.window(rig.button).className = "Edit";
  const WindowHandle field = rig.fake.AddWindow(rig.top, {300, 300, 400, 330});
  rig.fake.window(field).className = "Edit";
  rig.names[field] = "field";
  rig.BindTop();
  rig.object.KeyPress(0x41, 1);
  rig.object.MoveTo(310 - 100, 310 - 200);
  rig.object.LeftClick();
  rig.Take();
  rig.object.TypeCharacters("aB");
  rig.object.KeyPressWithModifiers(0x41, 2);
  const std::vector<std::string> keys = rig.Take();
  EXPECT_EQ(keys, (std::vector<std::string>{"P char 97 @field", "pause", "P char 66 @field",
                                            "P keydown 17 @field", "pause", "P keydown 65 @field", "pause",
                                            "P keyup 17 @field", "pause", "P keyup 65 @field"}));
}

TEST(KeyboardDestination, ReleasesAndWheelTurnsNeverMoveTheKeys) {
  AutomationRig rig;  // "button" is a control of the program's own class
  const WindowHandle field = rig.fake.AddWindow(rig.top, {300, 300, 400, 330});
  rig.fake.window(field).className = "Edit";
  rig.names[field] = "field";
  rig.BindTop();
  rig.object.MoveTo(310 - 100, 310 - 200);
  rig.object.LeftClick();
  // The end of a drag and a wheel turn over the other control.
  rig.object.MoveTo(20, 20);
  rig.object.LeftUp();
  rig.object.RightUp();
  rig.object.WheelDown();
  rig.Take();
  rig.object.TypeCharacters("X");
  EXPECT_EQ(rig.Take(), std::vector<std::string>{"P char 88 @field"});
  // A press is a click.
  rig.object.RightDown();
  rig.Take();
  rig.object.TypeCharacters("Y");
  EXPECT_EQ(rig.Take(), std::vector<std::string>{"P char 89 @button"});
}

}  // namespace
}  // namespace vorrel::testing
