// The automation object against the probe: real messages into another
// process, real timers.
#include <gtest/gtest.h>

#include "automation/automation_object.h"
#include "automation/forwarding_window_system.h"
#include "probe_process.h"

namespace vorrel::testing {
namespace {

std::intptr_t Arg(HWND hwnd) { return reinterpret_cast<std::intptr_t>(hwnd); }

std::vector<ProbeRecord> Posted(const std::vector<ProbeRecord>& records, UINT first, UINT last) {
  std::vector<ProbeRecord> out;
  for (const ProbeRecord& r : Only(records, first, last)) {
    if (!r.sent) out.push_back(r);
  }
  return out;
}

// The real window system, except for the ANSI code page it reports.
class CodePageOverride final : public ForwardingWindowSystem {
 public:
  explicit CodePageOverride(int codePage) : ForwardingWindowSystem(SystemWindowSystem()), codePage_(codePage) {}
  int AnsiCodePage() override { return codePage_; }

 private:
  int codePage_;
};

class AutomationWin : public ::testing::Test {
 protected:
  AutomationObject object{SystemWindowSystem(), SystemClock(), SystemPluginLibrary()};
};

TEST_F(AutomationWin, TheChildUnderThePointReceivesTheClickInItsOwnCoordinates) {
  ProbeProcess probe(L"Automation click");
  ASSERT_TRUE(probe.Ready());
  ASSERT_EQ(object.BindWindow(Arg(probe.Hwnd("top")), 3, 2, 1), 1);
  object.LeftClickAt(150, 100);  // in "plain" (10, 10 of top), past "nested"
  const auto records = probe.WaitFor([](const auto& r) { return !Only(r, WM_LBUTTONUP, WM_LBUTTONUP).empty(); });

  const auto posted = Posted(records, WM_MOUSEFIRST, WM_MOUSELAST);
  ASSERT_EQ(posted.size(), 3u);
  const UINT expected[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP};
  const WPARAM flags[] = {0, MK_LBUTTON, 0};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(posted[i].window, "plain");
    EXPECT_EQ(posted[i].msg, expected[i]);
    EXPECT_EQ(posted[i].wParam, flags[i]);
    EXPECT_EQ(posted[i].lParam, MAKELPARAM(140, 90));
  }
  // Generous bounds: the benchmark measures the precision.
  EXPECT_GE(posted[1].microseconds - posted[0].microseconds, 29000);
  EXPECT_GE(posted[2].microseconds - posted[1].microseconds, 24000);

  std::vector<ProbeRecord> sent;
  for (const ProbeRecord& r : records) {
    if (r.sent && (r.msg == WM_NCHITTEST || r.msg >= 0xC000)) sent.push_back(r);
  }
  ASSERT_EQ(sent.size(), 4u);
  for (size_t i = 0; i < 4; i += 2) {
    EXPECT_EQ(sent[i].window, "top");
    EXPECT_GE(sent[i].msg, 0xC000u);
    EXPECT_EQ(static_cast<int>(sent[i].wParam), -18);
    EXPECT_EQ(sent[i].lParam, Arg(probe.Hwnd("plain")));
    EXPECT_EQ(sent[i + 1].window, "plain");
    EXPECT_EQ(sent[i + 1].msg, static_cast<UINT>(WM_NCHITTEST));
    EXPECT_EQ(sent[i + 1].lParam, MAKELPARAM(140, 90));
  }
}

TEST_F(AutomationWin, WheelCarriesScreenCoordinatesAndRightDoubleClickThreeButtons) {
  ProbeProcess probe(L"Automation wheel");
  ASSERT_TRUE(probe.Ready());
  ASSERT_EQ(object.BindWindow(Arg(probe.Hwnd("top")), 3, 2, 1), 1);
  object.MoveTo(5, 5);
  object.WheelUp();
  object.RightDoubleClick();
  const auto records = probe.WaitFor([](const auto& r) { return !Only(r, WM_RBUTTONDBLCLK, WM_RBUTTONDBLCLK).empty(); });
  const auto wheel = Posted(records, WM_MOUSEWHEEL, WM_MOUSEWHEEL);
  ASSERT_EQ(wheel.size(), 1u);
  const POINT origin = probe.Window("top").clientOrigin;
  EXPECT_EQ(wheel[0].window, "top");
  EXPECT_EQ(wheel[0].lParam, MAKELPARAM(origin.x + 5, origin.y + 5));
  EXPECT_EQ(HIWORD(wheel[0].wParam), 120);
  const auto buttons = Posted(records, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0].msg, static_cast<UINT>(WM_RBUTTONDOWN));
  EXPECT_EQ(buttons[1].msg, static_cast<UINT>(WM_RBUTTONUP));
  EXPECT_EQ(buttons[2].msg, static_cast<UINT>(WM_RBUTTONDBLCLK));
}

