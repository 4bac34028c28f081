// The real main window in the test process: its controls as the table
// gives them, and its handlers driven by messages as a user's clicks would.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <set>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "list_view_text.h"
#include "http_test_server.h"
#include "message_pump.h"
#include "probe_process.h"
#include "program_process.h"
#include "shell/admin_rights.h"
#include "ui/help/help_window_layout.h"
#include "ui/help/help_window_win32.h"
#include "shell/info_document_win32.h"
#include "ui/kit/app_messages_win32.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/main_window_layout.h"
#include "vorrel_version.h"

namespace vorrel::testing {
namespace {

std::string Handle(HWND h) { return std::to_string(reinterpret_cast<intptr_t>(h)); }

struct Shown {
  std::string text, caption;
  UINT icon;
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainWindowHooks hooks;
    hooks.showMessage = [this](const std::string& t, const std::string& c, UINT i) { shown.push_back({t, c, i}); };
    hooks.askFile = [this](HWND, bool save, std::string& path) {
      asked.push_back((save ? "save:" : "open:") + path);
      if (answers.empty()) return false;
      path = answers.front();
      answers.pop_front();
      return true;
    };
    hooks.askYesNo = [this](const std::string& text, const std::string&) {
      questions.push_back(text);
      return yes;
    };
    hooks.requestExit = [this] { ++exits; };
    // Nothing kept from another test's run, and nothing left for the next.
    keptScriptPath = TempFilePath(L"kept") + L".txt";
    RemoveKeptFiles(keptScriptPath);
    hooks.keptScriptPath = keptScriptPath;
    window = std::make_unique<MainWindow>(log, hooks);
    ASSERT_TRUE(window->Create());
    PumpFor(0);
  }
  void TearDown() override {
    // Workers use the window's run services: let them end first.
    window->Snapshot().SetEndless(false);
    for (int i = 0; i < 40; ++i) window->Run().ResumeRun("");
    EXPECT_TRUE(PumpUntil([&] { return !window->AnyWorkerRunning(); }, 30000));
    window.reset();
    RemoveKeptFiles(keptScriptPath);
  }

  HWND C(int id) const { return window->Control(id); }
  std::string Text(int id) const { return WindowText(C(id)); }
  void Click(int id) { SendMessageW(C(id), BM_CLICK, 0, 0); }
  void Command(int id) { SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  void Type(int id, const std::wstring& text) {
    for (wchar_t ch : text) SendMessageW(C(id), WM_CHAR, ch, 1);
  }
  std::vector<std::string> LogMessages() const {
    std::vector<std::string> out;
    for (const RunLogRow& row : log.Rows()) out.push_back(row.message);
    return out;
  }
  std::string ListCell(int id, int row, int column) const { return ListViewCell(C(id), row, column); }
  int ListRows(int id) const { return ListView_GetItemCount(C(id)); }
  // As a plain click selects it: that row alone.
  void SelectTargetRow(int row) {
    ListView_SetItemState(C(kTargetList), -1, 0, LVIS_SELECTED);
    ListView_SetItemState(C(kTargetList), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }

  RunLog log;
  std::unique_ptr<MainWindow> window;
  std::vector<Shown> shown;
  std::vector<std::string> asked;
  std::deque<std::string> answers;
  std::vector<std::string> questions;
  bool yes = false;
  std::wstring keptScriptPath;
  int exits = 0;
};

RECT PlaceOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::wstring ClassOf(HWND control) {
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  return name;
}

const wchar_t* ExpectedClass(ControlKind kind) {
  switch (kind) {
    case ControlKind::kTab: return WC_TABCONTROLW;
    case ControlKind::kReport: return WC_LISTVIEWW;
    case ControlKind::kLabel:
    case ControlKind::kPicture: return L"Static";
    case ControlKind::kEdit:
    case ControlKind::kMemo:
    case ControlKind::kHotkeyBox: return L"Edit";
    case ControlKind::kComboList: return WC_COMBOBOXW;
    default: return L"Button";
  }
}

void ExpectPlaces(const MainWindow& window, int dpi) {
  for (const LayoutRow& row : MainLayout()) {
    if (!IsWindowRow(row)) continue;
    HWND control = window.Control(row.id);
    ASSERT_NE(control, nullptr) << row.name;
    const Place want = Scale(PlaceInWindow(MainLayout(), row), dpi);
    const RECT got = PlaceOf(control);
    EXPECT_EQ(got.left, want.left) << row.name << " at " << dpi;
    EXPECT_EQ(got.top, want.top) << row.name << " at " << dpi;
    EXPECT_EQ(got.right - got.left, want.width) << row.name << " at " << dpi;
    EXPECT_EQ(got.bottom - got.top, want.height) << row.name << " at " << dpi;
  }
}

TEST_F(MainWindowTest, EveryControlHasItsClassIdTextAndPlace) {
  // The caption suffix comes last in the creation; these tests have no
  // info document, which leaves the two blanks before it.
  EXPECT_EQ(WindowText(window->Handle()), "Vorrel【多线程】点击器 V" VORREL_VERSION "版  ");
  for (const LayoutRow& row : MainLayout()) {
    if (!IsWindowRow(row)) continue;
    HWND control = C(row.id);
    ASSERT_NE(control, nullptr) << row.name;
    EXPECT_EQ(window->Controls().ByName(row.name), control) << row.name;
    EXPECT_EQ(GetDlgCtrlID(control), row.id) << row.name;
    EXPECT_EQ(GetParent(control), window->Handle()) << row.name;
    EXPECT_EQ(_wcsicmp(ClassOf(control).c_str(), ExpectedClass(row.kind)), 0) << row.name;
    // Hotkey boxes show what the settings file gives them (main_window_hotkeys_test.cpp).
    if (row.kind != ControlKind::kTab && row.kind != ControlKind::kReport && row.kind != ControlKind::kPicture &&
        row.kind != ControlKind::kHotkeyBox && row.kind != ControlKind::kComboList) {
      EXPECT_EQ(WindowText(control), row.text) << row.name;
    }
  }
  ExpectPlaces(*window, window->Dpi());
  // The client area the design assumes, at the window's DPI.
  RECT client;
  GetClientRect(window->Handle(), &client);
  EXPECT_EQ(client.right, Scale(kMainClientWidth, window->Dpi()));
  EXPECT_EQ(client.bottom, Scale(kMainClientHeight, window->Dpi()));
  // Two tabs; "测试" is not offered.
  EXPECT_EQ(TabCtrl_GetItemCount(C(kTabs)), 2);
  // Columns and menus.
  EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(C(kTargetList))), 7);
  // The log shows every window's rows until another choice is made.
  EXPECT_EQ(WindowText(C(kLogFilterBox)), "全部");
  EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(C(kLogList))), 2);
  HMENU bar = GetMenu(window->Handle());
  ASSERT_EQ(GetMenuItemCount(bar), 4);
  wchar_t item[64];
  GetMenuStringW(window->ScriptMenu(), kSaveScriptItem, item, 64, MF_BYCOMMAND);
  EXPECT_EQ(Narrow(item), "保存脚本");
}

