// Synchronised input with real input: xdotool makes pointer and key events
// on the test's X display, Wine turns them into input that passes the
// hooks, and what the leading window receives must reach the followers:
// the same buttons at the same child and client point, the same text.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/wide_win32.h"
#include "cli_process.h"
#include "message_pump.h"
#include "press_record.h"
#include "probe_process.h"
#include "program_process.h"
#include "sync/sync_session_win32.h"
#include "wine_program.h"
#include "xdo_input.h"

namespace vorrel::testing {
namespace {

// The button messages a probe received (moves and hit tests left out); the
// wheel's turns are counted apart: real input turns it where the focus is.
std::vector<Press> Buttons(const std::vector<ProbeRecord>& records) {
  std::vector<Press> presses;
  for (const ProbeRecord& r : records) {
    if (r.sent || r.msg < WM_LBUTTONDOWN || r.msg >= WM_MOUSEWHEEL) continue;
    presses.push_back({r.window, r.msg, r.wParam, r.lParam});
  }
  return presses;
}

int WheelNotches(const std::vector<ProbeRecord>& records) {
  int notches = 0;
  for (const ProbeRecord& r : records) {
    if (r.msg == WM_MOUSEWHEEL && r.window.rfind("top", 0) == 0) notches += static_cast<short>(HIWORD(r.wParam)) / 120;
  }
  return notches;
}

// Messages of the keyboard (keys and characters) a probe received.
std::vector<ProbeRecord> Keyboard(const std::vector<ProbeRecord>& records) {
  return Only(records, WM_KEYFIRST, WM_KEYLAST);
}

// The keys a probe got down and not up again.
std::set<WPARAM> KeysStillDown(const std::vector<ProbeRecord>& records) {
  std::set<WPARAM> down;
  for (const ProbeRecord& r : records) {
    if (r.msg == WM_KEYDOWN || r.msg == WM_SYSKEYDOWN) down.insert(r.wParam);
    if (r.msg == WM_KEYUP || r.msg == WM_SYSKEYUP) down.erase(r.wParam);
  }
  return down;
}

void Place(const ProbeProcess& probe, int x, int y) {
  SetWindowPos(probe.Hwnd("top"), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A leading probe window where the real input goes, and two followers out
// of its way, synchronised by a session of this process.
class SyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(leader.Ready() && first.Ready() && second.Ready());
    Place(first, 700, 40);
    Place(second, 700, 520);
    PumpFor(300);
  }
  void StartSync(SyncOptions options = {}) {
    std::string error;
    ASSERT_TRUE(session.Start(leader.Hwnd("top"), {first.Hwnd("top"), second.Hwnd("top")}, options, nullptr, error))
        << error;
    ASSERT_TRUE(PumpUntil([&] { return session.Counts().following == 2; }, 10000));
  }
  // Until both followers got as many button messages as the leader.
  void WaitForButtons(size_t count) {
    for (const ProbeProcess* p : {&leader, &first, &second}) {
      p->WaitFor([&](const std::vector<ProbeRecord>& r) { return Buttons(r).size() >= count; }, 10000);
    }
  }

  ProbeProcess leader{L"Leading window"};
  ProbeProcess first{L"First follower"};
  ProbeProcess second{L"Second follower"};
  SyncSession session;
};

TEST_F(SyncTest, ClicksDragsAndTheWheelReachEveryFollowerAtTheSameChildAndPoint) {
  StartSync();
  const ProbeWindow& top = leader.Window("top");
  Xdo("mousemove " + ScreenPoint(top, 50, 50) + " click 1");                         // nested
  Xdo("mousemove " + ScreenPoint(top, 150, 100) + " click 3");                       // plain
  Xdo("mousemove " + ScreenPoint(top, 350, 30) + " click --repeat 2 --delay 60 1");  // a double click on top
  Xdo("mousemove " + ScreenPoint(top, 100, 120) + " click 2");                       // plain, middle
  Xdo("mousemove " + ScreenPoint(top, 40, 130) + " mousedown 1 mousemove " + ScreenPoint(top, 180, 140) +
      " mousemove " + ScreenPoint(top, 190, 140) + " mouseup 1");  // a drag inside plain
  Xdo("mousemove " + ScreenPoint(top, 200, 250) + " click 5");     // the wheel, toward the user
  WaitForButtons(12);
  PumpFor(300);
  const std::vector<Press> real = Buttons(leader.Records());
  ASSERT_EQ(real.size(), 12u);
  EXPECT_EQ(real[6].msg, static_cast<UINT>(WM_LBUTTONDBLCLK)) << "the system made a double click of it";
  for (const ProbeProcess* follower : {&first, &second}) {
    const std::vector<ProbeRecord> records = follower->Records();
    EXPECT_EQ(Buttons(records), real);
    EXPECT_EQ(WheelNotches(records), -1) << "one notch toward the user, which the child hands on to its parent";
    for (const ProbeRecord& r : records) EXPECT_FALSE(r.sent && r.msg == WM_NCHITTEST) << "no question was asked";
  }
}

TEST_F(SyncTest, TypingReachesTheFieldOfEveryFollowerChineseIncluded) {
  StartSync();
  Xdo("mousemove " + ScreenPoint(leader.Window("edit"), 20, 10) + " click 1");
  Xdo("type --delay 40 'Hello, 中文 ok'");
  Xdo("key BackSpace");
  const std::string typed = "Hello, 中文 o";
  ASSERT_TRUE(PumpUntil([&] { return leader.EditText() == typed; }, 10000)) << leader.EditText();
  for (const ProbeProcess* follower : {&first, &second}) {
    std::string text;
    EXPECT_TRUE(PumpUntil([&] { return (text = follower->EditText()) == typed; }, 10000)) << text;
  }
}

// Shift and the left button held in the leader when synchronising is turned
// off: each follower gets their release, and its thread no longer sees
// Shift down.
TEST_F(SyncTest, WhatIsHeldWhenItIsTurnedOffIsReleasedInEveryFollower) {
  StartSync();
  // The click makes the leader the foreground window, where the keys go.
  Xdo("mousemove " + ScreenPoint(leader.Window("plain"), 150, 100) + " click 1");
  Xdo("mousemove " + ScreenPoint(leader.Window("plain"), 150, 130) + " mousedown 1 keydown shift");
  for (const ProbeProcess* follower : {&first, &second}) {
    follower->WaitFor(
        [](const std::vector<ProbeRecord>& r) { return Keyboard(r).size() >= 1 && Buttons(r).size() >= 3; }, 10000);
  }
  session.Stop();
  for (const ProbeProcess* follower : {&first, &second}) {
    const std::vector<ProbeRecord> records =
        follower->WaitFor([](const std::vector<ProbeRecord>& r) { return Buttons(r).size() >= 4; }, 10000);
    const std::vector<ProbeRecord> keys = Keyboard(records);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].msg, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(keys[1].msg, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(keys[1].wParam, static_cast<WPARAM>(VK_SHIFT));
    const std::vector<Press> buttons = Buttons(records);
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[2].msg, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(buttons[3].msg, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(buttons[3].window, "plain");
  }
  Xdo("keyup shift mouseup 1");
}

// A window of this test process, as the program's own windows are.
struct OwnWindow {
  OwnWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VorrelSyncOwn";
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, wc.lpszClassName, L"Own", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 600, 300, 200, nullptr,
                           nullptr, wc.hInstance, nullptr);
    edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, hwnd, nullptr,
                           wc.hInstance, nullptr);
    PumpFor(200);
  }
  ~OwnWindow() { DestroyWindow(hwnd); }
  HWND hwnd = nullptr, edit = nullptr;
};

