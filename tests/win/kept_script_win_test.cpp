// vorrel.exe ended without its closing steps (TerminateProcess, as a crash,
// the task manager or a power cut would end it) a few seconds after an edit
// typed with real keys: the next start shows the edit, with the keyword and
// the loop controls.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "program_process.h"
#include "ui/main_window/main_window_layout.h"
#include "xdo_input.h"

namespace vorrel::testing {
namespace {

void Press(HWND main, int id) { SendMessageW(main, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

std::string Beside(const wchar_t* name) {
  std::string bytes, error;
  ReadWholeFile(Narrow(BesideProgram(name)), bytes, error);
  return bytes;
}

TEST(KeptScriptProgram, AnEditSurvivesAKillAFewSecondsAfterIt) {
  RemoveKeptProgramFiles();
  SendInfoRequestsToAClosedPort();
  const std::string opened = "鼠标左键单击,10,20\r\n延时,1,秒钟\r\n";
  const std::string edited = opened + "abc 42";
  {
    ProgramProcess program;
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_TRUE(main);
    HWND area = ControlOf(main, kActionArea);
    SetControlText(area, opened);
    // Typed by hand at the end of the area.
    Xdo("mousemove " + ScreenPointOf(area, 60, 150) + " click 1");
    Xdo("key ctrl+End");
    Xdo("type --delay 30 'abc 42'");
    ASSERT_EQ(ControlText(area), edited);
    SetControlText(ControlOf(main, kKeywordEdit), "记事本");
    SetControlText(ControlOf(main, kLoopCountEdit), "4");
    SendMessageW(ControlOf(main, kEndlessCheck), BM_SETCHECK, BST_CHECKED, 0);
    Press(main, kEndlessCheck);
    const std::string controls = Utf8ToCp936("窗口关键字=记事本\r\n循环次数=4\r\n无限次数=1\r\n脚本文件=\r\n");
    for (int waited = 0; waited < 20000; waited += 100) {
      if (Beside(L"动作区备份.txt") == Utf8ToCp936(edited) && Beside(L"动作区备份.ini") == controls) break;
      Sleep(100);
    }
    ASSERT_EQ(Cp936ToUtf8(Beside(L"动作区备份.txt")), edited) << "not kept within 20 s";
    ASSERT_EQ(Cp936ToUtf8(Beside(L"动作区备份.ini")), Cp936ToUtf8(controls));
    program.Kill();
  }
  ProgramProcess again;
  ASSERT_TRUE(again.Started());
  HWND main = again.WaitForMainWindow(30000);
  ASSERT_TRUE(main);
  EXPECT_EQ(ControlText(ControlOf(main, kActionArea)), edited);
  EXPECT_EQ(ControlText(ControlOf(main, kKeywordEdit)), "记事本");
  EXPECT_EQ(ControlText(ControlOf(main, kLoopCountEdit)), "4");
  EXPECT_EQ(SendMessageW(ControlOf(main, kEndlessCheck), BM_GETCHECK, 0, 0), BST_CHECKED);
  PostMessageW(main, WM_CLOSE, 0, 0);
  DWORD code = 99;
  EXPECT_TRUE(again.WaitExit(30000, code));
  EXPECT_EQ(code, 0u);
  RemoveKeptProgramFiles();
}

}  // namespace
}  // namespace vorrel::testing
