// Runs with real worker threads against probe windows: through the headless
// runner as a user starts it, and in-process for pause and resume.
#include <windows.h>

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include "automation/image/bitmap_file.h"
#include "automation/image/capture_budget.h"
#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "engine/automation_adapter.h"
#include "engine/fixed_targets.h"
#include "engine/program_exit.h"
#include "engine/run_control.h"
#include "probe_picture.h"
#include "in_process_run.h"
#include "probe_process.h"
#include "watched_waits.h"

namespace vorrel::testing {
namespace {

std::wstring WriteScript(const std::string& utf8) {
  const std::wstring path = TempFilePath(L"script");
  std::string error;
  EXPECT_TRUE(WriteWholeFile(Narrow(path), Utf8ToCp936(utf8), error)) << error;
  return path;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }
std::string Handle(HWND h) { return std::to_string(reinterpret_cast<intptr_t>(h)); }
std::wstring WideHandle(HWND h) { return Widen(Handle(h)); }

std::vector<std::string> OutLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The message part of a run-log line; the time part must be a date.
std::string Message(const std::string& line) {
  const size_t tab = line.find('\t');
  EXPECT_NE(line.find("年"), std::string::npos) << line;
  return tab == std::string::npos ? line : line.substr(tab + 1);
}

size_t Position(const std::vector<std::string>& messages, const std::string& m) {
  return std::find(messages.begin(), messages.end(), m) - messages.begin();
}

std::vector<ProbeRecord> Posted(const std::vector<ProbeRecord>& records, const std::string& top, std::set<UINT> msgs) {
  std::vector<ProbeRecord> out;
  for (const ProbeRecord& r : records) {
    const bool mine = r.window.size() > top.size() && r.window.ends_with(top);
    if (mine && !r.sent && msgs.count(r.msg)) out.push_back(r);
  }
  return out;
}

TEST(EngineRun, ThreeWindowsEachGetTheScriptInOrder) {
  ProbeProcess probe(L"Engine three", 3);
  ASSERT_TRUE(probe.Ready());
  const std::wstring script = WriteScript("鼠标左键单击,50,50\r\n\r\n键盘单个按键,F5键,2\r\n");
  std::wstring args = L"run " + Quoted(script) + L" --loops 2";
  for (int i = 1; i <= 3; ++i) args += L" --hwnd " + WideHandle(probe.Hwnd("top#" + std::to_string(i)));
  const CliResult r = RunCli(args);
  ASSERT_EQ(r.exitCode, 0u) << r.err;
  std::vector<std::string> messages;
  for (const std::string& line : OutLines(r.out)) messages.push_back(Message(line));
  ASSERT_EQ(messages.size(), 6u) << r.out;
  for (int i = 1; i <= 3; ++i) {
    const std::string h = Handle(probe.Hwnd("top#" + std::to_string(i)));
    EXPECT_LT(Position(messages, "窗口【" + h + "】执行开始了"), Position(messages, "窗口【" + h + "】执行完成了"));
    EXPECT_LT(Position(messages, "窗口【" + h + "】执行完成了"), messages.size());
  }
  const auto records = probe.Records();
  for (int i = 1; i <= 3; ++i) {
    const std::string n = "#" + std::to_string(i);
    const auto got = Posted(records, n, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_KEYUP});
    std::vector<std::pair<std::string, UINT>> seen;
    for (const ProbeRecord& rec : got) seen.push_back({rec.window, rec.msg});
    // The keys go to the control the pass clicked, as a user's typing would.
    const std::vector<std::pair<std::string, UINT>> pass = {
        {"nested" + n, WM_LBUTTONDOWN}, {"nested" + n, WM_LBUTTONUP}, {"nested" + n, WM_KEYDOWN},
        {"nested" + n, WM_KEYUP},      {"nested" + n, WM_KEYDOWN},  {"nested" + n, WM_KEYUP}};
    std::vector<std::pair<std::string, UINT>> twice = pass;
    twice.insert(twice.end(), pass.begin(), pass.end());
    EXPECT_EQ(seen, twice) << n;
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].lParam, MAKELPARAM(20, 20));  // (50, 50) in the innermost child's own coordinates
    EXPECT_EQ(got[2].wParam, static_cast<WPARAM>(VK_F5));
  }
}