bool Shows(HWND control) { return (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0; }

TEST_F(MainWindowTest, TheTabsShowOnePageAtATimeAndNeverTheTestPage) {
  auto pageShown = [&](int page) {
    bool all = true;
    for (const LayoutRow& row : MainLayout()) {
      if (IsWindowRow(row) && PageOf(MainLayout(), row) == page) all = all && Shows(C(row.id));
    }
    return all;
  };
  auto pageHidden = [&](int page) {
    for (const LayoutRow& row : MainLayout()) {
      if (IsWindowRow(row) && PageOf(MainLayout(), row) == page && Shows(C(row.id))) return false;
    }
    return true;
  };
  EXPECT_TRUE(pageShown(kPageMain));
  EXPECT_TRUE(pageHidden(kPageTargets));
  EXPECT_TRUE(pageHidden(kPageTest));
  EXPECT_TRUE(Shows(C(kScheduleCheck)));  // on the window, below the fold

  TabCtrl_SetCurSel(C(kTabs), 1);
  NMHDR change{C(kTabs), static_cast<UINT_PTR>(kTabs), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(window->Handle(), WM_NOTIFY, kTabs, reinterpret_cast<LPARAM>(&change));
  EXPECT_TRUE(pageHidden(kPageMain));
  EXPECT_TRUE(pageShown(kPageTargets));
  EXPECT_TRUE(pageHidden(kPageTest));
}

// Every button and check box the user can reach, every item of the menu
// bar and of the tray menu, and the target list's menu do something: each
// has a row in the window's commands table.
TEST(MainWindowCommands, EveryButtonCheckBoxAndMenuItemHasACommand) {
  for (const LayoutRow& row : MainLayout()) {
    const bool clickable = row.kind == ControlKind::kButton || row.kind == ControlKind::kCheckBox;
    if (!clickable || PageOf(MainLayout(), row) == kPageTest) continue;  // "测试" is never shown
    EXPECT_TRUE(MainWindow::HasCommand(row.id)) << row.name;
  }
  for (const MenuRow& item : MainMenus()) {
    if (item.parent != 0) EXPECT_TRUE(MainWindow::HasCommand(item.id)) << item.text;
  }
  for (const MenuRow& item : TrayMenu()) EXPECT_TRUE(MainWindow::HasCommand(item.id)) << item.text;
  for (const int item : {kEditValuesItem, kImportValuesItem, kExportValuesItem}) {
    EXPECT_TRUE(MainWindow::HasCommand(item)) << item;
  }
  EXPECT_FALSE(MainWindow::HasCommand(kMainNone));
}

TEST_F(MainWindowTest, ADpiChangeLaysEveryControlOutAgain) {
  RECT suggested{100, 100, 100 + 900, 100 + 900};
  SendMessageW(window->Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(window->Dpi(), 144);
  ExpectPlaces(*window, 144);
  // The suggested place is taken; the size is corrected so the client area
  // is the designed one at the new DPI.
  RECT r, client;
  GetWindowRect(window->Handle(), &r);
  GetClientRect(window->Handle(), &client);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 100);
  EXPECT_EQ(client.right, Scale(kMainClientWidth, 144));
  EXPECT_EQ(client.bottom, Scale(kMainClientHeight, 144));
  // 180 at 150 %, unless the font needs more for the longest time; the two
  // columns keep filling the list together.
  const int timeWidth = ListView_GetColumnWidth(C(kLogList), 0);
  EXPECT_GE(timeWidth, 270);
  EXPECT_GE(timeWidth, ListView_GetStringWidth(C(kLogList), L"2026年12月28日22时58分58秒"));
  EXPECT_EQ(timeWidth + ListView_GetColumnWidth(C(kLogList), 1), Scale(180 + 339, 144));
}

// The side of the cursor a picture box shows; 0 for none.
int ShownCursorSide(HWND picture) {
  HICON shown = reinterpret_cast<HICON>(SendMessageW(picture, STM_GETICON, 0, 0));
  ICONINFO info{};
  if (!shown || !GetIconInfo(shown, &info)) return 0;
  BITMAP bits{};
  GetObjectW(info.hbmMask, sizeof bits, &bits);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bits.bmWidth;
}

// The picker's crosshair is the picture drawn for the scale, not a smaller
// one stretched: 32 pixels at 100 %, 40 at 125 %, 48 at 150 %, 64 at 200 %.
TEST_F(MainWindowTest, TheCrosshairIsDrawnForTheScale) {
  const HWND picture = C(kPickerPicture);
  EXPECT_EQ(ShownCursorSide(picture), 32);
  for (const auto& [dpi, side] : {std::pair{120, 40}, {144, 48}, {192, 64}, {96, 32}}) {
    RECT suggested{100, 100, 100 + Scale(552, dpi), 100 + Scale(552, dpi)};
    SendMessageW(window->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(window->Dpi(), dpi);
    EXPECT_EQ(ShownCursorSide(picture), side) << dpi;
  }
}

TEST_F(MainWindowTest, TheCountFollowsTypingClearingAndAppending) {
  Type(kActionArea, L"鼠标左键单击,1,2\r\r延时,5,毫秒");
  // WM_CHAR '\r' inserts a line break in a multi-line edit box.
  EXPECT_EQ(window->Script().ActionText(), "鼠标左键单击,1,2\r\n\r\n延时,5,毫秒");
  EXPECT_EQ(Text(kActionCountLabel), "数量：3");
  EXPECT_EQ(window->Snapshot().ScriptText(), window->Script().ActionText());
  yes = true;  // typed, never saved: the clear asks first
  Click(kClearScriptButton);
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(window->Script().ActionText(), "");
  EXPECT_EQ(Text(kActionCountLabel), "数量：0");
  window->Script().AppendActionLine("键盘单个按键,F5键,1\r\n");
  window->Script().AppendActionLine("延时,10,毫秒\r\n");
  EXPECT_EQ(window->Script().ActionText(), "键盘单个按键,F5键,1\r\n延时,10,毫秒\r\n");
  EXPECT_EQ(Text(kActionCountLabel), "数量：2");
}

TEST_F(MainWindowTest, SaveThenOpenGivesBackTheSameBytes) {
  const std::string stem = Narrow(TempFilePath(L"gui-script"));
  const std::string script = "键盘输入文本,中文与Latin\r\n鼠标左键单击,10,20\r\n\r\n延时,1,秒";
  window->Script().SetActionText(script);
  answers = {stem};
  Click(kSaveScriptButton);
  std::string bytes, error;
  ASSERT_TRUE(ReadWholeFile(stem + ".txt", bytes, error)) << error;
  EXPECT_EQ(bytes, Utf8ToCp936(script));  // code page 936, no mark, no added line break
  EXPECT_TRUE(shown.empty());

  Click(kClearScriptButton);
  answers = {stem + ".txt"};
  Command(kOpenScriptItem);  // the menu item does what the button does
  EXPECT_EQ(window->Script().ActionText(), script);
  EXPECT_EQ(Text(kActionCountLabel), "数量：4");
  // The dialog started from the name the save wrote.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], "open:" + stem + ".txt");

  // Saving again overwrites the same file without adding ".txt" twice.
  window->Script().SetActionText("延时,2,秒");
  answers = {stem + ".txt"};
  Command(kSaveScriptItem);
  ASSERT_TRUE(ReadWholeFile(stem + ".txt", bytes, error));
  EXPECT_EQ(bytes, Utf8ToCp936("延时,2,秒"));
  DeleteFileW(Widen(stem + ".txt").c_str());
}

TEST_F(MainWindowTest, AFileThatCannotBeReadLeavesTheScriptAsItWas) {
  window->Script().SetActionText("鼠标左键单击,1,1\r\n");
  answers = {"C:\\no\\such\\folder\\script.txt"};
  Click(kOpenScriptButton);
  EXPECT_EQ(window->Script().ActionText(), "鼠标左键单击,1,1\r\n");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("无法读取脚本文件"), std::string::npos);
  // A cancelled dialog changes nothing and says nothing.
  Click(kOpenScriptButton);
  EXPECT_EQ(window->Script().ActionText(), "鼠标左键单击,1,1\r\n");
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(MainWindowTest, ASaveThatCannotBeWrittenIsReportedAndKeepsTheOldFile) {
  const std::string path = Narrow(TempFilePath(L"gui-keep")) + ".txt";
  std::string error;
  ASSERT_TRUE(WriteWholeFile(path, "old", error));
  // A character code page 936 cannot hold: the save asks whether to use
  // UTF-8 instead, and "否" writes nothing.
  window->Script().SetActionText("键盘输入文本,\xF0\x9F\x98\x80");
  answers = {path};
  Click(kSaveScriptButton);
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_TRUE(shown.empty());
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes, error));
  EXPECT_EQ(bytes, "old");
  // A folder that does not exist.
  window->Script().SetActionText("延时,1,秒");
  answers = {"C:\\no\\such\\folder\\x.txt"};
  Click(kSaveScriptButton);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("脚本没有保存"), std::string::npos);
  DeleteFileW(Widen(path).c_str());
}

