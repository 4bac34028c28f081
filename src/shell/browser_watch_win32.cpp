#include "shell/browser_watch_win32.h"

#include "base/trace_win32.h"
#include "base/wide_win32.h"
#include "shell/info_document.h"

namespace vorrel {

namespace {

constexpr UINT kLookEveryMs = 200;

struct Watch {
  UINT_PTR timer = 0;
  HWND owner = nullptr;
  std::string address;
  ULONGLONG start = 0;
  HWND frontAtStart = nullptr;
};
Watch watch;

bool OfAnotherProgram(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process != 0 && process != GetCurrentProcessId();
}

void End() {
  if (watch.timer) KillTimer(nullptr, watch.timer);
  watch.timer = 0;
}

void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
  const HWND front = GetForegroundWindow();
  if (front && front != watch.frontAtStart && OfAnotherProgram(front)) {
    End();  // a browser (or the system's choice of one) came up
    return;
  }
  if (GetTickCount64() - watch.start < kBrowserWaitMs) return;
  // Ended first: the box's own message loop would call this again.
  End();
  const HWND owner = IsWindow(watch.owner) ? watch.owner : nullptr;
  MessageBoxW(owner, Widen(LinkNotSeenText(watch.address)).c_str(), L"打开网页", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

void WatchForTheBrowser(HWND owner, std::string address, HWND frontBefore) {
  End();
  watch.owner = owner;
  watch.address = std::move(address);
  watch.start = GetTickCount64();
  watch.frontAtStart = frontBefore;
  watch.timer = SetTimer(nullptr, 0, kLookEveryMs, Look);
  // Without it no box says that no browser came up.
  if (!watch.timer) VORREL_TRACE_FAILED("SetTimer(browser watch)");
}

}  // namespace vorrel
