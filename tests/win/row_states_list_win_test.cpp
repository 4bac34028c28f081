// What each window of a run is doing, as the real main window's target list
// shows it ("状态", "次数", "当前行") through runs with real workers into probe
// windows of other processes; the list's right-click menu and its keys acting
// on the selected rows only, under a user's real pointer and keys; the log
// showing one window's rows; and the tray notice of a window that closed.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/row_words.h"
#include "main_window_run_rig.h"
#include "xdo_input.h"

namespace vorrel::testing {
namespace {

struct Cells {
  std::string state, passes, line;
  friend bool operator==(const Cells&, const Cells&) = default;
};

std::ostream& operator<<(std::ostream& out, const Cells& c) {
  return out << "{" << c.state << ", " << c.passes << ", " << c.line << "}";
}

bool IsLive(const Cells& c) { return c.state == kRunningWord || c.state == kWaitingWord; }

// Counts the texts set into a list's cells.
LRESULT CALLBACK CountCellTexts(HWND list, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR count) {
  if (msg == LVM_SETITEMTEXTW) ++*reinterpret_cast<int*>(count);
  return DefSubclassProc(list, msg, wParam, lParam);
}

class RowStatesList : public MainWindowRun {
 protected:
  // The three cells of a row as the list shows them.
  Cells Shown(int row) const {
    return {ListCell(kTargetList, row, kColumnState), ListCell(kTargetList, row, kColumnPasses),
            ListCell(kTargetList, row, kColumnLine)};
  }
  bool Until(int row, const std::function<bool(const Cells&)>& shows, DWORD limitMs = 20000) {
    return PumpUntil([&] { return shows(Shown(row)); }, limitMs);
  }
  int RowOf(HWND h) const {
    for (int row = 0; row < ListRows(kTargetList); ++row) {
      if (ListCell(kTargetList, row, kColumnHandle) == Handle(h)) return row;
    }
    ADD_FAILURE() << "not listed: " << Handle(h);
    return 0;
  }
  int64_t Passes(int row) const {
    const std::string passes = Shown(row).passes;
    return passes.empty() ? -1 : std::stoll(passes);
  }
  // The window in front on the target page, where real input reaches it.
  void ShowTargetPage() {
    SetWindowPos(window->Handle(), nullptr, 540, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(window->Handle(), SW_SHOWNORMAL);
    window->ShowPage(kPageTargets);
    SetForegroundWindow(window->Handle());
    PumpFor(100);
  }
  std::string RowPoint(int row) const {
    RECT r{};
    ListView_GetSubItemRect(C(kTargetList), row, kColumnTitle, LVIR_BOUNDS, &r);
    return ScreenPointOf(C(kTargetList), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
};

TEST_F(RowStatesList, ACountedRunShowsEveryRowGoingAndThenDone) {
  ProbeProcess probe(L"RowList counted", 2);
  ASSERT_TRUE(probe.Ready());
  Search(L"RowList counted");
  ASSERT_EQ(ListRows(kTargetList), 2);
  for (int row : {0, 1}) EXPECT_EQ(Shown(row), Cells{}) << "empty before the first run";
  window->Script().SetActionText("鼠标左键单击,50,50\r\n延时,300,毫秒");
  Untick(kEndlessCheck);  // a counted run, whatever the kept settings brought back
  SetLoops(3);
  Click(kStartButton);
  // While it goes: the pass of three in hand, the line being done.
  EXPECT_TRUE(Until(0, [](const Cells& c) { return c.state == kWaitingWord && c.line == "2 延时"; }));
  EXPECT_TRUE(Until(1, [](const Cells& c) { return IsLive(c) && c.passes.ends_with("/3"); }));
  // Held by "暂停": nothing changes, and no cell is set again.
  int cellTexts = 0;
  ASSERT_TRUE(SetWindowSubclass(C(kTargetList), CountCellTexts, 1, reinterpret_cast<DWORD_PTR>(&cellTexts)));
  Click(kPauseButton);
  for (int row : {0, 1}) EXPECT_TRUE(Until(row, [](const Cells& c) { return c.state == kPausedWord; }));
  PumpFor(300);
  cellTexts = 0;
  PumpFor(1000);
  EXPECT_EQ(cellTexts, 0) << "cells set that did not change";
  Click(kResumeButton);
  ASSERT_TRUE(WaitForRunEnd());
  for (int row : {0, 1}) EXPECT_TRUE(Until(row, [](const Cells& c) { return c == Cells{"已完成", "3/3", "2 延时"}; }));
  PumpFor(300);
  cellTexts = 0;
  PumpFor(1000);
  EXPECT_EQ(cellTexts, 0) << "cells set after the run";
  RemoveWindowSubclass(C(kTargetList), CountCellTexts, 1);
  for (int row : {0, 1}) EXPECT_EQ(Shown(row), (Cells{"已完成", "3/3", "2 延时"}));
  // A new search lists the rows again: each still shows how its run ended.
  Search(L"RowList counted");
  ASSERT_EQ(ListRows(kTargetList), 2);
  for (int row : {0, 1}) EXPECT_EQ(Shown(row), (Cells{"已完成", "3/3", "2 延时"}));
}

// The menu and its keys act on the selected row only, while the other goes
// on; a stopped row lets go of the key it holds, and a restart begins it
// afresh from its first line.
TEST_F(RowStatesList, TheMenuAndItsKeysPauseResumeStopAndRestartTheSelectedRowOnly) {
  ProbeProcess first(L"RowList menu one"), second(L"RowList menu two");
  ASSERT_TRUE(first.Ready() && second.Ready());
  Search(L"RowList menu");
  ASSERT_EQ(ListRows(kTargetList), 2);
  // The first probe's row is the one acted on, the other goes on.
  const int one = RowOf(first.Hwnd("top")), two = RowOf(second.Hwnd("top"));
  window->Script().SetActionText("鼠标左键单击,50,50\r\n键盘按键按住,Shift键\r\n延时,300,毫秒\r\n键盘按键松开,Shift键");
  TickEndless();
  Click(kStartButton);
  ASSERT_TRUE(Until(one, [](const Cells& c) { return c.passes == "1"; }));
  ShowTargetPage();
  Xdo("mousemove " + RowPoint(one) + " click 1");
  ASSERT_EQ(window->Targets().SelectedRows(), std::vector<int>{one});

  // The menu, read while it is open, then "暂停所选" chosen with the keys.
  std::vector<std::string> items;
  std::atomic<bool> reading{true};
  std::thread reader([&] {
    while (reading) {
      HWND menuWindow = FindWindowW(L"#32768", nullptr);
      HMENU menu = menuWindow ? reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0)) : nullptr;
      if (menu && GetMenuItemCount(menu) > 0) {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
          wchar_t text[64] = {};
          GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
          const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
          if (text[0]) items.push_back(Narrow(text) + ((state & MF_GRAYED) ? " (grayed)" : ""));
        }
        return;
      }
      Sleep(20);
    }
  });
  Xdo("mousemove " + RowPoint(one) + " click 3 sleep 0.8 key Down Down Down Down Return");
  reading = false;
  reader.join();
  EXPECT_EQ(items, (std::vector<std::string>{"编辑参数\tF2", "导入参数", "导出参数", "暂停所选\tCtrl+P",
                                             "恢复所选\tCtrl+R", "停止所选\tCtrl+T", "重新开始所选\tCtrl+N",
                                             "检查窗口"}));
  ASSERT_TRUE(Until(one, [](const Cells& c) { return c.state == kPausedWord; }));
  const int64_t held = Passes(one);
  const int64_t other = Passes(two);
  EXPECT_TRUE(Until(two, [&](const Cells& c) { return IsLive(c) && std::stoll(c.passes) >= other + 2; }))
      << "the other row goes on";
  EXPECT_EQ(Shown(one).state, kPausedWord);
  EXPECT_EQ(Passes(one), held);