TEST_F(AutomationWin, CtrlAKeepsItsOrderAndRightCtrlCarriesItsScanByte) {
  ProbeProcess probe(L"Automation keys");
  ASSERT_TRUE(probe.Ready());
  ASSERT_EQ(object.BindWindow(Arg(probe.Hwnd("top")), 3, 2, 1), 1);
  object.KeyPressWithModifiers('A', 2);
  object.KeyPress(VK_RCONTROL);
  const auto records = probe.WaitFor([](const auto& r) { return Only(r, WM_KEYDOWN, WM_KEYUP).size() >= 6; });
  const auto keys = Only(records, WM_KEYDOWN, WM_KEYUP);
  ASSERT_EQ(keys.size(), 6u);
  const std::pair<UINT, WPARAM> expected[] = {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'A'}, {WM_KEYUP, VK_CONTROL},
                                              {WM_KEYUP, 'A'}, {WM_KEYDOWN, VK_RCONTROL}, {WM_KEYUP, VK_RCONTROL}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(keys[i].msg, expected[i].first) << i;
    EXPECT_EQ(keys[i].wParam, expected[i].second) << i;
    EXPECT_EQ(keys[i].window, "edit");  // the text field of the bound top-level window
  }
  EXPECT_EQ(static_cast<std::uint32_t>(keys[4].lParam), 0x009D0001u);
  EXPECT_EQ(static_cast<std::uint32_t>(keys[5].lParam), 0xC09D0001u);
}

TEST_F(AutomationWin, AltWithALetterArrivesAsSystemKeysWithTheContextBit) {
  ProbeProcess probe(L"Automation system keys");
  ASSERT_TRUE(probe.Ready());
  ASSERT_EQ(object.BindWindow(Arg(probe.Hwnd("top")), 3, 2, 1), 1);
  object.KeyPressWithModifiers('I', 1);
  const auto records = probe.WaitFor([](const auto& r) { return Only(r, WM_KEYDOWN, WM_SYSCHAR).size() >= 5; });
  // The probe's own loop translates the letter's key into WM_SYSCHAR, as a
  // program's does for a user's Alt+I: what opens a menu.
  const auto keys = Only(records, WM_KEYDOWN, WM_SYSCHAR);
  struct Expected {
    UINT msg;
    WPARAM key;
    bool altBit;
  } expected[] = {{WM_SYSKEYDOWN, VK_MENU, true}, {WM_SYSKEYDOWN, 'I', true}, {WM_SYSCHAR, 'i', true},
                  {WM_KEYUP, VK_MENU, false},     {WM_KEYUP, 'I', false}};
  ASSERT_EQ(keys.size(), std::size(expected));
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].msg, expected[i].msg) << i;
    EXPECT_EQ(keys[i].wParam, expected[i].key) << i;
    EXPECT_EQ((keys[i].lParam & (1 << 29)) != 0, expected[i].altBit) << i;
    EXPECT_EQ(keys[i].window, "edit") << i;
  }
  EXPECT_EQ(static_cast<std::uint32_t>(keys[0].lParam), 0x20000001u | (MapVirtualKeyW(VK_MENU, MAPVK_VK_TO_VSC) << 16));
}

