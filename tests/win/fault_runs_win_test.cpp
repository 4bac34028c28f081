// Runs that meet trouble, driven through the real main window with real
// workers into probe windows of other processes: a target that hangs or
// closes in the middle, one that was gone before the start, a list edited
// while workers run, more rows than workers, templates that cannot be
// used. What the user sees (log rows, list rows, message boxes) is checked,
// and that the other windows still get every line.
//
// A probe process is one thread: hanging or closing one of its windows
// hangs or closes them all, so the window that misbehaves always lives in a
// probe of its own.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "automation/image/bitmap_file.h"
#include "base/file_io.h"
#include "base/wide_win32.h"
#include "list_view_text.h"
#include "message_pump.h"
#include "probe_process.h"
#include "probe_picture.h"
#include "probe_protocol.h"
#include "ui/main_window.h"
#include "ui/main_window_layout.h"

namespace vorrel::testing {
namespace {

std::string Handle(HWND h) { return std::to_string(reinterpret_cast<intptr_t>(h)); }
std::string StartLine(HWND h) { return "窗口【" + Handle(h) + "】执行开始了"; }
std::string EndLine(HWND h) { return "窗口【" + Handle(h) + "】执行完成了"; }

BOOL CALLBACK CollectOurMessageBox(HWND hwnd, LPARAM boxes) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  if (pid == GetCurrentProcessId() && std::wstring(name) == L"#32770" && IsWindowVisible(hwnd)) {
    reinterpret_cast<std::vector<HWND>*>(boxes)->push_back(hwnd);
  }
  return TRUE;
}

// The message boxes this process shows (workers show theirs on their own
// threads, without an owner).
std::vector<HWND> OurMessageBoxes() {
  std::vector<HWND> boxes;
  EnumWindows(CollectOurMessageBox, reinterpret_cast<LPARAM>(&boxes));
  return boxes;
}

std::string BoxText(HWND box) { return WindowText(GetDlgItem(box, 0xFFFF)); }

// Presses OK on every box shown; returns their texts.
std::vector<std::string> CloseMessageBoxes() {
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
std::vector<UINT> Driven(const ProbeProcess& probe, const std::string& suffix) {
  std::vector<UINT> out;
  for (const ProbeRecord& r : probe.Records()) {
    const bool input = r.msg == WM_LBUTTONDOWN || r.msg == WM_LBUTTONUP || r.msg == WM_KEYDOWN || r.msg == WM_KEYUP;
    if (input && !r.sent && r.window.ends_with(suffix)) out.push_back(r.msg);
  }
  return out;
}

// The script of most tests: a click and a key press, as messages.
constexpr const char* kClickAndKey = "鼠标左键单击,50,50\r\n键盘单个按键,F5键,1";
std::vector<UINT> Passes(int passes) {
  std::vector<UINT> out;
  for (int i = 0; i < passes; ++i) {
    for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_KEYUP}) out.push_back(msg);
  }
  return out;
}

