#include "recorder/held_inputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorrel {
namespace {

InputEvent KeyEvent(InputKind kind, int vk) {
  InputEvent e;
  e.kind = kind;
  e.virtualKey = vk;
  return e;
}
InputEvent ButtonEvent(InputKind kind, PressedButton b) {
  InputEvent e;
  e.kind = kind;
  e.button = b;
  return e;
}

// "+A2" a key (by code) put down from the system's state, "-A2" up; "+L" a
// button down, "-L" up.
std::string Said(const InputEvents& events) {
  std::string out;
  char buf[8];
  for (const InputEvent& e : events) {
    EXPECT_TRUE(e.fromSystemState);
    EXPECT_EQ(e.timeMs, 77u);
    const bool down = e.kind == InputKind::kKeyDown || e.kind == InputKind::kButtonDown;
    if (e.kind == InputKind::kKeyDown || e.kind == InputKind::kKeyUp) {
      std::snprintf(buf, sizeof buf, "%c%X ", down ? '+' : '-', e.virtualKey);
    } else {
      std::snprintf(buf, sizeof buf, "%c%c ", down ? '+' : '-', "LRM"[static_cast<int>(e.button)]);
    }
    out += buf;
  }
  return out;
}

SystemHeld Holding(std::vector<int> keyIndexes, std::vector<int> buttons = {}) {
  SystemHeld s;
  for (int i : keyIndexes) s.keys[i] = true;
  for (int b : buttons) s.buttons[b] = true;
  return s;
}

TEST(HeldInputs, TheSystemStateFillsWhatTheHooksMissed) {
  struct Case {
    const char* name;
    std::vector<InputEvent> batch;
    SystemHeld system;
    std::string said;
  };
  const Case cases[] = {
      {"held when the recording starts: Ctrl and the left button", {}, Holding({2}, {0}), "+A2 +L "},
      {"nothing held, nothing said", {}, Holding({}), ""},
      {"a release the batch shows is not repeated",
       {KeyEvent(InputKind::kKeyDown, 0xA2), KeyEvent(InputKind::kKeyUp, 0xA2)},
       Holding({}),
       ""},
      {"a change the batch shows may have come after the system was asked",
       {KeyEvent(InputKind::kKeyDown, 0xA4)},
       Holding({}),
       ""},
      {"the side-neutral code stands for the left key", {KeyEvent(InputKind::kKeyDown, 0x11)}, Holding({2}), ""},
  };
  for (const Case& c : cases) {
    HeldInputs held;
    held.BeginBatch();
    for (const InputEvent& e : c.batch) held.Saw(e);
    InputEvents out;
    held.Reconcile(c.system, 77, out);
    EXPECT_EQ(Said(out), c.said) << c.name;
  }
}

TEST(HeldInputs, AMissedReleaseIsToldInTheNextBatch) {
  HeldInputs held;
  InputEvents out;
  held.BeginBatch();
  held.Saw(KeyEvent(InputKind::kKeyDown, 0xA2));
  held.Saw(ButtonEvent(InputKind::kButtonDown, PressedButton::kRight));
  held.Reconcile(Holding({2}, {1}), 77, out);
  EXPECT_EQ(Said(out), "");
  // Ctrl+Alt+Del: the hooks never see Ctrl and the right button go up.
  held.BeginBatch();
  held.Saw(KeyEvent(InputKind::kKeyDown, 'X'));
  held.Reconcile(Holding({}), 77, out);
  EXPECT_EQ(Said(out), "-A2 -R ");
  out.clear();
  held.BeginBatch();
  held.Reconcile(Holding({}), 77, out);
  EXPECT_EQ(Said(out), "");  // said once
}

}  // namespace
}  // namespace vorrel