TEST_F(AutomationWin, TypedAndSentCharactersCarryWhatTheSystemsOwnCharactersCarry) {
  ProbeProcess probe(L"Automation character lParam");
  ASSERT_TRUE(probe.Ready());
  ASSERT_EQ(object.BindWindow(Arg(probe.Hwnd("edit")), 3, 2, 1), 1);
  // The system's characters: those its TranslateMessage makes in the probe
  // for posted key presses of X and of the comma key.
  object.KeyPress('X');
  object.KeyPress(VK_OEM_COMMA);
  object.TypeCharacters("x,中");
  object.SendText("x,", 0);
  const auto records = probe.WaitFor([](const auto& r) { return Only(r, WM_CHAR, WM_CHAR).size() >= 7; });
  const auto chars = Only(records, WM_CHAR, WM_CHAR);
  ASSERT_EQ(chars.size(), 7u);
  const std::uint32_t x = static_cast<std::uint32_t>(chars[0].lParam);
  const std::uint32_t comma = static_cast<std::uint32_t>(chars[1].lParam);
  ASSERT_FALSE(chars[0].sent);
  EXPECT_EQ(x, 0x00000001u | (MapVirtualKeyW('X', MAPVK_VK_TO_VSC) << 16));
  EXPECT_EQ(comma, 0x00000001u | (MapVirtualKeyW(VK_OEM_COMMA, MAPVK_VK_TO_VSC) << 16));
  const std::uint32_t expected[] = {x, comma, x, comma, 1, x, comma};
  for (size_t i = 0; i < chars.size(); ++i) EXPECT_EQ(static_cast<std::uint32_t>(chars[i].lParam), expected[i]) << i;
  EXPECT_EQ(probe.EditText(), "x,x,中x,");
}

TEST_F(AutomationWin, TypedTextArrivesInTheUnicodeEditAsTheSameCharacters) {
  ProbeProcess probe(L"Automation typing");
  ASSERT_TRUE(probe.Ready());
  ASSERT_EQ(GetACP(), 936u) << "the Wine session runs with code page 936";
  ASSERT_EQ(object.BindWindow(Arg(probe.Hwnd("edit")), 3, 2, 1), 1);
  object.TypeCharacters("a中B1!文");
  EXPECT_EQ(probe.EditText(), "a中B1!文");
}

TEST_F(AutomationWin, TypedTextKeepsItsOrderWhileTheTargetReadsItsQueueLate) {
  // The edit sleeps on every key-down, so what follows the End key queues
  // up behind it: typed characters and sent text must reach the edit in
  // their own order, pass after pass.
  ProbeProcess probe(L"Automation slow typing", 1, 20000, L"--slow-keys 80");
  ASSERT_TRUE(probe.Ready());
  ASSERT_EQ(object.BindWindow(Arg(probe.Hwnd("edit")), 3, 2, 1), 1);
  const std::string text = "hello World, 你好! abc XYZ 123";
  const std::string sent = " 再见 end ";
  std::string expected;
  for (int pass = 1; pass <= 3; ++pass) {
    object.KeyPress(VK_END);
    object.TypeCharacters(text);
    ASSERT_EQ(object.SendText(sent, 0), 1);
    expected += text + sent;
    std::string typed;
    const DWORD deadline = GetTickCount() + 10000;
    do {
      typed = probe.EditText();
    } while (typed.size() < expected.size() && GetTickCount() < deadline);
    ASSERT_EQ(typed, expected) << "pass " << pass;
  }
}

TEST_F(AutomationWin, CharactersCodePage936LacksAreNeverTypedAsLookAlikes) {
  // The code page's converter would give à for À, 2 for ² and ￠ for ¢.
  ProbeProcess probe(L"Automation look-alikes");
  ASSERT_TRUE(probe.Ready());
  ASSERT_EQ(object.BindWindow(Arg(probe.Hwnd("edit")), 3, 2, 1), 1);
  object.TypeCharacters("À²¢é");
  EXPECT_EQ(probe.EditText(), "À²¢é");
}

TEST_F(AutomationWin, TypedCharactersArriveOnASystemWithAnotherCodePage) {
  ProbeProcess probe(L"Automation code page");
  ASSERT_TRUE(probe.Ready());
  CodePageOverride western(1252);
  AutomationObject typist(western, SystemClock(), SystemPluginLibrary());
  ASSERT_EQ(typist.BindWindow(Arg(probe.Hwnd("edit")), 3, 2, 1), 1);
  typist.TypeCharacters("中é文€");
  EXPECT_EQ(probe.EditText(), "中é文€");
}

