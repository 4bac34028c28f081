// Scripts that watch the window, against a probe of another process whose
// picture comes and goes: a wait that clicks once the picture shows, a wait
// that runs out and goes on at its label, a pop-up closed whenever it
// shows, pause and stop inside a long wait and inside a loop, and find
// colour through the runner and vorrel-cli findcolor.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "automation/image/bitmap_file.h"
#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "in_process_run.h"
#include "probe_picture.h"
#include "probe_process.h"
#include "probe_protocol.h"

namespace vorrel::testing {
namespace {

std::string HandleText(HWND h) { return std::to_string(reinterpret_cast<intptr_t>(h)); }

std::wstring WriteScript(const std::string& utf8) {
  const std::wstring path = TempFilePath(L"flow-script");
  std::string error;
  EXPECT_TRUE(WriteWholeFile(Narrow(path), Utf8ToCp936(utf8), error)) << error;
  return path;
}

// The run log's messages, without their times.
std::vector<std::string> LogMessages(const std::string& out) {
  std::vector<std::string> messages;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) messages.push_back(line.substr(line.find('\t') + 1));
  return messages;
}

std::vector<std::string> LogMessages(const RunLog& log) {
  std::vector<std::string> messages;
  for (const RunLogRow& row : log.Rows()) messages.push_back(row.message);
  return messages;
}

size_t Count(const std::vector<std::string>& messages, const std::string& m) {
  return static_cast<size_t>(std::count(messages.begin(), messages.end(), m));
}

// The left button downs that reached the probe window called `name`.
std::vector<ProbeRecord> PressesOn(const ProbeProcess& probe, const std::string& name) {
  std::vector<ProbeRecord> presses;
  for (const ProbeRecord& r : Only(probe.Records(), WM_LBUTTONDOWN, WM_LBUTTONDOWN)) {
    if (r.window == name) presses.push_back(r);
  }
  return presses;
}

// The colour text of `points` of the probe's picture (picture coordinates),
// the first point first.
std::string PictureColours(std::initializer_list<POINT> points) {
  std::string text;
  const POINT first = *points.begin();
  for (const POINT& p : points) {
    const COLORREF c = probe::PictureColour(p.x, p.y);
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    if (!text.empty()) text += "|" + std::to_string(p.x - first.x) + ":" + std::to_string(p.y - first.y) + ":";
    text += colour;
  }
  return text;
}

class ScriptFlowWin : public ::testing::Test {
 protected:
  // A probe at a place of its own, above every other window, so that the
  // probes of other tests never cover it; and a template of its picture.
  void StartProbe(const wchar_t* title, const std::wstring& options, int screenX, int screenY) {
    probe_ = std::make_unique<ProbeProcess>(title, 1, 20000, options);
    ASSERT_TRUE(probe_->Ready());
    top_ = probe_->Hwnd("top");
    SetWindowPos(top_, HWND_TOPMOST, screenX, screenY, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    template_ = WriteTemplateFile(L"flow-picture", WriteBitmap24(CutProbePicture(20, 50, 12, 8)));
  }
  void TearDown() override {
    if (!template_.empty()) DeleteFileW(Widen(template_).c_str());
  }
  CliResult Run(const std::string& script, const std::wstring& more = L"") {
    return RunCli(L"run \"" + WriteScript(script) + L"\" --hwnd " + Widen(HandleText(top_)) + L" " + more, 120000);
  }
  std::string Window() const { return "窗口【" + HandleText(top_) + "】"; }

  std::unique_ptr<ProbeProcess> probe_;
  HWND top_ = nullptr;
  std::string template_;
};

TEST_F(ScriptFlowWin, AWaitClicksOnceThePictureShows) {
  StartProbe(L"Flow wait shows", L"--picture-after 1500", 460, 40);
  const CliResult r = Run("找图," + template_ + ",左键单击,0,15000\r\n");
  ASSERT_EQ(r.exitCode, 0u) << r.err;
  const std::vector<PictureChange> changes = probe_->PictureChanges();
  ASSERT_EQ(changes.size(), 1u);
  ASSERT_TRUE(changes[0].shown);
  const std::vector<ProbeRecord> presses = PressesOn(*probe_, "picture");
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_GE(presses[0].microseconds, changes[0].microseconds);
  EXPECT_LT(presses[0].microseconds - changes[0].microseconds, 5'000'000);  // generous: the machine is shared
  EXPECT_EQ(presses[0].lParam, MAKELPARAM(20, 50));  // the template's corner, in the picture's own coordinates
  const std::vector<std::string> log = LogMessages(r.out);
  EXPECT_EQ(Count(log, Window() + "【找图成功】" + template_), 1u) << r.out;
  EXPECT_EQ(Count(log, Window() + "【找图失败】" + template_), 0u) << r.out;
}

TEST_F(ScriptFlowWin, AWaitThatRunsOutGoesOnAtItsLabel) {
  StartProbe(L"Flow wait runs out", L"--picture-after 600000", 460, 360);
  // (150, 100) lies on the "plain" child; (350, 30) on the window itself.
  const CliResult r = Run("找图," + template_ +
                          ",左键单击,0,700,,没找到\r\n鼠标左键单击,150,100\r\n标签,没找到\r\n"
                          "鼠标左键单击,350,30\r\n");
  ASSERT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_TRUE(PressesOn(*probe_, "plain").empty());
  EXPECT_EQ(PressesOn(*probe_, "top").size(), 1u);
  EXPECT_TRUE(PressesOn(*probe_, "picture").empty());
  EXPECT_EQ(Count(LogMessages(r.out), Window() + "【找图失败】" + template_), 1u) << r.out;
}

// Every third press on "plain" makes the pop-up show; the find line of each
// pass closes it with its click whenever it shows, and clicks nothing
// otherwise.
TEST_F(ScriptFlowWin, APopUpIsClosedEachTimeItShowsAndNeverOtherwise) {
  StartProbe(L"Flow pop-up", L"--popup-every 3", 40, 360);
  const CliResult r = Run("鼠标左键单击,150,100\r\n找图," + template_ +
                              ",左键单击,0,600,关,\r\n跳转,完\r\n标签,关\r\n鼠标中键上滚\r\n标签,完\r\n",
                          L"--loops 9");
  ASSERT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(PressesOn(*probe_, "plain").size(), 9u);
  const std::vector<PictureChange> changes = probe_->PictureChanges();
  ASSERT_EQ(changes.size(), 6u);
  for (size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(changes[i].shown, i % 2 == 0) << i;
  // Each click on the pop-up came while it showed, and hid it.
  const std::vector<ProbeRecord> closes = PressesOn(*probe_, "picture");
  ASSERT_EQ(closes.size(), 3u);
  for (size_t i = 0; i < closes.size(); ++i) {
    EXPECT_GE(closes[i].microseconds, changes[2 * i].microseconds) << i;
    EXPECT_LE(closes[i].microseconds, changes[2 * i + 1].microseconds) << i;
  }
  const std::vector<std::string> log = LogMessages(r.out);
  EXPECT_EQ(Count(log, Window() + "【找图成功】" + template_), 3u) << r.out;
  EXPECT_EQ(Count(log, Window() + "【找图失败】" + template_), 6u) << r.out;
  // The found label's line ran once for each close, turning the wheel
  // where the pointer was (the picture passes each turn on to its parent).
  const std::vector<ProbeRecord> turns = Only(probe_->Records(), WM_MOUSEWHEEL, WM_MOUSEWHEEL);
  EXPECT_EQ(std::count_if(turns.begin(), turns.end(), [](const ProbeRecord& t) { return t.window == "picture"; }), 3);
}

// Paused in a long wait, the worker makes no click while the picture shows;
// resumed, it clicks it. Stopped in a long wait, it ends at once, saying it
// stopped and nothing of the search.
TEST_F(ScriptFlowWin, PauseAndStopInsideALongWait) {
  StartProbe(L"Flow long wait", L"--picture-after 600000", 860, 40);
  {
    RunKeeper run(std::make_unique<InProcessRun>(std::vector<HWND>{top_}, "找图," + template_ + ",左键单击,0,600000"));
    run->control.StartRun();
    Sleep(500);
    run->control.PauseRun(kPausedText);
    Sleep(300);
    probe_->ShowPicture(true);
    Sleep(1500);
    EXPECT_TRUE(PressesOn(*probe_, "picture").empty()) << "a paused worker clicked";
    run->control.ResumeRun(kResumedByButtonText);
    ASSERT_TRUE(run->WaitForWorkersToEnd(10000));
    EXPECT_EQ(PressesOn(*probe_, "picture").size(), 1u);
    EXPECT_EQ(Count(LogMessages(run->log), Window() + "【找图成功】" + template_), 1u);
  }
  probe_->ShowPicture(false);
  RunKeeper run(std::make_unique<InProcessRun>(std::vector<HWND>{top_}, "找图," + template_ + ",左键单击,0,600000"));
  run->control.StartRun();
  Sleep(700);
  run->control.StopRun();
  EXPECT_TRUE(run->WaitForWorkersToEnd(3000)) << "a worker in a long wait did not stop";
  const std::vector<std::string> log = LogMessages(run->log);
  EXPECT_EQ(Count(log, Window() + "已停止运行"), 1u);
  for (const std::string& m : log) EXPECT_EQ(m.find("找图"), std::string::npos) << m;
  EXPECT_EQ(PressesOn(*probe_, "picture").size(), 1u);
}

// A loop that never ends by itself pauses, resumes and stops like any run.
TEST_F(ScriptFlowWin, PauseAndStopInsideALoop) {
  StartProbe(L"Flow loop", L"", 860, 360);
  RunKeeper run(std::make_unique<InProcessRun>(std::vector<HWND>{top_}, "标签,a\r\n鼠标左键单击,150,100\r\n跳转,a"));
  run->control.StartRun();
  probe_->WaitFor([](const auto& r) { return Only(r, WM_LBUTTONDOWN, WM_LBUTTONDOWN).size() >= 4; }, 10000);
  ASSERT_GE(PressesOn(*probe_, "plain").size(), 4u);
  run->control.PauseRun(kPausedText);
  Sleep(400);  // a line in progress finishes
  const size_t paused = PressesOn(*probe_, "plain").size();
  Sleep(800);
  EXPECT_EQ(PressesOn(*probe_, "plain").size(), paused);
  run->control.ResumeRun(kResumedByButtonText);
  probe_->WaitFor([&](const auto&) { return PressesOn(*probe_, "plain").size() >= paused + 3; }, 10000);
  EXPECT_GE(PressesOn(*probe_, "plain").size(), paused + 3);
  run->control.StopRun();
  EXPECT_TRUE(run->WaitForWorkersToEnd(3000)) << "a worker in a loop did not stop";
  EXPECT_EQ(Count(LogMessages(run->log), Window() + "已停止运行"), 1u);
}

TEST_F(ScriptFlowWin, FindColourThroughTheRunnerAndFindcolor) {
  StartProbe(L"Flow find colour", L"", 40, 40);
  const std::string colour = PictureColours({{20, 50}, {21, 50}, {20, 51}});
  const Point at = ProbePictureInTop(20, 50);
  const std::wstring findcolor = L"findcolor --hwnd " + Widen(HandleText(top_)) + L" --colour " + Widen(colour);
  CliResult r = RunCli(findcolor);
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(r.out, std::to_string(at.x) + " " + std::to_string(at.y) + "\n");
  r = RunCli(findcolor + L" --rect " + Widen(std::to_string(at.x + 1) + ",0,399,299"));
  EXPECT_EQ(r.exitCode, 1u) << r.err;
  EXPECT_EQ(r.out, "not found\n");

  r = Run("找色,0,0,9999,9999," + colour + ",左键单击\r\n找色,0,0,9999,9999,010203,左键单击\r\n");
  ASSERT_EQ(r.exitCode, 0u) << r.err;
  const std::vector<ProbeRecord> presses = PressesOn(*probe_, "picture");
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].lParam, MAKELPARAM(20, 50));
  const std::vector<std::string> log = LogMessages(r.out);
  EXPECT_EQ(Count(log, Window() + "【找色成功】" + colour), 1u) << r.out;
  EXPECT_EQ(Count(log, Window() + "【找色失败】010203"), 1u) << r.out;
}

// A script with a jump to no label is refused before anything is sent;
// check names the line and the label.
TEST_F(ScriptFlowWin, AScriptWithErrorsIsRefusedAndCheckNamesTheLine) {
  StartProbe(L"Flow errors", L"", 460, 700);
  const std::string script = "鼠标左键单击,150,100\r\n跳转,无\r\n";
  const CliResult r = Run(script);
  EXPECT_EQ(r.exitCode, 2u);
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_NE(r.err.find("vorrel-cli: 第2行：要去的标签“无”不存在\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("vorrel-cli: 没有开始：脚本有错误，请先改正\n"), std::string::npos) << r.err;
  EXPECT_TRUE(PressesOn(*probe_, "plain").empty());
  const CliResult check = RunCli(L"check \"" + WriteScript(script) + L"\"");
  EXPECT_EQ(check.exitCode, 1u);
  EXPECT_NE(check.out.find("2\t跳转\t到标签“无”（不存在），每次都跳\t错误：要去的标签“无”不存在\n"), std::string::npos)
      << check.out;
}

}  // namespace
}  // namespace vorrel::testing
