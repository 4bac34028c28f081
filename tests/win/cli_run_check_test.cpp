// `vorrel-cli run` before and during a run that meets trouble, as a user
// runs it: what the check finds on standard error, `--strict` refusing the
// run, a window that cannot be captured told once while the run goes on,
// and never a value in either output.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "automation/image/bitmap_file.h"
#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "message_pump.h"
#include "probe_picture.h"
#include "probe_process.h"

namespace vorrel::testing {
namespace {

std::string WriteTemp(const wchar_t* stem, const std::string& utf8) {
  const std::string path = Narrow(TempFilePath(stem));
  std::string error;
  EXPECT_TRUE(WriteWholeFile(path, Utf8ToCp936(utf8), error)) << error;
  return path;
}

std::string Handle(HWND h) { return std::to_string(reinterpret_cast<intptr_t>(h)); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The run log's messages: each standard output line after its time.
std::vector<std::string> Messages(const std::string& out) {
  std::vector<std::string> messages;
  for (const std::string& line : Lines(out)) messages.push_back(line.substr(line.find('\t') + 1));
  return messages;
}

size_t Starting(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

TEST(CliRunCheck, WhatTheCheckFindsIsSaidBeforeTheRunAndStrictRefusesIt) {
  ProbeProcess probe(L"CliRunCheck values", 2);
  ASSERT_TRUE(probe.Ready());
  const HWND first = probe.Hwnd("top#1"), second = probe.Hwnd("top#2");
  const std::string present = WriteTemplateFile(L"clicheck-t", WriteBitmap24(CutProbePicture(20, 50, 12, 8)));
  const std::string folder = present.substr(0, present.find_last_of('\\') + 1);
  const std::string secret = "vq9Secret";
  const std::string there = folder + secret + "A.bmp";
  ASSERT_TRUE(MoveFileExW(Widen(present).c_str(), Widen(there).c_str(), MOVEFILE_REPLACE_EXISTING));
  const std::string values = WriteTemp(L"clicheck-values", secret + "A\r\n" + secret + "B\r\n");
  const std::string written = folder + "{参数}.bmp";
  const std::string script =
      WriteTemp(L"clicheck-script", "鼠标左建单击,1,1\r\n找图," + written + ",暂停任务,0,\r\n鼠标左键单击,30,30\r\n");
  const std::wstring args = L"run \"" + Widen(script) + L"\" --hwnd " + Widen(Handle(first)) + L" --hwnd " +
                            Widen(Handle(second)) + L" --values \"" + Widen(values) + L"\" --loops 2";
  const std::string kindLine = "vorrel-cli: 第1行：没有这种动作“鼠标左建单击”（是不是“鼠标左键单击”？），这一行不会执行";
  const std::string fileLine = "vorrel-cli: 第2行：按窗口【" + Handle(second) + "】的参数，无法读取图片文件“" + written + "”（";

  const CliResult strict = RunCli(args + L" --strict");
  EXPECT_EQ(strict.exitCode, 1u) << strict.err;
  EXPECT_TRUE(strict.out.empty()) << strict.out;
  const std::vector<std::string> refused = Lines(strict.err);
  ASSERT_EQ(refused.size(), 3u) << strict.err;
  EXPECT_EQ(refused[0], kindLine);
  EXPECT_EQ(refused[1].rfind(fileLine, 0), 0u) << refused[1];
  EXPECT_EQ(refused[2], "vorrel-cli: 没有开始：开始之前检查到2个问题（--strict：有问题就不运行）");
  PumpFor(300);
  EXPECT_TRUE(Only(probe.Records(), WM_LBUTTONDOWN, WM_LBUTTONDOWN).empty());

  const CliResult run = RunCli(args);
  EXPECT_EQ(run.exitCode, 0u) << run.err;
  const std::vector<std::string> err = Lines(run.err);
  ASSERT_GE(err.size(), 3u) << run.err;
  EXPECT_EQ(err[0], kindLine);
  EXPECT_EQ(err[1].rfind(fileLine, 0), 0u) << err[1];
  // During the run: the second window's missing file, once for both passes.
  const std::string told = "窗口【" + Handle(second) + "】第2行找图失败：无法读取图片文件 " + written + "（";
  EXPECT_EQ(Starting(err, "vorrel-cli: " + told), 1u) << run.err;
  EXPECT_EQ(err.size(), 3u) << run.err;
  const std::vector<std::string> log = Messages(run.out);
  EXPECT_EQ(Starting(log, told), 1u) << run.out;
  for (HWND h : {first, second}) EXPECT_EQ(Starting(log, "窗口【" + Handle(h) + "】执行完成了"), 1u) << run.out;
  const auto clicked = [](const std::vector<ProbeRecord>& records) {
    return Only(records, WM_LBUTTONDOWN, WM_LBUTTONDOWN).size() >= 4;
  };
  EXPECT_EQ(Only(probe.WaitFor(clicked), WM_LBUTTONDOWN, WM_LBUTTONDOWN).size(), 4u);

  for (const std::string* output : {&strict.out, &strict.err, &run.out, &run.err}) {
    EXPECT_EQ(output->find(secret), std::string::npos) << *output;
  }
  for (const std::string& path : {there, values, script}) DeleteFileW(Widen(path).c_str());
}

TEST(CliRunCheck, AMinimisedWindowIsToldOnceAndTheRunGoesOn) {
  ProbeProcess probe(L"CliRunCheck minimised");
  ASSERT_TRUE(probe.Ready());
  const HWND top = probe.Hwnd("top");
  PostMessageW(top, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(top) != FALSE; }));
  const std::string image = WriteTemplateFile(L"clicheck-min", WriteBitmap24(CutProbePicture(20, 50, 12, 8)));
  const std::string script = WriteTemp(L"clicheck-min-script", "找图," + image + ",左键单击,0,\r\n鼠标左键单击,30,30\r\n");
  const CliResult r = RunCli(L"run \"" + Widen(script) + L"\" --hwnd " + Widen(Handle(top)) + L" --loops 3");
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  const std::string cannot = "窗口【" + Handle(top) + "】第1行找图失败：无法截取窗口画面（窗口已最小化）";
  EXPECT_EQ(r.err, "vorrel-cli: " + cannot + "\n");
  const std::string failed = "窗口【" + Handle(top) + "】【找图失败】" + image;
  EXPECT_EQ(Messages(r.out), (std::vector<std::string>{"窗口【" + Handle(top) + "】执行开始了", cannot, failed, failed,
                                                       failed, "窗口【" + Handle(top) + "】执行完成了"}));
  const auto clicked = [](const std::vector<ProbeRecord>& records) {
    return Only(records, WM_LBUTTONDOWN, WM_LBUTTONDOWN).size() >= 3;
  };
  EXPECT_EQ(Only(probe.WaitFor(clicked), WM_LBUTTONDOWN, WM_LBUTTONDOWN).size(), 3u);
  for (const std::string& path : {image, script}) DeleteFileW(Widen(path).c_str());
}

}  // namespace
}  // namespace vorrel::testing
