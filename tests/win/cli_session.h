// A vorrel-cli process the test talks to while it runs: its output is read
// line by line as it comes, with the time each line arrived, and Ctrl+Break
// reaches it as a user's Ctrl+C would (it runs in a process group of its own
// on this process's console).
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorrel::testing {

struct TimedLine {
  ULONGLONG arrived = 0;  // system time, 100 ns units
  std::string text;
};

class CliSession {
 public:
  explicit CliSession(const std::wstring& arguments);
  ~CliSession();  // ends the process if it still runs
  CliSession(const CliSession&) = delete;
  CliSession& operator=(const CliSession&) = delete;

  bool Started() const { return pi_.hProcess != nullptr; }
  // Polls standard output until `done` accepts its lines or `timeoutMs` pass.
  bool WaitForOut(const std::function<bool(const std::vector<TimedLine>&)>& done, DWORD timeoutMs);
  std::vector<TimedLine> OutLines() const;
  std::string Err() const;
  bool SendBreak() const;
  // True when the process ended within `timeoutMs`; then its exit code and
  // exit time (system time, 100 ns units) are known, and all output read.
  bool WaitExit(DWORD timeoutMs);
  DWORD ExitCode() const { return exitCode_; }
  ULONGLONG ExitTime() const { return exitTime_; }

 private:
  void Read(HANDLE pipe, bool isOut);

  PROCESS_INFORMATION pi_{};
  HANDLE outRead_ = nullptr, errRead_ = nullptr;
  std::thread outReader_, errReader_;
  mutable std::mutex mutex_;
  std::vector<TimedLine> out_;
  std::string partial_, err_;
  DWORD exitCode_ = 0xFFFFFFFF;
  ULONGLONG exitTime_ = 0;
};

// Messages (the part after the tab) of run-log lines.
std::vector<std::string> LogMessages(const std::vector<TimedLine>& lines);

}  // namespace vorrel::testing
