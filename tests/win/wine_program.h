// One of the programs Wine ships (Notepad, WordPad), started for a test,
// found by its visible top-level window, with, under it, its text control;
// ended with the test.
#pragma once

#include <windows.h>

#include <string>

namespace vorrel::testing {

class WineProgram {
 public:
  // `command` as CreateProcess takes it ("notepad.exe"); `textClass` the
  // class of its text control ("Edit", "RichEdit20W"), or null.
  explicit WineProgram(const std::wstring& command, const wchar_t* textClass = nullptr);
  ~WineProgram();
  WineProgram(const WineProgram&) = delete;
  WineProgram& operator=(const WineProgram&) = delete;

  // Its visible top-level window; null when it did not open in time.
  HWND Top() const { return top_; }
  // The text control of `textClass`; null without one.
  HWND Text() const { return text_; }
  DWORD ProcessId() const { return pi_.dwProcessId; }
  // The first child of class `className` below the top-level window.
  HWND Child(const wchar_t* className) const;
  // A visible top-level window of the program with class `className` (a
  // menu open: "#32768"), or null.
  HWND VisibleWindowOfClass(const wchar_t* className) const;
  // The text control's text (another process's control: by message).
  std::wstring TextOfText() const;

 private:
  PROCESS_INFORMATION pi_{};
  HWND top_ = nullptr;
  HWND text_ = nullptr;
};

}  // namespace vorrel::testing
