// Runs through the real main window with real workers into probe windows of
// other processes, and what the user sees of them: the log rows, the target
// list, the message boxes (the window's own through its hooks, and any box
// a thread of this process shows), the questions before a start and the
// tray notices.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/wide_win32.h"
#include "list_view_text.h"
#include "message_pump.h"
#include "probe_process.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/main_window_layout.h"

namespace vorrel::testing {

inline std::string Handle(HWND h) { return std::to_string(reinterpret_cast<intptr_t>(h)); }
inline std::string StartLine(HWND h) { return "窗口【" + Handle(h) + "】执行开始了"; }
inline std::string EndLine(HWND h) { return "窗口【" + Handle(h) + "】执行完成了"; }
inline std::string ClosedLine(HWND h) { return "窗口【" + Handle(h) + "】已关闭，不再执行"; }

inline BOOL CALLBACK CollectOurMessageBox(HWND hwnd, LPARAM boxes) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  if (pid == GetCurrentProcessId() && std::wstring(name) == L"#32770" && IsWindowVisible(hwnd)) {
    reinterpret_cast<std::vector<HWND>*>(boxes)->push_back(hwnd);
  }
  return TRUE;
}

// The message boxes this process shows (a worker would show its own on its
// thread, without an owner).
inline std::vector<HWND> OurMessageBoxes() {
  std::vector<HWND> boxes;
  EnumWindows(CollectOurMessageBox, reinterpret_cast<LPARAM>(&boxes));
  return boxes;
}

inline std::string BoxText(HWND box) { return WindowText(GetDlgItem(box, 0xFFFF)); }

