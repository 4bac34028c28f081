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

}  // namespace vorrel::testing
