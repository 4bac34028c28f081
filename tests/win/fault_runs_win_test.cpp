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
#include <set>
#include <string>
#include <vector>

#include "automation/image/bitmap_file.h"
#include "base/file_io.h"
#include "base/wide_win32.h"
#include "main_window_run_rig.h"
#include "probe_picture.h"
#include "probe_process.h"
#include "probe_protocol.h"

namespace vorrel::testing {
namespace {

using FaultRun = MainWindowRun;

TEST_F(FaultRun, ATargetThatHangsOnlySlowsItsOwnWorker) {
  ProbeProcess keep(L"FaultHang keep", 2);
  ProbeProcess stuck(L"FaultHang stuck");
  ASSERT_TRUE(keep.Ready());
  ASSERT_TRUE(stuck.Ready());
  Search(L"FaultHang");
  ASSERT_EQ(ListRows(kTargetList), 3);
  window->Script().SetActionText(kClickAndKey);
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
  window->Script().SetActionText(kClickAndKey);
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
  }
  for (HWND h : {keep.Hwnd("top#1"), keep.Hwnd("top#2")}) EXPECT_EQ(Count(lines, EndLine(h)), 1u) << Handle(h);
  // The closed line is its worker's last: nothing was finished there.
  EXPECT_EQ(Count(lines, ClosedLine(goneTop)), 1u);
  EXPECT_EQ(Count(lines, EndLine(goneTop)), 0u);
  EXPECT_EQ(lines.size(), 6u);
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
  window->Script().SetActionText(kClickAndKey);
  SetLoops(3);

  Click(kStartButton);
  // Its row gets no worker: one line says so, and no box waits for a click.
  std::vector<std::string> boxes;
  ASSERT_TRUE(WaitForRunEndClosingBoxes(boxes)) << "the run never ended";
  EXPECT_TRUE(boxes.empty()) << boxes.size() << " boxes, the first: " << (boxes.empty() ? "" : boxes[0]);

  const std::vector<std::string> lines = LogShown();
  for (HWND h : {keep.Hwnd("top#1"), keep.Hwnd("top#2")}) {
    EXPECT_EQ(Count(lines, StartLine(h)), 1u) << Handle(h);
    EXPECT_EQ(Count(lines, EndLine(h)), 1u) << Handle(h);
  }
  EXPECT_EQ(lines.front(), ClosedLine(goneTop));
  EXPECT_EQ(lines.size(), 5u);
  EXPECT_EQ(Driven(keep, "#1"), Passes(3));
  EXPECT_EQ(Driven(keep, "#2"), Passes(3));
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(questions.empty());
  // Each start says it again, once.
  Click(kStartButton);
  ASSERT_TRUE(WaitForRunEndClosingBoxes(boxes)) << "the second run never ended";
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Count(LogShown(), ClosedLine(goneTop)), 2u);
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
  window->Script().SetActionText(kClickAndKey);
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
  window->Script().SetActionText(kClickAndKey);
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
  window->Script().SetActionText("鼠标左键单击,50,50");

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

// The first of `lines` that begins with `prefix`; empty when none does.
std::string LineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines) {
    if (line.starts_with(prefix)) return line;
  }
  return {};
}

