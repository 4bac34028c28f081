// The real main window in the test process with its hotkeys, settings file
// and schedule: what a start shows, what a close writes, hotkeys fired into
// a run of probe windows, and a schedule armed a few seconds ahead.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/local_time.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "message_pump.h"
#include "probe_process.h"
#include "program_process.h"
#include "script/script_cleanup.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/main_window_layout.h"
#include "xdo_input.h"

namespace vorrel::testing {
namespace {

std::string Handle(HWND h) { return std::to_string(reinterpret_cast<intptr_t>(h)); }

class MainWindowHotkeys : public ::testing::Test {
 protected:
  void SetUp() override {
    settingsPath = TempFilePath(L"user") + L".ini";
    keptScriptPath = TempFilePath(L"kept") + L".txt";
    RemoveKeptFiles(keptScriptPath);
  }
  void TearDown() override {
    if (window) {
      window->Snapshot().SetEndless(false);
      for (int i = 0; i < 40; ++i) window->Run().ResumeRun("");
      EXPECT_TRUE(PumpUntil([&] { return !window->AnyWorkerRunning(); }, 30000));
    }
    window.reset();
    DeleteFileW(settingsPath.c_str());
    RemoveKeptFiles(keptScriptPath);
  }
  void Open() {
    MainWindowHooks hooks;
    hooks.showMessage = [this](const std::string& t, const std::string&, UINT) { shown.push_back(t); };
    // The program's way out without the end of the process.
    hooks.requestExit = [this] {
      ++exits;
      window->CloseForExit();
    };
    hooks.settingsPath = settingsPath;
    hooks.keptScriptPath = keptScriptPath;
    window = std::make_unique<MainWindow>(log, hooks);
    ASSERT_TRUE(window->Create());
    PumpPending();
  }
  // Closes as the close box does, then lets the window go.
  void Close() {
    SendMessageW(window->Handle(), WM_CLOSE, 0, 0);
    window.reset();
  }
  HWND C(int id) const { return window->Control(id); }
  std::string Text(int id) const { return WindowText(C(id)); }
  void Click(int id) { SendMessageW(C(id), BM_CLICK, 0, 0); }
  std::string FileText() const {
    std::string bytes, error;
    ReadWholeFile(Narrow(settingsPath), bytes, error);
    return Cp936ToUtf8(bytes);
  }
  void WriteFile(const std::string& utf8) const {
    std::string error;
    ASSERT_TRUE(WriteWholeFile(Narrow(settingsPath), Utf8ToCp936(utf8), error));
  }
  int Count(const std::string& message) const {
    const auto rows = log.Rows();
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const RunLogRow& r) { return r.message == message; }));
  }
  void FireHotkey(HotkeyBox box) {
    PostMessageW(window->Handle(), WM_HOTKEY, window->Hotkeys().Boxes().IdOf(box), 0);
    PumpPending();
  }

  std::wstring settingsPath, keptScriptPath;
  RunLog log;
  std::unique_ptr<MainWindow> window;
  std::vector<std::string> shown;
  int exits = 0;
};

bool FreeForOthers(UINT modifiers, UINT key) {
  HWND other = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  const bool free = RegisterHotKey(other, 1, modifiers, key) != 0;
  if (free) UnregisterHotKey(other, 1);
  DestroyWindow(other);
  return free;
}

TEST_F(MainWindowHotkeys, AFreshStartShowsTheDefaultsAndTheCloseWritesThem) {
  Open();
  EXPECT_EQ(Text(kStartHotkeyBox), "Alt + S");
  EXPECT_EQ(Text(kPauseHotkeyBox), "Alt + D");
  EXPECT_EQ(Text(kResumeHotkeyBox), "Alt + F");
  EXPECT_EQ(Text(kExitHotkeyBox), "Alt + X");
  EXPECT_FALSE(FreeForOthers(MOD_ALT, 'S'));
  EXPECT_FALSE(FreeForOthers(MOD_ALT, 'X'));
  EXPECT_EQ(FileText(), "");
  Close();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(FileText(), "[参数配置]\r\n开始热键=Alt + S\r\n暂停热键=Alt + D\r\n恢复热键=Alt + F\r\n退出热键=Alt + X\r\n");
  EXPECT_TRUE(FreeForOthers(MOD_ALT, 'S'));  // the window let its hotkeys go
}