TEST_F(MainWindowTest, KeywordSearchListsProbeWindowsOnceAndRowsRenumber) {
  ProbeProcess probe(L"GuiSearch probe", 3);
  ASSERT_TRUE(probe.Ready());
  SetWindowTextW(C(kKeywordEdit), L"GUISEARCH PROBE");
  Click(kFindWindowsButton);
  ASSERT_EQ(ListRows(kTargetList), 3);
  std::set<std::string> handles;
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(ListCell(kTargetList, r, 0), std::to_string(r + 1));
    EXPECT_TRUE(ListCell(kTargetList, r, 1).starts_with("GuiSearch probe ")) << ListCell(kTargetList, r, 1);
    handles.insert(ListCell(kTargetList, r, 2));
  }
  EXPECT_EQ(handles, (std::set<std::string>{Handle(probe.Hwnd("top#1")), Handle(probe.Hwnd("top#2")),
                                            Handle(probe.Hwnd("top#3"))}));
  EXPECT_EQ(Text(kTargetCountLabel), "数据量：3");
  // The same search again adds nothing.
  Click(kFindWindowsButton);
  EXPECT_EQ(ListRows(kTargetList), 3);
  // Deleting the second row renumbers the rest.
  const std::string third = ListCell(kTargetList, 2, 2);
  SelectTargetRow(1);
  Click(kDeleteTargetButton);
  ASSERT_EQ(ListRows(kTargetList), 2);
  EXPECT_EQ(ListCell(kTargetList, 1, 0), "2");
  EXPECT_EQ(ListCell(kTargetList, 1, 2), third);
  EXPECT_EQ(Text(kTargetCountLabel), "数据量：2");
  // A pick of a listed window is a duplicate and goes.
  window->Targets().AddPickedWindow(reinterpret_cast<intptr_t>(probe.Hwnd("top#1")));
  EXPECT_EQ(ListRows(kTargetList), 2);
  Click(kClearTargetsButton);
  EXPECT_EQ(ListRows(kTargetList), 0);
  EXPECT_EQ(Text(kTargetCountLabel), "数据量：0");
  // A later pick starts again at 1.
  window->Targets().AddPickedWindow(reinterpret_cast<intptr_t>(probe.Hwnd("top#2")));
  EXPECT_EQ(ListCell(kTargetList, 0, 0), "1");
  EXPECT_EQ(ListCell(kTargetList, 0, 1), WindowText(probe.Hwnd("top#2")));
}

