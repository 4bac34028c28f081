// An environment variable of this process set for the length of a scope and
// put back as it was (or removed) afterwards; programs the test starts
// inherit it.
#pragma once

#include <windows.h>

#include <string>

#include "base/wide_win32.h"

namespace vorrel::testing {

class ScopedEnvironment {
 public:
  ScopedEnvironment(const wchar_t* name, const std::string& value) : name_(name) {
    wchar_t old[2048];
    const DWORD n = GetEnvironmentVariableW(name, old, 2048);
    if (n > 0 && n < 2048) old_ = std::wstring(old, n), hadOld_ = true;
    SetEnvironmentVariableW(name, Widen(value).c_str());
  }
  ~ScopedEnvironment() { SetEnvironmentVariableW(name_, hadOld_ ? old_.c_str() : nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const wchar_t* name_;
  std::wstring old_;
  bool hadOld_ = false;
};

}  // namespace vorrel::testing