TEST_F(MainWindowHotkeys, NoHotkeySurvivesARestart) {
  WriteFile("[参数配置]\r\n开始热键=无\r\n暂停热键=Ctrl + Num +\r\n");
  Open();
  EXPECT_EQ(Text(kStartHotkeyBox), "无");
  EXPECT_EQ(Text(kPauseHotkeyBox), "Ctrl + Num +");
  EXPECT_EQ(Text(kResumeHotkeyBox), "Alt + F");
  EXPECT_TRUE(FreeForOthers(MOD_ALT, 'S'));
  EXPECT_FALSE(FreeForOthers(MOD_CONTROL, VK_ADD));
  Close();
  Open();
  EXPECT_EQ(Text(kStartHotkeyBox), "无");
  EXPECT_EQ(Text(kPauseHotkeyBox), "Ctrl + Num +");
}

TEST_F(MainWindowHotkeys, KeysInABoxRegisterTheNewCombinationAndTheCloseKeepsIt) {
  Open();
  const HWND box = C(kResumeHotkeyBox);
  SetFocus(box);
  PostMessageW(box, WM_KEYDOWN, VK_CONTROL, 1);
  PumpPending();
  EXPECT_EQ(Text(kResumeHotkeyBox), "Ctrl + ");
  PostMessageW(box, WM_KEYDOWN, VK_F5, 1);
  PumpPending();
  EXPECT_EQ(Text(kResumeHotkeyBox), "Ctrl + F5");
  EXPECT_NE(GetFocus(), box);
  EXPECT_FALSE(FreeForOthers(MOD_CONTROL, VK_F5));
  EXPECT_TRUE(FreeForOthers(MOD_ALT, 'F'));
  // An unfinished combination at the close leaves the hotkey as it is.
  SetFocus(C(kStartHotkeyBox));
  PostMessageW(C(kStartHotkeyBox), WM_KEYDOWN, VK_SHIFT, 1);
  PumpPending();
  EXPECT_EQ(Text(kStartHotkeyBox), "Shift + ");
  Close();
  EXPECT_NE(FileText().find("恢复热键=Ctrl + F5\r\n"), std::string::npos) << FileText();
  EXPECT_NE(FileText().find("开始热键=Alt + S\r\n"), std::string::npos) << FileText();
}

size_t Clicks(const ProbeProcess& probe) { return Only(probe.Records(), WM_LBUTTONDOWN, WM_LBUTTONDOWN).size(); }

