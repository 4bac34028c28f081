#include "recorder/held_inputs.h"

namespace vorrel {
namespace {

// The side-neutral codes stand for the left key.
int SidedKey(int vk) {
  switch (vk) {
    case 0x10: return 0xA0;
    case 0x11: return 0xA2;
    case 0x12: return 0xA4;
    default: return vk;
  }
}

int HeldIndex(int vk) {
  const int sided = SidedKey(vk);
  for (std::size_t i = 0; i < kHeldKeys.size(); ++i) {
    if (kHeldKeys[i] == sided) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void HeldInputs::Saw(const InputEvent& e) {
  switch (e.kind) {
    case InputKind::kKeyDown:
    case InputKind::kKeyUp:
      if (const int i = HeldIndex(e.virtualKey); i >= 0) {
        down_.keys[i] = e.kind == InputKind::kKeyDown;
        touched_[i] = true;
      }
      break;
    case InputKind::kButtonDown:
    case InputKind::kButtonUp: {
      const auto b = static_cast<std::size_t>(e.button);
      down_.buttons[b] = e.kind == InputKind::kButtonDown;
      touchedButtons_[b] = true;
      break;
    }
    case InputKind::kWheel: break;
  }
}

void HeldInputs::Reconcile(const SystemHeld& system, uint32_t timeMs, InputEvents& out) {
  for (std::size_t i = 0; i < kHeldKeys.size(); ++i) {
    if (touched_[i] || down_.keys[i] == system.keys[i]) continue;
    down_.keys[i] = system.keys[i];
    InputEvent e;
    e.kind = system.keys[i] ? InputKind::kKeyDown : InputKind::kKeyUp;
    e.timeMs = timeMs;
    e.virtualKey = kHeldKeys[i];
    e.fromSystemState = true;
    out.push_back(e);
  }
  for (std::size_t b = 0; b < std::size_t{3}; ++b) {
    if (touchedButtons_[b] || down_.buttons[b] == system.buttons[b]) continue;
    down_.buttons[b] = system.buttons[b];
    InputEvent e;
    e.kind = system.buttons[b] ? InputKind::kButtonDown : InputKind::kButtonUp;
    e.timeMs = timeMs;
    e.button = static_cast<PressedButton>(b);
    e.fromSystemState = true;
    out.push_back(e);
  }
}

}  // namespace vorrel
