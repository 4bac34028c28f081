// Each window's state through runs with real workers on probe windows, as
// the target list reads it, and the per-row commands acting on one window
// while another goes on.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "engine/row_words.h"
#include "in_process_run.h"
#include "probe_process.h"

namespace vorrel::testing {
namespace {

int64_t Handle(HWND h) { return reinterpret_cast<intptr_t>(h); }

// The list's view of the run: its reader, read every 50 ms while a test
// waits for a row to show something.
class RowsSeen {
 public:
  explicit RowsSeen(const InProcessRun& run) : run_(run) {}
  RowCells Now(HWND window) {
    reader_.Read(run_.control.States());
    return reader_.Cells(Handle(window));
  }
  bool Until(HWND window, const std::function<bool(const RowCells&)>& shows, int timeoutMs = 20000) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
      if (shows(Now(window))) return true;
      Sleep(50);
    }
    return shows(Now(window));
  }
  int64_t Passes(HWND window) { return ReadPasses(Now(window).passes); }

 private:
  static int64_t ReadPasses(const std::string& cell) { return cell.empty() ? -1 : std::stoll(cell); }
  const InProcessRun& run_;
  RowCellsReader reader_;
};

const auto kIsLive = [](const RowCells& c) { return c.state == kRunningWord || c.state == kWaitingWord; };

std::vector<std::string> Messages(const InProcessRun& run) {
  std::vector<std::string> m;
  for (const RunLogRow& row : run.log.Rows()) m.push_back(row.message);
  return m;
}

TEST(RowStates, ACountedRunShowsEachRowDone) {
  ProbeProcess probe(L"Row states counted", 2);
  ASSERT_TRUE(probe.Ready());
  const HWND h1 = probe.Hwnd("top#1"), h2 = probe.Hwnd("top#2");
  RunKeeper run(std::make_unique<InProcessRun>(h1, h2, "鼠标左键单击,50,50\r\n延时,100,毫秒"));
  run->controls.SetLoopCountText("3");
  RowsSeen rows(*run);
  EXPECT_EQ(rows.Now(h1), RowCells{}) << "empty before its first run";
  run->control.StartRun();
  ASSERT_TRUE(run->WaitForWorkersToEnd(20000));
  for (HWND h : {h1, h2}) EXPECT_EQ(rows.Now(h), (RowCells{"已完成", "3/3", "2 延时"}));
}

// Row 1 paused, resumed and stopped while row 2 goes on; a stopped row
// lets go of the keys it holds down, and starts again from its first line.
TEST(RowStates, OneRowIsPausedStoppedAndRestartedWhileAnotherGoesOn) {
  ProbeProcess first(L"Row states first"), second(L"Row states second");
  ASSERT_TRUE(first.Ready() && second.Ready());
  const HWND h1 = first.Hwnd("top"), h2 = second.Hwnd("top");
  RunKeeper run(std::make_unique<InProcessRun>(
      h1, h2, "鼠标左键单击,50,50\r\n键盘按键按住,Ctrl键\r\n延时,300,毫秒\r\n键盘按键松开,Ctrl键"));
  run->controls.SetEndless(true);
  RowsSeen rows(*run);
  run->control.StartRun();
  ASSERT_TRUE(rows.Until(h1, [](const RowCells& c) { return c.passes == "2"; }));

  run->control.PauseRows({1});
  ASSERT_TRUE(rows.Until(h1, [](const RowCells& c) { return c.state == kPausedWord; }));
  const int64_t held = rows.Passes(h1);
  const int64_t other = rows.Passes(h2);
  EXPECT_TRUE(rows.Until(h2, [&](const RowCells& c) { return std::stoll(c.passes) >= other + 3; }))
      << "the other row goes on";
  EXPECT_EQ(rows.Passes(h1), held);
  EXPECT_EQ(rows.Now(h1).state, kPausedWord);

  run->control.ResumeRows({1});
  EXPECT_TRUE(rows.Until(h1, [&](const RowCells& c) { return kIsLive(c) && std::stoll(c.passes) >= held + 2; }));

  // Stopped in its delay, with Ctrl down: the up goes to its window, not
  // to the other's.
  ASSERT_TRUE(rows.Until(h1, [](const RowCells& c) { return c.line == "3 延时"; }));
  const size_t upsBefore = Only(second.Records(), WM_KEYUP, WM_KEYUP).size();
  run->control.StopRows({1});
  ASSERT_TRUE(rows.Until(h1, [](const RowCells& c) { return c.state == kStoppedWord; }));
  const std::vector<ProbeRecord> firstRecords = first.Records();
  const std::vector<ProbeRecord> ups = Only(firstRecords, WM_KEYUP, WM_KEYUP);
  ASSERT_FALSE(ups.empty());
  EXPECT_EQ(ups.back().wParam, static_cast<WPARAM>(VK_CONTROL));
  EXPECT_TRUE(kIsLive(rows.Now(h2)));
  const size_t clicks = Only(first.Records(), WM_LBUTTONDOWN, WM_LBUTTONDOWN).size();
  const int64_t otherAtStop = rows.Passes(h2);
  ASSERT_TRUE(rows.Until(h2, [&](const RowCells& c) { return std::stoll(c.passes) >= otherAtStop + 2; }));
  EXPECT_EQ(Only(first.Records(), WM_LBUTTONDOWN, WM_LBUTTONDOWN).size(), clicks) << "a stopped row sends nothing";
  EXPECT_GE(Only(second.Records(), WM_KEYUP, WM_KEYUP).size(), upsBefore);

  run->control.RestartRows({1, 2});
  EXPECT_TRUE(rows.Until(h1, [](const RowCells& c) { return kIsLive(c) && c.passes == "1"; }));
  const std::vector<std::string> m = Messages(*run);
  const std::string w1 = "窗口【" + std::to_string(Handle(h1)) + "】";
  const std::string w2 = "窗口【" + std::to_string(Handle(h2)) + "】";
  for (const std::string& line :
       {w1 + "暂停了（暂停所选）", w1 + "恢复执行（恢复所选）", w1 + "已停止运行", w2 + "还在运行，没有重新开始"}) {
    EXPECT_EQ(std::count(m.begin(), m.end(), line), 1) << line;
  }
  EXPECT_EQ(std::count(m.begin(), m.end(), w1 + "执行开始了"), 2);
  EXPECT_EQ(std::count(m.begin(), m.end(), w2 + "执行开始了"), 1);
}

