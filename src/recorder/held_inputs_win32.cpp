#include <windows.h>

#include "recorder/held_inputs.h"

namespace vorrel {

SystemHeld ReadSystemHeld() {
  SystemHeld held;
  for (size_t i = 0; i < kHeldKeys.size(); ++i) held.keys[i] = (GetAsyncKeyState(kHeldKeys[i]) & 0x8000) != 0;
  // The system answers for the physical buttons.
  const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  held.buttons[static_cast<size_t>(PressedButton::kLeft)] =
      (GetAsyncKeyState(swapped ? VK_RBUTTON : VK_LBUTTON) & 0x8000) != 0;
  held.buttons[static_cast<size_t>(PressedButton::kRight)] =
      (GetAsyncKeyState(swapped ? VK_LBUTTON : VK_RBUTTON) & 0x8000) != 0;
  held.buttons[static_cast<size_t>(PressedButton::kMiddle)] = (GetAsyncKeyState(VK_MBUTTON) & 0x8000) != 0;
  return held;
}

}  // namespace vorrel