TEST_F(MainWindowHotkeys, FiredHotkeysStartPauseResumeAndQuitARun) {
  ProbeProcess probe(L"Hotkey run probe", 2);
  ASSERT_TRUE(probe.Ready());
  Open();
  SetWindowTextW(C(kKeywordEdit), L"Hotkey run probe");
  Click(kFindWindowsButton);
  ASSERT_EQ(window->Targets().Rows().size(), 2u);
  const std::string script = "\r\n鼠标左键单击,50,50\r\n\r\n";
  window->Script().SetActionText(script);
  Click(kEndlessCheck);

  FireHotkey(HotkeyBox::kStart);
  EXPECT_EQ(window->Script().ActionText(), ScriptCleanup(script));  // tidied as the button does
  EXPECT_NE(window->Script().ActionText(), script);
  ASSERT_TRUE(PumpUntil([&] { return Clicks(probe) >= 6; }, 10000));
  FireHotkey(HotkeyBox::kPause);
  EXPECT_EQ(Count("执行暂停了"), 1);
  PumpFor(300);  // a line in progress finishes
  const size_t paused = Clicks(probe);
  PumpFor(700);
  EXPECT_EQ(Clicks(probe), paused);
  FireHotkey(HotkeyBox::kResume);
  EXPECT_EQ(Count("执行恢复了"), 1);
  EXPECT_TRUE(PumpUntil([&] { return Clicks(probe) >= paused + 4; }, 10000));
  // An id that is not one of the boxes' does nothing.
  PostMessageW(window->Handle(), WM_HOTKEY, 32999, 0);
  PumpPending();
  EXPECT_EQ(exits, 0);
  FireHotkey(HotkeyBox::kExit);
  EXPECT_EQ(exits, 1);
  EXPECT_NE(FileText().find("退出热键=Alt + X"), std::string::npos);  // saved on the way out
  for (const char* top : {"top#1", "top#2"}) {
    EXPECT_EQ(Count("窗口【" + Handle(probe.Hwnd(top)) + "】执行开始了"), 1) << top;
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(MainWindowHotkeys, TheStripButtonOpensAndClosesTheStrip) {
  Open();
  RECT before;
  GetWindowRect(window->Handle(), &before);
  Click(kScheduleButton);
  RECT open;
  GetWindowRect(window->Handle(), &open);
  EXPECT_EQ(open.bottom - open.top, before.bottom - before.top + Scale(kScheduleStripHeight, window->Dpi()));
  RECT client, check;
  GetClientRect(window->Handle(), &client);
  GetWindowRect(C(kScheduleCheck), &check);
  MapWindowPoints(nullptr, window->Handle(), reinterpret_cast<POINT*>(&check), 2);
  EXPECT_LE(check.bottom, client.bottom);  // the strip is inside the window now
  Click(kScheduleButton);
  RECT closed;
  GetWindowRect(window->Handle(), &closed);
  EXPECT_EQ(closed.bottom - closed.top, before.bottom - before.top);
  EXPECT_EQ(closed.left, before.left);
  EXPECT_EQ(closed.right, before.right);
}

TEST_F(MainWindowHotkeys, TheScheduleArmedAheadStartsARealRunAtThatSecondOnce) {
  ProbeProcess probe(L"Schedule probe", 1);
  ASSERT_TRUE(probe.Ready());
  Open();
  SetWindowTextW(C(kKeywordEdit), L"Schedule probe");
  Click(kFindWindowsButton);
  ASSERT_EQ(window->Targets().Rows().size(), 1u);
  window->Script().SetActionText("鼠标左键单击,50,50\r\n");
  LocalDateTime now = NowLocal();
  while (now.hour == 23 && now.minute == 59 && now.second >= 55) {
    PumpFor(1000);
    now = NowLocal();
  }
  const int target = now.hour * 3600 + now.minute * 60 + now.second + 3;
  SetWindowTextW(C(kStartHourEdit), std::to_wstring(target / 3600).c_str());
  SetWindowTextW(C(kStartMinuteEdit), std::to_wstring(target % 3600 / 60).c_str());
  SetWindowTextW(C(kStartSecondEdit), std::to_wstring(target % 60).c_str());
  Click(kScheduleCheck);
  EXPECT_EQ(Text(kScheduleCountdownLabel).rfind("距开始还有：0小时0分", 0), 0u) << Text(kScheduleCountdownLabel);
  const std::string started = "窗口【" + Handle(probe.Hwnd("top")) + "】执行开始了";
  ASSERT_TRUE(PumpUntil([&] { return Count(started) == 1; }, 8000))
      << Text(kScheduleCountdownLabel) << " shown " << shown.size() << " log " << log.Size() << " target " << target
      << " rows " << window->Targets().Rows().size() << " ticking " << window->ScheduleTicking();
  const LocalDateTime at = NowLocal();
  const int startedSecond = at.hour * 3600 + at.minute * 60 + at.second;
  EXPECT_GE(startedSecond, target);
  EXPECT_LE(startedSecond, target + 2);  // the worker's first log line, on a busy machine
  PumpFor(2500);
  EXPECT_EQ(Count(started), 1);
  EXPECT_EQ(Text(kScheduleCountdownLabel).rfind("距开始还有：23小时59分", 0), 0u) << Text(kScheduleCountdownLabel);
  EXPECT_EQ(Clicks(probe), 1u);
  Click(kScheduleCheck);
  EXPECT_EQ(Text(kScheduleCountdownLabel), "");
  EXPECT_TRUE(shown.empty());
}

TEST_F(MainWindowHotkeys, AScheduledStartWithNothingToRunSaysSoAndStaysArmed) {
  Open();
  LocalDateTime now = NowLocal();
  while (now.hour == 23 && now.minute == 59 && now.second >= 55) {
    PumpFor(1000);
    now = NowLocal();
  }
  const int target = now.hour * 3600 + now.minute * 60 + now.second + 1;
  SetWindowTextW(C(kStartHourEdit), std::to_wstring(target / 3600).c_str());
  SetWindowTextW(C(kStartMinuteEdit), std::to_wstring(target % 3600 / 60).c_str());
  SetWindowTextW(C(kStartSecondEdit), std::to_wstring(target % 60).c_str());
  Click(kScheduleCheck);
  ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }, 5000));
  EXPECT_EQ(shown, std::vector<std::string>{"请先在动作区添加相应的动作，再点击开始"});
  // Still armed: the countdown goes on toward tomorrow.
  EXPECT_TRUE(PumpUntil([&] { return Text(kScheduleCountdownLabel).rfind("距开始还有：23小时59分", 0) == 0; }, 5000))
      << Text(kScheduleCountdownLabel);
  EXPECT_TRUE(window->ScheduleTicking());
}