TEST_F(MainWindowTest, HideAndShowMoveTheListedWindows) {
  ProbeProcess probe(L"GuiHide probe", 2);
  ASSERT_TRUE(probe.Ready());
  SetWindowTextW(C(kKeywordEdit), L"GuiHide probe");
  Click(kFindWindowsButton);
  ASSERT_EQ(ListRows(kTargetList), 2);
  HWND first = reinterpret_cast<HWND>(std::stoll(ListCell(kTargetList, 0, 2)));
  HWND second = reinterpret_cast<HWND>(std::stoll(ListCell(kTargetList, 1, 2)));
  RECT before1, before2;
  GetWindowRect(first, &before1);
  GetWindowRect(second, &before2);
  const int width = before1.right - before1.left;
  const auto at = [](HWND h, LONG left, LONG top) {
    RECT r;
    GetWindowRect(h, &r);
    return r.left == left && r.top == top;
  };

  // The moves are carried out by the probe's own thread.
  Click(kHideAllButton);
  ASSERT_TRUE(PumpUntil([&] { return at(first, -9999, -9999) && at(second, -9999, -9999); }));
  for (HWND h : {first, second}) {
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, width);  // the size stays
    EXPECT_TRUE(IsWindowVisible(h));     // only the place changes
  }
  // Each comes back where it was.
  Click(kShowAllButton);
  EXPECT_TRUE(PumpUntil([&] { return at(first, before1.left, before1.top) && at(second, before2.left, before2.top); }));

  SelectTargetRow(1);
  Click(kHideSelectedButton);
  ASSERT_TRUE(PumpUntil([&] { return at(second, -9999, -9999); }));
  EXPECT_TRUE(at(first, before1.left, before1.top));
  Click(kShowSelectedButton);
  EXPECT_TRUE(PumpUntil([&] { return at(second, before2.left, before2.top); }));
}

TEST_F(MainWindowTest, StartRefusesAnEmptyScriptOrListAfterTidyingTheScript) {
  window->Script().SetActionText("\r\n\r\n  \r\n");
  Click(kStartButton);
  EXPECT_EQ(window->Script().ActionText(), "");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "请先在动作区添加相应的动作，再点击开始");
  EXPECT_EQ(shown[0].caption, "警告");
  EXPECT_EQ(shown[0].icon, static_cast<UINT>(MB_ICONERROR));

  window->Script().SetActionText("\r\n鼠标左键单击,1,1\r\n\r\n\r\n延时,1,毫秒\r\n");
  Click(kStartButton);
  EXPECT_EQ(window->Script().ActionText(), "鼠标左键单击,1,1\r\n延时,1,毫秒");
  EXPECT_EQ(Text(kActionCountLabel), "数量：2");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].text, "请先在多线程窗口查找窗口，再点击开始");
  EXPECT_TRUE(LogMessages().empty());
}