size_t Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}
size_t Position(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

class FaultRun : public ::testing::Test {
 protected:
  void SetUp() override {
    MainWindowHooks hooks;
    hooks.showMessage = [this](const std::string& text, const std::string&, UINT) { shown.push_back(text); };
    hooks.askFile = [](HWND, bool, std::string&) { return false; };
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
  }

  HWND C(int id) const { return window->Control(id); }
  void Click(int id) { SendMessageW(C(id), BM_CLICK, 0, 0); }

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
  std::vector<std::string> shown;  // the main window's own message boxes
  std::vector<std::string> files;  // deleted at the end
};

TEST_F(FaultRun, ATargetThatHangsOnlySlowsItsOwnWorker) {
  ProbeProcess keep(L"FaultHang keep", 2);
  ProbeProcess stuck(L"FaultHang stuck");
  ASSERT_TRUE(keep.Ready());
  ASSERT_TRUE(stuck.Ready());
  Search(L"FaultHang");
  ASSERT_EQ(ListRows(kTargetList), 3);
  window->SetActionText(kClickAndKey);
  SetLoops(4);

  Click(kStartButton);
  ASSERT_TRUE(PumpUntil([&] { return !Driven(stuck, "").empty(); }));
  // Long enough for the system to call it hung (five seconds without
  // handling a message), far longer than the others' whole run.
  stuck.Hang(8000);
  ASSERT_TRUE(WaitForRunEnd()) << "the run never ended";

  const std::vector<std::string> lines = LogShown();
  for (HWND h : {keep.Hwnd("top#1"), keep.Hwnd("top#2"), stuck.Hwnd("top")}) {
    EXPECT_EQ(Count(lines, StartLine(h)), 1u) << Handle(h);
    EXPECT_EQ(Count(lines, EndLine(h)), 1u) << Handle(h);
  }
  // The others did not wait for it.
  for (HWND h : {keep.Hwnd("top#1"), keep.Hwnd("top#2")}) {
    EXPECT_LT(Position(lines, EndLine(h)), Position(lines, EndLine(stuck.Hwnd("top")))) << Handle(h);
  }
  EXPECT_EQ(Driven(keep, "#1"), Passes(4));
  EXPECT_EQ(Driven(keep, "#2"), Passes(4));
  // What was posted while it hung waited in its queue: it gets every line.
  stuck.WaitFor([&](const auto&) { return Driven(stuck, "").size() >= Passes(4).size(); }, 15000);
  EXPECT_EQ(Driven(stuck, ""), Passes(4));
  EXPECT_TRUE(OurMessageBoxes().empty());
  EXPECT_TRUE(shown.empty());
}

TEST_F(FaultRun, ATargetThatClosesMidRunEndsItsWorkerWithALineSayingSo) {
  ProbeProcess keep(L"FaultClose keep", 2);
  ProbeProcess gone(L"FaultClose gone");
  ASSERT_TRUE(keep.Ready());
  ASSERT_TRUE(gone.Ready());
  const HWND goneTop = gone.Hwnd("top");
  Search(L"FaultClose");
  ASSERT_EQ(ListRows(kTargetList), 3);
  window->SetActionText(kClickAndKey);
  // Enough passes that the window closes long before its worker is done,
  // even when the probe's log is read late on a busy machine.
  SetLoops(30);

  Click(kStartButton);
  ASSERT_TRUE(PumpUntil([&] { return Driven(gone, "").size() >= Passes(1).size(); }));
  PostMessageW(goneTop, WM_CLOSE, 0, 0);  // as its user would close it
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(goneTop); }));
  ASSERT_TRUE(WaitForRunEnd()) << "the run never ended";

  const std::vector<std::string> lines = LogShown();
  for (HWND h : {keep.Hwnd("top#1"), keep.Hwnd("top#2"), goneTop}) {
    EXPECT_EQ(Count(lines, StartLine(h)), 1u) << Handle(h);
    EXPECT_EQ(Count(lines, EndLine(h)), 1u) << Handle(h);
  }
  EXPECT_EQ(Count(lines, "窗口【" + Handle(goneTop) + "】已关闭，不再执行"), 1u);
  EXPECT_EQ(lines.size(), 7u);
  EXPECT_EQ(Driven(keep, "#1"), Passes(30));
  EXPECT_EQ(Driven(keep, "#2"), Passes(30));
  EXPECT_TRUE(OurMessageBoxes().empty());
  EXPECT_TRUE(shown.empty());
  // The row stays; the list is the user's to tidy.
  EXPECT_EQ(ListRows(kTargetList), 3);
}

