// What the real main window says before a run starts: the lines that do
// nothing, the warnings, the template files that cannot be read with each
// window's values: one question on "开始", log lines and a tray notice on a
// scheduled start, and never a value in anything the program shows, logs
// or writes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/image/bitmap_file.h"
#include "base/file_io.h"
#include "base/local_time.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "main_window_run_rig.h"
#include "probe_picture.h"
#include "probe_process.h"

namespace vorrel::testing {
namespace {

using RunStart = MainWindowRun;

std::string TempFile(const wchar_t* stem, const std::string& utf8) {
  const std::string path = Narrow(TempFilePath(stem));
  std::string error;
  EXPECT_TRUE(WriteWholeFile(path, Utf8ToCp936(utf8), error)) << error;
  return path;
}

std::string FileText(const std::wstring& path) {
  std::string bytes, error;
  ReadWholeFile(Narrow(path), bytes, error);
  return bytes;
}

// Each window's values name its own template; the second window's file is
// missing, as is one plain path. "开始" asks once, naming the lines, the
// field and the second window, and starts nothing when told no; told yes,
// the run goes on with one log line and one tray notice for the missing
// file, and no box. The values never reach the question, the log, a notice,
// a box or the files the program writes on its way out.
TEST_F(RunStart, AMissingTemplateIsNamedInOneQuestionWithTheFieldNeverTheValue) {
  ProbeProcess probe(L"RunStart values", 2);
  ASSERT_TRUE(probe.Ready());
  const std::string present = WriteTemplateFile(L"runstart-t", WriteBitmap24(CutProbePicture(20, 50, 12, 8)));
  const std::string folder = present.substr(0, present.find_last_of('\\') + 1);
  const std::string secret = "vq7Secret";
  const std::string valueA = secret + "A", valueB = secret + "B";
  ASSERT_TRUE(MoveFileExW(Widen(present).c_str(), Widen(folder + valueA + ".bmp").c_str(), MOVEFILE_REPLACE_EXISTING));
  const std::string plainMissing = Narrow(TempFilePath(L"runstart-none")) + ".bmp";
  files = {folder + valueA + ".bmp", TempFile(L"runstart-values", valueA + "\r\n" + valueB + "\r\n")};
  Search(L"RunStart values");
  ASSERT_EQ(ListRows(kTargetList), 2);
  filesToOpen = {files[1]};
  window->Targets().ImportValues();
  const std::string second = ListCell(kTargetList, 1, 2);
  const std::string written = folder + "{参数}.bmp";
  window->Script().SetActionText("找图," + written + ",左键单击,0\r\n找图," + plainMissing +
                                 ",左键单击,0\r\n鼠标左键单击,30,30");
  SetLoops(2);

  startAnyway = false;
  Click(kStartButton);
  ASSERT_EQ(questions.size(), 1u);
  const std::string& question = questions[0];
  EXPECT_EQ(question.rfind("开始之前检查脚本，发现2个问题：\r\n", 0), 0u) << question;
  EXPECT_NE(question.find("第1行：按窗口【" + second + "】的参数，无法读取图片文件“" + written + "”（"), std::string::npos)
      << question;
  EXPECT_NE(question.find("第2行：无法读取图片文件“" + plainMissing + "”（"), std::string::npos) << question;
  EXPECT_EQ(question.find(ListCell(kTargetList, 0, 2)), std::string::npos) << "the first window's file is there";
  PumpFor(300);
  EXPECT_FALSE(window->AnyWorkerRunning());
  EXPECT_TRUE(log.Rows().empty());
  EXPECT_TRUE(Driven(probe, "").empty());

  startAnyway = true;
  Click(kStartButton);
  EXPECT_EQ(questions.size(), 2u);
  std::vector<std::string> boxes;
  ASSERT_TRUE(WaitForRunEndClosingBoxes(boxes)) << "the run never ended";
  EXPECT_TRUE(boxes.empty()) << boxes.size() << " boxes, the first: " << (boxes.empty() ? "" : boxes[0]);
  const std::vector<std::string> lines = LogShown();
  const std::string told = "窗口【" + second + "】第1行找图失败：无法读取图片文件 " + written + "（";
  size_t tellings = 0;
  for (const std::string& line : lines) tellings += line.starts_with(told) ? 1 : 0;
  EXPECT_EQ(tellings, 1u);
  EXPECT_EQ(Count(lines, "窗口【" + second + "】执行完成了"), 1u);
  // Told in the tray too: one notice, or one for several at once.
  ASSERT_FALSE(notices.empty());
  for (const std::string& notice : notices) {
    EXPECT_TRUE(notice.starts_with("窗口【") || notice.starts_with("运行中有")) << notice;
  }

  window->SaveForExit();
  std::vector<std::string> outputs = questions;
  outputs.insert(outputs.end(), lines.begin(), lines.end());
  outputs.insert(outputs.end(), notices.begin(), notices.end());
  outputs.insert(outputs.end(), shown.begin(), shown.end());
  outputs.insert(outputs.end(), boxes.begin(), boxes.end());
  for (const std::wstring& path : writtenFiles) {
    outputs.push_back(FileText(path));
    EXPECT_FALSE(outputs.back().empty()) << Narrow(path) << " was not written";
  }
  for (const std::string& output : outputs) EXPECT_EQ(output.find(secret), std::string::npos) << output;
}

// A misspelt kind word and an English key name are asked about before the
// start, with the word each was meant to be; the short delay unit is none
// of them. Told no, nothing runs.
TEST_F(RunStart, LinesThatWouldDoNothingAreAskedAboutBeforeTheStart) {
  ProbeProcess probe(L"RunStart warnings");
  ASSERT_TRUE(probe.Ready());
  Search(L"RunStart warnings");
  ASSERT_EQ(ListRows(kTargetList), 1);
  window->Script().SetActionText("鼠标左建单击,10,10\r\n键盘单个按键,Enter键,1\r\n延时,1,秒\r\n鼠标中键上滚");
  startAnyway = false;
  Click(kStartButton);
  EXPECT_EQ(questions, std::vector<std::string>{
                           "开始之前检查脚本，发现2个问题：\r\n"
                           "第1行：没有这种动作“鼠标左建单击”（是不是“鼠标左键单击”？），这一行不会执行\r\n"
                           "第2行：键名“Enter键”不在键表里，不会按任何键（是不是“回车键”？）\r\n"
                           "\r\n仍然开始运行吗？"});
  PumpFor(300);
  EXPECT_FALSE(window->AnyWorkerRunning());
  EXPECT_TRUE(log.Rows().empty());
  // Once the lines are mended, nothing is asked.
  window->Script().SetActionText("鼠标左键单击,10,10\r\n键盘单个按键,回车键,1\r\n延时,1,秒\r\n鼠标中键上滚");
  Click(kStartButton);
  EXPECT_EQ(questions.size(), 1u);
  ASSERT_TRUE(WaitForRunEnd()) << "the run never ended";
  EXPECT_EQ(LogShown(), (std::vector<std::string>{StartLine(probe.Hwnd("top")), EndLine(probe.Hwnd("top"))}));
}

// A script with errors starts nothing: "开始" says which lines and labels in
// a box and asks nothing.
TEST_F(RunStart, AScriptWithErrorsIsShownInABoxAndNothingStarts) {
  ProbeProcess probe(L"RunStart errors");
  ASSERT_TRUE(probe.Ready());
  Search(L"RunStart errors");
  ASSERT_EQ(ListRows(kTargetList), 1);
  window->Script().SetActionText("标签,开始\r\n鼠标左键单击,10,10\r\n跳转,开头,2\r\n标签,开始");
  Click(kStartButton);
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(shown, std::vector<std::string>{"脚本有错误，没有开始运行：\r\n第3行：要去的标签“开头”不存在\r\n"
                                            "第4行：标签“开始”和第1行的标签同名\r\n\r\n请先改正，再点开始。"});
  PumpFor(300);
  EXPECT_FALSE(window->AnyWorkerRunning());
  EXPECT_TRUE(log.Rows().empty());
  EXPECT_TRUE(Driven(probe, "").empty());
}

// The schedule starts with nobody there to answer: what the check finds is
// logged, told once in the tray, and the run starts without a question.
TEST_F(RunStart, AScheduledStartLogsWhatTheCheckFoundAndRuns) {
  ProbeProcess probe(L"RunStart schedule");
  ASSERT_TRUE(probe.Ready());
  Search(L"RunStart schedule");
  ASSERT_EQ(ListRows(kTargetList), 1);
  const std::string missing = Narrow(TempFilePath(L"runstart-scheduled")) + ".bmp";
  window->Script().SetActionText("找图," + missing + ",左键单击,0\r\n鼠标左键单击,30,30");
  LocalDateTime now = NowLocal();
  while (now.hour == 23 && now.minute == 59 && now.second >= 55) {
    PumpFor(1000);
    now = NowLocal();
  }
  const int at = now.hour * 3600 + now.minute * 60 + now.second + 2;
  SetWindowTextW(C(kStartHourEdit), std::to_wstring(at / 3600).c_str());
  SetWindowTextW(C(kStartMinuteEdit), std::to_wstring(at % 3600 / 60).c_str());
  SetWindowTextW(C(kStartSecondEdit), std::to_wstring(at % 60).c_str());
  Click(kScheduleCheck);
  const HWND top = probe.Hwnd("top");
  ASSERT_TRUE(PumpUntil([&] { return !log.Rows().empty(); }, 8000)) << "the schedule never started";
  std::vector<std::string> boxes;
  ASSERT_TRUE(WaitForRunEndClosingBoxes(boxes)) << "the run never ended";
  Click(kScheduleCheck);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(questions.empty());
  const std::vector<std::string> lines = LogShown();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("开始前检查：第1行：无法读取图片文件“" + missing + "”（", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], StartLine(top));
  EXPECT_EQ(lines.back(), EndLine(top));
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.front(), "开始前检查到1个问题，已照常开始，详见日志");
  EXPECT_EQ(Driven(probe, ""), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

}  // namespace
}  // namespace vorrel::testing