  Xdo("key ctrl+r");
  EXPECT_TRUE(Until(one, [&](const Cells& c) { return IsLive(c) && std::stoll(c.passes) >= held + 1; }));

  // Stopped in its delay, with Shift down: the up reaches its window.
  ASSERT_TRUE(Until(one, [](const Cells& c) { return c.line == "3 延时"; }));
  Xdo("key ctrl+t");
  ASSERT_TRUE(Until(one, [](const Cells& c) { return c.state == kStoppedWord; }));
  const std::vector<ProbeRecord> ups = Only(first.Records(), WM_KEYUP, WM_KEYUP);
  ASSERT_FALSE(ups.empty());
  EXPECT_EQ(ups.back().wParam, static_cast<WPARAM>(VK_SHIFT));
  EXPECT_TRUE(IsLive(Shown(two)));

  Xdo("key ctrl+n");
  EXPECT_TRUE(Until(one, [](const Cells& c) { return IsLive(c) && c.passes == "1"; })) << Shown(one);
  EXPECT_GT(Passes(two), other) << "the other row was never restarted";
  const std::vector<std::string> lines = LogShown();
  const std::string w1 = "窗口【" + Handle(first.Hwnd("top")) + "】";
  for (const std::string& line : {w1 + "暂停了（暂停所选）", w1 + "恢复执行（恢复所选）", w1 + "已停止运行"}) {
    EXPECT_EQ(Count(lines, line), 1u) << line;
  }
  EXPECT_EQ(Count(lines, StartLine(first.Hwnd("top"))), 2u);
  EXPECT_EQ(Count(lines, StartLine(second.Hwnd("top"))), 1u);
  EXPECT_TRUE(OurMessageBoxes().empty());
  Untick(kEndlessCheck);
  window->StopRun();
}

// A window that closes shows "已关闭" and is told once in the tray, naming
// its row and title; one that hangs for 8 s shows "未响应" and then its state
// again; the third goes on throughout.
TEST_F(RowStatesList, AClosedWindowIsShownAndToldOnceAndAHungOneShowsUntilItAnswers) {
  ProbeProcess closing(L"RowList tell closing"), hanging(L"RowList tell hanging"), steady(L"RowList tell steady");
  ASSERT_TRUE(closing.Ready() && hanging.Ready() && steady.Ready());
  Search(L"RowList tell");
  ASSERT_EQ(ListRows(kTargetList), 3);
  const int gone = RowOf(closing.Hwnd("top")), hung = RowOf(hanging.Hwnd("top")), goes = RowOf(steady.Hwnd("top"));
  const std::string title = ListCell(kTargetList, gone, kColumnTitle);
  window->Script().SetActionText("鼠标左键单击,50,50\r\n延时,100,毫秒");
  TickEndless();
  Click(kStartButton);
  for (int row : {gone, hung, goes}) ASSERT_TRUE(Until(row, [](const Cells& c) { return c.passes == "1"; }));

  const auto hangStart = std::chrono::steady_clock::now();
  hanging.Hang(8000);
  closing.Quit();
  EXPECT_TRUE(Until(gone, [](const Cells& c) { return c.state == kClosedWord; }));
  EXPECT_TRUE(Until(
      hung, [](const Cells& c) { return c.state == kNotAnsweringWord; }, 15000));
  EXPECT_GE(std::chrono::steady_clock::now() - hangStart, std::chrono::seconds(5));
  EXPECT_TRUE(IsLive(Shown(goes)));
  EXPECT_TRUE(Until(hung, IsLive, 20000)) << "back to its state once it answers";
  const int64_t passes = Passes(hung);
  EXPECT_TRUE(Until(hung, [&](const Cells& c) { return std::stoll(c.passes) >= passes + 2; }));

  const std::string closed = ClosedLine(closing.Hwnd("top"));
  EXPECT_EQ(Count(notices, "第" + std::to_string(gone + 1) + "行“" + title + "”：" + closed), 1u)
      << ::testing::PrintToString(notices);
  EXPECT_EQ(Count(LogShown(), closed), 1u);
  EXPECT_TRUE(OurMessageBoxes().empty()) << "never a box";
  EXPECT_TRUE(shown.empty());
  Untick(kEndlessCheck);
  window->StopRun();
}

// The choice beside the log shows one window's rows only, new ones as they
// come; clearing empties it; "全部" shows every row again.
TEST_F(RowStatesList, TheLogShowsOneWindowsRowsWhenItIsChosen) {
  ProbeProcess probe(L"RowList log", 2);
  ASSERT_TRUE(probe.Ready());
  Search(L"RowList log");
  ASSERT_EQ(ListRows(kTargetList), 2);
  const HWND h2 = reinterpret_cast<HWND>(std::stoll(ListCell(kTargetList, 1, kColumnHandle)));
  window->Script().SetActionText("鼠标左键单击,50,50\r\n延时,200,毫秒");
  TickEndless();
  Click(kStartButton);
  ASSERT_TRUE(Until(1, [](const Cells& c) { return c.passes == "1"; }));

  SetWindowPos(window->Handle(), nullptr, 540, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(window->Handle(), SW_SHOWNORMAL);
  window->ShowPage(kPageMain);
  SetForegroundWindow(window->Handle());
  PumpFor(100);
  HWND filter = C(kLogFilterBox);
  EXPECT_EQ(WindowText(filter), "全部");
  // Opened with the pointer, the third choice (row 2) taken with the keys.
  Xdo("mousemove " + MiddleOf(filter) + " click 1 sleep 0.5 key Down Down Return");
  std::vector<std::string> choices;
  for (LRESULT i = 0; i < SendMessageW(filter, CB_GETCOUNT, 0, 0); ++i) {
    wchar_t text[256] = {};
    SendMessageW(filter, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    choices.push_back(Narrow(text));
  }
  const std::string expectedSecond = "第2行 " + Handle(h2) + " " + ListCell(kTargetList, 1, kColumnTitle);
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0], "全部");
  EXPECT_EQ(choices[2], expectedSecond);
  ASSERT_EQ(window->Log().ShownWindow(), reinterpret_cast<intptr_t>(h2));
  EXPECT_EQ(WindowText(filter), expectedSecond);

  const auto rowsOf = [&](int64_t about) {
    std::vector<std::string> out;
    for (const RunLogRow& row : log.Rows()) {
      if (about == 0 || row.window == about) out.push_back(row.message);
    }
    return out;
  };
  const auto shownRows = [&] {
    std::vector<std::string> out;
    for (int r = 0; r < ListRows(kLogList); ++r) out.push_back(ListCell(kLogList, r, 1));
    return out;
  };
  const int64_t about = reinterpret_cast<intptr_t>(h2);
  // New rows of both windows come; only the chosen one's show.
  const size_t before = rowsOf(about).size();
  window->Run().PauseRows({1, 2});
  window->Run().ResumeRows({1, 2});
  ASSERT_TRUE(PumpUntil([&] { return rowsOf(about).size() >= before + 2 && shownRows() == rowsOf(about); }, 10000))
      << ::testing::PrintToString(shownRows());
  EXPECT_LT(rowsOf(about).size(), rowsOf(0).size());
  EXPECT_EQ(shownRows().front(), StartLine(h2));

  Click(kClearLogButton);
  EXPECT_TRUE(PumpUntil([&] { return ListRows(kLogList) == 0; }, 3000));
  window->Run().PauseRows({1, 2});
  window->Run().ResumeRows({1, 2});
  EXPECT_TRUE(PumpUntil([&] { return shownRows().size() == 2 && shownRows() == rowsOf(about); }, 3000))
      << ::testing::PrintToString(shownRows());

  Xdo("mousemove " + MiddleOf(filter) + " click 1 sleep 0.5 key Home Return");
  EXPECT_EQ(window->Log().ShownWindow(), 0);
  EXPECT_EQ(WindowText(filter), "全部");
  EXPECT_TRUE(PumpUntil([&] { return shownRows() == rowsOf(0); }, 3000));
  Untick(kEndlessCheck);
  window->StopRun();
}

}  // namespace
}  // namespace vorrel::testing