size_t Clicks(const ProbeProcess& probe) { return Only(probe.Records(), WM_LBUTTONDOWN, WM_LBUTTONDOWN).size(); }

TEST_F(MainWindowTest, StartPauseAndResumeDriveRealWorkersAndTheLogShowsThem) {
  ProbeProcess probe(L"GuiRun probe", 2);
  ASSERT_TRUE(probe.Ready());
  SetWindowTextW(C(kKeywordEdit), L"GuiRun probe");
  Click(kFindWindowsButton);
  ASSERT_EQ(ListRows(kTargetList), 2);
  window->Script().SetActionText("鼠标左键单击,50,50\r\n");
  SendMessageW(C(kEndlessCheck), BM_CLICK, 0, 0);
  ASSERT_TRUE(window->Snapshot().Endless());

  Click(kStartButton);
  ASSERT_TRUE(PumpUntil([&] { return Clicks(probe) >= 6; }));
  Click(kPauseButton);
  PumpFor(300);  // a line in progress finishes
  const size_t paused = Clicks(probe);
  PumpFor(700);
  EXPECT_EQ(Clicks(probe), paused);
  Click(kResumeButton);
  EXPECT_TRUE(PumpUntil([&] { return Clicks(probe) >= paused + 4; }));

  SendMessageW(C(kEndlessCheck), BM_CLICK, 0, 0);  // each worker ends after its pass
  EXPECT_TRUE(PumpUntil([&] { return !window->AnyWorkerRunning(); }, 30000));
  PumpFor(50);
  const std::vector<std::string> messages = LogMessages();
  for (const char* top : {"top#1", "top#2"}) {
    const std::string h = Handle(probe.Hwnd(top));
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "窗口【" + h + "】执行开始了"), 1) << h;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "窗口【" + h + "】执行完成了"), 1) << h;
  }
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "执行暂停了"), 1);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "脚本恢复执行"), 1);
  // The view shows the store, row by row.
  PumpUntil([&] { return ListRows(kLogList) == static_cast<int>(log.Size()); }, 2000);
  ASSERT_EQ(ListRows(kLogList), static_cast<int>(log.Size()));
  const std::vector<RunLogRow> rows = log.Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(ListCell(kLogList, static_cast<int>(i), 0), rows[i].timeText);
    EXPECT_EQ(ListCell(kLogList, static_cast<int>(i), 1), rows[i].message);
  }
}

// The list shows new rows a few times a second at most.
constexpr DWORD kLogViewDelayMs = 300;

TEST_F(MainWindowTest, TheLogViewFollowsNewRowsUnlessScrolledUpAndClears) {
  for (int i = 0; i < 200; ++i) log.Append("row " + std::to_string(i));
  PumpFor(kLogViewDelayMs);
  HWND list = C(kLogList);
  ASSERT_EQ(ListRows(kLogList), 200);
  const int perPage = ListView_GetCountPerPage(list);
  EXPECT_GE(ListView_GetTopIndex(list) + perPage, 200);  // the last row is in view
  // Rows from other threads arrive by notification.
  std::thread writer([&] {
    for (int i = 200; i < 300; ++i) log.Append("row " + std::to_string(i));
  });
  writer.join();
  PumpFor(kLogViewDelayMs);
  ASSERT_EQ(ListRows(kLogList), 300);
  EXPECT_GE(ListView_GetTopIndex(list) + perPage, 300);
  EXPECT_EQ(ListCell(kLogList, 299, 1), "row 299");
  // Scrolled up: new rows do not pull the view down.
  ListView_EnsureVisible(list, 0, FALSE);
  ASSERT_EQ(ListView_GetTopIndex(list), 0);
  log.Append("row 300");
  PumpFor(kLogViewDelayMs);
  EXPECT_EQ(ListRows(kLogList), 301);
  EXPECT_EQ(ListView_GetTopIndex(list), 0);

  // A double click empties the log; the next line starts a new list.
  SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 30));
  PumpFor(kLogViewDelayMs);
  EXPECT_EQ(log.Size(), 0u);
  EXPECT_EQ(ListRows(kLogList), 0);
  log.Append("after");
  PumpFor(kLogViewDelayMs);
  ASSERT_EQ(ListRows(kLogList), 1);
  EXPECT_EQ(ListCell(kLogList, 0, 1), "after");
  Click(kClearLogButton);
  PumpFor(kLogViewDelayMs);
  EXPECT_EQ(ListRows(kLogList), 0);
  // A cell asked for after the store shrank reads empty, not stale.
  EXPECT_EQ(ListCell(kLogList, 5, 1), "");
}

// Handles the notifications waiting in the queue; returns how many there were.
int TakePostedNotifications(HWND window) {
  int posts = 0;
  MSG msg;
  while (PeekMessageW(&msg, window, kAppNotify, kAppNotify, PM_REMOVE)) {
    ++posts;
    DispatchMessageW(&msg);
  }
  return posts;
}

