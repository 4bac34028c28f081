// vorrel.exe started by a test as a process of its own, found by its
// windows and driven across the process boundary the way a user's clicks
// would drive it.
#pragma once

#include <windows.h>

#include <string>

namespace vorrel::testing {

// Removes the files the program keeps beside itself (settings, the kept
// action area and controls), so a test starts and ends without them.
void RemoveKeptProgramFiles();
// Removes a kept action area at `keptScriptPath` (a test's own, ending in
// ".txt") and the controls kept beside it (".ini"): a later test process
// may get the same process id and so the same temporary names.
void RemoveKeptFiles(const std::wstring& keptScriptPath);
// Start-up asks for the info document: programs started after this ask a
// loopback port nobody listens on, which refuses at once.
void SendInfoRequestsToAClosedPort();
std::wstring BesideProgram(const wchar_t* name);

class ProgramProcess {
 public:
  // vorrel.exe with `arguments` on its command line.
  explicit ProgramProcess(const std::wstring& arguments = L"");
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  bool Started() const { return pi_.hProcess != nullptr; }
  DWORD Id() const { return pi_.dwProcessId; }

  // The program's visible main window, once it has opened.
  HWND WaitForMainWindow(int timeoutMs) const;
  // A visible top-level window of the program with this class and caption.
  HWND WaitForWindow(const wchar_t* className, const wchar_t* caption, int timeoutMs) const;

  // True when the process ended within `timeoutMs`.
  bool WaitExit(int timeoutMs, DWORD& code) const;
  // Ends the process at once (TerminateProcess), as a crash or the task
  // manager would: no closing step of the program runs.
  void Kill() const;

 private:
  PROCESS_INFORMATION pi_{};
};

// The control with dialog id `id` anywhere below `top`.
HWND ControlOf(HWND top, int id);

// WM_GETTEXT and WM_SETTEXT, unlike GetWindowText, reach the controls of
// another process.
void SetControlText(HWND control, const std::string& utf8);
std::string ControlText(HWND control);

}  // namespace vorrel::testing
