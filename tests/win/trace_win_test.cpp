// The trace of the Windows side: a failed call traced where it failed, and
// both programs' --trace FILE, read while the program runs and after it
// was killed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/trace_win32.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "probe_process.h"
#include "program_process.h"
#include "vorrel_version.h"

namespace vorrel::testing {
namespace {

std::string ReadTrace(const std::wstring& path) {
  std::string bytes, error;
  EXPECT_TRUE(ReadWholeFile(Narrow(path), bytes, error)) << error;
  return bytes;
}

// The lines of a trace file, each without its CR LF.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// A line as Trace writes it: "HH:MM:SS.mmm [thread] " and the text.
std::string TextOf(const std::string& line) {
  const size_t bracket = line.find("] ");
  EXPECT_EQ(line.size() > 13 ? line.substr(2, 1) + line.substr(5, 1) + line.substr(8, 1) + line.substr(12, 2) : "",
            "::. [")
      << line;
  return bracket == std::string::npos ? line : line.substr(bracket + 2);
}

std::string Today() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char date[16];
  snprintf(date, sizeof date, "%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
  return date;
}

const char* Bits() { return sizeof(void*) == 8 ? "64-bit" : "32-bit"; }

// The macro reads the call's error before anything else runs, names this
// file and line, takes the system's words, and leaves the error as it was.
TEST(Trace, AFailedCallIsTracedWhereItFailedWithTheSystemsWords) {
  RECT rect;
  SetLastError(0);
  ASSERT_FALSE(GetWindowRect(nullptr, &rect));
  ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  const int line = __LINE__ + 1;
  VORREL_TRACE_FAILED("GetWindowRect");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)) << "the trace changed the error";
  const std::string traced = ProcessTrace().Lines().back().text;
  EXPECT_EQ(traced.find("[" + std::to_string(GetCurrentThreadId()) + "] "), 13u) << traced;
  const std::string want = "tests/win/trace_win_test.cpp:" + std::to_string(line) +
                           " GetWindowRect failed: error 1400 (";
  const std::string text = TextOf(traced);
  EXPECT_EQ(text.substr(0, want.size()), want) << traced;
  EXPECT_GT(text.size(), want.size() + 1) << "no words from the system: " << traced;
  EXPECT_EQ(text.back(), ')') << traced;

  // A call that returns its error: an HRESULT, in hexadecimal.
  SetLastError(ERROR_FILE_NOT_FOUND);
  VORREL_TRACE_FAILED("IUnknown::QueryInterface", static_cast<DWORD>(E_NOINTERFACE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  const std::string hresult = TextOf(ProcessTrace().Lines().back().text);
  EXPECT_NE(hresult.find(" IUnknown::QueryInterface failed: error 0x80004002"), std::string::npos) << hresult;
}

// The instance's name held by an object of another kind (as a program that
// picked the same name would): the program starts without it, and the
// failed call is in the trace file at once, while the program runs, and
// still after it was killed.
TEST(Trace, TheProgramWritesAFailedCallToItsTraceFileAsItHappens) {
  RemoveKeptProgramFiles();
  SendInfoRequestsToAClosedPort();
  HANDLE squatter = CreateEventW(nullptr, TRUE, FALSE, L"Local\\Vorrel.MainWindow.Instance");
  ASSERT_NE(squatter, nullptr);
  ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "a program of this test is running";
  const std::wstring path = TempFilePath(L"vorrel-trace");
  {
    ProgramProcess program(L"--trace \"" + path + L"\"");
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForMainWindow(30000)) << "the program did not start without its name";
    const std::vector<std::string> lines = Lines(ReadTrace(path));
    ASSERT_GE(lines.size(), 2u) << ReadTrace(path);
    EXPECT_EQ(TextOf(lines[0]), std::string("vorrel " VORREL_VERSION " (") + Bits() + "), " + Today());
    EXPECT_NE(TextOf(lines[1]).find("src/app/instance_claim_win32.cpp:"), std::string::npos) << lines[1];
    EXPECT_NE(TextOf(lines[1]).find(" CreateMutexW(instance) failed: error 6 ("), std::string::npos) << lines[1];
    program.Kill();
    EXPECT_EQ(Lines(ReadTrace(path)), lines) << "killed, the program's trace lost or gained lines";
  }
  CloseHandle(squatter);
  DeleteFileW(path.c_str());
  RemoveKeptProgramFiles();
}

// The runner's trace names the program and its command, never the other
// words of its command line (they name windows and files), and ends with
// the exit code; a switch without a file, or a file that cannot be made,
// is a usage error that runs nothing.
TEST(Trace, TheRunnerWritesItsTraceAndRefusesABadSwitch) {
  const std::wstring path = TempFilePath(L"vorrel-cli-trace");
  const std::wstring script = TempFilePath(L"secret-7f3e");
  std::string error;
  ASSERT_TRUE(WriteWholeFile(Narrow(script), Utf8ToCp936("鼠标左键单击,1,1\r\n"), error)) << error;
  struct Case {
    std::wstring args;
    DWORD exitCode;
    std::string err;    // the start of standard error
    std::string first;  // the trace's first line, "" for no trace file
    std::string last;
  };
  const std::string start = std::string("vorrel-cli " VORREL_VERSION " (") + Bits() + "), " + Today();
  const Case cases[] = {
      {L"--trace \"" + path + L"\" check \"" + script + L"\"", 0, "", start + ": check",
       "vorrel-cli ends: exit code 0"},
      {L"--trace \"" + path + L"\" find \"keyword 7f3e nowhere\"", 1, "", start + ": find",
       "vorrel-cli ends: exit code 1"},
      {L"--trace \"" + path + L"\" \"no such command 7f3e\"", 2, "vorrel-cli: 没有这个命令", start,
       "vorrel-cli ends: exit code 2"},
      {L"--trace", 2, "vorrel-cli: --trace 后面要写跟踪文件的名字\n用法：", "", ""},
      {L"--trace \"Z:\\no such folder 7f3e\\trace.txt\" check \"" + script + L"\"", 2,
       "vorrel-cli: 无法写入跟踪文件“Z:\\no such folder 7f3e\\trace.txt”：", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.args));
    DeleteFileW(path.c_str());
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    if (c.first.empty()) {
      EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "a trace file was written";
      continue;
    }
    const std::string text = ReadTrace(path);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 2u) << text;
    EXPECT_EQ(TextOf(lines.front()), c.first);
    EXPECT_EQ(TextOf(lines.back()), c.last);
    EXPECT_TRUE(text.ends_with("\r\n")) << text;
    EXPECT_EQ(text.find("7f3e"), std::string::npos) << text;
  }
  DeleteFileW(path.c_str());
  DeleteFileW(script.c_str());
}

}  // namespace
}  // namespace vorrel::testing
