// Where each key was typed, decided for the key's own moment.
//
// The hook thread hands over, in the order it saw them, the inputs (each
// stamped with the tick of its hook call), the focus and foreground changes
// (each stamped with the tick the system made it) and a heartbeat (the tick
// it ran): once a heartbeat stamped H has come, every change made before H
// has come too, whatever order they arrived in.
//
// Not every change comes as an event (Wine tells no foreground changes, and
// a program brought back to the front keeps its focus without a word), so
// the focus is also looked at every few tens of milliseconds: a change that
// only a look shows happened at some time since the look before, and a key
// of that time may have gone either way.
//
// A key reaches the window that has the focus when the program reads the
// key, which is after the key's hook call returned. So a change made before
// the hook call is one the key met; a change made after it can still have
// taken the key too, when the input before the key moved the focus (a click
// into a password box, a Tab) and the program carried that out only after
// the key had been pressed. Programs do that within `settleMs` of the input,
// so a key is decided once every change up to `settleMs` after the last
// such input before it is known. A key whose possible places are not all
// the same kind is left out as uncertain, never guessed. One change is
// known not to have taken it: a move to another program's window (or this
// program's) right after a click on that window which came after the key,
// as when the user types and then clicks "停止录制" at once; the system
// hands every key to the window that has the focus when the key comes,
// before any later input.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "recorder/input_event.h"

namespace vorrel {

// What the focus window of a change is, for the recording.
struct FocusPlace {
  bool known = false;     // false: it could not be asked (gone, not answering, no focus)
  bool inTarget = false;  // the recorded window or inside it
  bool password = false;  // it hides what is typed into it
  uint64_t root = 0;      // its top-level window, 0 when not known
};

enum class KeyVerdict : uint8_t { kTarget, kOutside, kPassword, kUncertain };

// The verdict for a key whose possible places are `places`.
KeyVerdict VerdictOf(const std::vector<FocusPlace>& places);

// Whether a program may move the focus because of this input: a button, a
// key that types no character (Tab, Enter, arrows, F-keys), a space (it
// presses buttons), anything with Ctrl, Alt or Windows held, and the release
// of Alt or Windows (they open menus). `commandHeld`: Ctrl, Alt or Windows
// is down.
bool MayMoveFocus(const InputEvent& e, bool commandHeld);

class KeyPlacer {
 public:
  explicit KeyPlacer(uint32_t settleMs) : settleMs_(settleMs) {}

  // A change made at `stamp`, or (a look found it) at some time from
  // `stamp` to `until`.
  void AddFocus(uint32_t stamp, FocusPlace place, bool foreground);
  void AddFocusBetween(uint32_t stamp, uint32_t until, FocusPlace place);
  void AddInput(uint32_t stamp, const InputEvent& e);
  void AddHeartbeat(uint32_t stamp);
  // The focus was looked at, at `stamp`: a change before it is known.
  void AddLook(uint32_t stamp);

  // Appends the inputs whose place is decided, in the order they came, each
  // key marked with its verdict (inTarget, passwordBox, placeUncertain).
  void TakeDecided(InputEvents& out);
  // The recording has ended: what is still undecided is taken too, its
  // keys as uncertain.
  void Finish(InputEvents& out);
  // Whether some input waits for a change or heartbeat still to come.
  bool Waiting() const { return !held_.empty(); }
  // Overwrites everything held.
  void Wipe();

 private:
  struct Change {
    uint32_t stamp;
    uint32_t until;  // the latest it may have been made
    FocusPlace place;
    bool foreground;
  };
  struct Press {
    uint32_t stamp;
    uint64_t root;  // the top-level window under the pointer
  };
  struct Held {
    uint32_t stamp;
    InputEvent event;
    bool placed;     // needs no verdict, or has one
    bool afterMove;  // an input that may move the focus came before it
    uint32_t lastMoveStamp;
  };

  bool KnownBefore(uint32_t stamp) const;
  bool TryPlace(Held& h);
  void Prune();

  uint32_t settleMs_;
  bool MadeByLaterClick(const Change& c, uint32_t keyStamp) const;

  std::vector<Change> timeline_;  // by stamp
  std::vector<Press> presses_;    // button presses, in the order they came
  std::deque<Held> held_;
  bool anyHeartbeat_ = false;
  uint32_t heartbeat_ = 0;
  bool anyLook_ = false;
  uint32_t look_ = 0;
  bool anyMove_ = false;
  uint32_t lastMoveStamp_ = 0;
  bool keyDown_[256] = {};  // Ctrl, Alt and Windows keys down, by virtual key
};

}  // namespace vorrel
