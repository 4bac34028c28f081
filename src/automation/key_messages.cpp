#include "automation/key_messages.h"

#include "automation/window_messages.h"

namespace vorrel {
namespace {

constexpr std::uint32_t kAltDownBit = 1u << 29;
constexpr std::uint32_t kUpBits = 0xC0000000u;

bool IsAlt(int k) { return k == vk::kMenu || k == vk::kLMenu || k == vk::kRMenu; }
bool IsCtrl(int k) { return k == vk::kControl || k == vk::kLControl || k == vk::kRControl; }

}  // namespace

KeyMessage KeyMessages::Next(int virtualKey, int scanByte, bool up) {
  bool system = false;
  if (IsAlt(virtualKey)) {
    if (up) {
      system = alt_ && altAlone_;
      altAlone_ = false;
    } else {
      system = !ctrl_;
      altAlone_ = system;
    }
    alt_ = !up;
  } else if (IsCtrl(virtualKey)) {
    if (up && alt_) {
      system = true;
      altAlone_ = false;
    }
    ctrl_ = !up;
  } else {
    system = (alt_ && !ctrl_) || virtualKey == vk::kF10;
    if (system) altAlone_ = false;
  }
  std::uint32_t lParam = (static_cast<std::uint32_t>(scanByte & 0xFF) << 16) | 1u;
  if (alt_) lParam |= kAltDownBit;
  if (up) lParam |= kUpBits;
  const unsigned message = system ? (up ? msg::kSysKeyUp : msg::kSysKeyDown) : (up ? msg::kKeyUp : msg::kKeyDown);
  return {message, static_cast<std::intptr_t>(lParam)};
}

std::intptr_t CharacterLParam(WindowSystem& windows, char16_t unit) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(windows.CharacterScanCode(unit) & 0xFF) << 16) | 1u);
}

}  // namespace vorrel
