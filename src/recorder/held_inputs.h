// The modifier keys and mouse buttons a recording believes are held down,
// kept honest by the system's own state. The hooks can miss a release (a
// full queue, Ctrl+Alt+Del, which the system keeps for itself); left alone,
// a missed Ctrl release would turn all later typing into combinations and a
// missed button release would swallow every later click.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "recorder/input_event.h"

namespace vorrel {

// The keys followed: both Shift, Ctrl, Alt and Windows keys, by side.
inline constexpr std::array<int, 8> kHeldKeys = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x5B, 0x5C};

// What the system says is down: `keys` in the order of kHeldKeys, `buttons`
// by PressedButton.
struct SystemHeld {
  std::array<bool, kHeldKeys.size()> keys{};
  std::array<bool, 3> buttons{};
};

// What the system holds down now: the modifiers by side, and the logical
// buttons (Windows build only).
SystemHeld ReadSystemHeld();

class HeldInputs {
 public:
  // A new batch of the hooks' input begins.
  void BeginBatch() {
    touched_ = {};
    touchedButtons_ = {};
  }
  // One input of the batch, as the hooks saw it.
  void Saw(const InputEvent& e);
  // After the batch, with the system's state read before the batch was
  // taken: an input `fromSystemState` for every key and button that the
  // system holds differently and that the batch did not mention (a change
  // the batch mentions may have come after the system was asked).
  void Reconcile(const SystemHeld& system, uint32_t timeMs, InputEvents& out);

 private:
  SystemHeld down_{};
  std::array<bool, kHeldKeys.size()> touched_{};
  std::array<bool, 3> touchedButtons_{};
};

}  // namespace vorrel
