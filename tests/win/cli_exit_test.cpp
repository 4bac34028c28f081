// Every way vorrel-cli ends, as a user meets it: a separate process, its
// output and exit code; Ctrl+C as Ctrl+Break to its process group.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "cli_session.h"
#include "probe_process.h"

namespace vorrel::testing {
namespace {

std::wstring WriteFile(const std::string& bytes, const wchar_t* stem = L"script") {
  const std::wstring path = TempFilePath(stem);
  std::string error;
  EXPECT_TRUE(WriteWholeFile(Narrow(path), bytes, error)) << error;
  return path;
}
std::wstring WriteScript(const std::string& utf8) { return WriteFile(Utf8ToCp936(utf8)); }
std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }
std::string Handle(HWND h) { return std::to_string(reinterpret_cast<intptr_t>(h)); }
std::wstring WideHandle(HWND h) { return Widen(Handle(h)); }
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(CliExit, HelpWordsPrintTheUsageAndExitZero) {
  for (const wchar_t* word : {L"help", L"-h", L"--help", L"/?"}) {
    const CliResult r = RunCli(word);
    EXPECT_EQ(r.exitCode, 0u) << Narrow(word);
    EXPECT_NE(r.out.find("vorrel-cli check SCRIPT"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--deviation RRGGBB"), std::string::npos);
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
  const CliResult r = RunCli(L"run --help");
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_NE(r.out.find("--loops N"), std::string::npos);
  EXPECT_EQ(r.out.find("findimage"), std::string::npos);
}

TEST(CliExit, UsageErrorsNameTheProblemThenTheCommandsUsage) {
  const std::wstring good = WriteScript("鼠标中键上滚\r\n");
  const std::pair<std::wstring, std::string> cases[] = {
      {L"", "vorrel-cli: no command given\n"},
      {L"frobnicate", "vorrel-cli: unknown command \"frobnicate\"\n"},
      {L"check", "vorrel-cli: check takes one script file\n"},
      {L"run", "vorrel-cli: run needs a script file\n"},
      {L"run " + Quoted(good) + L" --loops 0 --hwnd 1", "vorrel-cli: --loops 0 runs no pass"},
      {L"run " + Quoted(good) + L" --keyword \"\"", "vorrel-cli: --keyword \"\" takes every window"},
      {L"find", "vorrel-cli: find takes one keyword\n"},
      {L"findimage --hwnd 1 --bmp a.bmp --deviation 12", "vorrel-cli: --deviation takes six hexadecimal digits"},
  };
  for (const auto& [args, first] : cases) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2u) << Narrow(args);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(r.err.rfind(first, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("usage:\n"), std::string::npos) << r.err;
  }
}

TEST(CliExit, RunRefusesWhatItCannotRunInOneLine) {
  const std::wstring blank = WriteScript("\r\n  \r\n\r\n");
  const std::wstring unknownWords = WriteScript("点击,1,2\r\n等待,3\r\n");
  const std::wstring good = WriteScript("鼠标中键上滚\r\n");
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  std::wstring dir = folder;
  if (dir.ends_with(L"\\")) dir.pop_back();
  const std::pair<std::wstring, std::string> cases[] = {
      {L"run no-such-script.txt --hwnd 1", "vorrel-cli: cannot read script \"no-such-script.txt\""},
      {L"run " + Quoted(dir) + L" --hwnd 1", "vorrel-cli: \"" + Narrow(dir) + "\" is a folder, not a file\n"},
      {L"run " + Quoted(blank) + L" --hwnd 1", "vorrel-cli: the script has no actions"},
      {L"run " + Quoted(unknownWords) + L" --hwnd 1", "vorrel-cli: the script has no actions"},
      {L"run " + Quoted(good), "vorrel-cli: no target window: give --keyword or --hwnd\n"},
      {L"run " + Quoted(good) + L" --keyword \"no window is called this 7f3e\"",
       "vorrel-cli: no window title contains \"no window is called this 7f3e\"\n"},
      {L"run " + Quoted(good) + L" --hwnd 123456789", "vorrel-cli: --hwnd 123456789 is not a window\n"},
  };
  for (const auto& [args, error] : cases) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2u) << Narrow(args);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(r.err.rfind(error, 0), 0u) << r.err;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
  }
}

TEST(CliExit, FindWithoutMatchExitsOne) {
  const CliResult r = RunCli(L"find \"no window is called this 5c1d\"");
  EXPECT_EQ(r.exitCode, 1u);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(r.err, "vorrel-cli: no window title contains \"no window is called this 5c1d\"\n");
}

TEST(CliExit, CheckIsAGate) {
  const std::wstring clean = WriteScript("鼠标左键单击,1,2\r\n延时,1,秒钟\r\n");
  const std::wstring warned = WriteScript("鼠标左键单击,abc,def\r\n");
  const std::wstring lf = WriteFile("鼠标中键上滚\n鼠标中键下滚\n");  // UTF-8, LF only
  struct Case {
    std::wstring args;
    DWORD code;
    std::string inOut;
  } cases[] = {
      {L"check " + Quoted(clean), 0, "2 actions, 0 lines do nothing, 0 warnings\n"},
      {L"check " + Quoted(warned), 1, "\twarning: x \"abc\" is not a number (reads 0)"},
      {L"check " + Quoted(lf), 0, "read as UTF-8, with LF line ends as line breaks (no CR LF in the file)\n"},
      {L"check no-such-script.txt", 2, ""},
  };
  for (const Case& c : cases) {
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, c.code) << Narrow(c.args) << r.err;
    EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
  }
}

