// Room to see the run: the real main window resized, maximised, kept at
// its size and place across a restart and never smaller than designed; the
// log's rows copied and saved; and the window "检查窗口" with the findings
// for windows that are hung, minimised, hidden, closed, with disabled and
// hidden children and points outside.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "message_pump.h"
#include "diagnosis_output.h"
#include "probe_process.h"
#include "program_process.h"
#include "ui/hotkeys/settings_file_win32.h"
#include "ui/main_window/diagnosis_window_layout.h"
#include "ui/main_window/main_window_layout.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/window_place.h"

namespace vorrel::testing {
namespace {

namespace dw = diagnosis_window;


RECT PlaceOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

Place PlaceOfControl(HWND control) {
  const RECT r = PlaceOf(control);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

SIZE ClientSize(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return {r.right, r.bottom};
}

class MainWindowRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    settingsPath = TempFilePath(L"room-user") + L".ini";
    keptScriptPath = TempFilePath(L"room-kept") + L".txt";
    RemoveKeptFiles(keptScriptPath);
  }
  void TearDown() override {
    Close();
    DeleteFileW(settingsPath.c_str());
    RemoveKeptFiles(keptScriptPath);
  }
  void Open() {
    MainWindowHooks hooks;
    hooks.showMessage = [this](const std::string& t, const std::string&, UINT) { shown.push_back(t); };
    hooks.requestExit = [this] { window->CloseForExit(); };
    hooks.askLogFile = [this](HWND, std::string& path) {
      asked.push_back(path);
      if (answer.empty()) return false;
      path = answer;
      return true;
    };
    hooks.showRunNotice = [this](const std::string& text) { notices.push_back(text); };
    hooks.settingsPath = settingsPath;
    hooks.keptScriptPath = keptScriptPath;
    window = std::make_unique<MainWindow>(log, hooks);
    ASSERT_TRUE(window->Create());
    ShowWindow(window->Handle(), window->ShowCommandFor(SW_SHOWNORMAL));
    PumpFor(50);
  }
  // As the close box closes it: the settings are written.
  void Close() {
    if (!window) return;
    SendMessageW(window->Handle(), WM_CLOSE, 0, 0);
    window.reset();
  }
  HWND C(int id) const { return window->Control(id); }
  void Command(int id) { SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  void Resize(int width, int height) {
    SetWindowPos(window->Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpFor(30);
  }
  RECT Outer() const {
    RECT r;
    GetWindowRect(window->Handle(), &r);
    return r;
  }
  // Every control where its anchors put it for the window's growth.
  void ExpectEveryControlFollows(const std::string& when) {
    const Growth growth = window->CurrentGrowth();
    for (const LayoutRow& row : MainLayout()) {
      if (!IsWindowRow(row)) continue;
      EXPECT_EQ(PlaceOfControl(C(row.id)), GrownPlace(MainLayout(), row, window->Dpi(), growth))
          << row.name << " " << when;
    }
  }

  std::wstring settingsPath, keptScriptPath;
  RunLog log;
  std::unique_ptr<MainWindow> window;
  std::vector<std::string> shown, asked, notices;
  std::string answer;
};

TEST_F(MainWindowRoom, TheControlsGrowWithTheWindowAndComeBackAtTheDesignedSize) {
  Open();
  const RECT start = Outer();
  const SIZE designed{Scale(kMainClientWidth, window->Dpi()), Scale(kMainClientHeight, window->Dpi())};
  EXPECT_EQ(ClientSize(window->Handle()).cx, designed.cx);
  EXPECT_EQ(ClientSize(window->Handle()).cy, designed.cy);
  EXPECT_EQ(window->CurrentGrowth(), (Growth{0, 0}));
  // At the designed size each control stands where the table designs it.
  for (const LayoutRow& row : MainLayout()) {
    if (IsWindowRow(row))
      EXPECT_EQ(PlaceOfControl(C(row.id)), Scale(PlaceInWindow(MainLayout(), row), window->Dpi())) << row.name;
  }
  const Place logBefore = PlaceOfControl(C(kLogList));
  const Place areaBefore = PlaceOfControl(C(kActionArea));
  const Place openBefore = PlaceOfControl(C(kOpenScriptButton));
  const Place startBefore = PlaceOfControl(C(kStartButton));
  const int titleBefore = ListView_GetColumnWidth(C(kTargetList), 1);
  const int messageBefore = ListView_GetColumnWidth(C(kLogList), 1);

  Resize(start.right - start.left + 301, start.bottom - start.top + 201);
  EXPECT_EQ(window->CurrentGrowth(), (Growth{301, 201}));
  ExpectEveryControlFollows("grown by 301 x 201");
  EXPECT_EQ(PlaceOfControl(C(kLogList)).width, logBefore.width + 301);
  EXPECT_EQ(PlaceOfControl(C(kLogList)).height, logBefore.height + 100);
  EXPECT_EQ(PlaceOfControl(C(kActionArea)).height, areaBefore.height + 101);
  EXPECT_EQ(PlaceOfControl(C(kOpenScriptButton)).left, openBefore.left + 301);
  EXPECT_EQ(PlaceOfControl(C(kStartButton)), startBefore);
  // The columns that give way take what their lists grew.
  EXPECT_EQ(ListView_GetColumnWidth(C(kTargetList), 1), titleBefore + 301);
  EXPECT_EQ(ListView_GetColumnWidth(C(kLogList), 1), messageBefore + 301);

  ShowWindow(window->Handle(), SW_MAXIMIZE);
  PumpFor(50);
  EXPECT_TRUE(IsZoomed(window->Handle()));
  EXPECT_GT(window->CurrentGrowth().width, 0);
  ExpectEveryControlFollows("maximised");

  ShowWindow(window->Handle(), SW_RESTORE);
  PumpFor(30);
  Resize(start.right - start.left, start.bottom - start.top);
  EXPECT_EQ(window->CurrentGrowth(), (Growth{0, 0}));
  for (const LayoutRow& row : MainLayout()) {
    if (IsWindowRow(row))
      EXPECT_EQ(PlaceOfControl(C(row.id)), Scale(PlaceInWindow(MainLayout(), row), window->Dpi())) << row.name;
  }
  EXPECT_EQ(ListView_GetColumnWidth(C(kTargetList), 1), titleBefore);
  EXPECT_EQ(ListView_GetColumnWidth(C(kLogList), 1), messageBefore);
}

TEST_F(MainWindowRoom, NeverSmallerThanDesignedNorWithTheStripOpen) {
  Open();
  const RECT start = Outer();
  MINMAXINFO info{};
  SendMessageW(window->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, start.right - start.left);
  EXPECT_EQ(info.ptMinTrackSize.y, start.bottom - start.top);
  // A drag of the frame to a smaller size stops at the designed one.
  RECT smaller{start.left, start.top, start.left + 200, start.top + 150};
  SendMessageW(window->Handle(), WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&smaller));
  Resize(300, 200);
  EXPECT_EQ(ClientSize(window->Handle()).cx, Scale(kMainClientWidth, window->Dpi()));
  EXPECT_EQ(ClientSize(window->Handle()).cy, Scale(kMainClientHeight, window->Dpi()));
  // The strip opened: the least size holds it too; grown and maximised, it
  // keeps to the bottom.
  Command(kScheduleButton);
  PumpFor(30);
  EXPECT_EQ(ClientSize(window->Handle()).cy, Scale(kMainClientHeight + kScheduleStripHeight, window->Dpi()));
  SendMessageW(window->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.y, Outer().bottom - Outer().top);
  Resize(Outer().right - Outer().left + 100, Outer().bottom - Outer().top + 80);
  EXPECT_EQ(window->CurrentGrowth(), (Growth{100, 80}));
  ExpectEveryControlFollows("with the strip, grown");
  const Place check = PlaceOfControl(C(kScheduleCheck));
  EXPECT_EQ(check.Bottom(),
            ClientSize(window->Handle()).cy -
                (Scale(kMainClientHeight + kScheduleStripHeight, window->Dpi()) - Scale(513 + 24, window->Dpi())));
  Command(kScheduleButton);
  PumpFor(30);
  EXPECT_EQ(window->CurrentGrowth(), (Growth{100, 80}));
  ExpectEveryControlFollows("the strip closed again");
}

TEST_F(MainWindowRoom, SizeAndPlaceSurviveARestartAndAPlaceOffScreenComesBack) {
  Open();
  const RECT start = Outer();
  const int width = start.right - start.left + 240, height = start.bottom - start.top + 130;
  SetWindowPos(window->Handle(), nullptr, 140, 90, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  PumpFor(30);
  const RECT moved = Outer();
  Close();
  const std::optional<KeptWindowPlace> kept = ParseWindowPlace(LoadSettingValue(settingsPath, kWindowPlaceKey));
  ASSERT_TRUE(kept.has_value()) << LoadSettingValue(settingsPath, kWindowPlaceKey);
  EXPECT_FALSE(kept->maximised);

  Open();
  EXPECT_EQ(Outer().left, moved.left);
  EXPECT_EQ(Outer().top, moved.top);
  EXPECT_EQ(Outer().right - Outer().left, width);
  EXPECT_EQ(Outer().bottom - Outer().top, height);
  EXPECT_EQ(window->CurrentGrowth(), (Growth{240, 130}));
  ExpectEveryControlFollows("after the restart");

  // Maximised at the end: maximised at the next start, its own size kept
  // for when it is restored.
  ShowWindow(window->Handle(), SW_MAXIMIZE);
  PumpFor(30);
  Close();
  Open();
  EXPECT_TRUE(IsZoomed(window->Handle()));
  ShowWindow(window->Handle(), SW_RESTORE);
  PumpFor(30);
  EXPECT_EQ(Outer().right - Outer().left, width);
  EXPECT_EQ(Outer().left, moved.left);
  Close();

  // Kept on a monitor that is no longer there: on the primary, where the
  // window opens by design, with the size it had.
  SaveSettingValue(settingsPath, kWindowPlaceKey, FormatWindowPlace({{-9000, 4000, width, height}, kept->dpi, false}));
  Open();
  const Place designed = Scale(kMainWindowPlace, window->Dpi());
  EXPECT_EQ(Outer().left, designed.left);
  EXPECT_EQ(Outer().top, designed.top);
  EXPECT_EQ(Outer().right - Outer().left, width);
  Close();

  // A value that is no place opens the window as designed.
  SaveSettingValue(settingsPath, kWindowPlaceKey, "140,90,-5,height");
  Open();
  EXPECT_EQ(Outer().left, designed.left);
  EXPECT_EQ(window->CurrentGrowth(), (Growth{0, 0}));
}

std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "(no clipboard)";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = Narrow(chars);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void PutOnClipboard(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

void Select(HWND list, std::initializer_list<int> rows) {
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
  for (int row : rows) ListView_SetItemState(list, row, LVIS_SELECTED, LVIS_SELECTED);
}

TEST_F(MainWindowRoom, TheSelectedLogRowsAreCopiedAsText) {
  Open();
  log.Append("窗口【1001】开始执行了", 1001);
  log.Append("第2行：找不到图片 a.bmp", 1001);
  log.Append("执行完成了");
  ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(C(kLogList)) == 3; }));
  const std::vector<RunLogRow> rows = log.Rows();

