// The key messages the system makes for a user's keys, so that posted keys
// look to a program as typed ones: Alt and the keys pressed under it are
// system keys (WM_SYSKEYDOWN / WM_SYSKEYUP), which is what opens a menu on
// Alt+letter; every message carries the context bit (29) while Alt is down.
//
// The rules, as the system applies them to each key going down or up, with
// Alt and Ctrl as they were just before it:
// - Alt down: a system key unless Ctrl is down. Alt up: a system key only
//   when nothing else went down or up as a system key since Alt went down
//   (Alt pressed alone), else a plain key.
// - Ctrl down: a plain key. Ctrl up while Alt is down: a system key.
// - Any other key: a system key while Alt is down and Ctrl is not (Ctrl+Alt
//   makes plain keys), and F10 always.
// Up messages also carry bits 30 and 31 (previous state, transition).
#pragma once

#include <cstdint>

#include "automation/window_system.h"

namespace vorrel {

struct KeyMessage {
  unsigned message = 0;
  std::intptr_t lParam = 0;
};

class KeyMessages {
 public:
  // The message for `virtualKey` going down (or up), its scan byte in bits
  // 16 to 23; the key then counts as down (or up) for the messages after it.
  KeyMessage Next(int virtualKey, int scanByte, bool up);
  // Nothing is down any more (a new binding).
  void Forget() { *this = {}; }

 private:
  bool alt_ = false;
  bool ctrl_ = false;
  // Alt went down as a system key and no other system key followed yet.
  bool altAlone_ = false;
};

// The lParam of a posted WM_CHAR as the system's own carry it: a repeat
// count of 1 and the scan code of the key that types the character, where
// the layout has one.
std::intptr_t CharacterLParam(WindowSystem& windows, char16_t unit);

}  // namespace vorrel
