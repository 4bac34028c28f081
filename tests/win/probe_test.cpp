// The probe itself: it must record exactly what reaches its windows.
#include <gtest/gtest.h>

#include "probe_process.h"
#include "probe_protocol.h"

namespace vorrel::testing {
namespace {

TEST(Probe, CreatesItsWindowTree) {
  ProbeProcess probe(L"Probe tree");
  ASSERT_TRUE(probe.Ready());
  for (const probe::ChildPlace& c : probe::kChildren) {
    const HWND child = probe.Hwnd(c.name);
    ASSERT_TRUE(IsWindow(child)) << c.name;
    EXPECT_EQ(GetParent(child), probe.Hwnd(c.parent)) << c.name;
    RECT r;
    GetClientRect(child, &r);
    if (std::string(c.name) != "edit") {  // the edit's border takes from its client area
      EXPECT_EQ(r.right, c.width) << c.name;
      EXPECT_EQ(r.bottom, c.height) << c.name;
    }
  }
  EXPECT_FALSE(IsWindowVisible(probe.Hwnd("hidden")));
  EXPECT_FALSE(IsWindowEnabled(probe.Hwnd("disabled")));
  EXPECT_TRUE(IsWindowUnicode(probe.Hwnd("edit")));
  EXPECT_EQ(probe.Window("top").clientSize.cx, probe::kTopClientWidth);
}

TEST(Probe, RecordsAPostedClickOnItsChild) {
  ProbeProcess probe(L"Probe click");
  ASSERT_TRUE(probe.Ready());
  const HWND child = probe.Hwnd("nested");
  PostMessageW(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
  PostMessageW(child, WM_LBUTTONUP, 0, MAKELPARAM(5, 6));
  const auto records = Only(probe.WaitForCount(2), WM_LBUTTONDOWN, WM_LBUTTONUP);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].window, "nested");
  EXPECT_EQ(records[0].hwnd, child);
  EXPECT_EQ(records[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(records[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(records[0].lParam, MAKELPARAM(5, 6));
  EXPECT_FALSE(records[0].sent);
  EXPECT_EQ(records[1].msg, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_LE(records[0].microseconds, records[1].microseconds);
}

TEST(Probe, TellsSentFromPostedAndRecordsRegisteredMessages) {
  ProbeProcess probe(L"Probe sent");
  ASSERT_TRUE(probe.Ready());
  const UINT registered = RegisterWindowMessageW(L"VorrelProbeTestMessage");
  DWORD_PTR result = 0;
  SendMessageTimeoutW(probe.Hwnd("plain"), WM_NCHITTEST, 0, MAKELPARAM(60, 60), SMTO_NORMAL, 2000, &result);
  PostMessageW(probe.Hwnd("plain"), registered, 7, 8);
  const auto records = probe.WaitForCount(2);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].msg, static_cast<UINT>(WM_NCHITTEST));
  EXPECT_TRUE(records[0].sent);
  EXPECT_EQ(records[1].msg, registered);
  EXPECT_EQ(records[1].wParam, 7u);
  EXPECT_FALSE(records[1].sent);
}

TEST(Probe, TypedCharactersReachItsEdit) {
  ProbeProcess probe(L"Probe edit");
  ASSERT_TRUE(probe.Ready());
  for (wchar_t c : std::wstring(L"ok中")) PostMessageW(probe.Hwnd("edit"), WM_CHAR, c, 1);
  probe.WaitForCount(3);
  EXPECT_EQ(probe.EditText(), "ok中");
}

// Side by side, each window's mark hidden until it is asked for; shown, it
// lies above the other children with its picture, says when, and a click
// hides it again.
TEST(Probe, ShowsAMarkWhenAskedAndHidesItAtAClick) {
  ProbeProcess probe(L"Probe mark", 2, 20000, L"--client 120x100 --grid --mark");
  ASSERT_TRUE(probe.Ready());
  EXPECT_EQ(probe.Window("top#1").clientOrigin.x, 0);
  EXPECT_EQ(probe.Window("top#2").clientOrigin.x, 120 + probe::kGridGap);
  EXPECT_EQ(probe.Window("top#2").clientOrigin.y, 0);
  const HWND mark = probe.Hwnd("mark#2");
  ASSERT_TRUE(IsWindow(mark));
  EXPECT_EQ(GetParent(mark), probe.Hwnd("top#2"));
  EXPECT_FALSE(IsWindowVisible(mark));
  EXPECT_TRUE(probe.MarksShown().empty());

  probe.ShowMark("top#2");
  const DWORD deadline = GetTickCount() + 10000;
  while (probe.MarksShown().empty() && GetTickCount() < deadline) Sleep(10);
  const std::vector<ProbeMarkShown> shown = probe.MarksShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].window, "mark#2");
  EXPECT_TRUE(IsWindowVisible(mark));
  EXPECT_FALSE(IsWindowVisible(probe.Hwnd("mark#1")));
  // Its picture shows on the screen at its place, over the other children.
  const POINT origin = probe.Window("mark#2").clientOrigin;
  const HDC screen = GetDC(nullptr);
  int right = 0;
  for (int y = 0; y < probe::kMarkSize; y += 3)
    for (int x = 0; x < probe::kMarkSize; x += 3)
      right += GetPixel(screen, origin.x + x, origin.y + y) == probe::MarkColour(x, y);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(right, 64);

  PostMessageW(mark, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  const auto records = Only(probe.WaitForCount(1), WM_LBUTTONDOWN, WM_LBUTTONDOWN);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].window, "mark#2");
  EXPECT_LE(shown[0].microseconds, records[0].microseconds);
  const DWORD hidden = GetTickCount() + 10000;
  while (IsWindowVisible(mark) && GetTickCount() < hidden) Sleep(10);
  EXPECT_FALSE(IsWindowVisible(mark));
}

}  // namespace
}  // namespace vorrel::testing