TEST(EngineRun, RunnerRefusesWhatItCannotRun) {
  const std::wstring blank = WriteScript("\r\n  \r\n\r\n");
  const std::wstring good = WriteScript("鼠标中键上滚\r\n");
  const std::pair<std::wstring, std::string> cases[] = {
      {L"run", "run 要给出脚本文件"},
      {L"run " + Quoted(good) + L" --loops x --hwnd 1", "--loops 要写整数，不是“x”"},
      {L"run no-such-script.txt --hwnd 1", "无法读取脚本文件："},
      {L"run " + Quoted(blank) + L" --hwnd 1", "脚本里没有动作"},
      {L"run " + Quoted(good) + L" --keyword \"no window is called this 7f3e\"",
       "没有标题含有“no window is called this 7f3e”"},
  };
  for (const auto& [args, error] : cases) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2u) << Narrow(args);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(r.err.find("vorrel-cli: "), 0u) << r.err;
    EXPECT_NE(r.err.find(error), std::string::npos) << r.err;
    // One line, then the command's usage for a usage error.
    const size_t firstLineEnd = r.err.find('\n');
    const bool usage = r.err.find("用法：\n") != std::string::npos;
    EXPECT_EQ(usage ? r.err.find("用法：\n") : r.err.size(), firstLineEnd + 1) << r.err;
  }
}

TEST(EngineRun, FindListsTheWindowsOfAKeyword) {
  ProbeProcess probe(L"Engine find probe");
  ASSERT_TRUE(probe.Ready());
  const CliResult r = RunCli(L"find \"ENGINE FIND probe\"");
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_EQ(r.out, "1\tEngine find probe\t" + Handle(probe.Hwnd("top")) + "\n");
}

TEST(EngineRun, EightyEightWindowsAreDrivenAndTheRestReported) {
  ProbeProcess many(L"Engine many", 88);
  ProbeProcess extra(L"Engine many more");
  ASSERT_TRUE(many.Ready());
  ASSERT_TRUE(extra.Ready());
  const std::wstring script = WriteScript("鼠标左键单击,50,50\r\n");
  const CliResult r = RunCli(L"run " + Quoted(script) + L" --keyword \"Engine many\"", 240000);
  ASSERT_EQ(r.exitCode, 0u) << r.err;
  std::vector<std::string> messages;
  for (const std::string& line : OutLines(r.out)) messages.push_back(Message(line));
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "最多同时操作88个窗口，其余1个窗口没有启动"), 1);
  // The one window left out is named on standard error, and was not started.
  const std::string head = "vorrel-cli: 窗口【";
  const size_t named = r.err.find(head);
  ASSERT_NE(named, std::string::npos) << r.err;
  EXPECT_NE(r.err.find("”没有启动：最多同时操作88个窗口\n", named), std::string::npos) << r.err;
  const size_t from = named + head.size();
  const std::string leftOut = r.err.substr(from, r.err.find("】", from) - from);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "窗口【" + leftOut + "】执行开始了"), 0) << leftOut;
  std::set<std::string> started;
  for (const std::string& m : messages) {
    if (m.ends_with("】执行开始了")) started.insert(m);
  }
  EXPECT_EQ(started.size(), 88u);
  EXPECT_EQ(messages.size(), 88u * 2 + 1);
  // Every started window got its click; the one left out got none.
  std::vector<ProbeRecord> all = many.Records();
  const auto more = extra.Records();
  all.insert(all.end(), more.begin(), more.end());
  std::set<HWND> clicked;
  for (const ProbeRecord& rec : all) {
    if (rec.msg == WM_LBUTTONDOWN) clicked.insert(GetAncestor(rec.hwnd, GA_ROOT));
  }
  EXPECT_EQ(clicked.size(), 88u);
  for (HWND h : clicked) {
    EXPECT_EQ(started.count("窗口【" + Handle(h) + "】执行开始了"), 1u) << Handle(h);
  }
}

