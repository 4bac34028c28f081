// One of the programs Wine ships (Notepad, WordPad), started for a test,
// with its main window and, under it, its text control; ended with the test.
#pragma once

#include <windows.h>

#include <string>

#include "message_pump.h"

namespace vorrel::testing {

class WineProgram {
 public:
  // `command` as for CreateProcess; `textClass` the class of its text
  // control ("Edit", "RichEdit20W").
  WineProgram(const std::wstring& command, const wchar_t* textClass) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    std::wstring line = command;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_)) return;
    WaitForInputIdle(pi_.hProcess, 20000);
    PumpUntil([&] { return (top_ = Find()) != nullptr; }, 20000);
    if (top_) text_ = FindWindowExW(top_, nullptr, textClass, nullptr);
  }
  ~WineProgram() {
    if (pi_.hProcess) {
      TerminateProcess(pi_.hProcess, 0);
      WaitForSingleObject(pi_.hProcess, 5000);
      CloseHandle(pi_.hProcess);
      CloseHandle(pi_.hThread);
    }
  }
  WineProgram(const WineProgram&) = delete;
  WineProgram& operator=(const WineProgram&) = delete;

  HWND Top() const { return top_; }
  HWND Text() const { return text_; }
  DWORD ProcessId() const { return pi_.dwProcessId; }

  // A visible top-level window of the program with class `className` (a
  // menu open: "#32768"), or null.
  HWND VisibleWindowOfClass(const wchar_t* className) const {
    Search search{pi_.dwProcessId, className, nullptr};
    EnumWindows(TakeVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  // The text control's text (another process's control: by message).
  std::wstring TextOfText() const {
    wchar_t buffer[256] = {};
    SendMessageW(text_, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer));
    return buffer;
  }

 private:
  struct Search {
    DWORD pid;
    const wchar_t* className;  // null: any
    HWND found;
  };
  // A plain function: a lambda would not have the system's calling
  // convention in the 32-bit program.
  static BOOL CALLBACK TakeVisibleWindow(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<Search*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != s->pid || !IsWindowVisible(w)) return TRUE;
    if (s->className) {
      wchar_t name[64] = {};
      GetClassNameW(w, name, 64);
      if (std::wstring(name) != s->className) return TRUE;
    }
    s->found = w;
    return FALSE;
  }
  HWND Find() const {
    Search search{pi_.dwProcessId, nullptr, nullptr};
    EnumWindows(TakeVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  PROCESS_INFORMATION pi_{};
  HWND top_ = nullptr;
  HWND text_ = nullptr;
};

}  // namespace vorrel::testing