// Presses OK on every box shown; returns their texts.
inline std::vector<std::string> CloseMessageBoxes() {
  std::vector<std::string> texts;
  for (HWND box : OurMessageBoxes()) {
    texts.push_back(BoxText(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  return texts;
}

// The posted mouse-button and key messages that reached the windows of one
// top-level probe window (`suffix` "#i" for the i-th of several, "" when the
// probe has one), in arrival order.
inline std::vector<UINT> Driven(const ProbeProcess& probe, const std::string& suffix) {
  std::vector<UINT> out;
  for (const ProbeRecord& r : probe.Records()) {
    const bool input = r.msg == WM_LBUTTONDOWN || r.msg == WM_LBUTTONUP || r.msg == WM_KEYDOWN || r.msg == WM_KEYUP;
    if (input && !r.sent && r.window.ends_with(suffix)) out.push_back(r.msg);
  }
  return out;
}

// The script of most tests: a click and a key press, as messages.
inline constexpr const char* kClickAndKey = "鼠标左键单击,50,50\r\n键盘单个按键,F5键,1";
inline std::vector<UINT> Passes(int passes) {
  std::vector<UINT> out;
  for (int i = 0; i < passes; ++i) {
    for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_KEYUP}) out.push_back(msg);
  }
  return out;
}

inline size_t Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}
inline size_t Position(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

class MainWindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    MainWindowHooks hooks;
    hooks.showMessage = [this](const std::string& text, const std::string&, UINT) { shown.push_back(text); };
    hooks.askFile = [this](HWND, bool, std::string& path) {
      if (filesToOpen.empty()) return false;
      path = filesToOpen.front();
      filesToOpen.pop_front();
      return true;
    };
    hooks.confirmStart = [this](const std::string& question) {
      questions.push_back(question);
      return startAnyway;
    };
    hooks.showRunNotice = [this](const std::string& text) { notices.push_back(text); };
    hooks.settingsPath = TempFilePath(L"run-settings");
    hooks.keptScriptPath = TempFilePath(L"run-kept-script");
    writtenFiles = {hooks.settingsPath, hooks.keptScriptPath};
    window = std::make_unique<MainWindow>(log, hooks);
    ASSERT_TRUE(window->Create());
    PumpFor(0);
  }

  void TearDown() override {
    // Workers use the window's run services: let them end first, closing
    // any box that holds one.
    window->Snapshot().SetEndless(false);
    const bool ended = PumpUntil(
        [&] {
          for (const std::string& text : CloseMessageBoxes()) ADD_FAILURE() << "a box was left open: " << text;
          for (int i = 0; i < 4; ++i) window->Run().ResumeRun("");
          return !window->AnyWorkerRunning();
        },
        60000);
    EXPECT_TRUE(ended) << "workers still run";
    if (!ended) {
      // Never destroyed under a live worker: the window and the log it
      // writes to stay for the workers (the test has failed already).
      (void)window.release();
      (void)logStore.release();
      return;
    }
    window.reset();
    for (const std::string& path : files) DeleteFileW(Widen(path).c_str());
    for (const std::wstring& path : writtenFiles) DeleteFileW(path.c_str());
  }

  HWND C(int id) const { return window->Control(id); }
  void Click(int id) { SendMessageW(C(id), BM_CLICK, 0, 0); }
  // "无限次数" ticked, as a user ticks it: clicked only while it shows
  // unticked, since the program may have brought it back ticked from the
  // last session's kept settings, where a click would untick it.
  // Unticked again at a test's end, so the kept settings carry no endless
  // run into the next test.
  void Untick(int id) {
    if (SendMessageW(C(id), BM_GETCHECK, 0, 0) == BST_CHECKED) Click(id);
  }
  void TickEndless() {
    for (int i = 0; i < 3 && SendMessageW(C(kEndlessCheck), BM_GETCHECK, 0, 0) != BST_CHECKED; ++i)
      Click(kEndlessCheck);
    ASSERT_EQ(SendMessageW(C(kEndlessCheck), BM_GETCHECK, 0, 0), BST_CHECKED);
  }

  void Search(const wchar_t* keyword) {
    SetWindowTextW(C(kKeywordEdit), keyword);
    Click(kFindWindowsButton);
  }
  void SetLoops(int passes) {
    SetWindowTextW(C(kLoopCountEdit), std::to_wstring(passes).c_str());
    ASSERT_EQ(window->Snapshot().LoopCountText(), std::to_string(passes));
  }
  void SelectTargetRow(int row) {
    ListView_SetItemState(C(kTargetList), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  bool WaitForRunEnd(DWORD limitMs = 60000) {
    const bool ended = PumpUntil([&] { return !window->AnyWorkerRunning(); }, limitMs);
    PumpFor(50);  // the last log rows reach the view
    return ended;
  }
  // The same, pressing OK on every box the workers show meanwhile; `boxes`
  // gets their texts.
  bool WaitForRunEndClosingBoxes(std::vector<std::string>& boxes, DWORD limitMs = 60000) {
    const bool ended = PumpUntil(
        [&] {
          for (const std::string& text : CloseMessageBoxes()) boxes.push_back(text);
          return !window->AnyWorkerRunning();
        },
        limitMs);
    PumpFor(50);
    return ended;
  }

  std::string ListCell(int id, int row, int column) const { return ListViewCell(C(id), row, column); }
  int ListRows(int id) const { return ListView_GetItemCount(C(id)); }
  // The target list as the user sees it: "ID" and "窗口标识符" of each row.
  std::vector<std::pair<std::string, std::string>> TargetRowsShown() const {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = 0; r < ListRows(kTargetList); ++r) {
      rows.push_back({ListCell(kTargetList, r, 0), ListCell(kTargetList, r, 2)});
    }
    return rows;
  }
  // The log as the user sees it, after checking that the view shows the
  // store row by row.
  std::vector<std::string> LogShown() const {
    std::vector<std::string> out;
    const std::vector<RunLogRow> rows = log.Rows();
    // The list shows new rows a few times a second at most.
    PumpUntil([&] { return ListRows(kLogList) == static_cast<int>(rows.size()); }, 2000);
    EXPECT_EQ(ListRows(kLogList), static_cast<int>(rows.size()));
    for (int r = 0; r < ListRows(kLogList); ++r) {
      out.push_back(ListCell(kLogList, r, 1));
      if (static_cast<size_t>(r) < rows.size()) {
        EXPECT_EQ(out.back(), rows[r].message);
      }
    }
    return out;
  }

  std::unique_ptr<RunLog> logStore = std::make_unique<RunLog>();
  RunLog& log = *logStore;
  std::unique_ptr<MainWindow> window;
  std::vector<std::string> shown;      // the main window's own message boxes
  std::vector<std::string> questions;  // asked before a start
  bool startAnyway = true;             // the answer
  std::vector<std::string> notices;    // the tray notices
  std::vector<std::string> files;      // deleted at the end
  std::deque<std::string> filesToOpen;  // what the file dialog chooses, in turn
  std::vector<std::wstring> writtenFiles;  // the settings and the kept action area
};

}  // namespace vorrel::testing
