// The character a key types, worked out away from the hooks from what they
// saw: the layout of the foreground window's thread, with Shift and Caps
// Lock as the input has shown them. Ctrl and Alt are left out: with them a
// key makes a combination, not text. Asked on a thread that owns no
// windows, and so no input context of the window system, without touching
// the layout's dead-key state: the user's own typing is not disturbed.
// The recorder and synchronising use it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "recorder/input_event.h"

namespace vorrel {

class TypedCharacters {
 public:
  // A new batch of input: the foreground window's layout from now.
  void BeginBatch();
  // A key went down or up: Shift and Caps Lock are followed.
  void Note(InputKind kind, int virtualKey, bool fromSystemState);
  // What the key types now; 0 for none (a dead key, a key without text).
  char32_t Of(int virtualKey, uint32_t scanCode);
  // Overwrites what it followed.
  void Wipe();

 private:
  BYTE keys_[256] = {};  // Shift and Caps Lock as the input has shown them
  bool capsKnown_ = false;
  HKL layout_ = nullptr;
};

}  // namespace vorrel
