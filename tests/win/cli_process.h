// Runs vorrel-cli.exe (built beside the test executable) and collects what it
// printed.
#pragma once

#include <windows.h>

#include <string>

namespace vorrel::testing {

struct CliResult {
  DWORD exitCode = 0xFFFFFFFF;  // stays so when the process did not end in time
  // What it wrote, read back as a user's editor reads it: the bytes of a
  // redirected stream are code page 936, here as UTF-8 text.
  std::string out;
  std::string err;
  // The bytes themselves.
  std::string outBytes;
  std::string errBytes;
};

CliResult RunCli(const std::wstring& arguments, DWORD timeoutMs = 60000);

// Starts vorrel-cli.exe with `arguments`, no window, the caller's standard
// input and `out` and `err` (inheritable handles) as its output; false when
// it did not start.
bool StartCli(const std::wstring& arguments, HANDLE out, HANDLE err, PROCESS_INFORMATION& pi);

}  // namespace vorrel::testing
