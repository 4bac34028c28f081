// The target list against real windows: hiding and showing (a program that
// stopped answering included), the program's own windows, picked rows,
// whole-row selection, the tray's return, and one worker per window when
// rows are deleted during a run.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/wide_win32.h"
#include "list_view_text.h"
#include "message_pump.h"
#include "probe_process.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/main_window_layout.h"

namespace vorrel::testing {
namespace {

std::string Handle(HWND h) { return std::to_string(reinterpret_cast<intptr_t>(h)); }

RECT RectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

bool At(HWND window, int left, int top) {
  const RECT r = RectOf(window);
  return r.left == left && r.top == top;
}

class TargetWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    MainWindowHooks hooks;
    hooks.showMessage = [](const std::string&, const std::string&, UINT) {};
    hooks.askFile = [](HWND, bool, std::string&) { return false; };
    hooks.requestExit = [] {};
    window = std::make_unique<MainWindow>(log, hooks);
    ASSERT_TRUE(window->Create());
    PumpFor(0);
  }
  void TearDown() override {
    window->Snapshot().SetEndless(false);
    for (int i = 0; i < 40; ++i) window->Run().ResumeRun("");
    EXPECT_TRUE(PumpUntil([&] { return !window->AnyWorkerRunning(); }, 60000));
    window.reset();
  }

  HWND C(int id) const { return window->Control(id); }
  void Click(int id) { SendMessageW(C(id), BM_CLICK, 0, 0); }
  int Rows() const { return ListView_GetItemCount(C(kTargetList)); }
  std::string Cell(int row, int column) const { return ListViewCell(C(kTargetList), row, column); }
  // As a plain click selects it: that row alone.
  void Select(int row) {
    ListView_SetItemState(C(kTargetList), -1, 0, LVIS_SELECTED);
    ListView_SetItemState(C(kTargetList), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  void Search(const std::wstring& keyword) {
    SetWindowTextW(C(kKeywordEdit), keyword.c_str());
    Click(kFindWindowsButton);
  }
  size_t LogCount(const std::string& text) const {
    const std::vector<RunLogRow> rows = log.Rows();
    return static_cast<size_t>(
        std::count_if(rows.begin(), rows.end(), [&](const RunLogRow& r) { return r.message == text; }));
  }

  RunLog log;
  std::unique_ptr<MainWindow> window;
};

// Answers WM_NULL of the main window from another thread all along, and
// keeps the longest wait for an answer.
class Responsiveness {
 public:
  explicit Responsiveness(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            const auto start = std::chrono::steady_clock::now();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result);
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start).count();
            longestMs_ = std::max<long long>(longestMs_, ms);
            Sleep(5);
          }
        }) {}
  ~Responsiveness() {
    stop_ = true;
    thread_.join();
  }
  long long LongestMs() const { return longestMs_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long long> longestMs_{0};
  std::thread thread_;
};

