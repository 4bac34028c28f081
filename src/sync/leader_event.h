// One piece of the user's input as synchronising sees it, placed by the
// Windows side: a pointer move, a button, the wheel or a key, with where it
// happened relative to the leading window.
#pragma once

#include <cstdint>

#include "automation/window_system.h"
#include "recorder/input_event.h"

namespace vorrel {

enum class LeaderInput : uint8_t { kMove, kButtonDown, kButtonUp, kWheel, kKeyDown, kKeyUp };

struct LeaderEvent {
  LeaderInput kind = LeaderInput::kKeyDown;
  uint32_t timeMs = 0;  // the system's millisecond tick of the input; it wraps
  // Mouse: the window under the pointer is the leading window or inside it.
  // Keys: the window with the keyboard focus is.
  bool inLeader = false;
  // Not seen by the hooks: the system's own key and button state says it
  // happened (a release the hooks missed, a key held before synchronising).
  bool fromSystemState = false;

  // Mouse.
  PressedButton button = PressedButton::kLeft;
  Point point;       // the pointer in the leading window's client coordinates
  Point leaderSize;  // the leading window's client width and height at the time
  // The window under the pointer gets double clicks (its class asks for them).
  bool takesDoubleClicks = false;
  int32_t wheelDelta = 0;  // 120 per notch, positive away from the user

  // Keys.
  int virtualKey = 0;      // as the hooks give it: Shift, Ctrl and Alt by side
  char32_t character = 0;  // what the leader's keyboard layout types for the key; 0 for none
};

}  // namespace vorrel