// Any thread may append or clear: the view hears of it through one posted
// message however many changes came before the window looked, a clear too.
// The list shows them then, or a moment later when it showed rows just
// before (it redraws a few times a second at most).
TEST_F(MainWindowTest, TheLogViewHearsOfOtherThreadsChangesThroughOnePost) {
  PumpFor(0);
  const auto shows = [&](int rows) { return PumpUntil([&] { return ListRows(kLogList) == rows; }, 2000); };
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) log.Append("writer " + std::to_string(t));
    });
  }
  for (std::thread& w : writers) w.join();
  EXPECT_EQ(TakePostedNotifications(window->Handle()), 1);
  EXPECT_TRUE(shows(2000));
  EXPECT_EQ(TakePostedNotifications(window->Handle()), 0);

  std::thread([&] { log.Clear(); }).join();
  EXPECT_EQ(TakePostedNotifications(window->Handle()), 1);
  EXPECT_TRUE(shows(0));

  std::thread([&] { log.Append("after the clear"); }).join();
  EXPECT_EQ(TakePostedNotifications(window->Handle()), 1);
  ASSERT_TRUE(shows(1));
  EXPECT_EQ(ListCell(kLogList, 0, 1), "after the clear");
}

TEST_F(MainWindowTest, TheCountdownOfAWorkerReachesItsLabel) {
  std::thread worker([&] { window->Snapshot().ShowCountdown("2.5"); });
  worker.join();
  PumpFor(50);
  EXPECT_EQ(Text(kCountdownLabel), "2.5");
}

