// How input is passed on while synchronising.
#pragma once

#include <cstdint>
#include <vector>

namespace vorrel {

// A key with the modifiers held for it, as hotkeys are registered:
// `modifiers` 1 Alt, 2 Ctrl, 4 Shift, 8 Windows.
struct SyncHotkey {
  int virtualKey = 0;
  unsigned modifiers = 0;
};

struct SyncOptions {
  // Clicks at the same fraction of each window's client area, for windows
  // of another size; by default at the same client point.
  bool proportional = false;
  // Keys that type a character go to the followers as the keys themselves,
  // for programs (games) that act on letter and digit keys; each window's
  // own keyboard translation then makes the character. By default they go
  // as the characters the leading window received, which gives every
  // window the same text (Chinese included).
  bool charactersAsKeys = false;
  // The program's own hotkeys: the key of one of these, pressed with
  // exactly its modifiers, is never passed on (nor its release).
  std::vector<SyncHotkey> leftOut;
};

// The system's pointer settings the passing-on follows.
struct PointerSettings {
  uint32_t doubleClickMs = 500;  // the system's double-click time
  int doubleClickWidth = 4;      // the double-click rectangle around the first press
  int doubleClickHeight = 4;
  // Pointer moves go on at most this often (the last place always does);
  // each one is a message to every follower.
  uint32_t moveIntervalMs = 20;
};

}  // namespace vorrel