TEST_F(MainWindowHotkeys, AnInvalidTimeSaysSoAndTheWheelSteps) {
  Open();
  ShowWindow(window->Handle(), SW_SHOWNOACTIVATE);
  Click(kScheduleButton);
  SetWindowTextW(C(kStartMinuteEdit), L"6O");
  Click(kScheduleCheck);
  EXPECT_EQ(Text(kScheduleCountdownLabel), "时间无效：时0-23，分和秒0-59");
  SetWindowTextW(C(kStartMinuteEdit), L"05");
  RECT r;
  GetWindowRect(C(kStartMinuteEdit), &r);
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageW(window->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), at);
  EXPECT_EQ(Text(kStartMinuteEdit), "6");
  SendMessageW(window->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-3 * WHEEL_DELTA)), at);
  EXPECT_EQ(Text(kStartMinuteEdit), "3");
  PumpFor(700);
  EXPECT_EQ(Text(kScheduleCountdownLabel).rfind("距开始还有：", 0), 0u);
}

// A start hotkey that arrives while the program waits for its workers to
// let go starts nothing: the hotkeys are gone and the closing state holds.
TEST_F(MainWindowHotkeys, AStartHotkeyPostedDuringTheExitWaitStartsNothing) {
  ProbeProcess running(L"ExitWait running", 1);
  ProbeProcess idle(L"ExitWait idle", 1);
  ASSERT_TRUE(running.Ready() && idle.Ready());
  Open();
  SetWindowTextW(C(kKeywordEdit), L"ExitWait running");
  Click(kFindWindowsButton);
  window->Script().SetActionText("鼠标左键单击,50,50\r\n延时,200,毫秒\r\n");
  Click(kEndlessCheck);
  Click(kStartButton);
  ASSERT_TRUE(PumpUntil([&] { return Clicks(running) >= 1; }));
  // A second row whose worker has not started.
  SetWindowTextW(C(kKeywordEdit), L"ExitWait idle");
  Click(kFindWindowsButton);
  ASSERT_EQ(window->Targets().Rows().size(), 2u);
  const int startId = window->Hotkeys().Boxes().IdOf(HotkeyBox::kStart);
  ASSERT_NE(startId, 0);
  // Queued before the exit begins: the exit's wait serves it.
  PostMessageW(window->Handle(), WM_HOTKEY, startId, 0);
  PostMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(kStartButton, BN_CLICKED), 0);
  SendMessageW(window->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(window->Closing());
  EXPECT_TRUE(FreeForOthers(MOD_ALT, 'S'));  // unregistered first
  EXPECT_FALSE(window->ScheduleTicking());
  PumpFor(500);
  EXPECT_EQ(Clicks(idle), 0u);
  EXPECT_EQ(Count("窗口【" + Handle(idle.Hwnd("top")) + "】执行开始了"), 0);
  EXPECT_NE(FileText().find("开始热键=Alt + S"), std::string::npos);  // saved after the workers let go
}