size_t Clicks(const ProbeProcess& probe) {
  return Only(probe.Records(), WM_LBUTTONDOWN, WM_LBUTTONDOWN).size();
}

// Posted by the test to a window after what a worker posted there: the
// probe takes it from the window's queue after those messages.
UINT Marker() {
  static const UINT marker = RegisterWindowMessageW(L"VorrelTestMarker");
  return marker;
}

// Posts a marker to each of `windows` and waits until the probe has them
// all; then the clicks the windows got before their newest marker, in all:
// everything the workers had posted when the markers went.
size_t ClicksBeforeNewMarkers(const ProbeProcess& probe, const std::vector<HWND>& windows) {
  const size_t before = Only(probe.Records(), Marker(), Marker()).size();
  for (HWND window : windows) EXPECT_TRUE(PostMessageW(window, Marker(), 0, 0));
  const std::vector<ProbeRecord> records =
      probe.WaitFor([&](const auto& r) { return Only(r, Marker(), Marker()).size() >= before + windows.size(); },
                    10000);
  EXPECT_EQ(Only(records, Marker(), Marker()).size(), before + windows.size()) << "a marker never arrived";
  size_t clicks = 0;
  for (HWND window : windows) {
    size_t last = 0;
    for (size_t i = 0; i < records.size(); ++i) {
      if (records[i].hwnd == window && records[i].msg == Marker()) last = i;
    }
    for (size_t i = 0; i < last; ++i) clicks += records[i].hwnd == window && records[i].msg == WM_LBUTTONDOWN;
  }
  return clicks;
}

TEST(EngineRun, PauseAndResumeHoldAndReleaseRealWorkers) {
  ProbeProcess probe(L"Engine pause", 2);
  ASSERT_TRUE(probe.Ready());
  const HWND h1 = probe.Hwnd("top#1"), h2 = probe.Hwnd("top#2");
  RunKeeper run(std::make_unique<InProcessRun>(h1, h2, "鼠标左键单击,50,50"));
  run->controls.SetEndless(true);
  run->control.StartRun();
  run->control.StartRun();  // the running workers stay the only ones
  probe.WaitFor([](const auto& r) { return Only(r, WM_LBUTTONDOWN, WM_LBUTTONDOWN).size() >= 6; }, 10000);
  ASSERT_GE(Clicks(probe), 6u);

  // Held once each worker waits at its pause point (it finishes a line in
  // progress first): what they posted until then is all there is.
  const std::vector<HWND> clicked = {probe.Hwnd("nested#1"), probe.Hwnd("nested#2")};
  run->waits.Mark();
  run->control.PauseRun(kPausedText);
  run->control.PauseRun(kPausedText);
  ASSERT_TRUE(WatchedWaits::WaitUntil([&] { return run->waits.EnteredSinceMark(); }, 2)) << "the workers never paused";
  const size_t paused = ClicksBeforeNewMarkers(probe, clicked);
  EXPECT_EQ(paused, Clicks(probe));
  // One resume of two wakes each worker, which looks at its count and waits
  // again; a click it made meanwhile would come before the new markers.
  run->waits.Mark();
  run->control.ResumeRun(kResumedByButtonText);
  ASSERT_TRUE(WatchedWaits::WaitUntil([&] { return run->waits.WaitedAgainSinceMark(); }, 2))
      << "the workers did not go back to waiting";
  EXPECT_EQ(ClicksBeforeNewMarkers(probe, clicked), paused) << "one resume of two pauses must not continue";
  run->control.ResumeRun(kResumedByButtonText);
  probe.WaitFor([&](const auto& r) { return Only(r, WM_LBUTTONDOWN, WM_LBUTTONDOWN).size() >= paused + 4; }, 10000);
  EXPECT_GE(Clicks(probe), paused + 4);

  run->controls.SetEndless(false);
  ASSERT_TRUE(run->WaitForWorkersToEnd(10000));
  std::vector<std::string> messages;
  for (const RunLogRow& row : run->log.Rows()) messages.push_back(row.message);
  for (HWND h : {h1, h2}) {
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "窗口【" + Handle(h) + "】执行开始了"), 1);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "窗口【" + Handle(h) + "】执行完成了"), 1);
  }
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "执行暂停了"), 2);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "脚本恢复执行"), 2);
  EXPECT_TRUE(run->boxes.shown.Items().empty());
  EXPECT_TRUE(run->notices.told.Items().empty());
  // Both windows were driven, each by one worker.
  std::set<std::string> receivers;
  for (const ProbeRecord& r : Only(probe.Records(), WM_LBUTTONDOWN, WM_LBUTTONDOWN)) receivers.insert(r.window);
  EXPECT_EQ(receivers, (std::set<std::string>{"nested#1", "nested#2"}));
}