TEST(CliExit, FindImageSaysWhyATemplateCanNeverBeFound) {
  ProbeProcess probe(L"Cli findimage probe");
  ASSERT_TRUE(probe.Ready());
  const std::wstring garbage = WriteFile(std::string(200, 'x'), L"template");
  const CliResult r = RunCli(L"findimage --hwnd " + WideHandle(probe.Hwnd("top")) + L" --bmp " + Quoted(garbage));
  EXPECT_EQ(r.exitCode, 1u) << r.err;
  EXPECT_EQ(r.out, "not found\n");
  EXPECT_EQ(r.err, "vorrel-cli: cannot decode " + Narrow(garbage) + " (not an image format this system reads)\n");
}

// Ctrl+C once in a counted run: each window finishes the pass it is in and
// logs its end; the exit code says the run was cut short.
TEST(CliExit, OneCtrlCEndsACountedRunAfterThePass) {
  ProbeProcess probe(L"Cli once", 2);
  ASSERT_TRUE(probe.Ready());
  const std::wstring script = WriteScript("鼠标指针移动,50,50\r\n鼠标中键上滚\r\n延时,300,毫秒\r\n鼠标中键下滚\r\n");
  CliSession cli(L"run " + Quoted(script) + L" --loops 1000 --hwnd " + WideHandle(probe.Hwnd("top#1")) +
                 L" --hwnd " + WideHandle(probe.Hwnd("top#2")));
  ASSERT_TRUE(cli.Started());
  ASSERT_TRUE(cli.WaitForOut([](const auto& lines) { return lines.size() >= 2; }, 20000)) << cli.Err();
  Sleep(500);
  if (!cli.SendBreak()) GTEST_SKIP() << "this Wine cannot deliver Ctrl+Break to a console process group";
  ASSERT_TRUE(cli.WaitExit(20000)) << cli.Err();
  EXPECT_EQ(cli.ExitCode(), 130u);
  EXPECT_NE(cli.Err().find("stopping after the current pass"), std::string::npos) << cli.Err();
  const std::vector<std::string> messages = LogMessages(cli.OutLines());
  for (const char* top : {"top#1", "top#2"}) {
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "窗口【" + Handle(probe.Hwnd(top)) + "】执行完成了"), 1)
        << top;
  }
  // Whole passes only: as many wheel-downs as wheel-ups in every window.
  const auto records = probe.Records();
  for (const char* n : {"#1", "#2"}) {
    int up = 0, down = 0;
    for (const ProbeRecord& r : records) {
      if (r.msg != WM_MOUSEWHEEL || !r.window.ends_with(n)) continue;
      (static_cast<short>(HIWORD(r.wParam)) > 0 ? up : down)++;
    }
    EXPECT_GT(up, 0) << n;
    EXPECT_EQ(up, down) << n;
  }
}

