// What the recorder's hook thread keeps of one thing it was told: a plain
// copy of the system's record, nothing asked of the system. Which window the
// input concerns is asked later, away from the hook (recording_session_
// win32.cpp): under Wine every such question is a round trip to the server,
// which made the hook take milliseconds on a busy machine.
#pragma once

#include <cstdint>

namespace vorrel {

enum class HookRecordKind : uint8_t {
  kMouse,  // a button or the wheel
  kKey,
  kFocus,       // the keyboard focus moved (or, first of all, where it is)
  kForeground,  // another window became the foreground window
  kHeartbeat,   // the hook thread's timer: every change made before `stamp` has come
};

struct HookRecord {
  HookRecordKind kind = HookRecordKind::kMouse;
  // Inputs: the tick of the hook call. Changes: the tick the system made
  // the change. Heartbeats: the tick the timer ran.
  uint32_t stamp = 0;
  uint32_t message = 0;  // the mouse or keyboard message the input stands for
  uint32_t timeMs = 0;   // the input's own time stamp
  int32_t x = 0, y = 0;  // mouse: the screen point
  uint32_t data = 0;     // mouse: the wheel data; keys: the virtual key
  uint32_t scanCode = 0;
  uint32_t flags = 0;
  uint64_t window = 0;                // changes: the window that got the focus
  int32_t objectId = 0, childId = 0;  // changes: the accessible object
};

}  // namespace vorrel