TEST(EngineRun, AWorkerStillRunningAtTheEndOfATestKeepsItsObjects) {
  // A run that cannot end within the keeper's wait: a delay far longer than
  // it. The keeper must report the failure and leave the objects alive
  // rather than destroy them under the worker.
  ProbeProcess probe(L"Engine keeper", 2);
  ASSERT_TRUE(probe.Ready());
  InProcessRun* kept = nullptr;
  EXPECT_NONFATAL_FAILURE(
      {
        RunKeeper run(std::make_unique<InProcessRun>(probe.Hwnd("top#1"), probe.Hwnd("top#2"), "延时,1,小时"), 1000);
        kept = &*run;
        run->control.StartRun();
        Sleep(200);
      },
      "workers still run");
  ASSERT_NE(kept, nullptr);
  // The objects are still there for the workers, which still wait.
  EXPECT_TRUE(kept->threads.AnyRunning());
}

// Holds all of the process's capture budget that is left, as a capture
// of a huge window in progress would, until it goes.
class BudgetHeld {
 public:
  BudgetHeld() {
    CaptureLedger& ledger = ProcessCaptureLedger();
    ledger.BeginCall(share_);
    ledger.Hold(share_, kCaptureBudget - ledger.Counted(), {}, [] {});
  }
  ~BudgetHeld() { ProcessCaptureLedger().EndCall(share_, 0); }

 private:
  CaptureShare share_;
};

// Real workers whose find-image captures wait for the capture budget:
// "停止运行" ends them at once, each saying it stopped, and so does the end
// of the program (every worker lets go in time), while the budget is still
// held; no box, no notice, no click.
TEST(EngineRun, StopAndExitReachWorkersWaitingForTheCaptureBudget) {
  ProbeProcess probe(L"Engine budget", 2);
  ASSERT_TRUE(probe.Ready());
  const HWND h1 = probe.Hwnd("top#1"), h2 = probe.Hwnd("top#2");
  Image picture = MakeImage(8, 8);
  std::fill(picture.pixels.begin(), picture.pixels.end(), std::uint8_t{7});
  const std::string bitmap = WriteTemplateFile(L"budget-template", WriteBitmap24(picture));
  for (const bool exiting : {false, true}) {
    SCOPED_TRACE(exiting);
    RunKeeper run(std::make_unique<InProcessRun>(h1, h2, "找图," + bitmap + ",左键单击,0,\r\n鼠标左键单击,50,50"));
    const BudgetHeld held;  // goes before the run's keeper waits for its workers
    run->control.StartRun();
    const auto waiting = [] { return ProcessCaptureLedger().Waiting() == 2; };
    for (int waited = 0; !waiting() && waited < 20000; waited += 20) Sleep(20);
    ASSERT_TRUE(waiting()) << "the workers' captures never waited for the budget";
    if (exiting) {
      EXPECT_EQ(StopWorkersForExit(run->threads, run->ending, SystemWaitPort()), 0) << "a worker did not let go";
    } else {
      run->control.StopRun();
      ASSERT_TRUE(run->WaitForWorkersToEnd(10000));
    }
    EXPECT_EQ(ProcessCaptureLedger().Waiting(), 0u);
    std::vector<std::string> messages;
    for (const RunLogRow& row : run->log.Rows()) messages.push_back(row.message);
    for (HWND h : {h1, h2}) {
      EXPECT_EQ(std::count(messages.begin(), messages.end(), "窗口【" + Handle(h) + "】已停止运行"), exiting ? 0 : 1);
      for (const std::string& m : messages) EXPECT_EQ(m.find("找图"), std::string::npos) << m;
    }
    EXPECT_TRUE(run->notices.told.Items().empty());
    EXPECT_TRUE(run->boxes.shown.Items().empty());
  }
  EXPECT_EQ(Clicks(probe), 0u);
  DeleteFileW(Widen(bitmap).c_str());
}

