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

// vorrel-cli.exe running in the background while the test goes on, its
// output in files; ended at the latest with the object.
class BackgroundCli {
 public:
  explicit BackgroundCli(const std::wstring& arguments);
  ~BackgroundCli();
  BackgroundCli(const BackgroundCli&) = delete;
  BackgroundCli& operator=(const BackgroundCli&) = delete;

  // Until standard error holds `text` (serving this thread's windows).
  bool WaitForErr(const std::string& text, DWORD limitMs = 20000) const;
  // Until the runner has ended; its exit code, or 99 when it did not end.
  DWORD Finish(DWORD limitMs = 20000);
  std::string Out() const;
  std::string Err() const;
  const std::wstring& OutPath() const { return outPath_; }

 private:
  std::wstring outPath_, errPath_;
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
};

}  // namespace vorrel::testing