TEST_F(SyncTest, InputInAnyOtherWindowIsNotSent) {
  ProbeProcess other(L"Another program");
  ASSERT_TRUE(other.Ready());
  Place(other, 40, 520);
  OwnWindow own;
  PumpFor(300);
  StartSync();
  // (The other program has moved: its places are asked anew.)
  Xdo("mousemove " + ScreenPointOf(other.Hwnd("edit"), 20, 10) + " click 1 type --delay 30 'no 中'");
  Xdo("mousemove " + ScreenPointOf(other.Hwnd("plain"), 30, 30) + " click 3 click 4");
  Xdo("mousemove " + ScreenPointOf(own.edit, 20, 10) + " click 1 type --delay 30 mine");
  Xdo("key ctrl+a F5");
  std::string otherText;
  ASSERT_TRUE(PumpUntil([&] { return (otherText = other.EditText()) == "no 中"; }, 10000)) << otherText;
  // Then into the leader, so that the followers are known to be listening.
  Xdo("mousemove " + ScreenPoint(leader.Window("edit"), 20, 10) + " click 1 type --delay 30 yes");
  for (const ProbeProcess* follower : {&first, &second}) {
    std::string text;
    ASSERT_TRUE(PumpUntil([&] { return (text = follower->EditText()) == "yes"; }, 10000)) << text;
    const std::vector<Press> buttons = Buttons(follower->Records());
    ASSERT_EQ(buttons.size(), 2u) << "only the click into the leader's field";
    EXPECT_EQ(buttons[0].window, "edit");
    for (const ProbeRecord& r : Keyboard(follower->Records())) {
      EXPECT_EQ(r.msg, static_cast<UINT>(WM_CHAR));
      EXPECT_NE(std::string("yes").find(static_cast<char>(r.wParam)), std::string::npos) << r.wParam;
    }
    EXPECT_EQ(WheelNotches(follower->Records()), 0);
  }
}

