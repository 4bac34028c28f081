// What one leader event asks of every follower: the automation calls a run
// makes, with the point still in the leading window's terms (each follower
// maps it to its own client area).
#pragma once

#include <cstdint>
#include <vector>

#include "automation/window_system.h"
#include "recorder/input_event.h"
#include "recorder/wipe.h"

namespace vorrel {

enum class FollowerAction : uint8_t {
  kMove,        // the pointer to `point`
  kButtonDown,  // `button` down at `point`; `doubleClick`: as a double click's second press
  kButtonUp,    // `button` up at `point`
  kWheel,       // `notches` turns at `point`, positive away from the user
  kKeyDown,     // `virtualKey` down, to where typing goes
  kKeyUp,
  kCharacter,  // `character` typed, to where typing goes
};

struct FollowerCall {
  FollowerAction action = FollowerAction::kMove;
  PressedButton button = PressedButton::kLeft;
  bool doubleClick = false;
  Point point;       // in the leading window's client coordinates
  Point leaderSize;  // the leading window's client size when the event came
  int32_t notches = 0;
  int virtualKey = 0;
  char32_t character = 0;
};

// Calls hold typed characters: given back overwritten.
using FollowerCalls = std::vector<FollowerCall, WipingAllocator<FollowerCall>>;

}  // namespace vorrel
