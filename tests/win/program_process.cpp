#include "program_process.h"

#include <vector>

#include "base/wide_win32.h"
#include "http_test_server.h"
#include "probe_process.h"

namespace vorrel::testing {

void SendInfoRequestsToAClosedPort() {
  SetEnvironmentVariableW(L"VORREL_INFO_URL",
                          Widen("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/info.txt").c_str());
}

std::wstring BesideProgram(const wchar_t* name) { return ExeDir() + L"\\" + name; }

void RemoveKeptProgramFiles() {
  DeleteFileW(BesideProgram(L"user.ini").c_str());
  RemoveKeptFiles(BesideProgram(L"动作区备份.txt"));
}

void RemoveKeptFiles(const std::wstring& keptScriptPath) {
  DeleteFileW(keptScriptPath.c_str());
  DeleteFileW((keptScriptPath.substr(0, keptScriptPath.size() - 4) + L".ini").c_str());
}

ProgramProcess::ProgramProcess(const std::wstring& arguments) {
  std::wstring command = L"\"" + ExeDir() + L"\\vorrel.exe\"";
  if (!arguments.empty()) command += L" " + arguments;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_)) {
    pi_ = {};
  }
}

ProgramProcess::~ProgramProcess() {
  if (!pi_.hProcess) return;
  if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 99);
  CloseHandle(pi_.hThread);
  CloseHandle(pi_.hProcess);
}

HWND ProgramProcess::WaitForMainWindow(int timeoutMs) const {
  return WaitForWindow(L"VorrelMainWindow", nullptr, timeoutMs);
}

HWND ProgramProcess::WaitForWindow(const wchar_t* className, const wchar_t* caption, int timeoutMs) const {
  struct Search {
    DWORD pid;
    const wchar_t* className;
    const wchar_t* caption;
    HWND found = nullptr;
  };
  // A plain function: a lambda does not convert to the 32-bit system's
  // stdcall callback type.
  struct Visit {
    static BOOL CALLBACK Window(HWND window, LPARAM param) {
      auto* s = reinterpret_cast<Search*>(param);
      DWORD pid = 0;
      GetWindowThreadProcessId(window, &pid);
      wchar_t name[64] = {};
      GetClassNameW(window, name, 64);
      if (pid != s->pid || wcscmp(name, s->className) != 0 || !IsWindowVisible(window)) return TRUE;
      if (s->caption) {
        wchar_t text[128] = {};
        SendMessageW(window, WM_GETTEXT, 128, reinterpret_cast<LPARAM>(text));
        if (wcscmp(text, s->caption) != 0) return TRUE;
      }
      s->found = window;
      return FALSE;
    }
  };
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    Search search{pi_.dwProcessId, className, caption};
    EnumWindows(Visit::Window, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    if (WaitForSingleObject(pi_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

bool ProgramProcess::WaitExit(int timeoutMs, DWORD& code) const {
  if (WaitForSingleObject(pi_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
  return GetExitCodeProcess(pi_.hProcess, &code) != FALSE;
}

void ProgramProcess::Kill() const {
  TerminateProcess(pi_.hProcess, 99);
  WaitForSingleObject(pi_.hProcess, 30000);
}

HWND ControlOf(HWND top, int id) {
  struct Search {
    int id;
    HWND found = nullptr;
  } search{id};
  struct Visit {
    static BOOL CALLBACK Child(HWND child, LPARAM param) {
      auto* s = reinterpret_cast<Search*>(param);
      if (GetDlgCtrlID(child) != s->id) return TRUE;
      s->found = child;
      return FALSE;
    }
  };
  EnumChildWindows(top, Visit::Child, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void SetControlText(HWND control, const std::string& utf8) {
  SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Widen(utf8).c_str()));
}

std::string ControlText(HWND control) {
  const LRESULT length = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1);
  SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  return Narrow(text.data());
}

}  // namespace vorrel::testing