// The leader's end ends synchronising by itself: the callback says so, and
// the key still held goes up in the followers.
TEST_F(SyncTest, TheLeadersEndEndsItAndReleasesWhatIsHeld) {
  std::atomic<int> endings{0};
  std::atomic<SyncEnd> why{SyncEnd::kNone};
  std::string error;
  ASSERT_TRUE(session.Start(
      leader.Hwnd("top"), {first.Hwnd("top"), second.Hwnd("top")}, {},
      [&](SyncEnd end) {
        why = end;
        ++endings;
      },
      error))
      << error;
  ASSERT_TRUE(PumpUntil([&] { return session.Counts().following == 2; }, 10000));
  EXPECT_EQ(SyncStartedText(session.Counts().followers), "同步操作开始：主窗口里的操作同时发给2个窗口");
  Xdo("mousemove " + ScreenPoint(leader.Window("plain"), 30, 30) + " click 1 keydown ctrl");
  for (const ProbeProcess* follower : {&first, &second}) {
    follower->WaitFor([](const std::vector<ProbeRecord>& r) { return !Keyboard(r).empty(); }, 10000);
  }
  leader.Quit();
  ASSERT_TRUE(PumpUntil([&] { return endings.load() == 1; }, 10000));
  EXPECT_EQ(why.load(), SyncEnd::kLeaderClosed);
  EXPECT_FALSE(session.IsOn());
  EXPECT_EQ(session.End(), SyncEnd::kLeaderClosed);
  for (const ProbeProcess* follower : {&first, &second}) {
    const std::vector<ProbeRecord> keys = Keyboard(follower->Records());
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].msg, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(keys[1].wParam, static_cast<WPARAM>(VK_CONTROL));
  }
  session.Stop();
  EXPECT_EQ(endings.load(), 1);
  Xdo("keyup ctrl");
}


std::wstring Handle(HWND window) { return std::to_wstring(reinterpret_cast<intptr_t>(window)); }

