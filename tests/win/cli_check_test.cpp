// vorrel-cli check, run as a user runs it: a separate process, output read
// from its standard output.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "probe_process.h"

namespace vorrel::testing {
namespace {

TEST(CliCheck, DescribesTheSampleScript) {
  const CliResult r = RunCli(L"check tests\\data\\sample_script.txt");
  EXPECT_EQ(r.exitCode, 1u) << r.err;  // the sample holds lines that do nothing
  EXPECT_EQ(r.out.rfind("1\t鼠标左键单击\tx=120 y=245\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\t键盘输入文本\t文字=你好，Vorrel\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\t不会执行\t没有这种动作“点击”\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\t不会执行\t“鼠标左键单击”要写3项，这一行只有2项\n"), std::string::npos) << r.out;
}

TEST(CliCheck, UnreadableFileAndBadUsageExitTwo) {
  CliResult r = RunCli(L"check tests\\data\\no-such-script.txt");
  EXPECT_EQ(r.exitCode, 2u);
  EXPECT_TRUE(r.out.empty());
  EXPECT_NE(r.err.find("无法读取脚本文件：tests\\data\\no-such-script.txt（"), std::string::npos) << r.err;
  r = RunCli(L"check");
  EXPECT_EQ(r.exitCode, 2u);
  r = RunCli(L"frobnicate");
  EXPECT_EQ(r.exitCode, 2u);
  EXPECT_NE(r.err.find("没有这个命令“frobnicate”"), std::string::npos) << r.err;
}

// Written to a file rather than a console, the output is code page 936, as
// cmd.exe writes redirected text on a Chinese Windows and as Notepad opens
// it there: the same bytes as through a pipe, Chinese included.
TEST(CliCheck, OutputRedirectedToAFileIsCodePage936) {
  const CliResult piped = RunCli(L"check tests\\data\\sample_script.txt");
  ASSERT_NE(piped.out.find("键盘输入文本"), std::string::npos) << piped.out;
  EXPECT_EQ(piped.outBytes, Utf8ToCp936(piped.out));
  EXPECT_NE(piped.outBytes.find(Utf8ToCp936("\t键盘输入文本\t文字=你好，Vorrel\n")), std::string::npos);
  EXPECT_EQ(piped.outBytes.find("键盘输入文本"), std::string::npos);  // no UTF-8 bytes
  const std::wstring path = TempFilePath(L"vorrel-check-out");
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = out;
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION pi{};
  std::wstring command = L"\"" + ExeDir() + L"\\vorrel-cli.exe\" check tests\\data\\sample_script.txt";
  const BOOL started =
      CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
  CloseHandle(out);
  ASSERT_TRUE(started);
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  std::string bytes, error;
  ASSERT_TRUE(ReadWholeFile(Narrow(path), bytes, error)) << error;
  DeleteFileW(path.c_str());
  EXPECT_EQ(bytes, piped.outBytes);
}

}  // namespace
}  // namespace vorrel::testing