TEST_F(FaultRun, AListedWindowThatIsGoneAtTheStartIsReportedAndTheOthersRun) {
  ProbeProcess keep(L"FaultGone keep", 2);
  ProbeProcess gone(L"FaultGone gone");
  ASSERT_TRUE(keep.Ready());
  ASSERT_TRUE(gone.Ready());
  const HWND goneTop = gone.Hwnd("top");
  Search(L"FaultGone");
  ASSERT_EQ(ListRows(kTargetList), 3);
  gone.Quit();
  ASSERT_FALSE(IsWindow(goneTop));
  // The list still shows it: nothing checks listed handles again.
  std::set<std::string> listed;
  for (const auto& [id, handle] : TargetRowsShown()) listed.insert(handle);
  EXPECT_EQ(listed.count(Handle(goneTop)), 1u);
  window->SetActionText(kClickAndKey);
  SetLoops(3);

  Click(kStartButton);
  // Its worker cannot bind and says so in a box that holds it alone.
  std::vector<std::string> boxes;
  ASSERT_TRUE(PumpUntil([&] {
    for (const std::string& text : CloseMessageBoxes()) boxes.push_back(text);
    return !boxes.empty();
  }));
  ASSERT_TRUE(WaitForRunEnd()) << "the run never ended";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("绑定窗口失败"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find(Handle(goneTop)), std::string::npos) << boxes[0];

  const std::vector<std::string> lines = LogShown();
  for (HWND h : {keep.Hwnd("top#1"), keep.Hwnd("top#2"), goneTop}) {
    EXPECT_EQ(Count(lines, StartLine(h)), 1u) << Handle(h);
    EXPECT_EQ(Count(lines, EndLine(h)), 1u) << Handle(h);
  }
  EXPECT_EQ(Count(lines, "窗口【" + Handle(goneTop) + "】已关闭，不再执行"), 1u);
  EXPECT_EQ(Driven(keep, "#1"), Passes(3));
  EXPECT_EQ(Driven(keep, "#2"), Passes(3));
  EXPECT_TRUE(shown.empty());
}

// A window that is busy when its worker binds it, long enough for the
// system to call its thread hung, is waited for (the binding's whole
// time-out) rather than written off: the system's guess also strikes an
// idle program that has just woken for another worker's message.
TEST_F(FaultRun, ATargetBusyAtTheStartIsBoundOnceItAnswers) {
  ProbeProcess keep(L"FaultBusy keep");
  ProbeProcess busy(L"FaultBusy busy");
  ASSERT_TRUE(keep.Ready());
  ASSERT_TRUE(busy.Ready());
  Search(L"FaultBusy");
  ASSERT_EQ(ListRows(kTargetList), 2);
  window->SetActionText(kClickAndKey);
  SetLoops(2);
  busy.Hang(9000);
  // Five seconds without a look at its queue, and the system calls it hung.
  ASSERT_TRUE(PumpUntil([&] { return IsHungAppWindow(busy.Hwnd("top")) != FALSE; }, 7000));

  Click(kStartButton);
  std::vector<std::string> boxes;
  ASSERT_TRUE(WaitForRunEndClosingBoxes(boxes)) << "the run never ended";
  EXPECT_TRUE(boxes.empty()) << boxes.size() << " boxes, the first: " << (boxes.empty() ? "" : boxes[0]);
  EXPECT_EQ(Driven(keep, ""), Passes(2));
  EXPECT_EQ(Driven(busy, ""), Passes(2));
  const std::vector<std::string> lines = LogShown();
  EXPECT_LT(Position(lines, EndLine(keep.Hwnd("top"))), Position(lines, StartLine(busy.Hwnd("top"))))
      << "the other window did not wait for the busy one";
}

