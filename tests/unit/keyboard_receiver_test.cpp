#include "automation/keyboard_receiver.h"

#include <gtest/gtest.h>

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
  receiver.NoteButtonMessage(frame, toolButton);
  EXPECT_EQ(receiver.For(frame), second);
  // A focus outside the bound window (another program's window of the same
  // thread) does not count; the last clicked control does.
  const WindowHandle other = fake.AddWindow(0, {700, 0, 800, 100});
  fake.focus[7] = other;
  EXPECT_EQ(receiver.For(frame), toolButton);
  // A click on the bound window itself leaves the last clicked control.
  receiver.NoteButtonMessage(frame, frame);
  EXPECT_EQ(receiver.For(frame), toolButton);
  // A click outside it is not this window's.
  receiver.NoteButtonMessage(frame, other);
  EXPECT_EQ(receiver.For(frame), toolButton);
  // A clicked control that is gone no longer counts; a new binding forgets
  // the clicks.
  fake.window(toolButton).alive = false;
  EXPECT_EQ(receiver.For(frame), first);
  receiver.NoteButtonMessage(frame, second);
  EXPECT_EQ(receiver.For(frame), second);
  receiver.Forget();
  EXPECT_EQ(receiver.For(frame), first);
}

TEST_F(Receiver, ABoundChildWindowKeepsItsKeysUnlessFocusOrClickIsInsideIt) {
  // What "记事本" or a pick lists: a control, even one with fields inside.
  EXPECT_EQ(receiver.For(first), first);
  EXPECT_EQ(receiver.For(panel), panel);
  EXPECT_TRUE(Asked().empty());
  receiver.NoteButtonMessage(panel, second);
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

}  // namespace
}  // namespace vorrel::testing