// A window that closes ends its row as "已关闭" and is told; one that hangs
// for 8 s shows "未响应" and then its state again, and the other rows go on.
TEST(RowStates, AClosedWindowAndAHungOneAreShown) {
  ProbeProcess closing(L"Row states closing"), hanging(L"Row states hanging"), steady(L"Row states steady");
  ASSERT_TRUE(closing.Ready() && hanging.Ready() && steady.Ready());
  const HWND hc = closing.Hwnd("top"), hh = hanging.Hwnd("top"), hs = steady.Hwnd("top");
  RunKeeper run(std::make_unique<InProcessRun>(std::vector<HWND>{hc, hh, hs}, "鼠标左键单击,50,50\r\n延时,100,毫秒"));
  run->controls.SetEndless(true);
  RowsSeen rows(*run);
  run->control.StartRun();
  for (HWND h : {hc, hh, hs}) ASSERT_TRUE(rows.Until(h, [](const RowCells& c) { return c.passes == "1"; }));

  const auto hangStart = std::chrono::steady_clock::now();
  hanging.Hang(8000);
  closing.Quit();
  EXPECT_TRUE(rows.Until(hc, [](const RowCells& c) { return c.state == kClosedWord; }));
  EXPECT_TRUE(rows.Until(
      hh, [](const RowCells& c) { return c.state == kNotAnsweringWord; }, 15000));
  const auto shown = std::chrono::steady_clock::now() - hangStart;
  EXPECT_GE(shown, std::chrono::seconds(5)) << "not before it has not answered for 5 s";
  EXPECT_TRUE(kIsLive(rows.Now(hs)));
  EXPECT_TRUE(rows.Until(hh, kIsLive, 20000)) << "back to its state once it answers";
  const int64_t passes = rows.Passes(hh);
  EXPECT_TRUE(rows.Until(hh, [&](const RowCells& c) { return std::stoll(c.passes) >= passes + 2; }));
  const std::vector<std::string> told = run->notices.told.Items();
  const std::string closed = "第1行：窗口【" + std::to_string(Handle(hc)) + "】已关闭，不再执行";
  EXPECT_EQ(std::count(told.begin(), told.end(), closed), 1) << "told once";
}

// The runner prints the same notice on standard error, with the row's title.
TEST(RowStates, TheRunnerTellsOfAClosedWindowOnStandardError) {
  ProbeProcess probe(L"Row states runner");
  ASSERT_TRUE(probe.Ready());
  const std::wstring script = TempFilePath(L"script");
  std::string error;
  ASSERT_TRUE(WriteWholeFile(Narrow(script), Utf8ToCp936("鼠标左键单击,50,50\r\n延时,200,毫秒\r\n"), error)) << error;
  std::thread closer([&probe] {
    probe.WaitFor([](const auto& r) { return !Only(r, WM_LBUTTONDOWN, WM_LBUTTONDOWN).empty(); }, 20000);
    probe.Quit();
  });
  const HWND top = probe.Hwnd("top");
  const CliResult r = RunCli(L"run \"" + script + L"\" --loops 1000 --hwnd " + Widen(std::to_string(Handle(top))));
  closer.join();
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  const std::string line = "窗口【" + std::to_string(Handle(top)) + "】已关闭，不再执行\n";
  const size_t at = r.err.find(line);
  ASSERT_NE(at, std::string::npos) << r.err;
  const size_t start = r.err.rfind("vorrel-cli: 第1行“", at);
  ASSERT_NE(start, std::string::npos) << r.err;
  EXPECT_NE(r.err.substr(start, at - start).find("Row states runner"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vorrel::testing