  // Several rows at once, from the right-click menu's item.
  Select(C(kLogList), {0, 2});
  PutOnClipboard(L"before");
  Command(kCopyLogItem);
  EXPECT_EQ(ClipboardText(), rows[0].timeText + "\t窗口【1001】开始执行了\r\n" + rows[2].timeText + "\t执行完成了\r\n");

  // Ctrl+C in the list.
  Select(C(kLogList), {1});
  SetFocus(C(kLogList));
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(C(kLogList), WM_KEYDOWN, 'C', 1);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  PumpFor(10);
  EXPECT_EQ(ClipboardText(), rows[1].timeText + "\t第2行：找不到图片 a.bmp\r\n");

  // Nothing selected: the clipboard keeps what it held.
  Select(C(kLogList), {});
  PutOnClipboard(L"kept");
  Command(kCopyLogItem);
  EXPECT_EQ(ClipboardText(), "kept");
}

TEST_F(MainWindowRoom, TheLogIsSavedAsUtf8WithABomAndAFailedSaveSaysSoAndLosesNothing) {
  Open();
  log.Append("窗口【1001】开始执行了", 1001);
  log.Append("执行完成了");
  ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(C(kLogList)) == 2; }));
  const std::vector<RunLogRow> rows = log.Rows();
  const std::string path = Narrow(TempFilePath(L"room-log")) + ".txt";
  answer = path;
  Command(kSaveLogItem);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "运行日志.txt");
  std::string bytes, error;
  ASSERT_TRUE(ReadWholeFile(path, bytes, error)) << error;
  EXPECT_EQ(bytes,
            "\xEF\xBB\xBF" + rows[0].timeText + "\t窗口【1001】开始执行了\r\n" + rows[1].timeText + "\t执行完成了\r\n");
  EXPECT_TRUE(shown.empty());

  // A folder that does not exist: said, and the log and the saved file stay.
  answer = path + ".missing\\log.txt";
  Command(kSaveLogItem);
  EXPECT_EQ(asked.back(), path);  // the dialog starts from the last name
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("日志没有保存：" + answer + "\r\n", 0), 0u) << shown[0];
  EXPECT_EQ(log.Size(), 2u);
  std::string again;
  ASSERT_TRUE(ReadWholeFile(path, again, error));
  EXPECT_EQ(again, bytes);
  // Cancelled: nothing written, nothing said.
  answer.clear();
  Command(kSaveLogItem);
  EXPECT_EQ(shown.size(), 1u);
  DeleteFileW(Widen(path).c_str());
}

