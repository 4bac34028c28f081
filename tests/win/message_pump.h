// Serving this thread's messages in tests, for a while or until something
// happened.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>

namespace vorrel::testing {

// The window whose keyboard navigation (Tab, Shift + Tab, Enter) the pumps
// of this thread hand to IsDialogMessage first, as the program's own loop
// does; null (the default) for none. Set it for the length of a test with
// DialogPump, or give it to a single pump.
inline HWND& DialogWindowOfThisThread() {
  static thread_local HWND window = nullptr;
  return window;
}

class DialogPump {
 public:
  explicit DialogPump(HWND window) { DialogWindowOfThisThread() = window; }
  ~DialogPump() { DialogWindowOfThisThread() = nullptr; }
  DialogPump(const DialogPump&) = delete;
  DialogPump& operator=(const DialogPump&) = delete;
};

inline void PumpPending(HWND dialog = nullptr) {
  if (!dialog) dialog = DialogWindowOfThisThread();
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
