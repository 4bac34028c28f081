// One piece of real input as the recorder sees it, after the Windows side has
// placed it: a button, the wheel or a key, with where it went relative to the
// window being recorded.
#pragma once

#include <cstdint>

namespace vorrel {

enum class InputKind : uint8_t { kButtonDown, kButtonUp, kWheel, kKeyDown, kKeyUp };
enum class PressedButton : uint8_t { kLeft, kRight, kMiddle };

struct InputEvent {
  InputKind kind = InputKind::kKeyDown;
  uint32_t timeMs = 0;  // the system's millisecond tick; it wraps
  // Mouse: whether the window under the pointer is the target or inside it.
  // Keys: whether the window with the keyboard focus is.
  bool inTarget = false;

  // Buttons and the wheel.
  PressedButton button = PressedButton::kLeft;
  int32_t x = 0, y = 0;  // the pointer in the target's client coordinates
  int32_t wheelDelta = 0;  // 120 per notch, positive away from the user

  // Keys.
  int virtualKey = 0;
  char32_t character = 0;      // what the keyboard layout types for the key, 0 for none
  bool passwordBox = false;    // the focus is an edit that hides what is typed
  bool inputMethod = false;    // the key went to an input method, not to the window
};

}  // namespace vorrel
