#include "recorder/hook_watch_win32.h"

#include <windows.h>

namespace vorrel {
namespace {

// Silence of the hook thread, or input the hooks were not asked about, for
// this long means the hooks no longer work.
constexpr int32_t kSilentMs = 700;
// How often the watch asks which desktop takes the input.
constexpr int32_t kDesktopCheckMs = 250;

int32_t Since(uint32_t from, uint32_t to) { return static_cast<int32_t>(to - from); }

// Whether the desktop that takes the input is this thread's: not when the
// workstation is locked or a secure desktop (a UAC prompt) is up.
bool InputOnOurDesktop() {
  HDESK input = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
  if (!input) return false;
  wchar_t inputName[64] = {}, ourName[64] = {};
  DWORD needed = 0;
  const bool named =
      GetUserObjectInformationW(input, UOI_NAME, inputName, sizeof inputName, &needed) &&
      GetUserObjectInformationW(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, ourName, sizeof ourName, &needed);
  CloseDesktop(input);
  return named && lstrcmpiW(inputName, ourName) == 0;
}

}  // namespace

void HookWatch::Begin() {
  // A desktop check that fails from the start cannot tell a lock.
  checkDesktop_ = InputOnOurDesktop();
  lastCheck_ = lastDesktopCheck_ = GetTickCount();
}

RecordingEnd HookWatch::Check() {
  const uint32_t now = GetTickCount();
  // Only a watch that itself ran on time can tell that the hook thread
  // did not (a machine that stalled both is no sign).
  const bool onTime = Since(lastCheck_, now) < 200;
  lastCheck_ = now;
  if (!onTime) return RecordingEnd::kNone;
  if (Since(hooks_.LastHeartbeat(), now) > kSilentMs) return RecordingEnd::kHookThreadHung;
  // The system counts input only after the hooks have seen it: several
  // inputs it counted, the last long after the hooks were last called,
  // passed them by. (One alone may be a program moving the pointer, which
  // no hook is asked about.)
  const uint32_t hookCall = hooks_.LastInputCall();
  if (hookCall != seenHookCall_) {
    seenHookCall_ = hookCall;
    inputsPassedBy_ = 0;
  }
  LASTINPUTINFO last{};
  last.cbSize = sizeof last;
  if (GetLastInputInfo(&last) && last.dwTime != seenLastInput_) {
    seenLastInput_ = last.dwTime;
    if (Since(hookCall, last.dwTime) > 0) ++inputsPassedBy_;
  }
  if (inputsPassedBy_ >= 3 && Since(hookCall, seenLastInput_) > kSilentMs) return RecordingEnd::kHooksRemoved;
  if (checkDesktop_ && Since(lastDesktopCheck_, now) >= kDesktopCheckMs) {
    lastDesktopCheck_ = now;
    if (!InputOnOurDesktop()) return RecordingEnd::kDesktopLocked;
  }
  return RecordingEnd::kNone;
}

}  // namespace vorrel
