// Runs vorrel-cli.exe (built beside the test executable) and collects what it
// printed.
#pragma once

#include <windows.h>

#include <string>

namespace vorrel::testing {

struct CliResult {
  DWORD exitCode = 0xFFFFFFFF;  // stays so when the process did not end in time
  std::string out;
  std::string err;
};

CliResult RunCli(const std::wstring& arguments, DWORD timeoutMs = 60000);

// Starts vorrel-cli.exe with `arguments`, no window, the caller's standard
// input and `out` and `err` (inheritable handles) as its output; false when
// it did not start.
bool StartCli(const std::wstring& arguments, HANDLE out, HANDLE err, PROCESS_INFORMATION& pi);

}  // namespace vorrel::testing