TEST_F(FaultRun, TheListEditedWhileWorkersRunLeavesEachWorkerItsWindow) {
  ProbeProcess first(L"FaultEdit first", 3);
  ProbeProcess later(L"FaultEdit later", 2);
  ASSERT_TRUE(first.Ready());
  ASSERT_TRUE(later.Ready());
  const HWND a1 = first.Hwnd("top#1"), a2 = first.Hwnd("top#2"), a3 = first.Hwnd("top#3");
  const HWND b1 = later.Hwnd("top#1"), b2 = later.Hwnd("top#2");
  Search(L"FaultEdit first");
  ASSERT_EQ(ListRows(kTargetList), 3);
  const std::string row1 = ListCell(kTargetList, 0, 2), row2 = ListCell(kTargetList, 1, 2),
                    row3 = ListCell(kTargetList, 2, 2);
  window->SetActionText(kClickAndKey);
  SetLoops(16);

  Click(kStartButton);
  ASSERT_TRUE(PumpUntil([&] {
    return Driven(first, "#1").size() >= 4 && Driven(first, "#2").size() >= 4 && Driven(first, "#3").size() >= 4;
  }));
  // Row 2 goes; the workers run on.
  SelectTargetRow(1);
  Click(kDeleteTargetButton);
  ASSERT_EQ(ListRows(kTargetList), 2);

  // A pause holds every worker of the run, also the one whose row moved
  // past the end of the shorter list.
  Click(kPauseButton);
  PumpFor(400);  // a line in progress finishes
  std::map<int, size_t> held;
  for (int i = 1; i <= 3; ++i) held[i] = Driven(first, "#" + std::to_string(i)).size();
  PumpFor(800);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(Driven(first, "#" + std::to_string(i)).size(), held[i]) << "#" << i;
  for (int i = 1; i <= 3; ++i) EXPECT_LT(held[i], Passes(16).size()) << "#" << i << " ended before the pause";

  // A new search adds two rows while the workers wait.
  Search(L"FaultEdit later");
  const auto rows = TargetRowsShown();
  ASSERT_EQ(rows.size(), 4u);
  for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r].first, std::to_string(r + 1));
  EXPECT_EQ(rows[0].second, row1);
  EXPECT_EQ(rows[1].second, row3);
  EXPECT_EQ((std::set<std::string>{rows[2].second, rows[3].second}), (std::set<std::string>{Handle(b1), Handle(b2)}));
  EXPECT_EQ(WindowText(C(kTargetCountLabel)), "数据量：4");
  Click(kResumeButton);
  ASSERT_TRUE(WaitForRunEnd()) << "the run never ended";

  // Every worker kept its window and finished its passes.
  std::vector<std::string> lines = LogShown();
  for (HWND h : {a1, a2, a3}) {
    EXPECT_EQ(Count(lines, StartLine(h)), 1u) << Handle(h);
    EXPECT_EQ(Count(lines, EndLine(h)), 1u) << Handle(h);
  }
  for (const char* n : {"#1", "#2", "#3"}) EXPECT_EQ(Driven(first, n), Passes(16)) << n;
  EXPECT_TRUE(Driven(later, "").empty());

  // The next start drives the rows as the list now shows them.
  SetLoops(1);
  Click(kStartButton);
  ASSERT_TRUE(WaitForRunEnd()) << "the second run never ended";
  lines = LogShown();
  for (HWND h : {b1, b2}) EXPECT_EQ(Count(lines, EndLine(h)), 1u) << Handle(h);
  // The deleted row is not run again.
  for (HWND h : {a1, a2, a3}) {
    EXPECT_EQ(Count(lines, EndLine(h)), Handle(h) == row2 ? 1u : 2u) << Handle(h);
    const std::string n = h == a1 ? "#1" : h == a2 ? "#2" : "#3";
    EXPECT_EQ(Driven(first, n), Passes(Handle(h) == row2 ? 16 : 17)) << n;
  }
  for (const char* n : {"#1", "#2"}) EXPECT_EQ(Driven(later, n), Passes(1)) << n;
  EXPECT_TRUE(shown.empty());
}