TEST_F(AutomationWin, SendTextTypesAnyUnicodeText) {
  ProbeProcess probe(L"Automation send text");
  ASSERT_TRUE(probe.Ready());
  ASSERT_EQ(object.BindWindow(Arg(probe.Hwnd("edit")), 3, 2, 1), 1);
  EXPECT_EQ(object.SendText("Hello 世界 ☃ 😀", 0), 1);
  EXPECT_EQ(probe.EditText(), "Hello 世界 ☃ 😀");
}

TEST_F(AutomationWin, AfterUnbindNothingIsSent) {
  ProbeProcess probe(L"Automation unbind");
  ASSERT_TRUE(probe.Ready());
  ASSERT_EQ(object.BindWindow(Arg(probe.Hwnd("top")), 3, 2, 1), 1);
  EXPECT_EQ(object.UnbindWindow(), 1);
  object.LeftClickAt(150, 100);
  object.KeyPress('A');
  object.TypeCharacters("x中");
  const UINT marker = RegisterWindowMessageW(L"VorrelAutomationTestMarker");
  PostMessageW(probe.Hwnd("top"), marker, 0, 0);
  const auto records = probe.WaitFor([&](const auto& r) { return !Only(r, marker, marker).empty(); });
  ASSERT_FALSE(Only(records, marker, marker).empty());
  EXPECT_TRUE(Only(records, WM_MOUSEFIRST, WM_MOUSELAST).empty());
  EXPECT_TRUE(Only(records, WM_KEYFIRST, WM_KEYLAST).empty());
  EXPECT_TRUE(Only(records, WM_NCHITTEST, WM_NCHITTEST).empty());
}

TEST_F(AutomationWin, AHungWindowOnlySlowsTheWorker) {
  ProbeProcess probe(L"Automation hang");
  ASSERT_TRUE(probe.Ready());
  ASSERT_EQ(object.BindWindow(Arg(probe.Hwnd("top")), 3, 2, 1), 1);

  // A short hang: the waiting sends wait for it, then the click arrives.
  probe.Hang(1500);
  Sleep(100);
  DWORD start = GetTickCount();
  object.LeftClickAt(150, 100);
  const DWORD slowed = GetTickCount() - start;
  EXPECT_GE(slowed, 1000u) << "the first waiting send waits for the window";
  EXPECT_LT(slowed, 5000u);
  auto records = probe.WaitFor([](const auto& r) { return !Only(r, WM_LBUTTONUP, WM_LBUTTONUP).empty(); });
  EXPECT_EQ(Posted(records, WM_LBUTTONDOWN, WM_LBUTTONUP).size(), 2u);

  // A window that the system sees as hung (no message handled for five
  // seconds) costs no waiting time at all, not 60 s per send.
  // (The probe ends with the test: other probes starting meanwhile wait
  // for the hung one.)
  probe.Hang(15000);
  for (int waited = 0; !IsHungAppWindow(probe.Hwnd("top")) && waited < 10000; waited += 50) Sleep(50);
  ASSERT_TRUE(IsHungAppWindow(probe.Hwnd("top")));
  start = GetTickCount();
  object.LeftClickAt(150, 100);
  object.KeyPress('A');
  EXPECT_LT(GetTickCount() - start, 3000u);
}

TEST_F(AutomationWin, AClosedWindowCostsNothing) {
  ProbeProcess probe(L"Automation closed");
  ASSERT_TRUE(probe.Ready());
  ASSERT_EQ(object.BindWindow(Arg(probe.Hwnd("top")), 3, 2, 1), 1);
  probe.Quit();
  ASSERT_FALSE(IsWindow(probe.Hwnd("top")));
  const DWORD start = GetTickCount();
  for (int i = 0; i < 10; ++i) {
    object.LeftClickAt(150, 100);
    object.KeyPress('A');
    object.TypeCharacters("ab中");
  }
  EXPECT_LT(GetTickCount() - start, 500u) << "ten rounds would pause at least 1.3 s on a live window";
}

}  // namespace
}  // namespace vorrel::testing
