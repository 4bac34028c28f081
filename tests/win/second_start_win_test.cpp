// Starting vorrel.exe while the program's name is taken: by a program of
// another account, which counts as running, or by a program on its way
// out, whose end the new start waits for before it opens its window.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "probe_process.h"
#include "program_process.h"
#include "ui/main_window/main_window_layout.h"

namespace vorrel::testing {
namespace {

void Press(HWND main, int id) { SendMessageW(main, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

TEST(SecondStart, ANameThisAccountMayNotOpenCountsAsRunning) {
  RemoveKeptProgramFiles();
  SendInfoRequestsToAClosedPort();
  // The name as a program of another account holds it: a mutex whose
  // access list lets nobody in (an empty list, not a missing one).
  ACL acl{};
  ASSERT_TRUE(InitializeAcl(&acl, sizeof acl, ACL_REVISION));
  SECURITY_DESCRIPTOR descriptor{};
  ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
  ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, &acl, FALSE));
  SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
  HANDLE held = CreateMutexW(&attributes, TRUE, L"Local\\Vorrel.MainWindow.Instance");
  ASSERT_NE(held, nullptr);
  ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "a program of this test is running";
  // What the start meets: this account may not open the name.
  SetLastError(0);
  EXPECT_EQ(CreateMutexW(nullptr, TRUE, L"Local\\Vorrel.MainWindow.Instance"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  ProgramProcess second;
  ASSERT_TRUE(second.Started());
  DWORD code = 99;
  const bool ended = second.WaitExit(30000, code);
  EXPECT_TRUE(ended) << "the start opened a second program";
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(second.WaitForMainWindow(0), nullptr);
  CloseHandle(held);
  RemoveKeptProgramFiles();
}

// The program ending slowly: its worker is inside a send to a window whose
// program stopped answering, and the end waits up to 3 s for it to let go.
TEST(SecondStart, AStartDuringTheEndOfTheProgramWaitsForItAndThenOpens) {
  RemoveKeptProgramFiles();
  SendInfoRequestsToAClosedPort();
  ProbeProcess probe(L"Slow end probe");
  ASSERT_TRUE(probe.Ready());
  ProgramProcess first;
  ASSERT_TRUE(first.Started());
  HWND main = first.WaitForMainWindow(30000);
  ASSERT_TRUE(main);
  SetControlText(ControlOf(main, kKeywordEdit), "Slow end probe");
  Press(main, kFindWindowsButton);
  ASSERT_EQ(ControlText(ControlOf(main, kTargetCountLabel)), "数据量：1");
  SetControlText(ControlOf(main, kActionArea), "鼠标左键单击,50,50\r\n");
  SendMessageW(ControlOf(main, kEndlessCheck), BM_SETCHECK, BST_CHECKED, 0);
  Press(main, kEndlessCheck);
  Press(main, kStartButton);
  probe.WaitFor([](const std::vector<ProbeRecord>& r) { return Only(r, WM_LBUTTONDOWN, WM_LBUTTONDOWN).size() >= 2; },
                20000);
  probe.Hang(10000);
  Sleep(300);  // the worker's next click waits on the sleeping window
  PostMessageW(main, WM_CLOSE, 0, 0);
  // The end has begun once the window has left the screen.
  for (int i = 0; i < 200 && IsWindowVisible(main); ++i) Sleep(10);
  ASSERT_FALSE(IsWindowVisible(main));
  DWORD code = 99;
  ASSERT_FALSE(first.WaitExit(0, code)) << "the end was over before the second start: the test proves nothing";

  ProgramProcess second;
  ASSERT_TRUE(second.Started());
  HWND opened = second.WaitForMainWindow(60000);
  ASSERT_TRUE(opened) << "the second start gave up while the first one ended";
  EXPECT_TRUE(first.WaitExit(0, code)) << "the second window opened before the first program had ended";
  EXPECT_EQ(code, 0u);
  // It is the program now: a third start brings it forward and ends.
  ProgramProcess third;
  ASSERT_TRUE(third.Started());
  EXPECT_TRUE(third.WaitExit(30000, code));
  EXPECT_EQ(code, 0u);
  PostMessageW(opened, WM_CLOSE, 0, 0);
  EXPECT_TRUE(second.WaitExit(30000, code));
  RemoveKeptProgramFiles();
}

}  // namespace
}  // namespace vorrel::testing
