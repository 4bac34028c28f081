// One piece of real input as the recorder sees it, after the Windows side has
// placed it: a button, the wheel or a key, with where it went relative to the
// window being recorded.
#pragma once

#include <cstdint>
#include <vector>

#include "recorder/wipe.h"

namespace vorrel {

enum class InputKind : uint8_t { kButtonDown, kButtonUp, kWheel, kKeyDown, kKeyUp };
enum class PressedButton : uint8_t { kLeft, kRight, kMiddle };

struct InputEvent {
  InputKind kind = InputKind::kKeyDown;
  uint32_t timeMs = 0;  // the system's millisecond tick; it wraps
  // Mouse: whether the window under the pointer is the target or inside it.
  // Keys: whether the window with the keyboard focus is.
  bool inTarget = false;
  // Not seen by the hooks: the system's own key and button state says it
  // happened (a modifier held when the recording started, a release the
  // hooks missed). Its time is when that was noticed.
  bool fromSystemState = false;

  // Buttons and the wheel.
  PressedButton button = PressedButton::kLeft;
  int32_t x = 0, y = 0;  // the pointer in the target's client coordinates
  int32_t wheelDelta = 0;  // 120 per notch, positive away from the user
  uint64_t root = 0;       // the top-level window under the pointer, 0 when not known

  // Keys.
  int virtualKey = 0;
  char32_t character = 0;      // what the keyboard layout types for the key, 0 for none
  bool passwordBox = false;    // the focus is a control that hides what is typed
  bool inputMethod = false;    // the key went to an input method, not to the window
  bool placeUncertain = false;  // which window the key went to is not known for certain
};

// Input held between the hooks and the lines: given back overwritten.
using InputEvents = std::vector<InputEvent, WipingAllocator<InputEvent>>;

}  // namespace vorrel
