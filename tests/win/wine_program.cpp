#include "wine_program.h"

#include "message_pump.h"

namespace vorrel::testing {
namespace {

struct Search {
  DWORD pid;
  HWND found;
};

// A plain function: a lambda would not have the system's calling
// convention in the 32-bit program.
BOOL CALLBACK TakeVisibleWindow(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<Search*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != s->pid || !IsWindowVisible(w)) return TRUE;
  s->found = w;
  return FALSE;
}

struct ChildSearch {
  const wchar_t* className;
  HWND found;
};

BOOL CALLBACK TakeChildOfClass(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<ChildSearch*>(p);
  wchar_t name[64] = {};
  GetClassNameW(w, name, 64);
  if (lstrcmpiW(name, s->className) != 0) return TRUE;
  s->found = w;
  return FALSE;
}

}  // namespace

WineProgram::WineProgram(const std::wstring& command) {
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
  PumpUntil(
      [&] {
        Search search{pi_.dwProcessId, nullptr};
        EnumWindows(TakeVisibleWindow, reinterpret_cast<LPARAM>(&search));
        return (top_ = search.found) != nullptr;
      },
      20000);
}

WineProgram::~WineProgram() {
  if (!pi_.hProcess) return;
  TerminateProcess(pi_.hProcess, 0);
  WaitForSingleObject(pi_.hProcess, 5000);
  CloseHandle(pi_.hProcess);
  CloseHandle(pi_.hThread);
}

HWND WineProgram::Child(const wchar_t* className) const {
  ChildSearch search{className, nullptr};
  if (top_) EnumChildWindows(top_, TakeChildOfClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace vorrel::testing