// While a hotkey box has the focus no hotkey is registered: Alt + X pressed
// in the exit box assigns Alt + X and does not quit. Keys go in through the
// system's input path, as a user's do.
TEST_F(MainWindowHotkeys, HotkeysRestWhileAHotkeyBoxHasTheFocus) {
  Open();
  ShowWindow(window->Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(window->Handle());
  PumpFor(100);
  SetFocus(C(kExitHotkeyBox));
  PumpPending();
  EXPECT_TRUE(FreeForOthers(MOD_ALT, 'X'));
  EXPECT_TRUE(FreeForOthers(MOD_ALT, 'S'));
  // Through the system's input path, where the hotkeys are looked for.
  INPUT keys[4] = {};
  const WORD order[4][2] = {{VK_MENU, 0}, {'X', 0}, {'X', KEYEVENTF_KEYUP}, {VK_MENU, KEYEVENTF_KEYUP}};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = order[i][0];
    keys[i].ki.dwFlags = order[i][1];
  }
  ASSERT_EQ(SendInput(4, keys, sizeof(INPUT)), 4u);
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() != C(kExitHotkeyBox); }, 5000)) << Text(kExitHotkeyBox);
  PumpFor(100);
  EXPECT_EQ(exits, 0) << "Alt + X in the box quit the program";
  EXPECT_EQ(Text(kExitHotkeyBox), "Alt + X");
  // The box let go of the focus: every hotkey is registered again.
  EXPECT_FALSE(FreeForOthers(MOD_ALT, 'X'));
  EXPECT_FALSE(FreeForOthers(MOD_ALT, 'S'));
  // Focus moved between boxes: still none registered while one has it.
  SetFocus(C(kStartHotkeyBox));
  SetFocus(C(kPauseHotkeyBox));
  PumpPending();
  EXPECT_TRUE(FreeForOthers(MOD_ALT, 'S'));
  SetFocus(C(kLoopCountEdit));
  PumpPending();
  EXPECT_FALSE(FreeForOthers(MOD_ALT, 'D'));
}

// The width of a text in a control's font.
int TextWidth(HWND control, const std::string& text) {
  const std::wstring wide = Widen(text);
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size.cx;
}

// Whether a box shows its whole text, none of it cut off at the right edge
// (the edit box draws it inside its margins).
bool ShowsWhole(HWND box) {
  RECT client;
  GetClientRect(box, &client);
  const LRESULT margins = SendMessageW(box, EM_GETMARGINS, 0, 0);
  return TextWidth(box, WindowText(box)) <= client.right - LOWORD(margins) - HIWORD(margins);
}

// A log row's text fits its column at the default size: the list's label
// leaves a few pixels on either side.
bool FitsTheLogColumn(HWND log, const std::string& line) {
  return ListView_GetStringWidth(log, Widen(line).c_str()) + 12 <= ListView_GetColumnWidth(log, 1);
}

// A hotkey another program holds: the box says so, the log says what it
// means, and the close saves the combination, never "无".
TEST_F(MainWindowHotkeys, ARefusedHotkeySaysSoAndIsSavedAsItIs) {
  HWND other = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(RegisterHotKey(other, 7, MOD_ALT, 'S'));
  Open();
  EXPECT_EQ(Text(kStartHotkeyBox), "Alt + S 被占用");
  EXPECT_TRUE(ShowsWhole(C(kStartHotkeyBox)));  // the mark fits beside the default combinations
  EXPECT_EQ(Text(kPauseHotkeyBox), "Alt + D");
  const std::string line = "开始的热键Alt + S被其他程序占用，没有注册";
  EXPECT_EQ(Count(line), 1);
  EXPECT_TRUE(FitsTheLogColumn(C(kLogList), line));
  Close();
  EXPECT_NE(FileText().find("开始热键=Alt + S\r\n"), std::string::npos) << FileText();
  // Free again: the next start registers it.
  UnregisterHotKey(other, 7);
  DestroyWindow(other);
  Open();
  EXPECT_EQ(Text(kStartHotkeyBox), "Alt + S");
  EXPECT_FALSE(FreeForOthers(MOD_ALT, 'S'));
}

