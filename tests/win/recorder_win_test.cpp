// Recording real input: xdotool makes pointer and key events on the test's X
// display, Wine's X11 driver turns them into real input that passes the
// recorder's low-level hooks, and the recorded script is replayed into a
// second window with `vorrel-cli run`.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_codec.h"
#include "cli_process.h"
#include "message_pump.h"
#include "probe_process.h"
#include "script/action_line.h"

namespace vorrel::testing {
namespace {

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Runs xdotool with `args` and serves this thread's windows meanwhile.
void Xdo(const std::string& args) {
  std::wstring cmd = L"Z:\\usr\\bin\\xdotool " + Wide(args);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      << "xdotool could not be started";
  PumpUntil([&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, 20000);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  PumpFor(100);  // let Wine deliver what the X server passed on
}

std::string ScreenPoint(const ProbeWindow& w, int x, int y) {
  return std::to_string(w.clientOrigin.x + x) + " " + std::to_string(w.clientOrigin.y + y);
}

std::string ReadAll(const std::wstring& path) {
  std::ifstream in(path, std::ios::binary);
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
    return started_ && PumpUntil([&] { return Err().find("recording into") != std::string::npos; }, 20000);
  }
  // Until the runner has ended; its exit code, or 99 when it did not end.
  DWORD Finish(DWORD limitMs = 20000) {
    PumpUntil([&] { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0; }, limitMs);
    DWORD code = 99;
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0) GetExitCodeProcess(pi_.hProcess, &code);
    return code;
  }
  std::string Out() const { return ReadAll(outPath_); }
  std::string Err() const { return ReadAll(errPath_); }
  const std::wstring& OutPath() const { return outPath_; }

 private:
  std::wstring outPath_, errPath_;
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
};

// The lines of a script file (code page 936, CR LF), delays left out.
std::vector<std::string> ActionLines(const std::string& fileBytes) {
  std::vector<std::string> lines;
  for (std::string_view line : SplitScriptLines(Cp936ToUtf8(fileBytes))) {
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
  EXPECT_NE(recorder.Err().find("the window has closed"), std::string::npos) << recorder.Err();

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
    std::ofstream(path, std::ios::binary) << script;
  }
  EXPECT_TRUE(ScriptChecks(path));
  ProbeProcess second(L"Replayed window");
  ASSERT_TRUE(second.Ready());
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
  EXPECT_EQ(replayedWheel, 1);
  EXPECT_LE(realWheel, 1);
}

}  // namespace
}  // namespace vorrel::testing