// Ctrl+C twice: the run ends at once, and nothing a script held down stays
// down in any window.
TEST(CliExit, TwoCtrlCsEndAtOnceAndReleaseHeldKeysAndButtons) {
  ProbeProcess probe(L"Cli twice", 3);
  ASSERT_TRUE(probe.Ready());
  const std::wstring script =
      WriteScript("鼠标指针移动,50,50\r\n键盘按键按住,Shift键\r\n鼠标左键按住\r\n延时,1,小时\r\n");
  std::wstring args = L"run " + Quoted(script) + L" --endless";
  for (int i = 1; i <= 3; ++i) args += L" --hwnd " + WideHandle(probe.Hwnd("top#" + std::to_string(i)));
  CliSession cli(args);
  ASSERT_TRUE(cli.Started());
  const auto held = [](const std::vector<ProbeRecord>& r) { return Only(r, WM_LBUTTONDOWN, WM_LBUTTONDOWN).size() >= 3; };
  ASSERT_GE(Only(probe.WaitFor(held, 20000), WM_LBUTTONDOWN, WM_LBUTTONDOWN).size(), 3u) << cli.Err();
  if (!cli.SendBreak()) GTEST_SKIP() << "this Wine cannot deliver Ctrl+Break to a console process group";
  Sleep(300);
  ASSERT_TRUE(cli.SendBreak());
  ASSERT_TRUE(cli.WaitExit(10000)) << cli.Err();
  EXPECT_EQ(cli.ExitCode(), 130u);
  const std::vector<std::string> messages = LogMessages(cli.OutLines());
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [](const std::string& m) { return m.ends_with("执行完成了"); }), 0)
      << "the program ended during the pass";
  const auto records = probe.Records();
  for (int i = 1; i <= 3; ++i) {
    const std::string n = "#" + std::to_string(i);
    std::vector<std::pair<UINT, WPARAM>> keys, buttons;
    for (const ProbeRecord& r : records) {
      if (r.sent || !r.window.ends_with(n)) continue;
      if (r.msg == WM_KEYDOWN || r.msg == WM_KEYUP) keys.push_back({r.msg, r.wParam});
      if (r.msg == WM_LBUTTONDOWN || r.msg == WM_LBUTTONUP) buttons.push_back({r.msg, 0});
    }
    EXPECT_EQ(keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, VK_SHIFT}, {WM_KEYUP, VK_SHIFT}})) << n;
    EXPECT_EQ(buttons, (std::vector<std::pair<UINT, WPARAM>>{{WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 0}})) << n;
  }
}

// Twenty endless runs in a row, each interrupted once: every window logs its
// end, and the process is gone within a second of the last end line.
TEST(CliExit, TwentyInterruptedEndlessRunsEachEndCleanly) {
  ProbeProcess probe(L"Cli endless", 4);
  ASSERT_TRUE(probe.Ready());
  const std::wstring script = WriteScript("鼠标中键上滚\r\n延时,100,毫秒\r\n");
  std::wstring args = L"run " + Quoted(script) + L" --endless";
  std::set<std::string> ends;
  for (int i = 1; i <= 4; ++i) {
    args += L" --hwnd " + WideHandle(probe.Hwnd("top#" + std::to_string(i)));
    ends.insert("窗口【" + Handle(probe.Hwnd("top#" + std::to_string(i))) + "】执行完成了");
  }
  for (int round = 1; round <= 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    CliSession cli(args);
    ASSERT_TRUE(cli.Started());
    ASSERT_TRUE(cli.WaitForOut([](const auto& lines) { return lines.size() >= 4; }, 20000)) << cli.Err();
    Sleep(100 + 37 * (round % 7));  // interrupts land at different points of a pass
    if (!cli.SendBreak()) GTEST_SKIP() << "this Wine cannot deliver Ctrl+Break to a console process group";
    ASSERT_TRUE(cli.WaitExit(20000)) << cli.Err();
    EXPECT_EQ(cli.ExitCode(), 130u) << cli.Err();
    const std::vector<TimedLine> lines = cli.OutLines();
    std::set<std::string> ended;
    ULONGLONG lastEnd = 0;
    for (const TimedLine& line : lines) {
      for (const std::string& end : ends) {
        if (line.text.ends_with("\t" + end)) {
          ended.insert(end);
          lastEnd = std::max(lastEnd, line.arrived);
        }
      }
    }
    EXPECT_EQ(ended, ends);
    EXPECT_LT(cli.ExitTime(), lastEnd + 10'000'000) << "exit within a second of the last worker's end";
  }
}

}  // namespace
}  // namespace vorrel::testing