// The findings text the window shows, once its check has ended.
std::string Findings(MainWindow& window) {
  EXPECT_TRUE(PumpUntil([&] { return !window.Diagnosis().Checking(); }, 30000)) << "the check never ended";
  return WindowText(window.Diagnosis().Control(dw::kFindingsBox));
}

TEST_F(MainWindowRoom, CheckWindowsShowsEachLineAgainstTheWindowAndItsChildren) {
  ProbeProcess probe(L"Room lines probe");
  ASSERT_TRUE(probe.Ready());
  const HWND top = probe.Hwnd("top");
  Open();
  window->Targets().AddPickedWindow(reinterpret_cast<intptr_t>(top));
  window->Script().SetActionText(
      "鼠标左键单击,35,35\r\n"    // 1: the nested child
      "鼠标左键单击,250,30\r\n"   // 2: the disabled child
      "鼠标左键单击,250,100\r\n"  // 3: the hidden child
      "鼠标右键单击,450,10\r\n"   // 4: outside the 400 x 300 client area
      "\r\n"
      "鼠标左键单击,20,175\r\n"  // 6: the edit field
      "键盘输入文本,你好");      // 7
  Command(kCheckWindowsItem);
  const HWND shownWindow = window->Diagnosis().Handle();
  ASSERT_NE(shownWindow, nullptr);
  EXPECT_TRUE(IsWindowVisible(shownWindow));
  EXPECT_EQ(WindowText(shownWindow), dw::kCaption);
  const std::string text = Findings(*window);
  EXPECT_EQ(text.rfind("按动作区的脚本逐行检查（行号是动作区里的行号）。\r\n\r\n", 0), 0u) << text;
  const std::string block = BlockOf(text, top, "\r\n");
  const std::string expected[] = {
      "窗口【" + HandleText(top) + "】 Room lines probe\r\n",
      "  【提示】第1行 点击处：点 (35, 35) 的鼠标消息会送到 VorrelProbeChild\r\n",
      "  【妨碍】第2行 禁用：点 (250, 30) 处的控件 VorrelProbeChild 已禁用：鼠标消息会送到窗口本身，不会送到它\r\n",
      "  【妨碍】第3行 控件隐藏：点 (250, 100) 处的控件 VorrelProbeChild 已隐藏：鼠标消息会送到窗口本身，不会送到它\r\n",
      "  【妨碍】第4行 窗口外：点 (450, 10) 不在窗口的客户区（400×300）里：落不到窗口里\r\n",
      "  【提示】第6行 点击处：点 (20, 175) 的鼠标消息会送到 Edit\r\n",
      "  【提示】第7行 按键去向：按键会送到 Edit（可以输入文字）\r\n",
  };
  size_t at = 0;
  for (const std::string& line : expected) {
    const size_t next = block.find(line, at);
    EXPECT_NE(next, std::string::npos) << line << "\n" << block;
    if (next != std::string::npos) at = next + line.size();
  }
  EXPECT_EQ(WindowText(window->Diagnosis().Control(dw::kSummaryLabel)), "共检查了 1 个窗口，其中 1 个有妨碍运行的问题");
  // Closed, it is kept for the next check.
  SendMessageW(shownWindow, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(shownWindow));
  EXPECT_TRUE(IsWindow(shownWindow));
}

