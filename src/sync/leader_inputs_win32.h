// Where each piece of the user's input happened, for synchronising: turns
// the hooks' records into leader events on the delivery thread, as they
// come. A button or the wheel is the leader's when the window under the
// pointer is the leading window or inside it; a key when the window with the
// keyboard focus is (or a menu of the leader's thread). Each is asked of the
// system when the record is taken, a moment after the input: a key reaches
// the window that has the focus when its program reads the key, which is
// after the hook returned, so the focus then is the one the key meets.
#pragma once

#include <windows.h>

#include <unordered_map>

#include "recorder/hook_record.h"
#include "recorder/typed_characters_win32.h"
#include "sync/leader_event.h"

namespace vorrel {

class LeaderInputs {
 public:
  // `sizes`: each event carries the leader's client size (for proportional
  // clicks).
  LeaderInputs(HWND leader, bool sizes) : leader_(leader), sizes_(sizes) {}

  // A new batch of records: what was asked for the last one is asked anew.
  void BeginBatch();
  // The event `record` makes; false for a record that makes none (focus
  // changes, heartbeats, side buttons, the sideways wheel, the first half of
  // a character typed without a key).
  bool ToEvent(const HookRecord& record, LeaderEvent& event);
  // An input the system's own state told of (held_inputs.h), as an event.
  LeaderEvent FromSystemState(const InputEvent& input);
  // Overwrites what it keeps of the typing.
  void Wipe();

 private:
  bool InLeader(HWND window) const;
  bool FocusInLeader();
  Point ClientPoint(int x, int y);
  Point LeaderSize();

  HWND leader_;
  bool sizes_;
  TypedCharacters characters_;
  bool focusAsked_ = false;
  bool focusInLeader_ = false;
  bool originAsked_ = false;
  Point origin_;
  bool sizeAsked_ = false;
  Point size_;
  Point lastPoint_;             // where the pointer was last
  char16_t highSurrogate_ = 0;  // the first half of a character typed without a key
  // Whether windows under the pointer take double clicks (their class style).
  std::unordered_map<HWND, bool> doubleClicks_;
};

}  // namespace vorrel