TEST_F(MainWindowTest, CloseBoxAndExitButtonAskForTheOneWayOut) {
  Click(kExitButton);
  SendMessageW(window->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(exits, 2);
  EXPECT_TRUE(IsWindow(window->Handle()));  // the exit path decides what ends
}

struct RecordingOpener : LinkOpener {
  std::vector<std::string> opened;
  void Open(const std::string& address) override { opened.push_back(address); }
};

// One fetch at the end of the creation serves the caption and, once the
// window has opened, the advertisement; the help menu fetches afresh.
TEST(MainWindowInfoDocument, CaptionAdvertisementAndHelpComeFromTheDocument) {
  LoopbackHttpServer server(HttpResponse("HTTP/1.1 200 OK",
                                         "【标题后缀】官方网站 vorrel.example【/标题后缀】\r\n"
                                         "【广告开关】开【/广告开关】【广告链接】https://ad.example/p【/广告链接】\r\n"
                                         "【操作说明】第一步<br>第二步【/操作说明】\r\n"));
  wchar_t offline[2048] = {};
  GetEnvironmentVariableW(L"VORREL_INFO_URL", offline, 2048);
  SetEnvironmentVariableW(L"VORREL_INFO_URL", Widen(server.Url("/vorrel-info.txt")).c_str());
  RecordingOpener opener;
  MainWindowHooks hooks;
  hooks.linkOpener = &opener;
  RunLog log;
  auto window = std::make_unique<MainWindow>(log, hooks);
  ASSERT_TRUE(window->Create());
  EXPECT_EQ(WindowText(window->Handle()), std::string(kMainCaption) + "  官方网站 vorrel.example");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_TRUE(server.Requests()[0].starts_with("GET /vorrel-info.txt HTTP/1.1\r\n")) << server.Requests()[0];
  EXPECT_TRUE(opener.opened.empty()) << "the advertisement waits until the window has opened";

  window->CheckAdvertisement();
  EXPECT_EQ(opener.opened, std::vector<std::string>{"https://ad.example/p"});
  EXPECT_EQ(server.Requests().size(), 1u);

  SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(kInstructionsItem, 0), 0);
  HWND help = window->Help().Handle();
  ASSERT_TRUE(help);
  EXPECT_EQ(GetWindow(help, GW_OWNER), window->Handle());
  EXPECT_EQ(WindowText(GetDlgItem(help, help_window::kHelpTextBox)), "第一步\r\n第二步");
  EXPECT_EQ(server.Requests().size(), 2u);
  // The tutorial line opens through the window's opener and closes the help.
  HWND tutorial = GetDlgItem(help, help_window::kTutorialLabel);
  SendMessageW(tutorial, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(tutorial, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(IsWindow(help));
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_EQ(opener.opened[1], TutorialPageUrl());
  // "视频教程" needs no document.
  SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(kVideoTutorialItem, 0), 0);
  EXPECT_EQ(opener.opened.size(), 3u);
  EXPECT_EQ(server.Requests().size(), 2u);

  window.reset();
  SetEnvironmentVariableW(L"VORREL_INFO_URL", offline);
}

TEST_F(MainWindowTest, TrayRoundTripAClickOrADoubleClickRestoresCentred) {
  ShowWindow(window->Handle(), SW_SHOWNORMAL);
  PumpFor(50);
  // By the tray's messages. People double-click tray icons by habit: the
  // double click brings the window back as the click does, at once, and its
  // second half brings nothing back again.
  const struct {
    const char* what;
    std::vector<UINT> messages;
  } clicks[] = {
      {"a click", {WM_LBUTTONUP}},
      {"a double click", {WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
      {"a double click whose first release was lost", {WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
  };
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.what);
    Command(kMinimiseToTrayItem);
    PumpFor(50);
    ASSERT_TRUE(window->Tray().IconShown());
    ASSERT_FALSE(IsWindowVisible(window->Handle()));
    EXPECT_TRUE(IsIconic(window->Handle()));
    window->Tray().RestoreFromTray(3);  // the right button opens the menu only
    EXPECT_FALSE(IsWindowVisible(window->Handle()));

    for (UINT message : click.messages) SendMessageW(window->Handle(), kAppTray, 1, message);
    PumpFor(50);  // well within the double-click time
    EXPECT_TRUE(IsWindowVisible(window->Handle()));
    EXPECT_FALSE(IsIconic(window->Handle()));
    RECT r;
    GetWindowRect(window->Handle(), &r);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
    EXPECT_TRUE(window->Tray().IconShown());  // the icon stays after the restore
  }
}

TEST_F(MainWindowTest, TheScheduleStripShowsWhenTheWindowGrowsByItsHeight) {
  RECT before, client;
  GetWindowRect(window->Handle(), &before);
  window->SetScheduleStripOpen(true);
  GetClientRect(window->Handle(), &client);
  EXPECT_EQ(client.bottom, Scale(kMainClientHeight + kScheduleStripHeight, window->Dpi()));
  const RECT strip = PlaceOf(C(kScheduleCountdownLabel));
  EXPECT_LE(strip.bottom, client.bottom);
  RECT after;
  GetWindowRect(window->Handle(), &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + Scale(kScheduleStripHeight, window->Dpi()));
  window->SetScheduleStripOpen(false);
  GetWindowRect(window->Handle(), &after);
  EXPECT_EQ(after.bottom, before.bottom);
}

}  // namespace
}  // namespace vorrel::testing

namespace vorrel::testing {
namespace {

TEST_F(MainWindowTest, AMillionLogRowsAreShownWithoutBeingCopied) {
  for (int i = 0; i < 1000000; ++i) log.Append("worker line");
  log.Append("the last one");
  PumpFor(50);
  // Past its cap the log has dropped its oldest block and says so on top.
  const int rows = static_cast<int>(log.Size());
  ASSERT_GT(log.DroppedRows(), 0u);
  ASSERT_EQ(ListRows(kLogList), rows);
  EXPECT_EQ(ListCell(kLogList, 0, 1), DroppedRowsText(log.DroppedRows()));
  EXPECT_EQ(ListCell(kLogList, rows - 1, 1), "the last one");
  HWND list = C(kLogList);
  EXPECT_GE(ListView_GetTopIndex(list) + ListView_GetCountPerPage(list), rows);
}

TEST(AdministratorRightsWin, TheTestReadsARealToken) {
  // Wine runs programs elevated, as an administrator started "as
  // administrator" on Windows.
  EXPECT_TRUE(CheckAdministratorRights(0));
  EXPECT_TRUE(CheckAdministratorRights(-1));
  EXPECT_TRUE(CheckAdministratorRights(static_cast<int>(GetCurrentProcessId())));
  // A process that cannot be opened fails the test.
  EXPECT_FALSE(CheckAdministratorRights(0x7FFFFFF0));
}

}  // namespace
}  // namespace vorrel::testing

namespace vorrel::testing {
namespace {

TEST_F(MainWindowTest, TheCrosshairListsTheInnermostWindowWhereTheMouseIsReleased) {
  ProbeProcess probe(L"GuiPick probe");
  ASSERT_TRUE(probe.Ready());
  const ProbeWindow& nested = probe.Window("nested");
  SetForegroundWindow(probe.Hwnd("top"));
  PumpFor(100);
  HWND picture = C(kPickerPicture);
  SendMessageW(picture, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), picture);  // the release arrives wherever it happens
  SetCursorPos(nested.clientOrigin.x + 10, nested.clientOrigin.y + 10);
  SendMessageW(picture, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), nullptr);
  ASSERT_EQ(ListRows(kTargetList), 1);
  EXPECT_EQ(ListCell(kTargetList, 0, 0), "1");
  EXPECT_EQ(ListCell(kTargetList, 0, 2), Handle(nested.hwnd));
  EXPECT_EQ(Text(kTargetCountLabel), "数据量：1");
  // The same window again is a duplicate and goes.
  SendMessageW(picture, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(picture, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(ListRows(kTargetList), 1);
  // A release without a press first lists nothing.
  SendMessageW(picture, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(ListRows(kTargetList), 1);
}

}  // namespace
}  // namespace vorrel::testing

namespace vorrel::testing {
namespace {

bool menuSeen = false;

// Runs inside the menu's own loop: notes the menu and picks its first item.
void CALLBACK ChooseFirstMenuItem(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  HWND menu = FindWindowW(L"#32768", nullptr);
  menuSeen = menu && IsWindowVisible(menu);
  if (!menu) {
    EndMenu();
    return;
  }
  PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
}

TEST_F(MainWindowTest, ARightClickOnTheActionAreaOffersTheScriptMenu) {
  ShowWindow(window->Handle(), SW_SHOWNORMAL);
  PumpFor(50);
  menuSeen = false;
  SetTimer(nullptr, 0, 300, ChooseFirstMenuItem);
  SendMessageW(C(kActionArea), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
  PumpFor(100);
  EXPECT_TRUE(menuSeen);
  // The first item of "脚本" is "打开脚本": the open dialog was asked for.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "open:");
}

}  // namespace
}  // namespace vorrel::testing

namespace vorrel::testing {
namespace {

TEST_F(MainWindowTest, ClearingAsksOnlyAboutUnsavedWork) {
  Click(kClearScriptButton);  // an empty area: nothing to ask
  EXPECT_TRUE(questions.empty());
  window->Script().SetActionText("延时,1,秒钟\r\n");
  yes = false;
  Click(kClearScriptButton);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "动作区的脚本还没有保存，确定要清空吗？");
  EXPECT_EQ(window->Script().ActionText(), "延时,1,秒钟\r\n");  // "否" keeps it
  yes = true;
  Click(kClearScriptButton);
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(window->Script().ActionText(), "");

  // Saved, it clears without a question; changed after the save, it asks.
  window->Script().SetActionText("延时,2,秒钟");
  const std::wstring file = TempFilePath(L"clear") + L".txt";
  answers.push_back(Narrow(file));
  Click(kSaveScriptButton);
  Click(kClearScriptButton);
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(window->Script().ActionText(), "");
  answers.push_back(Narrow(file));
  Click(kOpenScriptButton);
  EXPECT_EQ(window->Script().ActionText(), "延时,2,秒钟");
  window->Script().AppendActionLine("延时,3,秒钟\r\n");
  yes = false;
  Click(kClearScriptButton);
  EXPECT_EQ(questions.size(), 3u);
  EXPECT_NE(window->Script().ActionText(), "");
  DeleteFileW(file.c_str());
}

TEST_F(MainWindowTest, ALoopCountThatIsNoWholeNumberIsRefusedWithAMessage) {
  ProbeProcess probe(L"LoopCount probe", 1);
  ASSERT_TRUE(probe.Ready());
  SetWindowTextW(C(kKeywordEdit), L"LoopCount probe");
  Click(kFindWindowsButton);
  window->Script().SetActionText("鼠标左键单击,50,50");
  for (const wchar_t* bad : {L"abc", L"0", L"abc-5"}) {
    SetWindowTextW(C(kLoopCountEdit), bad);
    Click(kStartButton);
    ASSERT_FALSE(shown.empty()) << Narrow(bad);
    EXPECT_EQ(shown.back().text, "循环次数要填1或更大的整数，或者勾选“无限次数”");
    EXPECT_FALSE(window->AnyWorkerRunning());
  }
  EXPECT_EQ(shown.size(), 3u);
  PumpFor(100);
  EXPECT_EQ(Clicks(probe), 0u);
  const std::vector<std::string> messages = LogMessages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "没有开始：循环次数“abc”不是1或更大的整数"), 1);
}

// "停止运行" ends every worker of an endless run, each letting go of what
// it holds and saying so; "开始" during the run says why nothing starts,
// and after the stop starts afresh.
TEST_F(MainWindowTest, StopRunEndsEveryWorkerAndAStartBeginsAfresh) {
  ProbeProcess probe(L"StopRun probe", 2);
  ASSERT_TRUE(probe.Ready());
  SetWindowTextW(C(kKeywordEdit), L"StopRun probe");
  Click(kFindWindowsButton);
  ASSERT_EQ(ListRows(kTargetList), 2);
  window->Script().SetActionText("键盘按键按住,Shift键\r\n鼠标左键单击,50,50\r\n延时,1,小时");
  Click(kEndlessCheck);
  Click(kStartButton);
  ASSERT_TRUE(PumpUntil([&] { return Clicks(probe) >= 2; }));
  Click(kStartButton);
  EXPECT_EQ(LogMessages().back(), "2个窗口还在运行，没有重新开始；要重新开始，请先停止运行");

  Command(kStopRunItem);
  EXPECT_TRUE(PumpUntil([&] { return !window->AnyWorkerRunning(); }, 10000)) << "an hour's delay held a worker";
  PumpFor(50);
  std::vector<std::string> messages = LogMessages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(),
                       "停止运行：正在停止2个窗口，各自做完手上的动作、松开按住的键后结束"),
            1);
  const auto released = [&](const std::vector<ProbeRecord>& records, const std::string& top) {
    UINT last = 0;
    for (const ProbeRecord& r : records) {
      if (!r.sent && r.window.ends_with(top) && (r.msg == WM_KEYDOWN || r.msg == WM_KEYUP) && r.wParam == VK_SHIFT) {
        last = r.msg;
      }
    }
    return last == WM_KEYUP;
  };
  const auto bothReleased = [&](const std::vector<ProbeRecord>& records) {
    return released(records, "#1") && released(records, "#2");
  };
  EXPECT_TRUE(bothReleased(probe.WaitFor(bothReleased, 10000))) << "Shift left down";
  for (const char* top : {"top#1", "top#2"}) {
    const std::string h = Handle(probe.Hwnd(top));
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "窗口【" + h + "】已停止运行"), 1) << h;
  }

  const size_t before = Clicks(probe);
  Click(kStartButton);
  EXPECT_TRUE(PumpUntil([&] { return Clicks(probe) >= before + 2; }));
  messages = LogMessages();
  for (const char* top : {"top#1", "top#2"}) {
    const std::string h = Handle(probe.Hwnd(top));
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "窗口【" + h + "】执行开始了"), 2) << h;
  }
  window->StopRun();
  EXPECT_TRUE(PumpUntil([&] { return !window->AnyWorkerRunning(); }, 10000));
  EXPECT_TRUE(shown.empty());
}

TEST_F(MainWindowTest, TheTrayMenuOffersStopRun) {
  ShowWindow(window->Handle(), SW_SHOWNORMAL);
  PumpFor(50);
  menuSeen = false;
  SetTimer(nullptr, 0, 300, ChooseFirstMenuItem);
  SendMessageW(window->Handle(), kAppTray, 1, WM_RBUTTONUP);
  PumpFor(100);
  EXPECT_TRUE(menuSeen);
  // The first item is "停止运行"; nothing runs, and the log says so.
  EXPECT_EQ(LogMessages(), std::vector<std::string>{"停止运行：没有正在运行的窗口"});
  EXPECT_EQ(exits, 0);
}

}  // namespace
}  // namespace vorrel::testing
