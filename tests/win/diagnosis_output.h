// Reading the findings of a look at windows, as the runner prints them and
// the window "检查窗口" shows them: one block per window, blocks apart by an
// empty line.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace vorrel::testing {

// A window's handle as the findings write it: decimal.
inline std::string HandleText(HWND window) { return std::to_string(reinterpret_cast<std::uintptr_t>(window)); }

// The block of `window` in `text`, up to the empty line after it; lines end
// in `lineEnd` ("\n" in the runner's output, "\r\n" in a text box).
inline std::string BlockOf(const std::string& text, HWND window, const std::string& lineEnd) {
  const std::size_t start = text.find("窗口【" + HandleText(window) + "】");
  if (start == std::string::npos) return "";
  const std::size_t end = text.find(lineEnd + lineEnd, start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end + lineEnd.size() - start);
}

inline bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Waits until `done` holds, at most `timeoutMs`.
template <class Done>
bool WaitUntil(Done done, int timeoutMs = 5000) {
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    if (done()) return true;
    Sleep(20);
  }
  return done();
}

}  // namespace vorrel::testing
