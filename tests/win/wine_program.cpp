#include "wine_program.h"

#include "message_pump.h"

namespace vorrel::testing {
namespace {

struct Search {
  DWORD pid;
  const wchar_t* className;  // null: any
  HWND found;
};

// Plain functions: a lambda would not have the system's calling convention
// in the 32-bit program.
BOOL CALLBACK TakeVisibleWindow(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<Search*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != s->pid || !IsWindowVisible(w)) return TRUE;
  if (s->className) {
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    if (lstrcmpiW(name, s->className) != 0) return TRUE;
  }
  s->found = w;
  return FALSE;
}

BOOL CALLBACK TakeChildOfClass(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<Search*>(p);
  wchar_t name[64] = {};
  GetClassNameW(w, name, 64);
  if (lstrcmpiW(name, s->className) != 0) return TRUE;
  s->found = w;
  return FALSE;
}

}  // namespace

WineProgram::WineProgram(const std::wstring& command, const wchar_t* textClass) {
  // No standard handles: under Wine a child keeps the test's output pipe
  // open otherwise, and the test harness waits for that pipe to close.
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  std::wstring line = command;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_)) {
    pi_ = {};
    return;
  }
  WaitForInputIdle(pi_.hProcess, 20000);
  PumpUntil([&] { return (top_ = VisibleWindowOfClass(nullptr)) != nullptr; }, 20000);
  if (top_ && textClass) text_ = FindWindowExW(top_, nullptr, textClass, nullptr);
}

WineProgram::~WineProgram() {
  if (!pi_.hProcess) return;
  TerminateProcess(pi_.hProcess, 0);
  WaitForSingleObject(pi_.hProcess, 5000);
  CloseHandle(pi_.hProcess);
  CloseHandle(pi_.hThread);
}

HWND WineProgram::Child(const wchar_t* className) const {
  Search search{0, className, nullptr};
  if (top_) EnumChildWindows(top_, TakeChildOfClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WineProgram::VisibleWindowOfClass(const wchar_t* className) const {
  Search search{pi_.dwProcessId, className, nullptr};
  EnumWindows(TakeVisibleWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring WineProgram::TextOfText() const {
  wchar_t buffer[256] = {};
  SendMessageW(text_, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

}  // namespace vorrel::testing
