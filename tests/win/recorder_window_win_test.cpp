// The recorder window of vorrel.exe, used as a user uses it: opened from
// "脚本" > "录制动作", its crosshair dragged onto a probe window of another
// process, its buttons clicked and the recorded input made with real
// pointer and key events (xdotool on the test's X display).
#include <windows.h>

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <memory>
#include <set>
#include <string>

#include "base/wide_win32.h"
#include "http_test_server.h"
#include "message_pump.h"
#include "probe_process.h"
#include "script/script_file.h"
#include "program_process.h"
#include "cli_process.h"
#include "ui/main_window/main_window_layout.h"
#include "ui/recorder/recorder_window_layout.h"
#include "wine_program.h"
#include "xdo_input.h"

namespace vorrel::testing {
namespace {

// The threads of process `pid` now.
std::set<DWORD> ThreadsOf(DWORD pid) {
  std::set<DWORD> ids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == pid) ids.insert(entry.th32ThreadID);
  }
  CloseHandle(snapshot);
  return ids;
}

std::string Handle(HWND h) { return std::to_string(reinterpret_cast<intptr_t>(h)); }

class RecorderWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoveKeptProgramFiles();
    probe = std::make_unique<ProbeProcess>(L"Recorded from the window");
    ASSERT_TRUE(probe->Ready());
    SendInfoRequestsToAClosedPort();
    program = std::make_unique<ProgramProcess>();
    ASSERT_TRUE(program->Started());
    main = program->WaitForMainWindow(30000);
    ASSERT_TRUE(main);
    // Beside the probe window, which takes the real input.
    SetWindowPos(main, nullptr, 480, 420, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    OpenRecorder();
  }
  void TearDown() override {
    program.reset();
    probe.reset();
    RemoveKeptProgramFiles();
  }

  // "脚本" > "录制动作".
  void OpenRecorder() {
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(kRecordItem, 0), 0);
    recorder = program->WaitForWindow(L"VorrelEditorWindow", L"录制动作", 10000);
    ASSERT_TRUE(recorder);
    SetWindowPos(recorder, nullptr, 850, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpFor(300);
  }

  HWND C(int id) const { return ControlOf(recorder, id); }
  std::string Text(int id) const { return ControlText(C(id)); }
  bool Enabled(int id) const { return IsWindowEnabled(C(id)) != FALSE; }
  bool Checked(int id) const { return SendMessageW(C(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  bool Shows(int id, const std::string& text, DWORD limitMs = 10000) const {
    return PumpUntil([&] { return Text(id) == text; }, limitMs);
  }
  void ClickOn(int id) { Xdo("mousemove " + MiddleOf(C(id)) + " click 1"); }

  // Drags the crosshair from its box onto `window` and lets go over its
  // client point (x, y).
  void PickWithTheCrosshair(HWND window, int x, int y) {
    const std::string picker = MiddleOf(C(kRecorderPicker));
    Xdo("mousemove " + picker + " mousedown 1 sleep 0.2 mousemove " + ScreenPointOf(window, x / 2, y / 2) +
        " sleep 0.2 mousemove " + ScreenPointOf(window, x, y) + " sleep 0.2 mouseup 1");
  }
  void PickProbeWithTheCrosshair() { PickWithTheCrosshair(probe->Hwnd("top"), 360, 40); }

  // Starts a recording into the probe window; the threads the start brought.
  std::set<DWORD> StartRecording() {
    const std::set<DWORD> before = ThreadsOf(program->Id());
    ClickOn(kRecorderStart);
    EXPECT_TRUE(Shows(kRecorderStatus, "正在录制…已录 0 行")) << Text(kRecorderStatus);
    std::set<DWORD> added;
    for (DWORD id : ThreadsOf(program->Id())) {
      if (!before.contains(id)) added.insert(id);
    }
    return added;
  }

  std::unique_ptr<ProbeProcess> probe;
  std::unique_ptr<ProgramProcess> program;
  HWND main = nullptr;
  HWND recorder = nullptr;
};

TEST_F(RecorderWindowTest, ListsRealInputInTheChosenWindowAndAppendsItToTheActionArea) {
  EXPECT_EQ(Text(kRecorderStatus), "未在录制");
  EXPECT_FALSE(Enabled(kRecorderAppend));
  PickProbeWithTheCrosshair();
  const HWND top = probe->Hwnd("top");
  ASSERT_TRUE(Shows(kRecorderHandleEdit, Handle(top))) << Text(kRecorderHandleEdit);
  EXPECT_EQ(Text(kRecorderTitleEdit), "Recorded from the window");
  // Without the delays between actions the lines do not depend on timing.
  ClickOn(kRecorderDelays);
  ASSERT_EQ(SendMessageW(C(kRecorderDelays), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  StartRecording();
  EXPECT_FALSE(Enabled(kRecorderStart));
  EXPECT_TRUE(Enabled(kRecorderStop));
  Xdo("mousemove " + ScreenPoint(probe->Window("top"), 50, 50) + " click 1");  // "nested", a grandchild
  ClickOn(kRecorderStatus);                                                     // outside the target
  Xdo("mousemove " + ScreenPoint(probe->Window("top"), 30, 182) + " click 1");  // the edit at (10, 170)
  Xdo("type --delay 40 abc");
  ASSERT_TRUE(PumpUntil([&] { return probe->EditText() == "abc"; }, 10000)) << probe->EditText();
  const std::string recorded = "鼠标左键单击,50,50\r\n鼠标左键单击,30,182\r\n键盘输入字符,abc\r\n";
  EXPECT_TRUE(Shows(kRecorderLines, recorded)) << Text(kRecorderLines);
  EXPECT_TRUE(Shows(kRecorderStatus, "正在录制…已录 3 行")) << Text(kRecorderStatus);

  ClickOn(kRecorderStop);  // a click outside the target too
  EXPECT_TRUE(Shows(kRecorderStatus, "录制已停止，共 3 行")) << Text(kRecorderStatus);
  EXPECT_EQ(Text(kRecorderLines), recorded);
  EXPECT_TRUE(Enabled(kRecorderStart));
  EXPECT_TRUE(Enabled(kRecorderAppend));

  // The action area's last line has no line break yet: the recorded lines
  // start on a line of their own.
  SetControlText(ControlOf(main, kActionArea), "延时,5,毫秒");
  ClickOn(kRecorderAppend);
  EXPECT_TRUE(PumpUntil([&] { return ControlText(ControlOf(main, kActionArea)) != "延时,5,毫秒"; }, 10000));
  EXPECT_EQ(ControlText(ControlOf(main, kActionArea)), "延时,5,毫秒\r\n" + recorded);
}

TEST_F(RecorderWindowTest, ClosingTheWindowWhileRecordingRemovesTheHooks) {
  PickProbeWithTheCrosshair();
  ASSERT_TRUE(Shows(kRecorderHandleEdit, Handle(probe->Hwnd("top")))) << Text(kRecorderHandleEdit);
  ClickOn(kRecorderDelays);
  const std::set<DWORD> hookThreads = StartRecording();
  ASSERT_FALSE(hookThreads.empty()) << "the hooks run on a thread of their own";
  Xdo("mousemove " + ScreenPoint(probe->Window("top"), 50, 50) + " click 1");
  ASSERT_TRUE(Shows(kRecorderStatus, "正在录制…已录 1 行")) << Text(kRecorderStatus);

  PostMessageW(recorder, WM_CLOSE, 0, 0);  // the close box
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(recorder); }, 10000));
  // The hook thread ends once both hooks are removed.
  const auto hooksGone = [&] {
    for (DWORD id : ThreadsOf(program->Id())) {
      if (hookThreads.contains(id)) return false;
    }
    return true;
  };
  EXPECT_TRUE(PumpUntil(hooksGone, 10000)) << "the hook thread is still there";
  Xdo("mousemove " + ScreenPoint(probe->Window("top"), 150, 100) + " click 1");

  // Opened again: nothing recorded since, the target kept, and a new
  // recording can start (the closed one left no hooks behind).
  OpenRecorder();
  EXPECT_EQ(Text(kRecorderStatus), "未在录制");
  EXPECT_EQ(Text(kRecorderLines), "");
  EXPECT_EQ(Text(kRecorderHandleEdit), Handle(probe->Hwnd("top")));
  EXPECT_TRUE(Enabled(kRecorderStart));
  ClickOn(kRecorderDelays);
  StartRecording();
  Xdo("mousemove " + ScreenPoint(probe->Window("top"), 150, 100) + " click 1");
  EXPECT_TRUE(Shows(kRecorderLines, "鼠标左键单击,150,100\r\n")) << Text(kRecorderLines);
  ClickOn(kRecorderStop);
  EXPECT_TRUE(Shows(kRecorderStatus, "录制已停止，共 1 行")) << Text(kRecorderStatus);
}

// The crosshair offers no window of the program itself: dropped on the
// main window or on the recorder, it keeps the target it had.
TEST_F(RecorderWindowTest, TheCrosshairOffersNoneOfTheProgramsOwnWindows) {
  PickProbeWithTheCrosshair();
  ASSERT_TRUE(Shows(kRecorderHandleEdit, Handle(probe->Hwnd("top")))) << Text(kRecorderHandleEdit);
  for (HWND own : {ControlOf(main, kActionArea), C(kRecorderLines)}) {
    PickWithTheCrosshair(own, 40, 40);
    EXPECT_TRUE(Shows(kRecorderStatus, "不能录制本程序自己的窗口，请拖到要录制的窗口上。")) << Text(kRecorderStatus);
    EXPECT_EQ(Text(kRecorderHandleEdit), Handle(probe->Hwnd("top")));
    EXPECT_EQ(Text(kRecorderTitleEdit), "Recorded from the window");
  }
  // A drop on another window chooses it again, and says nothing more.
  PickProbeWithTheCrosshair();
  EXPECT_TRUE(Shows(kRecorderStatus, "未在录制")) << Text(kRecorderStatus);
}

// The recording's hook thread: the one of its new threads that runs at
// time-critical priority (it answers the system for every input), or the
// only one.
DWORD HookThreadOf(const std::set<DWORD>& threads) {
  if (threads.size() == 1) return *threads.begin();
  for (DWORD id : threads) {
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, id);
    if (!thread) continue;
    const int priority = GetThreadPriority(thread);
    CloseHandle(thread);
    if (priority == THREAD_PRIORITY_TIME_CRITICAL) return id;
  }
  return 0;
}