TEST_F(MainWindowRoom, CheckWindowsOfTheSelectedRowsOrAllHungMinimisedHiddenAndClosed) {
  ProbeProcess fine(L"Room fine probe"), hung(L"Room hung probe"), minimised(L"Room minimised probe"),
      hidden(L"Room hidden probe"), closed(L"Room closed probe");
  ASSERT_TRUE(fine.Ready() && hung.Ready() && minimised.Ready() && hidden.Ready() && closed.Ready());
  Open();
  for (const ProbeProcess* p : {&fine, &hung, &minimised, &hidden, &closed}) {
    window->Targets().AddPickedWindow(reinterpret_cast<intptr_t>(p->Hwnd("top")));
  }
  const HWND closedTop = closed.Hwnd("top");
  closed.Quit();
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(closedTop); }));
  ShowWindow(minimised.Hwnd("top"), SW_MINIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(minimised.Hwnd("top")) != FALSE; }));
  ShowWindow(hidden.Hwnd("top"), SW_HIDE);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(hidden.Hwnd("top")); }));
  // The window that will work in front of everything, where it is seen
  // whole: a covered window's capture comes back black under Wine.
  SetWindowPos(fine.Hwnd("top"), HWND_TOPMOST, 600, 420, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  PumpFor(300);

  // The action area empty: the windows alone. The first row selected: it
  // alone is checked.
  ListView_SetItemState(C(kTargetList), 0, LVIS_SELECTED, LVIS_SELECTED);
  Command(kCheckWindowsItem);
  std::string text = Findings(*window);
  EXPECT_EQ(text, "动作区是空的：只检查了窗口本身。\r\n\r\n窗口【" + HandleText(fine.Hwnd("top")) +
                      "】 Room fine probe\r\n  没有发现问题\r\n\r\n");
  EXPECT_EQ(WindowText(window->Diagnosis().Control(dw::kSummaryLabel)), "共检查了 1 个窗口，没有妨碍运行的问题");

  // None selected: every row, in the list's order, against the script.
  ListView_SetItemState(C(kTargetList), -1, 0, LVIS_SELECTED);
  window->Script().SetActionText("鼠标左键单击,20,20\r\n鼠标左键单击,420,20\r\n键盘单个按键,A键,1");
  hung.Hang(8000);
  Command(kCheckWindowsItem);
  // While it looks, the main window answers and the findings come in.
  EXPECT_TRUE(window->Diagnosis().Checking());
  text = Findings(*window);
  size_t order = 0;
  for (const ProbeProcess* p : {&fine, &hung, &minimised, &hidden}) {
    const size_t at = text.find("窗口【" + HandleText(p->Hwnd("top")) + "】");
    EXPECT_NE(at, std::string::npos) << text;
    EXPECT_GT(at, order) << text;
    order = at;
  }
  EXPECT_GT(text.find("窗口【" + HandleText(closedTop) + "】"), order) << text;
  EXPECT_TRUE(Holds(BlockOf(text, fine.Hwnd("top"), "\r\n"),
                    "  【妨碍】第2行 窗口外：点 (420, 20) 不在窗口的客户区（400×300）里"))
      << text;
  const std::string hungBlock = BlockOf(text, hung.Hwnd("top"), "\r\n");
  EXPECT_TRUE(Holds(hungBlock, "  【妨碍】未响应：窗口 2 秒内没有回应")) << hungBlock;
  EXPECT_FALSE(Holds(hungBlock, "按键去向：")) << hungBlock;
  EXPECT_TRUE(Holds(BlockOf(text, minimised.Hwnd("top"), "\r\n"),
                    "  【提示】最小化：窗口已最小化：消息照常送达，但截不到它的画面，找图行找不到任何图片\r\n"))
      << text;
  EXPECT_TRUE(Holds(BlockOf(text, hidden.Hwnd("top"), "\r\n"), "  【提示】已隐藏：窗口已隐藏：按键照常送达")) << text;
  EXPECT_EQ(BlockOf(text, closedTop, "\r\n"),
            "窗口【" + HandleText(closedTop) +
                "】 Room closed probe\r\n  【妨碍】不存在：没有这个窗口：它已经关闭，或者句柄不对\r\n");
  EXPECT_EQ(WindowText(window->Diagnosis().Control(dw::kSummaryLabel)), "共检查了 5 个窗口，其中 5 个有妨碍运行的问题");

  // "重新检查": the same windows again, the hung one answering by now or not.
  SendMessageW(window->Diagnosis().Control(dw::kRecheckButton), BM_CLICK, 0, 0);
  EXPECT_EQ(Findings(*window).find("窗口【" + HandleText(fine.Hwnd("top")) + "】"),
            text.find("窗口【" + HandleText(fine.Hwnd("top")) + "】"));
}

TEST_F(MainWindowRoom, AnEmptyListIsSaidSo) {
  Open();
  Command(kCheckWindowsItem);
  EXPECT_EQ(Findings(*window), "");
  EXPECT_EQ(WindowText(window->Diagnosis().Control(dw::kSummaryLabel)),
            "列表里没有窗口：先在“多线程窗口”页查找窗口，或拖动光圈添加窗口。");
}

}  // namespace
}  // namespace vorrel::testing