// Polls `read` until it gives `want` or `timeoutMs` passes; the last reading.
template <class Read>
std::string WaitForText(Read read, const std::string& want, int timeoutMs = 5000) {
  std::string got = read();
  for (int waited = 0; got != want && waited < timeoutMs; waited += 50) {
    Sleep(50);
    got = read();
  }
  return got;
}

// A run holding Ctrl is paused: the target's key state shows no Ctrl for
// the pause, so what the user types there meanwhile stays letters; after
// the resume the held Ctrl counts again for the script's next key.
TEST(EngineRun, APausedRunKeepsNoModifierDownInTheTarget) {
  ProbeProcess probe(L"Engine pause keys");
  ASSERT_TRUE(probe.Ready());
  const HWND edit = probe.Hwnd("edit");
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"hello"));
  SendMessageW(edit, EM_SETSEL, 5, 5);
  RunKeeper run(std::make_unique<InProcessRun>(
      std::vector<HWND>{edit}, "键盘按键按住,Ctrl键\r\n延时,2,秒钟\r\n键盘单个按键,A键,1\r\n键盘按键松开,Ctrl键"));
  const ULONGLONG started = GetTickCount64();
  run->control.StartRun();
  constexpr const char* kCtrlDown = "0 1 0 0 0 1 0 0 0";
  constexpr const char* kNoneDown = "0 0 0 0 0 0 0 0 0";
  ASSERT_EQ(WaitForText([&] { return probe.KeysDown(); }, kCtrlDown), kCtrlDown) << "Ctrl never showed down";

  run->waits.Mark();
  run->control.PauseRun(kPausedText);
  EXPECT_EQ(WaitForText([&] { return probe.KeysDown(); }, kNoneDown), kNoneDown) << "Ctrl stayed down in the pause";
  // The user's own key X reaches the target's thread, which makes a
  // character of it by its key state: "x", not Ctrl+X.
  const LPARAM scanX = LPARAM{0x2D} << 16 | 1;
  PostMessageW(edit, WM_KEYDOWN, 'X', scanX);
  PostMessageW(edit, WM_KEYUP, 'X', scanX | static_cast<LPARAM>(0xC0000000u));
  EXPECT_EQ(WaitForText([&] { return probe.EditText(); }, "hellox"), "hellox");
  // What must pass here is time itself: the delay's 2 s, which began after
  // the start. Then the worker, woken by its pause poll, looks at its count
  // again and goes on waiting: the script's A has not come, and the probe,
  // asked after all it was sent, shows no key down.
  const ULONGLONG delayOver = started + 2500;
  if (const ULONGLONG now = GetTickCount64(); now < delayOver) Sleep(static_cast<DWORD>(delayOver - now));
  run->waits.Mark();
  ASSERT_TRUE(WatchedWaits::WaitUntil([&] { return run->waits.WaitedAgainSinceMark(); }, 1))
      << "the worker did not go back to waiting";
  EXPECT_EQ(probe.KeysDown(), kNoneDown);
  EXPECT_EQ(probe.EditText(), "hellox");

  run->control.ResumeRun(kResumedByButtonText);
  ASSERT_TRUE(run->WaitForWorkersToEnd(10000));
  // Ctrl was down again for the script's A: it selected everything.
  const DWORD selection = static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0));
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), 6);
  EXPECT_EQ(probe.EditText(), "hellox");
  EXPECT_EQ(probe.KeysDown(), kNoneDown);
}

}  // namespace
}  // namespace vorrel::testing
