// The hotkey boxes on real edit controls: key messages posted to a box
// register the combination with the system (another window can no longer
// take it), Backspace frees it, focus loss restores the text, and a real
// key press of the combination reaches the window as WM_HOTKEY with the id.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "base/wide_win32.h"
#include "message_pump.h"
#include "ui/hotkeys/hotkey_box_win32.h"
#include "ui/hotkeys/hotkey_registration_win32.h"

namespace vorrel::testing {
namespace {

struct HotkeyWindow {
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_HOTKEY) fired.push_back(static_cast<int>(w));
    return DefWindowProcW(h, m, w, l);
  }
  HotkeyWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VorrelHotkeyTestWindow";
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, wc.lpszClassName, L"hotkeys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                           nullptr, nullptr, wc.hInstance, nullptr);
    for (int i = 0; i < kHotkeyBoxCount; ++i) {
      edits[i] = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 10 + 30 * i,
                                 120, 22, hwnd, nullptr, wc.hInstance, nullptr);
    }
    fired.clear();
    SetForegroundWindow(hwnd);
    PumpPending();
  }
  ~HotkeyWindow() { DestroyWindow(hwnd); }
  HWND hwnd;
  HWND edits[kHotkeyBoxCount];
  static inline std::vector<int> fired;
};

std::string TextOf(HWND edit) {
  wchar_t buffer[128] = {};
  GetWindowTextW(edit, buffer, 128);
  return Narrow(buffer);
}

void PostKey(HWND edit, UINT message, int key) {
  PostMessageW(edit, message, key, message == WM_KEYUP || message == WM_SYSKEYUP ? 0xC0000001 : 1);
  PumpPending();
}

// Whether another window of this process may register the combination now.
bool FreeForOthers(UINT modifiers, UINT key) {
  HWND other = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  const bool free = RegisterHotKey(other, 1, modifiers, key) != 0;
  if (free) UnregisterHotKey(other, 1);
  DestroyWindow(other);
  return free;
}

class HotkeyBoxWin : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<HotkeyWindow>();
    hotkeys = std::make_unique<SystemHotkeys>(window->hwnd);
    boxes = std::make_unique<HotkeyBoxes>(*hotkeys);
    const char* texts[] = {"Alt + S", "Alt + D", "Alt + F", "Alt + X"};
    for (int i = 0; i < kHotkeyBoxCount; ++i) {
      boxes->SetUp(static_cast<HotkeyBox>(i), texts[i]);
      ASSERT_TRUE(AttachHotkeyBox(window->edits[i], *boxes, static_cast<HotkeyBox>(i), &note));
    }
  }
  void TearDown() override {
    window.reset();  // the edits go first: they refer to the boxes
    boxes.reset();
    hotkeys.reset();
  }
  HWND Box(HotkeyBox b) const { return window->edits[static_cast<int>(b)]; }

  NoteBalloon note{"友情提示"};
  std::unique_ptr<HotkeyWindow> window;
  std::unique_ptr<SystemHotkeys> hotkeys;
  std::unique_ptr<HotkeyBoxes> boxes;
};