TEST_F(FaultRun, MissingAndCorruptTemplatesAreReportedAndTheRunGoesOn) {
  ProbeProcess probe(L"FaultImage");
  ASSERT_TRUE(probe.Ready());
  // Above every other window, so the capture sees the picture.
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
  window->Script().SetActionText("找图," + missing + ",左键单击,0\r\n找图," + corrupt + ",左键单击,0\r\n找图," + good +
                                 ",暂停任务,0\r\n键盘单个按键,F5键,1\r\n延时,1,秒钟");
  SetLoops(3);

  Click(kStartButton);
  // The missing file is named before the start, in the one question.
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("第1行：无法读取图片文件“" + missing + "”"), std::string::npos) << questions[0];
  EXPECT_EQ(questions[0].find(corrupt), std::string::npos) << questions[0];
  // The good one goes missing during the run, after its first search.
  const HWND top = probe.Hwnd("top");
  const std::string window = "窗口【" + Handle(top) + "】";
  ASSERT_TRUE(PumpUntil([&] {
    for (const RunLogRow& row : log.Rows()) {
      if (row.message == window + "【找图成功】" + good) return true;
    }
    return false;
  }));
  ASSERT_TRUE(DeleteFileW(Widen(good).c_str()));
  // No box holds the worker: each file is logged once, and every line runs.
  std::vector<std::string> boxes;
  ASSERT_TRUE(WaitForRunEndClosingBoxes(boxes)) << "the run never ended";
  EXPECT_TRUE(boxes.empty()) << boxes.size() << " boxes, the first: " << (boxes.empty() ? "" : boxes[0]);

  const std::vector<std::string> lines = LogShown();
  const std::string missingLine = LineStarting(lines, window + "第1行找图失败：无法读取图片文件 " + missing + "（");
  const std::string goneLine = LineStarting(lines, window + "第3行找图失败：无法读取图片文件 " + good + "（");
  ASSERT_FALSE(missingLine.empty());
  ASSERT_FALSE(goneLine.empty());
  const std::string failedMissing = window + "【找图失败】" + missing, failedCorrupt = window + "【找图失败】" + corrupt;
  EXPECT_EQ(lines, (std::vector<std::string>{StartLine(top), missingLine, failedMissing, failedCorrupt,
                                             window + "【找图成功】" + good, failedMissing, failedCorrupt, goneLine,
                                             window + "【找图失败】" + good, failedMissing, failedCorrupt,
                                             window + "【找图失败】" + good, EndLine(top)}));
  EXPECT_EQ(notices, (std::vector<std::string>{missingLine, goneLine}));
  // Nothing was clicked (the found one only moves the pointer); the key
  // line after them ran on each pass.
  EXPECT_EQ(Driven(probe, ""), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN, WM_KEYUP}));
  EXPECT_TRUE(shown.empty());
}

// A find-image line on a minimised window cannot capture it: the worker
// logs that once, tells it in the tray, shows no box and goes on with the
// next line, pass after pass.
TEST_F(FaultRun, AMinimisedWindowIsToldOnceWithoutABoxAndTheRunGoesOn) {
  ProbeProcess probe(L"FaultMinimised");
  ASSERT_TRUE(probe.Ready());
  const HWND top = probe.Hwnd("top");
  const std::string image = WriteTemplateFile(L"fault-minimised", WriteBitmap24(CutProbePicture(20, 50, 12, 8)));
  files = {image};
  Search(L"FaultMinimised");
  ASSERT_EQ(ListRows(kTargetList), 1);
  PostMessageW(top, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(top) != FALSE; }));
  window->Script().SetActionText("找图," + image + ",左键单击,0\r\n鼠标左键单击,30,30");
  SetLoops(3);

  Click(kStartButton);
  std::vector<std::string> boxes;
  ASSERT_TRUE(WaitForRunEndClosingBoxes(boxes)) << "the run never ended";
  EXPECT_TRUE(boxes.empty()) << boxes.size() << " boxes, the first: " << (boxes.empty() ? "" : boxes[0]);
  const std::string window = "窗口【" + Handle(top) + "】";
  const std::string cannot = window + "第1行找图失败：无法截取窗口画面（窗口已最小化）";
  const std::string failed = window + "【找图失败】" + image;
  EXPECT_EQ(LogShown(), (std::vector<std::string>{StartLine(top), cannot, failed, failed, failed, EndLine(top)}));
  EXPECT_EQ(notices, std::vector<std::string>{cannot});
  // The click line after it ran on every pass.
  const std::vector<UINT> driven = Driven(probe, "");
  EXPECT_EQ(std::count(driven.begin(), driven.end(), WM_LBUTTONDOWN), 3);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(questions.empty());
}

}  // namespace
}  // namespace vorrel::testing
