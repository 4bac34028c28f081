#include "recorder/typed_characters_win32.h"

#include "recorder/wipe.h"

namespace vorrel {

void TypedCharacters::BeginBatch() {
  layout_ = GetKeyboardLayout(GetWindowThreadProcessId(GetForegroundWindow(), nullptr));
}

void TypedCharacters::Note(InputKind kind, int vk, bool fromSystemState) {
  if (kind != InputKind::kKeyDown && kind != InputKind::kKeyUp) return;
  if (vk == VK_SHIFT || vk == VK_LSHIFT || vk == VK_RSHIFT) {
    const BYTE state = kind == InputKind::kKeyDown ? 0x80 : 0;
    if (vk == VK_SHIFT) {
      keys_[VK_LSHIFT] = keys_[VK_RSHIFT] = state;
    } else {
      keys_[vk] = state;
    }
    keys_[VK_SHIFT] = keys_[VK_LSHIFT] | keys_[VK_RSHIFT];
  }
  if (vk == VK_CAPITAL && kind == InputKind::kKeyDown && !fromSystemState) keys_[VK_CAPITAL] ^= 1;
}

char32_t TypedCharacters::Of(int virtualKey, uint32_t scanCode) {
  if (!capsKnown_) {
    keys_[VK_CAPITAL] = (GetKeyState(VK_CAPITAL) & 1) ? 1 : 0;
    capsKnown_ = true;
  }
  wchar_t buffer[8] = {};
  const int n = ToUnicodeEx(static_cast<UINT>(virtualKey & 0xFF), scanCode, keys_, buffer, 8, 4, layout_);
  char32_t c = 0;
  if (n == 2 && buffer[0] >= 0xD800 && buffer[0] < 0xDC00 && buffer[1] >= 0xDC00 && buffer[1] < 0xE000) {
    c = 0x10000 + ((static_cast<char32_t>(buffer[0]) - 0xD800) << 10) + (buffer[1] - 0xDC00);
  } else if (n == 1) {
    c = buffer[0];
  }
  WipeBytes(buffer, sizeof buffer);
  return c;
}

void TypedCharacters::Wipe() {
  WipeBytes(keys_, sizeof keys_);
  capsKnown_ = false;
}

}  // namespace vorrel
