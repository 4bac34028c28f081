// Each window its own values: one script typing {参数} into the edit
// controls of several windows of another process, and one script searching
// each window for its own template, from the runner.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "automation/image/bitmap_file.h"
#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "probe_picture.h"
#include "probe_process.h"
#include "values_file_cases.h"

namespace vorrel::testing {
namespace {

std::string WriteTemp(const wchar_t* stem, const std::string& utf8) {
  const std::string path = Narrow(TempFilePath(stem));
  std::string error;
  EXPECT_TRUE(WriteWholeFile(path, Utf8ToCp936(utf8), error)) << error;
  return path;
}

std::wstring Handle(HWND window) { return std::to_wstring(reinterpret_cast<std::uintptr_t>(window)); }

// The edit's text once it holds `expected`, or what it holds after 10 s.
std::string EditTextOnceItIs(const ProbeProcess& probe, const std::string& top, const std::string& expected) {
  std::string text;
  for (int i = 0; i < 200; ++i) {
    text = probe.EditText(top);
    if (text == expected) break;
    Sleep(50);
  }
  return text;
}

TEST(WindowValuesWin, TheRunnerTypesEachWindowsOwnValues) {
  ProbeProcess probe(L"Values probe", 3);
  ASSERT_TRUE(probe.Ready());
  const std::string script = WriteTemp(L"values-script", "键盘输入字符,{参数}-{参数2}\r\n");
  const std::string values = WriteTemp(L"values-file", "甲\tone\r\n乙\ttwo\r\n丙\r\n");
  const CliResult r = RunCli(L"run \"" + Widen(script) + L"\" --hwnd " + Handle(probe.Hwnd("edit#1")) + L" --hwnd " +
                             Handle(probe.Hwnd("edit#2")) + L" --hwnd " + Handle(probe.Hwnd("edit#3")) +
                             L" --values \"" + Widen(values) + L"\"");
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(EditTextOnceItIs(probe, "top#1", "甲-one"), "甲-one");
  EXPECT_EQ(EditTextOnceItIs(probe, "top#2", "乙-two"), "乙-two");
  EXPECT_EQ(EditTextOnceItIs(probe, "top#3", "丙-"), "丙-");
  // The third row has no second field: said once for its window, and no
  // value ever reaches the log.
  const std::string missing = "窗口【" + Narrow(Handle(probe.Hwnd("edit#3"))) + "】没有参数2";
  EXPECT_NE(r.out.find(missing), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("one"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("two"), std::string::npos) << r.out;
  DeleteFileW(Widen(script).c_str());
  DeleteFileW(Widen(values).c_str());
}

std::string WriteBytes(const wchar_t* stem, const std::string& bytes) {
  const std::string path = Narrow(TempFilePath(stem));
  std::string error;
  EXPECT_TRUE(WriteWholeFile(path, bytes, error)) << error;
  return path;
}

// The same two accounts saved in each encoding Notepad offers: each window
// types its own row, whatever the encoding. A file that is no text whole
// (UTF-16 saved without its mark) stops the run before it starts, with the
// reason, and nothing is typed.
TEST(WindowValuesWin, TheRunnerReadsValuesFilesInEveryEncoding) {
  ProbeProcess probe(L"Values encodings probe", 2);
  ASSERT_TRUE(probe.Ready());
  const std::string script = WriteTemp(L"values-encodings-script", "键盘输入字符,{参数}-{参数2}\r\n");
  const std::wstring run = L"run \"" + Widen(script) + L"\" --hwnd " + Handle(probe.Hwnd("edit#1")) + L" --hwnd " +
                           Handle(probe.Hwnd("edit#2")) + L" --values \"";
  const std::vector<std::vector<std::string>>& rows = testcases::AccountRows();
  for (const testcases::ValuesFileCase& c : testcases::AccountValuesFiles()) {
    for (const char* edit : {"edit#1", "edit#2"}) SendMessageW(probe.Hwnd(edit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    const std::string values = WriteBytes(L"values-encoded", c.bytes);
    const CliResult r = RunCli(run + Widen(values) + L"\"");
    EXPECT_EQ(r.exitCode, 0u) << c.encoding << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.encoding;
    for (size_t i = 0; i < rows.size(); ++i) {
      const std::string typed = rows[i][0] + "-" + rows[i][1];
      const std::string top = "top#" + std::to_string(i + 1);
      EXPECT_EQ(EditTextOnceItIs(probe, top, typed), typed) << c.encoding;
    }
    DeleteFileW(Widen(values).c_str());
  }

  for (const char* edit : {"edit#1", "edit#2"}) SendMessageW(probe.Hwnd(edit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  const std::string unmarked = WriteBytes(L"values-unmarked", testcases::Utf16Bytes(u"甲账号\tsecretQ1\r\n", false, false));
  const CliResult r = RunCli(run + Widen(unmarked) + L"\"");
  EXPECT_EQ(r.exitCode, 2u) << r.err;
  EXPECT_NE(r.err.find("vorrel-cli: 无法读取参数文件：" + unmarked + "（"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("第1行含有零字节"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(probe.EditText("top#1"), "");
  EXPECT_EQ(probe.EditText("top#2"), "");
  for (const std::string& path : {script, unmarked}) DeleteFileW(Widen(path).c_str());
}

std::string Text(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// The left presses each probe top window ("#1", "#2"...) received, as
// "x,y" in that top window's client area.
std::map<std::string, std::vector<std::string>> LeftPressesByWindow(const ProbeProcess& probe,
                                                                    const std::vector<ProbeRecord>& records) {
  std::map<std::string, std::vector<std::string>> presses;
  for (const ProbeRecord& r : records) {
    const size_t hash = r.window.find('#');
    if (r.msg != WM_LBUTTONDOWN || hash == std::string::npos) continue;
    const std::string top = r.window.substr(hash);
    POINT p{static_cast<short>(LOWORD(r.lParam)), static_cast<short>(HIWORD(r.lParam))};
    MapWindowPoints(r.hwnd, probe.Hwnd("top" + top), &p, 1);
    presses[top].push_back(Text(Point{p.x, p.y}));
  }
  return presses;
}

// Three windows, each painting its own picture; a values file names each
// window's template by the name it has in a folder; one find-image line
// with {参数} in its path. Each window is clicked where its own template
// lies; the third window's template is the first window's, which its
// picture does not hold: no click there, and the failure is logged.
TEST(WindowValuesWin, EachWindowSearchesItsOwnTemplate) {
  ProbeProcess probe(L"Values image probe", 3, 20000, L"--varied-pictures");
  ASSERT_TRUE(probe.Ready());
  // Side by side and above every other window, so the captures see them.
  for (int i = 1; i <= 3; ++i) {
    SetWindowPos(probe.Hwnd("top#" + std::to_string(i)), HWND_TOPMOST, (i - 1) * 420, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // Each template cut from the picture of its window (variant = window - 1).
  const std::string first = WriteTemplateFile(L"values-first", WriteBitmap24(CutProbePicture(20, 50, 12, 8, 0)));
  const std::string second = WriteTemplateFile(L"values-second", WriteBitmap24(CutProbePicture(60, 20, 12, 8, 1)));
  ASSERT_TRUE(WaitForProbePicture(probe.Hwnd("top#1"), first)) << "the first picture never showed";
  ASSERT_TRUE(WaitForProbePicture(probe.Hwnd("top#2"), second)) << "the second picture never showed";
  ASSERT_FALSE(WaitForProbePicture(probe.Hwnd("top#3"), first, 0)) << "the pictures are not different";

  // Both templates lie in the temporary folder: the values name the files.
  const std::string folder = first.substr(0, first.find_last_of('\\') + 1);
  ASSERT_EQ(second.substr(0, folder.size()), folder);
  const std::string firstName = first.substr(folder.size(), first.size() - folder.size() - 4);
  const std::string secondName = second.substr(folder.size(), second.size() - folder.size() - 4);
  const std::string script = WriteTemp(L"values-image-script", "找图," + folder + "{参数}.bmp,左键单击,0,\r\n");
  const std::string values = WriteTemp(L"values-image-file", firstName + "\r\n" + secondName + "\r\n" + firstName + "\r\n");
  const CliResult r = RunCli(L"run \"" + Widen(script) + L"\" --hwnd " + Handle(probe.Hwnd("top#1")) + L" --hwnd " +
                             Handle(probe.Hwnd("top#2")) + L" --hwnd " + Handle(probe.Hwnd("top#3")) +
                             L" --values \"" + Widen(values) + L"\"");
  EXPECT_EQ(r.exitCode, 0u) << r.err;

  const auto clicked = [&](const std::vector<ProbeRecord>& records) {
    const auto presses = LeftPressesByWindow(probe, records);
    return presses.contains("#1") && presses.contains("#2");
  };
  const auto presses = LeftPressesByWindow(probe, probe.WaitFor(clicked));
  const std::string firstPlace = Text(ProbePictureInTop(20, 50));
  const std::string secondPlace = Text(ProbePictureInTop(60, 20));
  EXPECT_EQ(presses, (std::map<std::string, std::vector<std::string>>{{"#1", {firstPlace}}, {"#2", {secondPlace}}}));
  const std::string failed = "窗口【" + Narrow(Handle(probe.Hwnd("top#3"))) + "】【找图失败】";
  EXPECT_NE(r.out.find(failed), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("窗口【" + Narrow(Handle(probe.Hwnd("top#1"))) + "】【找图成功】"), std::string::npos) << r.out;
  for (const std::string& path : {first, second, script, values}) DeleteFileW(Widen(path).c_str());
}

}  // namespace
}  // namespace vorrel::testing