// Long combinations, and a refused one with its mark, at the default size:
// each box shows the first of the text's forms that fits it whole, never a
// word or the mark cut off at its edge.
TEST_F(MainWindowHotkeys, EveryBoxShowsItsTextWithoutCuttingAWord) {
  HWND other = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(RegisterHotKey(other, 7, MOD_CONTROL | MOD_SHIFT, VK_F12));
  WriteFile("[参数配置]\r\n开始热键=Ctrl + Shift + F12\r\n暂停热键=Ctrl + Shift + Alt + F11\r\n"
            "恢复热键=Ctrl + Shift + Alt + ScrollLock\r\n退出热键=Alt + X\r\n");
  Open();
  const struct {
    int box;
    HotkeyBox which;
    const char* holds;
  } boxes[] = {{kStartHotkeyBox, HotkeyBox::kStart, "Ctrl + Shift + F12 被占用"},
               {kPauseHotkeyBox, HotkeyBox::kPause, "Ctrl + Shift + Alt + F11"},
               {kResumeHotkeyBox, HotkeyBox::kResume, "Ctrl + Shift + Alt + ScrollLock"},
               {kExitHotkeyBox, HotkeyBox::kExit, "Alt + X"}};
  for (const auto& b : boxes) {
    EXPECT_EQ(window->Hotkeys().Boxes().Text(b.which), b.holds);
    const std::vector<std::string> forms = HotkeyTextForms(b.holds);
    const std::string shown = Text(b.box);
    EXPECT_TRUE(ShowsWhole(C(b.box))) << shown;
    EXPECT_NE(std::find(forms.begin(), forms.end(), shown), forms.end()) << shown;
    // The whole text where it fits.
    if (b.which == HotkeyBox::kExit) {
      EXPECT_EQ(shown, "Alt + X");
    }
  }
  EXPECT_NE(Text(kStartHotkeyBox).find("被占用"), std::string::npos) << Text(kStartHotkeyBox);
  UnregisterHotKey(other, 7);
  DestroyWindow(other);
}

// Loaded texts that cannot be hotkeys: one another box holds already is
// not blamed on another program, and a typing key alone (saved before the
// boxes refused it) is never registered. The log says which, in lines that
// fit their column.
TEST_F(MainWindowHotkeys, LoadedHotkeysThatCannotBeRegisteredSayWhy) {
  WriteFile("[参数配置]\r\n开始热键=Alt + D\r\n暂停热键=Alt + D\r\n恢复热键=Tab\r\n退出热键=Alt + X\r\n");
  Open();
  EXPECT_EQ(Text(kStartHotkeyBox), "Alt + D");
  EXPECT_EQ(Text(kPauseHotkeyBox), "无");
  EXPECT_EQ(Text(kResumeHotkeyBox), "无");
  EXPECT_TRUE(FreeForOthers(0, VK_TAB));
  const std::vector<std::string> lines = {"暂停的热键Alt + D已用于开始", "恢复的热键Tab是打字要用的键，已清除"};
  for (const std::string& line : lines) {
    EXPECT_EQ(Count(line), 1) << line;
    EXPECT_TRUE(FitsTheLogColumn(C(kLogList), line)) << line;
  }
  EXPECT_EQ(log.Size(), lines.size());
  for (const RunLogRow& row : log.Rows()) EXPECT_EQ(row.message.find("其他程序"), std::string::npos) << row.message;
}

// A combination another box holds, pressed in a box: the box says so beside
// itself ("已用于开始"), keeps its own hotkey, and the other keeps its.
TEST_F(MainWindowHotkeys, TwoBoxesCannotShareAHotkey) {
  Open();
  const HWND box = C(kPauseHotkeyBox);
  SetFocus(box);
  PostMessageW(box, WM_SYSKEYDOWN, VK_MENU, 1);
  PostMessageW(box, WM_SYSKEYDOWN, 'S', 1);
  PumpPending();
  EXPECT_EQ(Text(kPauseHotkeyBox), "Alt + D");
  EXPECT_EQ(window->Hotkeys().NoteText(), "Alt + S 已用于开始");
  EXPECT_EQ(window->Hotkeys().NoteBox(), box);
  EXPECT_EQ(GetFocus(), box);  // the box waits for another combination
  PostMessageW(box, WM_SYSKEYUP, 'S', 0xC0000001);
  PostMessageW(box, WM_SYSKEYUP, VK_MENU, 0xC0000001);
  PumpPending();
  SetFocus(C(kLoopCountEdit));
  PumpPending();
  EXPECT_EQ(window->Hotkeys().NoteText(), "");  // gone with the focus
  EXPECT_EQ(Text(kStartHotkeyBox), "Alt + S");
  EXPECT_EQ(Text(kPauseHotkeyBox), "Alt + D");
  EXPECT_FALSE(FreeForOthers(MOD_ALT, 'S'));
  EXPECT_FALSE(FreeForOthers(MOD_ALT, 'D'));
  EXPECT_EQ(window->Hotkeys().Boxes().Record(HotkeyBox::kPause)->text, "Alt + D");
  Close();
  EXPECT_NE(FileText().find("暂停热键=Alt + D\r\n"), std::string::npos) << FileText();
}