// `vorrel-cli sync` from the leader into the two followers, once it says
// that synchronising is on.
class SyncCliTest : public SyncTest {
 protected:
  std::unique_ptr<BackgroundCli> StartRunner(const std::wstring& more = L"") {
    auto runner = std::make_unique<BackgroundCli>(L"sync --leader " + Handle(leader.Hwnd("top")) + L" --hwnd " +
                                                  Handle(first.Hwnd("top")) + L" --hwnd " + Handle(second.Hwnd("top")) +
                                                  more);
    EXPECT_TRUE(runner->WaitForErr("同步操作已开始")) << runner->Err();
    return runner;
  }
};

// The runner synchronises until the leader's end: clicks on nested
// children, a drag, a wheel notch and typing (Chinese included) reach both
// followers at the same child and client point, a click into another
// program does not, and the Ctrl still held at the end goes up in both.
TEST_F(SyncCliTest, TheRunnerPassesOnWhatIsDoneInTheLeaderUntilItCloses) {
  ProbeProcess other(L"Another program");
  ASSERT_TRUE(other.Ready());
  Place(other, 40, 520);
  PumpFor(300);
  const std::unique_ptr<BackgroundCli> runner = StartRunner();
  const ProbeWindow& top = leader.Window("top");
  Xdo("mousemove " + ScreenPointOf(other.Hwnd("plain"), 30, 30) + " click 1");
  Xdo("mousemove " + ScreenPoint(top, 50, 50) + " click 1");    // nested
  Xdo("mousemove " + ScreenPoint(top, 150, 100) + " click 3");  // plain
  Xdo("mousemove " + ScreenPoint(top, 40, 130) + " mousedown 1 mousemove " + ScreenPoint(top, 180, 140) +
      " mousemove " + ScreenPoint(top, 190, 140) + " mouseup 1");  // a drag inside plain
  Xdo("mousemove " + ScreenPoint(top, 200, 250) + " click 4");     // the wheel, away from the user
  Xdo("mousemove " + ScreenPoint(leader.Window("edit"), 20, 10) + " click 1");
  Xdo("type --delay 40 'ab 中文'");
  const std::string typed = "ab 中文";
  ASSERT_TRUE(PumpUntil([&] { return leader.EditText() == typed; }, 10000)) << leader.EditText();
  for (const ProbeProcess* follower : {&first, &second}) {
    std::string text;
    EXPECT_TRUE(PumpUntil([&] { return (text = follower->EditText()) == typed; }, 10000)) << text;
  }
  Xdo("keydown ctrl");
  for (const ProbeProcess* follower : {&first, &second}) {
    follower->WaitFor(
        [](const std::vector<ProbeRecord>& r) {
          const std::vector<ProbeRecord> keys = Keyboard(r);
          return !keys.empty() && keys.back().msg == WM_KEYDOWN && keys.back().wParam == VK_CONTROL;
        },
        10000);
  }
  const std::vector<Press> real = Buttons(leader.Records());
  ASSERT_EQ(real.size(), 8u);
  leader.Quit();
  EXPECT_EQ(runner->Finish(), 0u) << runner->Err();
  Xdo("keyup ctrl");
  EXPECT_NE(runner->Err().find("同步操作结束：同步到了2个窗口（主窗口已关闭）"), std::string::npos) << runner->Err();
  for (const ProbeProcess* follower : {&first, &second}) {
    const std::vector<ProbeRecord> records = follower->Records();
    EXPECT_EQ(Buttons(records), real);
    EXPECT_EQ(WheelNotches(records), 1);
    // (xdotool types a Chinese character on a key it maps for the moment
    // and maps back before the release, so Wine tells no release of it:
    // that key too is still down in the leader, and goes up at the end.)
    EXPECT_EQ(KeysStillDown(records), std::set<WPARAM>{}) << "nothing stays down";
    const std::vector<ProbeRecord> keys = Keyboard(records);
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(),
                            [](const ProbeRecord& r) { return r.msg == WM_KEYUP && r.wParam == VK_CONTROL; }));
  }
}