TEST_F(FaultRun, EightyEightWindowsRunAndTheEightyNinthRowIsReported) {
  ProbeProcess many(L"FaultMany", 88, 120000);
  ProbeProcess extra(L"FaultMany extra");
  ASSERT_TRUE(many.Ready());
  ASSERT_TRUE(extra.Ready());
  Search(L"FaultMany");
  ASSERT_EQ(ListRows(kTargetList), 89);
  EXPECT_EQ(WindowText(C(kTargetCountLabel)), "数据量：89");
  const HWND left = reinterpret_cast<HWND>(std::stoll(ListCell(kTargetList, 88, 2)));
  window->SetActionText("鼠标左键单击,50,50");

  Click(kStartButton);
  ASSERT_TRUE(WaitForRunEnd(240000)) << "the run never ended";
  const std::vector<std::string> lines = LogShown();
  EXPECT_EQ(Count(lines, "最多同时操作88个窗口，其余1个窗口没有启动"), 1u);
  EXPECT_EQ(lines.size(), 88u * 2 + 1);
  std::set<HWND> clicked;
  for (const ProbeRecord& r : many.Records()) {
    if (r.msg == WM_LBUTTONDOWN) clicked.insert(GetAncestor(r.hwnd, GA_ROOT));
  }
  for (const ProbeRecord& r : extra.Records()) {
    if (r.msg == WM_LBUTTONDOWN) clicked.insert(GetAncestor(r.hwnd, GA_ROOT));
  }
  EXPECT_EQ(clicked.size(), 88u);
  EXPECT_EQ(clicked.count(left), 0u);
  EXPECT_EQ(Count(lines, StartLine(left)), 0u);
  // Row by row: the first 88 started, each once.
  for (int r = 0; r < 88; ++r) {
    const std::string handle = ListCell(kTargetList, r, 2);
    EXPECT_EQ(Count(lines, "窗口【" + handle + "】执行开始了"), 1u) << "row " << r + 1;
    EXPECT_EQ(Count(lines, "窗口【" + handle + "】执行完成了"), 1u) << "row " << r + 1;
  }
  EXPECT_EQ(ListRows(kTargetList), 89);
  EXPECT_TRUE(shown.empty());
}

TEST_F(FaultRun, MissingAndCorruptTemplatesAreReportedAndTheRunGoesOn) {
  ProbeProcess probe(L"FaultImage");
  ASSERT_TRUE(probe.Ready());
  // Above every other window, so the capture sees the picture, and top
  // left, clear of the boxes that show in the middle of the screen.
  SetWindowPos(probe.Hwnd("top"), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  const std::string good = WriteTemplateFile(L"fault-good", WriteBitmap24(CutProbePicture(20, 50, 12, 8)));
  std::vector<std::uint8_t> truncated = WriteBitmap24(CutProbePicture(20, 50, 12, 8));
  truncated.resize(60);
  const std::string corrupt = WriteTemplateFile(L"fault-corrupt", truncated);
  const std::string missing = Narrow(TempFilePath(L"fault-missing")) + ".bmp";
  files = {good, corrupt};
  // The probe paints its picture after it reports ready; wait for it.
  ASSERT_TRUE(WaitForProbePicture(probe.Hwnd("top"), good)) << "the picture never showed";
  Search(L"FaultImage");
  ASSERT_EQ(ListRows(kTargetList), 1);
  window->SetActionText("找图," + missing + ",左键单击,0\r\n找图," + corrupt + ",左键单击,0\r\n找图," + good +
                        ",暂停任务,0\r\n键盘单个按键,F5键,1");
  SetLoops(2);

  Click(kStartButton);
  // The missing file is said in a box on each pass; the worker waits for
  // the user to close it.
  std::vector<std::string> boxes;
  ASSERT_TRUE(WaitForRunEndClosingBoxes(boxes)) << "the run never ended";
  ASSERT_EQ(boxes.size(), 2u);
  for (const std::string& text : boxes) EXPECT_NE(text.find(missing), std::string::npos) << text;

  const HWND top = probe.Hwnd("top");
  const std::string window = "窗口【" + Handle(top) + "】";
  const std::vector<std::string> pass = {window + "【找图失败】" + missing, window + "【找图失败】" + corrupt,
                                         window + "【找图成功】" + good};
  std::vector<std::string> want = {StartLine(top)};
  for (int i = 0; i < 2; ++i) want.insert(want.end(), pass.begin(), pass.end());
  want.push_back(EndLine(top));
  EXPECT_EQ(LogShown(), want);
  // Nothing was clicked (the found one only moves the pointer); the key
  // line after them ran on each pass.
  EXPECT_EQ(Driven(probe, ""), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN, WM_KEYUP}));
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace vorrel::testing