// Real keys: Tab walks from "退出" into the start box and on to the next box,
// Shift + Tab back, and neither becomes a hotkey; a letter alone is refused
// beside the box; F5 alone is taken, and pressed elsewhere it starts a run.
TEST_F(MainWindowHotkeys, TabWalksThroughTheBoxesAndATypingKeyAloneIsRefused) {
  Open();
  DialogPump dialogKeys(window->Handle());  // the program's loop hands Tab to the dialog manager
  ShowWindow(window->Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(window->Handle());
  PumpFor(200);
  // A real click makes the window the one the keyboard goes to.
  Xdo("mousemove " + MiddleOf(C(kLoopCountEdit)) + " click 1");
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == C(kLoopCountEdit); }, 5000));
  SetFocus(C(kExitButton));
  PumpPending();

  Xdo("key Tab");
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == C(kStartHotkeyBox); }, 5000)) << GetFocus();
  Xdo("key Tab");
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == C(kPauseHotkeyBox); }, 5000)) << GetFocus();
  EXPECT_EQ(Text(kStartHotkeyBox), "Alt + S");
  EXPECT_EQ(Text(kPauseHotkeyBox), "Alt + D");
  Xdo("key shift+Tab");
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == C(kStartHotkeyBox); }, 5000)) << GetFocus();
  EXPECT_EQ(Text(kStartHotkeyBox), "Alt + S");
  EXPECT_EQ(Text(kPauseHotkeyBox), "Alt + D");
  EXPECT_EQ(window->Hotkeys().NoteText(), "");

  Xdo("key a");
  ASSERT_TRUE(PumpUntil([&] { return !window->Hotkeys().NoteText().empty(); }, 5000));
  EXPECT_EQ(window->Hotkeys().NoteText(), NeedsModifierNote("A"));
  EXPECT_EQ(window->Hotkeys().NoteBox(), C(kStartHotkeyBox));
  EXPECT_EQ(Text(kStartHotkeyBox), "Alt + S");
  EXPECT_EQ(GetFocus(), C(kStartHotkeyBox));

  Xdo("key F5");
  ASSERT_TRUE(PumpUntil([&] { return Text(kStartHotkeyBox) == "F5"; }, 5000)) << Text(kStartHotkeyBox);
  EXPECT_NE(GetFocus(), C(kStartHotkeyBox));
  EXPECT_EQ(window->Hotkeys().NoteText(), "");
  // Every hotkey registered again, the new one among them; Tab and A never.
  EXPECT_FALSE(FreeForOthers(0, VK_F5));
  EXPECT_FALSE(FreeForOthers(MOD_ALT, 'D'));
  EXPECT_TRUE(FreeForOthers(0, VK_TAB));
  EXPECT_TRUE(FreeForOthers(0, 'A'));
  EXPECT_TRUE(FreeForOthers(MOD_ALT, 'S'));
  // F5 pressed with the focus elsewhere starts a run: here, with nothing to
  // run, the program says so.
  SetFocus(C(kLoopCountEdit));
  PumpPending();
  Xdo("key F5");
  ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }, 5000));
  EXPECT_EQ(shown.front(), "请先在动作区添加相应的动作，再点击开始");
}

