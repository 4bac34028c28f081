// Recording real input: xdotool makes pointer and key events on the test's X
// display, Wine's X11 driver turns them into real input that passes the
// recorder's low-level hooks, and the recorded script is replayed into a
// second window with `vorrel-cli run`.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_codec.h"
#include "cli_process.h"
#include "message_pump.h"
#include "probe_process.h"
#include "script/action_line.h"
#include "xdo_input.h"

namespace vorrel::testing {
namespace {

// Out of the way of the real input, which goes to the first probe window.
void MoveAside(const ProbeProcess& probe) {
  SetWindowPos(probe.Hwnd("top"), nullptr, 700, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpFor(200);
}

std::string ReadAll(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `vorrel-cli record` running in the background, its output in files.
class Recorder {
 public:
  explicit Recorder(const std::wstring& arguments)
      : outPath_(TempFilePath(L"rec-out")), errPath_(TempFilePath(L"rec-err")) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE out = CreateFileW(outPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    HANDLE err = CreateFileW(errPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    std::wstring cmd = L"\"" + ExeDir() + L"\\vorrel-cli.exe\" record " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    started_ = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                              &pi_) != FALSE;
    CloseHandle(out);
    CloseHandle(err);
  }
  ~Recorder() {
    if (!started_) return;
    if (WaitForSingleObject(pi_.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi_.hProcess, 99);
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
    DeleteFileW(outPath_.c_str());
    DeleteFileW(errPath_.c_str());
  }

  // Until the hooks are in place (the runner then says what it records into).
  bool WaitUntilRecording() {
    return started_ && PumpUntil([&] { return Err().find("正在录制窗口【") != std::string::npos; }, 20000);
  }
  // Until the runner has ended; its exit code, or 99 when it did not end.
  DWORD Finish(DWORD limitMs = 20000) {
    PumpUntil([&] { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0; }, limitMs);
    DWORD code = 99;
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0) GetExitCodeProcess(pi_.hProcess, &code);
    return code;
  }
  std::string Out() const { return ReadAll(outPath_); }
  // Standard error as a user's editor reads the file: code page 936.
  std::string Err() const { return Cp936ToUtf8(ReadAll(errPath_)); }
  const std::wstring& OutPath() const { return outPath_; }

 private:
  std::wstring outPath_, errPath_;
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
};

// The lines of a script file (code page 936, CR LF), delays left out.
std::vector<std::string> ActionLines(const std::string& fileBytes) {
  std::vector<std::string> lines;
  const std::string text = Cp936ToUtf8(fileBytes);
  for (std::string_view line : SplitScriptLines(text)) {
    if (KindFromWord(SplitFields(line).at(0)) != ActionKind::kDelay) lines.emplace_back(line);
  }
  return lines;
}

struct Press {
  std::string window;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Press&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Press& p) {
  return os << p.window << " " << std::hex << p.msg << " " << p.wParam << " " << p.lParam << std::dec;
}

// The button messages a probe received (moves and hit tests left out), and
// the turns of the wheel.
std::vector<Press> Presses(const std::vector<ProbeRecord>& records) {
  std::vector<Press> presses;
  for (const ProbeRecord& r : records) {
    if (r.sent || r.msg < WM_LBUTTONDOWN || r.msg > WM_MOUSEWHEEL) continue;
    if (r.msg == WM_MOUSEWHEEL) {
      presses.push_back({"(wheel)", r.msg, r.wParam & 0xFFFF0000u, 0});
    } else {
      presses.push_back({r.window, r.msg, r.wParam, r.lParam});
    }
  }
  return presses;
}

bool ScriptChecks(const std::wstring& path) {
  const CliResult check = RunCli(L"check \"" + path + L"\"");
  return check.exitCode == 0;
}

TEST(Recorder, ClicksOnNestedWindowsReplayIntoASecondWindowAsTheyCame) {
  ProbeProcess first(L"Recorded window");
  ASSERT_TRUE(first.Ready());
  ProbeProcess second(L"Replayed window");
  ASSERT_TRUE(second.Ready());
  MoveAside(second);
  const ProbeWindow& top = first.Window("top");
  Recorder recorder(L"--hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(top.hwnd)));
  ASSERT_TRUE(recorder.WaitUntilRecording()) << recorder.Err();

  Xdo("mousemove " + ScreenPoint(top, 50, 50) + " click 1");              // nested
  Xdo("mousemove " + ScreenPoint(top, 150, 100) + " click 3");            // plain
  Xdo("mousemove " + ScreenPoint(top, 350, 30) + " click --repeat 2 --delay 60 1");  // the top window itself
  Xdo("mousemove " + ScreenPoint(top, 100, 120) + " click 2");            // plain
  Xdo("mousemove " + ScreenPoint(top, 40, 130) + " mousedown 1 mousemove " + ScreenPoint(top, 180, 140) +
      " mousemove " + ScreenPoint(top, 190, 140) + " mouseup 1");  // a drag inside plain
  Xdo("mousemove " + ScreenPoint(top, 200, 250) + " click 5");            // wheel down over the top window
  const std::vector<Press> real = Presses(first.WaitFor(
      [](const std::vector<ProbeRecord>& r) {
        return Presses(r).size() >= 12;  // 2 + 2 + 4 + 2 + 2, the wheel where the focus is
      }));
  PumpFor(300);
  first.Quit();  // the window's end ends the recording
  ASSERT_EQ(recorder.Finish(), 0u) << recorder.Err();
  EXPECT_NE(recorder.Err().find("vorrel-cli: 录制的窗口已关闭。\n"), std::string::npos) << recorder.Err();

  const std::string script = recorder.Out();
  const std::vector<std::string> lines = ActionLines(script);
  const std::vector<std::string> expected = {
      "鼠标左键单击,50,50",    "鼠标右键单击,150,100",      "鼠标左键双击,350,30",
      "鼠标中键单击,100,120",  "鼠标指针移动,40,130",       "鼠标左键按住,不松开",
      "鼠标指针移动,190,140",  "鼠标左键松开,已松开",       "鼠标中键下滚,一次",
  };
  EXPECT_EQ(lines, expected) << Cp936ToUtf8(script);

  const std::wstring path = TempFilePath(L"recorded-clicks");
  {
    std::ofstream(std::filesystem::path(path), std::ios::binary) << script;
  }
  EXPECT_TRUE(ScriptChecks(path));
  const CliResult run =
      RunCli(L"run \"" + path + L"\" --hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(second.Hwnd("top"))));
  DeleteFileW(path.c_str());
  ASSERT_EQ(run.exitCode, 0u) << run.err;
  std::vector<Press> replayed = Presses(second.Records());
  // The wheel: a replay turns it over the window under the pointer, real
  // input where the focus is; both turn it one notch toward the user.
  std::vector<Press> realButtons, replayedButtons;
  int realWheel = 0, replayedWheel = 0;
  for (const Press& p : real) (p.msg == WM_MOUSEWHEEL ? (++realWheel, void()) : realButtons.push_back(p));
  for (const Press& p : replayed) {
    if (p.msg == WM_MOUSEWHEEL) {
      ++replayedWheel;
      EXPECT_EQ(p.wParam, 0xFF880000u);
    } else {
      replayedButtons.push_back(p);
    }
  }
  EXPECT_EQ(replayedButtons, realButtons);
  // One notch, which a child that does not use it hands on to its parent.
  EXPECT_GE(replayedWheel, 1);
  EXPECT_LE(realWheel, 2);
}

TEST(Recorder, TypingIntoAnEditOfAnotherProcessReplaysToTheSameText) {
  ProbeProcess first(L"Typed window");
  ASSERT_TRUE(first.Ready());
  ProbeProcess second(L"Retyped window");
  ASSERT_TRUE(second.Ready());
  MoveAside(second);
  const ProbeWindow& edit = first.Window("edit");
  // The edit takes the keyboard focus from a click made before recording.
  Xdo("mousemove " + ScreenPoint(edit, 20, 10) + " click 1");
  Recorder recorder(L"--hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(edit.hwnd)));
  ASSERT_TRUE(recorder.WaitUntilRecording()) << recorder.Err();
  Xdo("type --delay 40 abc");
  Xdo("key ctrl+a");
  Xdo("type --delay 40 XYz");
  std::string typed;
  PumpUntil([&] { return (typed = first.EditText()) == "XYz"; }, 10000);
  EXPECT_EQ(typed, "XYz");
  first.Quit();
  ASSERT_EQ(recorder.Finish(), 0u) << recorder.Err();
  const std::string script = recorder.Out();
  EXPECT_EQ(ActionLines(script),
            (std::vector<std::string>{"键盘输入字符,abc", "键盘组合按键,Ctrl键A键", "键盘输入字符,XYz"}))
      << Cp936ToUtf8(script);

  const std::wstring path = TempFilePath(L"recorded-typing");
  {
    std::ofstream(std::filesystem::path(path), std::ios::binary) << script;
  }
  EXPECT_TRUE(ScriptChecks(path));
  const CliResult run =
      RunCli(L"run \"" + path + L"\" --hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(second.Hwnd("edit"))));
  DeleteFileW(path.c_str());
  ASSERT_EQ(run.exitCode, 0u) << run.err;
  std::string retyped;
  PumpUntil([&] { return (retyped = second.EditText()) == typed; }, 5000);
  EXPECT_EQ(retyped, typed);
}

// A window of this test with a password box and a plain edit box.
struct FormWindow {
  FormWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = L"VorrelRecorderForm";
    RegisterClassW(&wc);
    top = CreateWindowExW(0, wc.lpszClassName, L"Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 640, 120, 300, 200,
                          nullptr, nullptr, wc.hInstance, nullptr);
    password = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_PASSWORD, 10, 10, 150, 24,
                               top, nullptr, wc.hInstance, nullptr);
    plain = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 60, 150, 24, top, nullptr,
                            wc.hInstance, nullptr);
    PumpFor(200);
  }
  ~FormWindow() {
    if (IsWindow(top)) DestroyWindow(top);
  }
  std::string Text(HWND edit) const {
    wchar_t text[256] = {};
    GetWindowTextW(edit, text, 256);
    return std::string(text, text + wcslen(text));
  }
  HWND top = nullptr, password = nullptr, plain = nullptr;
};

TEST(Recorder, LeavesOutPasswordKeysAndEverythingOutsideTheTarget) {
  ProbeProcess other(L"Another program");
  ASSERT_TRUE(other.Ready());
  FormWindow form;
  ASSERT_TRUE(IsWindow(form.plain));
  Xdo("mousemove " + ScreenPointOf(form.password, 10, 10) + " click 1");
  Recorder recorder(L"--hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(form.top)));
  ASSERT_TRUE(recorder.WaitUntilRecording()) << recorder.Err();

  Xdo("type --delay 40 secret");                                               // the password box
  Xdo("mousemove " + ScreenPoint(other.Window("plain"), 30, 30) + " click 1");  // another program
  Xdo("mousemove " + ScreenPoint(other.Window("edit"), 20, 10) + " click 1 type --delay 40 zz");
  Xdo("mousemove " + ScreenPointOf(form.plain, 5, 6) + " click 1 type --delay 40 ok");
  PumpUntil([&] { return form.Text(form.plain) == "ok" && other.EditText() == "zz"; }, 10000);
  // The input really went where it was meant to.
  EXPECT_EQ(form.Text(form.password), "secret");
  EXPECT_EQ(other.EditText(), "zz");
  EXPECT_EQ(form.Text(form.plain), "ok");
  POINT click{5, 6};
  MapWindowPoints(form.plain, form.top, &click, 1);
  DestroyWindow(form.top);  // the target's end ends the recording

  ASSERT_EQ(recorder.Finish(), 0u) << recorder.Err();
  EXPECT_EQ(ActionLines(recorder.Out()),
            (std::vector<std::string>{"鼠标左键单击," + std::to_string(click.x) + "," + std::to_string(click.y),
                                      "键盘输入字符,ok"}))
      << Cp936ToUtf8(recorder.Out());
  EXPECT_NE(recorder.Err().find("vorrel-cli: 在密码框中输入的按键没有录制。\n"), std::string::npos) << recorder.Err();
}

TEST(Recorder, NothingRecordedExitsWithOneAndABadWindowWithTwo) {
  FormWindow form;
  Recorder recorder(L"--hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(form.top)) + L" --seconds 1");
  ASSERT_TRUE(recorder.WaitUntilRecording()) << recorder.Err();
  EXPECT_EQ(recorder.Finish(), 1u) << recorder.Err();
  EXPECT_TRUE(recorder.Out().empty());
  EXPECT_NE(recorder.Err().find("vorrel-cli: 没有录到任何动作\n"), std::string::npos) << recorder.Err();

  EXPECT_EQ(RunCli(L"record --hwnd 1234567").exitCode, 2u);
  EXPECT_EQ(RunCli(L"record --keyword no-such-window-title-anywhere").exitCode, 2u);
  EXPECT_EQ(RunCli(L"record --seconds 3").exitCode, 2u);
}

}  // namespace
}  // namespace vorrel::testing
