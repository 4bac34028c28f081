// Serving this thread's messages in tests, for a while or until something
// happened.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>

namespace vorrel::testing {

// With `dialog`, messages go through IsDialogMessage for it first, as the
// program's own message loop has them.
inline void PumpPending(HWND dialog = nullptr) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (dialog && IsDialogMessageW(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Serves messages until `done` or `limitMs` have passed; whether `done` came.
inline bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 10000, HWND dialog = nullptr) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    PumpPending(dialog);
    if (done()) return true;
    const ULONGLONG elapsed = GetTickCount64() - start;
    if (elapsed >= limitMs) return false;
    // Short waits: `done` may watch something no message announces (another
    // process, a worker thread).
    const DWORD wait = static_cast<DWORD>(std::min<ULONGLONG>(limitMs - elapsed, 10));
    MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
  }
}

inline void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace vorrel::testing
