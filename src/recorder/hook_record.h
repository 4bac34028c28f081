// What a low-level hook procedure keeps of one piece of input: a plain copy
// of the system's record, nothing asked of the system. Which window the input
// concerns is asked later, away from the hook (recording_session_win32.cpp):
// under Wine every such question is a round trip to the server, which made
// the hook take milliseconds on a busy machine.
#pragma once

#include <cstdint>

namespace vorrel {

struct HookRecord {
  uint32_t message = 0;  // the mouse or keyboard message the input stands for
  uint32_t timeMs = 0;   // the system's time stamp of the input
  int32_t x = 0, y = 0;  // mouse: the screen point
  uint32_t data = 0;     // mouse: the wheel data; keys: the virtual key
  uint32_t scanCode = 0;
  uint32_t flags = 0;
};

}  // namespace vorrel
