// Each window its own values: one script typing {参数} into the edit
// controls of several windows of another process, from the runner.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "probe_process.h"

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

}  // namespace
}  // namespace vorrel::testing