TEST_F(TargetWindows, TheFourButtonsReturnAtOnceForAProgramThatStoppedAnswering) {
  ProbeProcess probe(L"Hung target probe");
  ASSERT_TRUE(probe.Ready());
  HWND top = probe.Hwnd("top");
  const RECT before = RectOf(top);
  Search(L"Hung target probe");
  ASSERT_EQ(Rows(), 1);
  Select(0);
  constexpr int kHangMs = 8000;
  probe.Hang(kHangMs);
  PumpFor(300);  // the probe's thread is asleep now
  long long slowestClickMs = 0;
  {
    Responsiveness answers(window->Handle());
    for (int button : {kHideSelectedButton, kShowSelectedButton, kHideAllButton, kShowAllButton}) {
      const auto start = std::chrono::steady_clock::now();
      Click(button);
      slowestClickMs = std::max<long long>(
          slowestClickMs,
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
      PumpFor(100);
    }
    PumpFor(200);
    EXPECT_LT(answers.LongestMs(), 1000) << "the main window stopped answering";
    std::printf("slowest click %lld ms, longest WM_NULL answer %lld ms\n", slowestClickMs, answers.LongestMs());
  }
  // Before the mend each click waited for the probe's thread: the first
  // alone took the whole hang.
  EXPECT_LT(slowestClickMs, 2000);
  // Once awake, the probe carries out the moves in order and ends where it was.
  EXPECT_TRUE(PumpUntil([&] { return At(top, before.left, before.top); }, kHangMs + 10000));
}

TEST_F(TargetWindows, HideAndShowMoveWholeProgramsAndBringThemBackWhereTheyWere) {
  ProbeProcess probe(L"Hide place probe", 2);
  ASSERT_TRUE(probe.Ready());
  HWND first = probe.Hwnd("top#1");
  HWND second = probe.Hwnd("top#2");
  SetWindowPos(first, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(second, nullptr, 301, 155, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT firstBefore = RectOf(first);
  const RECT secondBefore = RectOf(second);
  // A control of the first program, picked, and the second program itself.
  window->Targets().AddPickedWindow(reinterpret_cast<intptr_t>(probe.Hwnd("nested#1")));
  window->Targets().AddPickedWindow(reinterpret_cast<intptr_t>(second));
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(Cell(0, 1), WindowText(first));  // a control row shows its program's title
  EXPECT_EQ(Cell(0, 2), Handle(probe.Hwnd("nested#1")));

  Click(kHideAllButton);
  ASSERT_TRUE(PumpUntil([&] { return At(first, -9999, -9999) && At(second, -9999, -9999); }));
  EXPECT_TRUE(IsWindowVisible(first));  // only the place changes
  EXPECT_EQ(RectOf(first).right - RectOf(first).left, firstBefore.right - firstBefore.left);
  // The control stayed where it is inside its program.
  RECT nested = RectOf(probe.Hwnd("nested#1"));
  MapWindowPoints(nullptr, first, reinterpret_cast<POINT*>(&nested), 2);
  EXPECT_GT(nested.left, 0);

  // Hiding again changes nothing of what is remembered.
  Click(kHideAllButton);
  PumpFor(100);
  // The second row is deleted; "show all" still brings its program back.
  Select(1);
  Click(kDeleteTargetButton);
  ASSERT_EQ(Rows(), 1);
  Click(kShowAllButton);
  EXPECT_TRUE(PumpUntil([&] {
    return At(first, firstBefore.left, firstBefore.top) && At(second, secondBefore.left, secondBefore.top);
  }));

  // One row: hide and show the selected one.
  Select(0);
  Click(kHideSelectedButton);
  ASSERT_TRUE(PumpUntil([&] { return At(first, -9999, -9999); }));
  Click(kShowSelectedButton);
  EXPECT_TRUE(PumpUntil([&] { return At(first, firstBefore.left, firstBefore.top); }));

  // What the list no longer shows is brought back at the program's end.
  Click(kHideAllButton);
  ASSERT_TRUE(PumpUntil([&] { return At(first, -9999, -9999); }));
  Click(kClearTargetsButton);
  window->Targets().ShowHiddenWindows();
  EXPECT_TRUE(PumpUntil([&] { return At(first, firstBefore.left, firstBefore.top); }));
}

TEST_F(TargetWindows, NeitherTheSearchNorTheCrosshairListsTheProgramsOwnWindows) {
  ProbeProcess probe(L"Own probe");
  ASSERT_TRUE(probe.Ready());
  const std::wstring caption = Widen(WindowText(window->Handle()));
  ASSERT_FALSE(caption.empty());
  ShowWindow(window->Handle(), SW_SHOWNORMAL);
  Search(caption);
  EXPECT_EQ(Rows(), 0);
  // Another window of this process that matches the keyword.
  HWND other = CreateWindowExW(0, L"STATIC", L"Own probe twin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  Search(L"Own probe");
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Cell(0, 2), Handle(probe.Hwnd("top")));
  window->Targets().AddPickedWindow(reinterpret_cast<intptr_t>(window->Handle()));
  window->Targets().AddPickedWindow(reinterpret_cast<intptr_t>(C(kStartButton)));
  window->Targets().AddPickedWindow(reinterpret_cast<intptr_t>(other));
  EXPECT_EQ(Rows(), 1);
  DestroyWindow(other);
}

TEST_F(TargetWindows, AClickAnywhereOnARowSelectsIt) {
  ProbeProcess probe(L"Row select probe", 2);
  ASSERT_TRUE(probe.Ready());
  ShowWindow(window->Handle(), SW_SHOWNORMAL);
  window->ShowPage(kPageTargets);
  Search(L"Row select probe");
  ASSERT_EQ(Rows(), 2);
  HWND list = C(kTargetList);
  for (int column = 1; column <= 2; ++column) {
    RECT cell{};
    ASSERT_TRUE(ListView_GetSubItemRect(list, 1, column, LVIR_BOUNDS, &cell));
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    Select(0);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
    PumpFor(100);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 1) << "column " << column;
  }
}

TEST_F(TargetWindows, TheWindowComesBackFromTheTrayInFront) {
  ShowWindow(window->Handle(), SW_SHOWNORMAL);
  PumpFor(50);
  SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(kMinimiseToTrayItem, 0), 0);
  PumpFor(50);
  ASSERT_TRUE(window->Tray().IconShown());
  HWND other = CreateWindowExW(0, L"STATIC", L"Tray rival", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                               nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(other);
  PumpFor(50);
  ASSERT_EQ(GetForegroundWindow(), other);
  window->Tray().RestoreFromTray(1);
  PumpFor(50);
  EXPECT_EQ(GetForegroundWindow(), window->Handle());
  EXPECT_EQ(GetActiveWindow(), window->Handle());
  DestroyWindow(other);
}

size_t ClicksIn(const ProbeProcess& probe, const std::string& suffix) {
  size_t n = 0;
  for (const ProbeRecord& r : probe.Records()) {
    if (r.msg == WM_LBUTTONDOWN && r.window.ends_with(suffix)) ++n;
  }
  return n;
}

TEST_F(TargetWindows, AWindowNeverGetsTwoWorkersWhenRowsAreDeletedDuringARun) {
  ProbeProcess a(L"Twice A probe");
  ProbeProcess bc(L"Twice BC probe", 2);
  ASSERT_TRUE(a.Ready() && bc.Ready());
  HWND b = bc.Hwnd("top#1");
  HWND c = bc.Hwnd("top#2");
  window->Targets().AddPickedWindow(reinterpret_cast<intptr_t>(a.Hwnd("top")));
  window->Targets().AddPickedWindow(reinterpret_cast<intptr_t>(b));
  window->Targets().AddPickedWindow(reinterpret_cast<intptr_t>(c));
  ASSERT_EQ(Rows(), 3);
  constexpr size_t kLoops = 100;
  SetWindowTextW(C(kLoopCountEdit), std::to_wstring(kLoops).c_str());
  window->Script().SetActionText("鼠标左键单击,50,50\r\n");
  Click(kStartButton);
  ASSERT_TRUE(PumpUntil([&] { return ClicksIn(bc, "#1") >= 2; }));
  // Row A goes while its worker drives on; then A's window closes and its
  // worker ends early.
  Select(0);
  Click(kDeleteTargetButton);
  ASSERT_EQ(Cell(0, 2), Handle(b));
  a.Quit();
  const std::string aClosed = "窗口【" + Handle(a.Hwnd("top")) + "】已关闭，不再执行";
  ASSERT_TRUE(PumpUntil([&] { return LogCount(aClosed) == 1; }, 120000));
  const std::string bDone = "窗口【" + Handle(b) + "】执行完成了";
  ASSERT_EQ(LogCount(bDone), 0u) << "B ended before the second start: the test proves nothing";
  // Worker 1 is free and row 1 is B now.
  Click(kStartButton);
  EXPECT_EQ(LogCount("窗口【" + Handle(b) + "】已有线程在执行，没有再次启动"), 1u);
  EXPECT_EQ(LogCount("窗口【" + Handle(c) + "】已有线程在执行，没有再次启动"), 1u);
  ASSERT_TRUE(PumpUntil([&] { return !window->AnyWorkerRunning(); }, 120000));
  PumpFor(100);
  EXPECT_EQ(ClicksIn(bc, "#1"), kLoops);
  EXPECT_EQ(ClicksIn(bc, "#2"), kLoops);
  EXPECT_EQ(LogCount(bDone), 1u);
}

}  // namespace
}  // namespace vorrel::testing
