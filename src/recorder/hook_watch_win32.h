// Whether the low-level hooks still see the user's input: the system drops
// hooks whose thread answers too slowly, and a locked workstation or a
// secure desktop takes the input away from them. Asked every few tens of
// milliseconds by the thread that reads the hooks' queue.
#pragma once

#include <cstdint>

#include "recorder/input_hooks_win32.h"
#include "recorder/recording_end.h"

namespace vorrel {

class HookWatch {
 public:
  explicit HookWatch(const InputHooks& hooks) : hooks_(hooks) {}

  // The hooks have just been installed.
  void Begin();
  // kNone while the hooks work; else why they no longer do
  // (kHookThreadHung, kHooksRemoved, kDesktopLocked).
  RecordingEnd Check();

 private:
  const InputHooks& hooks_;
  bool checkDesktop_ = false;
  uint32_t lastCheck_ = 0;
  uint32_t lastDesktopCheck_ = 0;
  uint32_t seenHookCall_ = 0;   // the hooks' last call, as last looked at
  uint32_t seenLastInput_ = 0;  // the system's last input, as last looked at
  int inputsPassedBy_ = 0;      // inputs the system counted since the hooks' last call
};

}  // namespace vorrel