TEST_F(HotkeyBoxWin, SetUpShowsTheTextsReadOnlyAndHoldsTheCombinations) {
  const char* texts[] = {"Alt + S", "Alt + D", "Alt + F", "Alt + X"};
  const UINT keys[] = {'S', 'D', 'F', 'X'};
  for (int i = 0; i < kHotkeyBoxCount; ++i) {
    EXPECT_EQ(TextOf(window->edits[i]), texts[i]);
    EXPECT_TRUE(GetWindowLongW(window->edits[i], GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(FreeForOthers(MOD_ALT, keys[i])) << texts[i];
    EXPECT_EQ(boxes->IdOf(static_cast<HotkeyBox>(i)), 33001 + i);
  }
}

TEST_F(HotkeyBoxWin, KeysPostedToABoxRegisterTheNewCombination) {
  const HWND box = Box(HotkeyBox::kStart);
  SetFocus(box);
  ASSERT_EQ(GetFocus(), box);
  PostKey(box, WM_KEYDOWN, VK_CONTROL);
  EXPECT_EQ(TextOf(box), "Ctrl + ");
  PostKey(box, WM_KEYDOWN, VK_SHIFT);
  EXPECT_EQ(TextOf(box), "Ctrl + Shift + ");
  PostKey(box, WM_KEYDOWN, VK_F5);
  EXPECT_EQ(TextOf(box), "Ctrl + Shift + F5");
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_FALSE(FreeForOthers(MOD_CONTROL | MOD_SHIFT, VK_F5));
  EXPECT_TRUE(FreeForOthers(MOD_ALT, 'S'));  // the old hotkey is let go
  EXPECT_EQ(boxes->IdOf(HotkeyBox::kStart), 33005);
}

TEST_F(HotkeyBoxWin, AltCombinationsComeAsSystemKeysAndStayInTheBox) {
  const HWND box = Box(HotkeyBox::kExit);
  SetFocus(box);
  PostKey(box, WM_SYSKEYDOWN, VK_MENU);
  EXPECT_EQ(TextOf(box), "Alt + ");
  PostKey(box, WM_SYSKEYDOWN, 'Q');
  EXPECT_EQ(TextOf(box), "Alt + Q");
  EXPECT_FALSE(FreeForOthers(MOD_ALT, 'Q'));
  EXPECT_TRUE(FreeForOthers(MOD_ALT, 'X'));
  EXPECT_TRUE(IsWindow(window->hwnd));
}

// Through the program's kind of loop, which gives IsDialogMessage the
// first look at every key: Tab moves the focus on, as in any box (Shift +
// Tab, which needs the real key state, is tested with real keys in the
// main window); Enter and
// Esc reach the box, which refuses them alone beside itself; with Ctrl,
// Tab is a combination like any other.
TEST_F(HotkeyBoxWin, DialogKeysThroughADialogMessageLoop) {
  DialogPump dialogKeys(window->hwnd);
  const HWND box = Box(HotkeyBox::kPause);
  SetFocus(box);
  PostKey(box, WM_KEYDOWN, VK_TAB);
  EXPECT_EQ(GetFocus(), Box(HotkeyBox::kResume));
  EXPECT_EQ(TextOf(box), "Alt + D");
  EXPECT_TRUE(FreeForOthers(0, VK_TAB));

  struct Case {
    int key;
    const char* name;
  } cases[] = {{VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"}};
  for (const auto& c : cases) {
    SetFocus(box);
    PostKey(box, WM_KEYDOWN, c.key);
    EXPECT_EQ(GetFocus(), box) << c.name;
    EXPECT_EQ(TextOf(box), "Alt + D") << c.name;
    EXPECT_EQ(note.Text(), NeedsModifierNote(c.name));
    EXPECT_EQ(note.Box(), box);
    EXPECT_TRUE(FreeForOthers(0, c.key)) << c.name;
  }
  SetFocus(Box(HotkeyBox::kResume));
  PumpPending();
  EXPECT_EQ(note.Text(), "") << "the note goes with the focus";

  SetFocus(box);
  PostMessageW(box, WM_KEYDOWN, VK_CONTROL, 1);
  PostMessageW(box, WM_KEYDOWN, VK_TAB, 1);
  PumpPending();
  EXPECT_EQ(TextOf(box), "Ctrl + Tab");
  EXPECT_FALSE(FreeForOthers(MOD_CONTROL, VK_TAB));
}

TEST_F(HotkeyBoxWin, ADetachedBoxNoLongerFollowsKeys) {
  const HWND box = Box(HotkeyBox::kStart);
  DetachHotkeyBox(box);
  DetachHotkeyBox(box);  // twice is harmless
  SetFocus(box);
  PostKey(box, WM_KEYDOWN, VK_F9);
  EXPECT_EQ(TextOf(box), "Alt + S");
  EXPECT_EQ(boxes->Text(HotkeyBox::kStart), "Alt + S");
}

TEST_F(HotkeyBoxWin, BackspaceAndTheWindowsKeyClearABox) {
  struct Case {
    HotkeyBox box;
    int key;
    UINT oldKey;
  } cases[] = {{HotkeyBox::kPause, VK_BACK, 'D'}, {HotkeyBox::kResume, VK_LWIN, 'F'}};
  for (const auto& c : cases) {
    SetFocus(Box(c.box));
    PostKey(Box(c.box), WM_KEYDOWN, c.key);
    EXPECT_EQ(TextOf(Box(c.box)), "无");
    EXPECT_EQ(boxes->IdOf(c.box), 0);
    EXPECT_TRUE(FreeForOthers(MOD_ALT, c.oldKey));
  }
}

TEST_F(HotkeyBoxWin, ReleaseAndFocusLossRestoreTheRegisteredText) {
  const HWND box = Box(HotkeyBox::kStart);
  SetFocus(box);
  PostKey(box, WM_KEYDOWN, VK_CONTROL);
  EXPECT_EQ(TextOf(box), "Ctrl + ");
  PostKey(box, WM_KEYUP, VK_CONTROL);
  EXPECT_EQ(TextOf(box), "Alt + S");
  PostKey(box, WM_KEYDOWN, VK_CONTROL);
  EXPECT_EQ(TextOf(box), "Ctrl + ");
  SetFocus(Box(HotkeyBox::kPause));  // a click into another box
  PumpPending();
  EXPECT_EQ(TextOf(box), "Alt + S");
  EXPECT_TRUE(FreeForOthers(MOD_ALT, 'S'));  // all rest while a box has the focus
  SetFocus(window->hwnd);  // a click outside the boxes
  PumpPending();
  EXPECT_FALSE(FreeForOthers(MOD_ALT, 'S'));
}

TEST_F(HotkeyBoxWin, ACombinationAnotherWindowHoldsIsShownRefusedAndKept) {
  HWND other = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(RegisterHotKey(other, 7, MOD_CONTROL, VK_F6));
  const HWND box = Box(HotkeyBox::kPause);
  SetFocus(box);
  PostKey(box, WM_KEYDOWN, VK_CONTROL);
  PostKey(box, WM_KEYDOWN, VK_F6);
  EXPECT_EQ(TextOf(box), "Ctrl + F6 被占用");
  EXPECT_EQ(boxes->IdOf(HotkeyBox::kPause), 0);
  EXPECT_EQ(boxes->SettledText(HotkeyBox::kPause), "Ctrl + F6");  // saved so, never as 无
  EXPECT_TRUE(FreeForOthers(MOD_ALT, 'D'));
  UnregisterHotKey(other, 7);
  DestroyWindow(other);
}

TEST_F(HotkeyBoxWin, APressedCombinationArrivesAsWmHotkeyWithTheBoxId) {
  // Real key presses through the system's input path, with the focus
  // elsewhere: the hotkey is global.
  SetFocus(nullptr);
  auto key = [](WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
  };
  INPUT presses[] = {key(VK_MENU, false), key('F', false), key('F', true), key(VK_MENU, true)};
  ASSERT_EQ(SendInput(4, presses, sizeof(INPUT)), 4u);
  ASSERT_TRUE(PumpUntil([] { return !HotkeyWindow::fired.empty(); }, 5000));
  EXPECT_EQ(HotkeyWindow::fired, std::vector<int>{boxes->IdOf(HotkeyBox::kResume)});
  EXPECT_TRUE(boxes->IsOurs(HotkeyWindow::fired[0]));
}

TEST(SystemHotkeysWin, UnregistersWhatItHoldsWhenItEnds) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  {
    SystemHotkeys hotkeys(window);
    ASSERT_TRUE(hotkeys.Register(33001, kHotkeyCtrl | kHotkeyAlt, VK_F7));
    ASSERT_TRUE(hotkeys.Register(33002, kHotkeyShift, VK_F8));
    EXPECT_FALSE(FreeForOthers(MOD_CONTROL | MOD_ALT, VK_F7));
    hotkeys.Unregister(33002);
    EXPECT_TRUE(FreeForOthers(MOD_SHIFT, VK_F8));
    EXPECT_FALSE(hotkeys.Register(33003, kHotkeyCtrl | kHotkeyAlt, VK_F7));  // already ours
  }
  EXPECT_TRUE(FreeForOthers(MOD_CONTROL | MOD_ALT, VK_F7));
  DestroyWindow(window);
}

}  // namespace
}  // namespace vorrel::testing