// A hook thread that stops answering: the system would drop its hooks and
// the recording would see nothing more. The recorder notices, takes its
// hooks away (so input no longer waits on them) and says so, instead of
// "正在录制" over nothing; what it had recorded stays.
TEST_F(RecorderWindowTest, AHookThreadThatStopsAnsweringEndsTheRecordingAndSaysSo) {
  PickProbeWithTheCrosshair();
  ASSERT_TRUE(Shows(kRecorderHandleEdit, Handle(probe->Hwnd("top")))) << Text(kRecorderHandleEdit);
  ClickOn(kRecorderDelays);
  const DWORD hookThread = HookThreadOf(StartRecording());
  ASSERT_NE(hookThread, 0u);
  Xdo("mousemove " + ScreenPoint(probe->Window("top"), 50, 50) + " click 1");
  ASSERT_TRUE(Shows(kRecorderStatus, "正在录制…已录 1 行")) << Text(kRecorderStatus);

  HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, hookThread);
  ASSERT_NE(thread, nullptr);
  ASSERT_NE(SuspendThread(thread), static_cast<DWORD>(-1));
  const ULONGLONG suspended = GetTickCount64();
  const bool said = PumpUntil([&] { return Text(kRecorderStatus).starts_with("录制已中断"); }, 5000);
  const ULONGLONG noticedMs = GetTickCount64() - suspended;
  EXPECT_TRUE(said) << Text(kRecorderStatus);
  std::printf("the recorder said it was interrupted %llu ms after its hook thread stopped\n", noticedMs);
  // Its hooks are gone: typing reaches the probe without waiting on them.
  Xdo("mousemove " + ScreenPoint(probe->Window("top"), 30, 182) + " click 1 type abc");
  EXPECT_TRUE(PumpUntil([&] { return probe->EditText() == "abc"; }, 5000)) << probe->EditText();
  ResumeThread(thread);
  CloseHandle(thread);

  EXPECT_TRUE(PumpUntil([&] { return Enabled(kRecorderStart); }, 10000));
  EXPECT_TRUE(Text(kRecorderStatus).starts_with("录制已中断")) << Text(kRecorderStatus);
  EXPECT_EQ(Text(kRecorderStatus).find("正在录制"), std::string::npos) << Text(kRecorderStatus);
  EXPECT_EQ(Text(kRecorderLines), "鼠标左键单击,50,50\r\n");
  EXPECT_TRUE(Enabled(kRecorderAppend));
}

