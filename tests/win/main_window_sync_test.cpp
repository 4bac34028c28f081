// "同步操作" on the page "多线程窗口" with real input: the selected row's
// window leads, the other listed windows follow; the log says only when it
// started and ended and into how many windows; a run and synchronising are
// never on together (each asks first).
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/wide_win32.h"
#include "list_view_text.h"
#include "message_pump.h"
#include "probe_process.h"
#include "ui/main_window/main_window_layout.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/sync_choice.h"
#include "xdo_input.h"

namespace vorrel::testing {
namespace {

std::string HandleText(HWND h) { return std::to_string(reinterpret_cast<intptr_t>(h)); }

// The button messages a probe's windows received, as "window msg lParam".
std::vector<std::string> Buttons(const std::vector<ProbeRecord>& records) {
  std::vector<std::string> out;
  for (const ProbeRecord& r : records) {
    if (r.sent || r.msg < WM_LBUTTONDOWN || r.msg >= WM_MOUSEWHEEL) continue;
    out.push_back(r.window + " " + std::to_string(r.msg) + " " + std::to_string(r.lParam));
  }
  return out;
}

class MainWindowSync : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(leader.Ready() && first.Ready() && second.Ready());
    int y = 40;
    for (const ProbeProcess* p : {&first, &second}) {
      SetWindowPos(p->Hwnd("top"), nullptr, 760, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      y += 460;
    }
    MainWindowHooks hooks;
    hooks.showMessage = [this](const std::string& text, const std::string&, UINT) { shown.push_back(text); };
    hooks.askYesNo = [this](const std::string& text, const std::string&) {
      asked.push_back(text);
      return answer;
    };
    hooks.confirmStart = [](const std::string&) { return true; };
    hooks.settingsPath = TempFilePath(L"sync-settings");
    hooks.keptScriptPath = TempFilePath(L"sync-kept-script");
    files = {hooks.settingsPath, hooks.keptScriptPath};
    window = std::make_unique<MainWindow>(log, hooks);
    ASSERT_TRUE(window->Create());
    // Beside the leader, out of the real input's way.
    SetWindowPos(window->Handle(), nullptr, 60, 480, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window->Handle(), SW_SHOWNOACTIVATE);
    window->ShowPage(kPageTargets);
    SetWindowTextW(C(kKeywordEdit), L"Sync from the program");
    Click(kFindWindowsButton);
    ASSERT_EQ(ListView_GetItemCount(C(kTargetList)), 3);
    for (int row = 0; row < 3; ++row) {
      if (ListViewCell(C(kTargetList), row, 2) == HandleText(leader.Hwnd("top"))) {
        ListView_SetItemState(C(kTargetList), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      }
    }
    PumpFor(100);
  }
  void TearDown() override {
    window->Sync().Stop();
    window->StopRun();
    PumpUntil([&] { return !window->AnyWorkerRunning(); }, 30000);
    window.reset();
    for (const std::wstring& path : files) DeleteFileW(path.c_str());
  }

  HWND C(int id) const { return window->Control(id); }
  void Click(int id) { SendMessageW(C(id), BM_CLICK, 0, 0); }
  std::vector<std::string> LogMessages() const {
    std::vector<std::string> out;
    for (const RunLogRow& row : log.Rows()) out.push_back(row.message);
    return out;
  }
  void TurnOn() {
    Click(kSyncButton);
    ASSERT_TRUE(window->Sync().IsOn()) << (shown.empty() ? "" : shown.back());
    ASSERT_TRUE(PumpUntil([&] { return window->Sync().Following() == 2; }, 10000));
  }

  ProbeProcess leader{L"Sync from the program: leader"};
  ProbeProcess first{L"Sync from the program: first"};
  ProbeProcess second{L"Sync from the program: second"};
  RunLog log;
  std::unique_ptr<MainWindow> window;
  std::vector<std::string> shown, asked;
  bool answer = false;
  std::vector<std::wstring> files;
};

TEST_F(MainWindowSync, TheSelectedRowLeadsTheOthersFollowAndTheLogTellsNothingTyped) {
  TurnOn();
  EXPECT_EQ(WindowText(C(kSyncButton)), kStopSyncButtonText);
  Xdo("mousemove " + ScreenPoint(leader.Window("top"), 50, 50) + " click 1");  // a nested child
  Xdo("mousemove " + ScreenPoint(leader.Window("edit"), 20, 10) + " click 1");
  Xdo("type --delay 40 'ab 中文'");
  ASSERT_TRUE(PumpUntil([&] { return leader.EditText() == "ab 中文"; }, 10000)) << leader.EditText();
  for (const ProbeProcess* follower : {&first, &second}) {
    std::string text;
    EXPECT_TRUE(PumpUntil([&] { return (text = follower->EditText()) == "ab 中文"; }, 10000)) << text;
    EXPECT_EQ(Buttons(follower->Records()), Buttons(leader.Records()));
  }
  // Off from the tray menu.
  SendMessageW(window->Handle(), WM_COMMAND, kSyncItem, 0);
  EXPECT_FALSE(window->Sync().IsOn());
  EXPECT_EQ(WindowText(C(kSyncButton)), kSyncButtonText);
  EXPECT_EQ(LogMessages(),
            (std::vector<std::string>{"同步操作开始：主窗口里的操作同时发给2个窗口", "同步操作结束：同步到了2个窗口"}));
  EXPECT_TRUE(shown.empty());
  // Without a selected row there is no leader: it says so and stays off.
  ListView_SetItemState(C(kTargetList), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  Click(kSyncButton);
  EXPECT_FALSE(window->Sync().IsOn());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].starts_with("请先在列表里选中一行作为主窗口")) << shown[0];
}

TEST_F(MainWindowSync, ARunAndSynchronisingAreNeverOnTogether) {
  window->Script().SetActionText("延时,50,毫秒");
  SendMessageW(C(kEndlessCheck), BM_CLICK, 0, 0);
  TurnOn();
  // "开始" while synchronising asks; No keeps synchronising, no run.
  answer = false;
  Click(kStartButton);
  ASSERT_EQ(asked, std::vector<std::string>{std::string(kRunWhileSyncQuestion)});
  EXPECT_TRUE(window->Sync().IsOn());
  PumpFor(300);
  EXPECT_FALSE(window->AnyWorkerRunning());
  // Yes: synchronising ends, the run starts.
  answer = true;
  Click(kStartButton);
  EXPECT_FALSE(window->Sync().IsOn());
  EXPECT_TRUE(PumpUntil([&] { return window->AnyWorkerRunning(); }, 10000));
  // "同步操作" while the run is on asks the other way round.
  asked.clear();
  answer = false;
  Click(kSyncButton);
  ASSERT_EQ(asked, std::vector<std::string>{std::string(kSyncWhileRunQuestion)});
  EXPECT_FALSE(window->Sync().IsOn());
  EXPECT_TRUE(window->AnyWorkerRunning());
  answer = true;
  Click(kSyncButton);
  EXPECT_TRUE(window->Sync().IsOn());
  EXPECT_TRUE(PumpUntil([&] { return !window->AnyWorkerRunning(); }, 10000)) << "the run was stopped";
  EXPECT_TRUE(window->Sync().IsOn());
}

// A follower of another size: a click at the same point until
// "按比例点击" is ticked, at the same fraction of the client area after,
// while synchronising goes on.
TEST_F(MainWindowSync, ProportionalClicksFollowTheTickAtOnce) {
  RECT client{};
  GetClientRect(leader.Hwnd("top"), &client);
  RECT frame{};
  GetWindowRect(first.Hwnd("top"), &frame);
  // The first follower's client area 1.5 times the leader's each way.
  SetWindowPos(first.Hwnd("top"), nullptr, 0, 0, frame.right - frame.left + client.right / 2,
               frame.bottom - frame.top + client.bottom / 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT bigger{};
  GetClientRect(first.Hwnd("top"), &bigger);
  ASSERT_GT(bigger.right, client.right);
  PumpFor(300);
  TurnOn();
  // Where the follower's button-down messages landed, in its top-level
  // window's client coordinates.
  const auto downs = [&] {
    std::vector<POINT> points;
    for (const ProbeRecord& r : first.Records()) {
      // (The second click comes soon enough to be a double click.)
      if (r.sent || (r.msg != WM_RBUTTONDOWN && r.msg != WM_RBUTTONDBLCLK)) continue;
      POINT p{static_cast<short>(LOWORD(r.lParam)), static_cast<short>(HIWORD(r.lParam))};
      MapWindowPoints(r.hwnd, first.Hwnd("top"), &p, 1);
      points.push_back(p);
    }
    return points;
  };
  Xdo("mousemove " + ScreenPoint(leader.Window("top"), 100, 120) + " click 3");
  ASSERT_TRUE(PumpUntil([&] { return downs().size() == 1; }, 10000));
  Click(kProportionalCheck);
  Xdo("click 3");
  ASSERT_TRUE(PumpUntil([&] { return downs().size() == 2; }, 10000));
  const std::vector<POINT> at = downs();
  EXPECT_EQ(at[0].x, 100);
  EXPECT_EQ(at[0].y, 120);
  EXPECT_NEAR(at[1].x, 100.0 * bigger.right / client.right, 1);
  EXPECT_NEAR(at[1].y, 120.0 * bigger.bottom / client.bottom, 1);
}

}  // namespace
}  // namespace vorrel::testing