// Every ending keeps the action area for the next start.
TEST_F(MainWindowHotkeys, EveryEndingKeepsTheActionAreaForTheNextStart) {
  struct Ending {
    const char* name;
    std::function<void(MainWindow&)> end;
  } endings[] = {
      {"close box", [](MainWindow& w) { SendMessageW(w.Handle(), WM_CLOSE, 0, 0); }},
      {"退出", [](MainWindow& w) { SendMessageW(w.Control(kExitButton), BM_CLICK, 0, 0); }},
      {"exit hotkey",
       [](MainWindow& w) {
         PostMessageW(w.Handle(), WM_HOTKEY, w.Hotkeys().Boxes().IdOf(HotkeyBox::kExit), 0);
         PumpPending();
       }},
      {"end of the session", [](MainWindow& w) { SendMessageW(w.Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF); }},
  };
  int n = 0;
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    Open();
    const std::string script = "键盘输入文字,第" + std::to_string(++n) + "次\r\n延时,1,秒钟";
    window->Script().SetActionText(script);
    e.end(*window);
    EXPECT_EQ(exits, n);
    window.reset();
    Open();
    EXPECT_EQ(window->Script().ActionText(), script);
    EXPECT_EQ(Text(kActionCountLabel), "数量：2");
    window.reset();
  }
  // An empty area leaves nothing to restore.
  Open();
  window->Script().SetActionText("");
  Close();
  EXPECT_EQ(GetFileAttributesW(keptScriptPath.c_str()), INVALID_FILE_ATTRIBUTES);
  Open();
  EXPECT_EQ(window->Script().ActionText(), "");
}

// The wheel reaches the time box that has the focus (or is under the
// pointer), and an edit box would keep it for itself.
TEST_F(MainWindowHotkeys, TheWheelStepsTheTimeBoxItReaches) {
  Open();
  ShowWindow(window->Handle(), SW_SHOWNOACTIVATE);
  Click(kScheduleButton);
  const HWND hour = C(kStartHourEdit);
  SetFocus(hour);
  RECT r;
  GetWindowRect(hour, &r);
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageW(hour, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), at);
  EXPECT_EQ(Text(kStartHourEdit), "1");
  SendMessageW(hour, WM_MOUSEWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA), at);
  EXPECT_EQ(Text(kStartHourEdit), "3");
  SendMessageW(hour, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), at);
  EXPECT_EQ(Text(kStartHourEdit), "2");
}

// The settings file in the system's code page would lose its Chinese names
// on any system but a Chinese one. The build runs this test once more with
// an English locale (code page 1252); there the environment asks it to make
// sure the code page really differs.
TEST_F(MainWindowHotkeys, TheHotkeysSurviveARestartWhateverTheSystemCodePage) {
  wchar_t foreign[8] = {};
  if (GetEnvironmentVariableW(L"VORREL_EXPECT_FOREIGN_CODE_PAGE", foreign, 8) > 0) {
    ASSERT_NE(GetACP(), 936u) << "the locale of this run did not take";
  }
  const std::string defaults =
      "[参数配置]\r\n开始热键=Alt + S\r\n暂停热键=Alt + D\r\n恢复热键=Alt + F\r\n退出热键=Alt + X\r\n";
  Open();
  Close();
  std::string bytes, error;
  ASSERT_TRUE(ReadWholeFile(Narrow(settingsPath), bytes, error));
  EXPECT_EQ(bytes, Utf8ToCp936(defaults)) << "code page " << GetACP();
  Open();
  EXPECT_EQ(Text(kStartHotkeyBox), "Alt + S");
  EXPECT_EQ(Text(kPauseHotkeyBox), "Alt + D");
  EXPECT_EQ(Text(kResumeHotkeyBox), "Alt + F");
  EXPECT_EQ(Text(kExitHotkeyBox), "Alt + X");
  // A changed box survives the next restart, and the file keeps one section.
  const HWND box = C(kResumeHotkeyBox);
  SetFocus(box);
  PostMessageW(box, WM_KEYDOWN, VK_CONTROL, 1);
  PostMessageW(box, WM_KEYDOWN, VK_F5, 1);
  PumpPending();
  EXPECT_EQ(Text(kResumeHotkeyBox), "Ctrl + F5");
  Close();
  Open();
  EXPECT_EQ(Text(kResumeHotkeyBox), "Ctrl + F5");
  EXPECT_EQ(Text(kStartHotkeyBox), "Alt + S");
  Close();
  EXPECT_EQ(FileText(), "[参数配置]\r\n开始热键=Alt + S\r\n暂停热键=Alt + D\r\n恢复热键=Ctrl + F5\r\n退出热键=Alt + X\r\n");
}

}  // namespace
}  // namespace vorrel::testing