// The recording leaves the user's typing alone: Wine's Notepad and WordPad
// receive every key while the recorder lists it, and the recorded lines
// type the same text. WordPad comes back to the front with the focus it had,
// which Wine tells no event of.
//
// Run by tests/win/virtual_desktop_test.sh inside Wine's virtual desktop,
// with a Wine server of its own that ends with it: Notepad or WordPad can
// start Wine's desktop process anew, which then keeps the test's output
// open until the session's end, and the harness waits for that.
TEST_F(RecorderWindowTest, DISABLED_TypingIntoNotepadAndWordPadWhileRecordingReachesThemAndTheLinesTypeItAgain) {
  struct Program {
    const wchar_t* command;
    const wchar_t* textClass;
  };
  for (const Program& p : {Program{L"notepad.exe", L"Edit"},
                           Program{L"\"C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe\"", L"RichEdit20W"}}) {
    SCOPED_TRACE(Narrow(p.command));
    WineProgram program(p.command);
    ASSERT_NE(program.Top(), nullptr);
    HWND edit = nullptr;
    PumpUntil([&] { return (edit = program.Child(p.textClass)) != nullptr; }, 10000);
    ASSERT_NE(edit, nullptr);
    SetWindowPos(program.Top(), nullptr, 20, 420, 440, 300, SWP_NOZORDER);
    PumpFor(300);
    PickWithTheCrosshair(edit, 100, 60);
    ASSERT_TRUE(Shows(kRecorderHandleEdit, Handle(program.Top()))) << Text(kRecorderHandleEdit);
    if (Checked(kRecorderDelays)) ClickOn(kRecorderDelays);
    StartRecording();

    Xdo("mousemove " + ScreenPointOf(edit, 100, 60) + " click 1");
    Xdo("type --delay 30 'hello Vorrel 123'");
    const bool arrived = PumpUntil([&] { return ControlText(edit) == "hello Vorrel 123"; }, 10000);
    EXPECT_TRUE(arrived) << "the program holds \"" << ControlText(edit) << "\"";
    ClickOn(kRecorderStop);
    ASSERT_TRUE(PumpUntil([&] { return Text(kRecorderStatus).starts_with("录制已停止"); }, 10000))
        << Text(kRecorderStatus);
    // Typing reaches the program after the recording too.
    Xdo("mousemove " + ScreenPointOf(edit, 100, 60) + " click 1 key ctrl+End type --delay 30 '!'");
    EXPECT_TRUE(PumpUntil([&] { return ControlText(edit).ends_with("!"); }, 10000)) << ControlText(edit);

    POINT click{100, 60};
    MapWindowPoints(edit, program.Top(), &click, 1);
    const std::string lines = Text(kRecorderLines);
    EXPECT_EQ(lines, "鼠标左键单击," + std::to_string(click.x) + "," + std::to_string(click.y) +
                         "\r\n键盘输入字符,hello Vorrel 123\r\n");

    // The lines type the text again into the emptied program.
    SetControlText(edit, "");
    const std::wstring path = TempFilePath(L"recorded-typing");
    std::string error;
    ASSERT_TRUE(WriteScriptFile(Narrow(path), lines, error)) << error;
    const CliResult run =
        RunCli(L"run \"" + path + L"\" --hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(program.Top())));
    DeleteFileW(path.c_str());
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_TRUE(PumpUntil([&] { return ControlText(edit) == "hello Vorrel 123"; }, 10000)) << ControlText(edit);
  }
}

}  // namespace
}  // namespace vorrel::testing