TEST_F(SyncCliTest, TheRunnerEndsAfterItsSecondsAndRefusesBadUsageAndMissingWindows) {
  const std::unique_ptr<BackgroundCli> runner = StartRunner(L" --seconds 1");
  EXPECT_NE(runner->Err().find("按 Ctrl+C 停止（或等 1 秒）"), std::string::npos) << runner->Err();
  EXPECT_EQ(runner->Finish(), 0u) << runner->Err();
  EXPECT_NE(runner->Err().find("同步操作结束：同步到了2个窗口\n"), std::string::npos) << runner->Err();

  const std::wstring leaderArg = L"sync --leader " + Handle(leader.Hwnd("top"));
  struct Case {
    std::wstring arguments;
    std::string says;
  };
  for (const Case& c : {Case{L"sync --leader 1234567 --hwnd " + Handle(first.Hwnd("top")), "没有句柄为 1234567 的窗口"},
                        Case{leaderArg + L" --hwnd 1234567", "没有句柄为 1234567 的窗口"},
                        Case{leaderArg + L" --hwnd " + Handle(leader.Hwnd("edit")), "除了主窗口，没有可以同步的窗口"},
                        Case{leaderArg + L" --keyword no-such-window-title-anywhere", "没有标题含有"},
                        Case{leaderArg, "要指定同步到哪些窗口"}, Case{L"sync --hwnd 5", "--leader"}}) {
    const CliResult result = RunCli(c.arguments);
    EXPECT_EQ(result.exitCode, 2u) << Narrow(c.arguments) << "\n" << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << Narrow(c.arguments) << "\n" << result.err;
  }
}

// Typing into a leading Notepad appears in two other Notepads (the click
// into its text goes to theirs too). Run by tests/win/detached_output_test.sh:
// Notepad can start Wine's desktop process anew, which keeps the output it
// inherits open.
TEST(SyncNotepad, DISABLED_TypingIntoALeadingNotepadAppearsInTwoOthers) {
  std::vector<std::unique_ptr<WineProgram>> notepads;
  std::vector<HWND> edits;
  for (int i = 0; i < 3; ++i) {
    notepads.push_back(std::make_unique<WineProgram>(L"notepad.exe"));
    ASSERT_NE(notepads.back()->Top(), nullptr);
    HWND edit = nullptr;
    PumpUntil([&] { return (edit = notepads.back()->Child(L"Edit")) != nullptr; }, 10000);
    ASSERT_NE(edit, nullptr);
    edits.push_back(edit);
    SetWindowPos(notepads.back()->Top(), nullptr, 20 + 420 * i, 300, 400, 300, SWP_NOZORDER);
  }
  PumpFor(300);
  BackgroundCli runner(L"sync --leader " + Handle(notepads[0]->Top()) + L" --hwnd " + Handle(notepads[1]->Top()) +
                       L" --hwnd " + Handle(notepads[2]->Top()) + L" --seconds 15");
  ASSERT_TRUE(runner.WaitForErr("同步操作已开始")) << runner.Err();
  Xdo("mousemove " + ScreenPointOf(edits[0], 100, 60) + " click 1");
  // The click brings the leading Notepad to the front, where typing goes
  // (a desktop process that Notepad started anew can take a moment).
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == notepads[0]->Top(); }, 10000)) << GetForegroundWindow();
  Xdo("type --delay 40 'hello 中文 123'");
  Xdo("key Return");
  Xdo("type --delay 40 'Vorrel!'");
  const std::string typed = "hello 中文 123\r\nVorrel!";
  EXPECT_TRUE(PumpUntil([&] { return ControlText(edits[0]) == typed; }, 10000)) << ControlText(edits[0]);
  for (size_t i = 1; i < edits.size(); ++i) {
    EXPECT_TRUE(PumpUntil([&] { return ControlText(edits[i]) == typed; }, 10000)) << i << ": " << ControlText(edits[i]);
  }
  EXPECT_EQ(runner.Finish(30000), 0u) << runner.Err();
}

}  // namespace
}  // namespace vorrel::testing
