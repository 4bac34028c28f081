// A program that Wine ships (Notepad, WordPad), started for a test, found
// by its visible top-level window, and ended with the test.
#pragma once

#include <windows.h>

#include <string>

namespace vorrel::testing {

class WineProgram {
 public:
  // `command` as CreateProcess takes it ("notepad.exe").
  explicit WineProgram(const std::wstring& command);
  ~WineProgram();
  WineProgram(const WineProgram&) = delete;
  WineProgram& operator=(const WineProgram&) = delete;

  // Its visible top-level window; null when it did not open in time.
  HWND Top() const { return top_; }
  // The first child of class `className` below the top-level window.
  HWND Child(const wchar_t* className) const;

 private:
  PROCESS_INFORMATION pi_{};
  HWND top_ = nullptr;
};

}  // namespace vorrel::testing
