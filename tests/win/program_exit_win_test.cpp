// vorrel.exe ended through its one way out while its workers run: a separate
// process, since the end of the program is the end of its process, driven by
// messages to its controls as a user's clicks would drive it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "http_test_server.h"
#include "probe_process.h"
#include "program_process.h"
#include "ui/main_window/main_window_layout.h"

namespace vorrel::testing {
namespace {

// A button press as the window's command handler sees it.
void Press(HWND main, int id) { SendMessageW(main, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// A 24-bit bitmap far wider than any window: a search for it reads its
// header, finds it can never match and logs the failure, every pass, with
// no message box.
std::wstring WriteWideTemplate() {
  constexpr int32_t kWidth = 5000;
  const uint32_t rowBytes = (kWidth * 3 + 3) & ~3u;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + rowBytes;
  info.biSize = sizeof info;
  info.biWidth = kWidth;
  info.biHeight = 1;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = rowBytes;
  std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
  bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
  bytes.append(rowBytes, '\x7F');
  const std::wstring path = TempFilePath(L"wide") + L".bmp";
  std::string error;
  EXPECT_TRUE(WriteWholeFile(Narrow(path), bytes, error)) << error;
  return path;
}

// What the windows of one probe top window ("#N": the top and its children)
// were last told of a key or a button: true when the last posted message of
// the pair was the up.
bool LastWasUp(const std::vector<ProbeRecord>& records, const std::string& suffix, UINT down, UINT up,
               WPARAM key = 0) {
  UINT last = 0;
  for (const ProbeRecord& r : records) {
    if (r.sent || !r.window.ends_with(suffix)) continue;
    if ((r.msg == down || r.msg == up) && (down != WM_KEYDOWN || r.wParam == key)) last = r.msg;
  }
  return last == up;
}

// The close box while 88 workers hold Shift and the left button down in their
// windows and append to the log: the program lets go of everything in every
// window, then ends with exit code 0.
TEST(ProgramExit, ClosingTheProgramReleasesWhatEightyEightWorkersHold) {
  RemoveKeptProgramFiles();
  constexpr int kWindows = 88;
  ProbeProcess probe(L"Exit many", kWindows);
  ASSERT_TRUE(probe.Ready());
  const std::string script = "鼠标指针移动,50,50\r\n键盘按键按住,Shift键\r\n鼠标左键按住\r\n找图," +
                             Narrow(WriteWideTemplate()) + ",左键单击,0,\r\n延时,200,毫秒\r\n";

  SendInfoRequestsToAClosedPort();
  ProgramProcess program;
  ASSERT_TRUE(program.Started());
  HWND main = program.WaitForMainWindow(30000);
  ASSERT_TRUE(main);

  SetControlText(ControlOf(main, kKeywordEdit), "Exit many");
  Press(main, kFindWindowsButton);
  ASSERT_EQ(ControlText(ControlOf(main, kTargetCountLabel)), "数据量：88");
  SetControlText(ControlOf(main, kActionArea), script);
  SendMessageW(ControlOf(main, kEndlessCheck), BM_SETCHECK, BST_CHECKED, 0);
  Press(main, kEndlessCheck);
  Press(main, kStartButton);

  std::vector<std::string> tops;
  for (int i = 1; i <= kWindows; ++i) tops.push_back("#" + std::to_string(i));
  // Every window has its button held and has seen a search fail at least
  // once: the workers are in their endless passes.
  const auto allHolding = [&](const std::vector<ProbeRecord>& records) {
    std::map<std::string, int> downs;
    for (const ProbeRecord& r : records) {
      const size_t hash = r.window.find('#');
      if (!r.sent && r.msg == WM_LBUTTONDOWN && hash != std::string::npos) ++downs[r.window.substr(hash)];
    }
    for (const std::string& top : tops) {
      if (downs[top] < 2) return false;
    }
    return true;
  };
  ASSERT_TRUE(allHolding(probe.WaitFor(allHolding, 180000))) << "the workers did not reach their second pass";

  PostMessageW(main, WM_CLOSE, 0, 0);
  DWORD code = 0;
  ASSERT_TRUE(program.WaitExit(30000, code)) << "the program did not end";
  EXPECT_EQ(code, 0u);

  // The ups were posted before the process ended; the probe may still be
  // writing them down.
  const auto allReleased = [&](const std::vector<ProbeRecord>& records) {
    for (const std::string& top : tops) {
      if (!LastWasUp(records, top, WM_KEYDOWN, WM_KEYUP, VK_SHIFT)) return false;
      if (!LastWasUp(records, top, WM_LBUTTONDOWN, WM_LBUTTONUP)) return false;
    }
    return true;
  };
  const std::vector<ProbeRecord> records = probe.WaitFor(allReleased, 10000);
  for (const std::string& top : tops) {
    EXPECT_TRUE(LastWasUp(records, top, WM_KEYDOWN, WM_KEYUP, VK_SHIFT)) << top << ": Shift left down";
    EXPECT_TRUE(LastWasUp(records, top, WM_LBUTTONDOWN, WM_LBUTTONUP)) << top << ": left button left down";
  }
  RemoveKeptProgramFiles();
}

// The end of the Windows session goes the same way out as the close box:
// the workers let go of what they hold, the settings and the action area
// are kept, the process ends with 0.
TEST(ProgramExit, TheEndOfTheSessionReleasesHeldInputAndKeepsSettingsAndScript) {
  RemoveKeptProgramFiles();
  ProbeProcess probe(L"Exit session", 2);
  ASSERT_TRUE(probe.Ready());
  SendInfoRequestsToAClosedPort();
  ProgramProcess program;
  ASSERT_TRUE(program.Started());
  HWND main = program.WaitForMainWindow(30000);
  ASSERT_TRUE(main);
  SetControlText(ControlOf(main, kKeywordEdit), "Exit session");
  Press(main, kFindWindowsButton);
  ASSERT_EQ(ControlText(ControlOf(main, kTargetCountLabel)), "数据量：2");
  const std::string script = "鼠标指针移动,50,50\r\n键盘按键按住,Shift键\r\n鼠标左键按住\r\n延时,1,小时";
  SetControlText(ControlOf(main, kActionArea), script);
  Press(main, kStartButton);
  // Both windows have had the button pressed (and not released).
  const auto holding = [&](const std::vector<ProbeRecord>& records) {
    for (const char* top : {"#1", "#2"}) {
      const bool down = std::any_of(records.begin(), records.end(), [&](const ProbeRecord& r) {
        return !r.sent && r.msg == WM_LBUTTONDOWN && r.window.ends_with(top);
      });
      if (!down || LastWasUp(records, top, WM_LBUTTONDOWN, WM_LBUTTONUP)) return false;
    }
    return true;
  };
  ASSERT_TRUE(holding(probe.WaitFor(holding, 30000)));

  SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, nullptr);
  PostMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  DWORD code = 99;
  ASSERT_TRUE(program.WaitExit(30000, code)) << "the program did not end";
  EXPECT_EQ(code, 0u);
  const auto released = [&](const std::vector<ProbeRecord>& records) {
    for (const char* top : {"#1", "#2"}) {
      if (!LastWasUp(records, top, WM_KEYDOWN, WM_KEYUP, VK_SHIFT)) return false;
      if (!LastWasUp(records, top, WM_LBUTTONDOWN, WM_LBUTTONUP)) return false;
    }
    return true;
  };
  EXPECT_TRUE(released(probe.WaitFor(released, 10000))) << "a key or button left down";
  std::string bytes, error;
  ASSERT_TRUE(ReadWholeFile(Narrow(BesideProgram(L"user.ini")), bytes, error)) << error;
  EXPECT_NE(bytes.find(Utf8ToCp936("退出热键=Alt + X")), std::string::npos);
  ASSERT_TRUE(ReadWholeFile(Narrow(BesideProgram(L"动作区备份.txt")), bytes, error)) << error;
  EXPECT_EQ(bytes, Utf8ToCp936(script));
  RemoveKeptProgramFiles();
}

// A second start does not open a second window over the first (whose
// hotkeys it could not register): it brings the running one to the front,
// from the tray too, and ends.
TEST(ProgramExit, ASecondStartBringsTheRunningProgramForwardAndEnds) {
  RemoveKeptProgramFiles();
  SendInfoRequestsToAClosedPort();
  ProgramProcess first;
  ASSERT_TRUE(first.Started());
  HWND main = first.WaitForMainWindow(30000);
  ASSERT_TRUE(main);
  Press(main, kMinimiseToTrayItem);
  for (int i = 0; i < 100 && IsWindowVisible(main); ++i) Sleep(50);
  ASSERT_FALSE(IsWindowVisible(main));

  ProgramProcess second;
  ASSERT_TRUE(second.Started());
  DWORD code = 99;
  ASSERT_TRUE(second.WaitExit(30000, code)) << "the second start stayed";
  EXPECT_EQ(code, 0u);
  for (int i = 0; i < 100 && !IsWindowVisible(main); ++i) Sleep(50);
  EXPECT_TRUE(IsWindowVisible(main)) << "the running program did not come back from the tray";
  EXPECT_FALSE(IsIconic(main));
  // Still one program, with its hotkeys.
  EXPECT_EQ(ControlText(ControlOf(main, kStartHotkeyBox)), "Alt + S");
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(first.WaitExit(30000, code));
  std::string bytes, error;
  ASSERT_TRUE(ReadWholeFile(Narrow(BesideProgram(L"user.ini")), bytes, error)) << error;
  EXPECT_EQ(bytes.find(Utf8ToCp936("=无")), std::string::npos) << Cp936ToUtf8(bytes);
  RemoveKeptProgramFiles();
}

}  // namespace
}  // namespace vorrel::testing
