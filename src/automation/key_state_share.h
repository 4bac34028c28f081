// Makes a target window's thread see the modifiers (Shift, Ctrl, Alt, left or
// right) that an automation object holds down by its key messages.
//
// Window messages carry no keyboard state: a program that receives a posted
// Ctrl key-down and then an "A" asks its thread's key state whether Ctrl is
// down, finds it up, and types an "a". While a modifier is down, the worker
// joins its input state with the target thread's and sets the modifier's bits
// (the generic key and its side) in the state they now share; when the last
// modifier goes up it clears them and parts again. The messages themselves
// are not changed.
//
// Never at the user's expense: only the target window's own thread is joined
// (the user's foreground input only when the target is that thread); a thread
// that the system judges hung, or that refuses the join, gets messages alone;
// what was set is always cleared again, when the modifiers go up, when the
// object is unbound or destroyed, and through Release, which any thread may
// call. Workers whose windows share one thread share one record of which
// modifiers each holds, under one lock per thread, so one worker's release
// never clears a modifier that another still holds.
#pragma once

#include <cstdint>
#include <mutex>

#include "automation/window_system.h"

namespace vorrel {

class KeyStateShare {
 public:
  explicit KeyStateShare(WindowSystem& windows) : windows_(windows) {}
  ~KeyStateShare() { Release(); }
  KeyStateShare(const KeyStateShare&) = delete;
  KeyStateShare& operator=(const KeyStateShare&) = delete;

  // Whether a modifier's virtual-key code (generic or sided).
  static bool IsModifier(int virtualKey);

  // The worker, right before sending the down message of modifier `key` to
  // `window`, and right after the up message has been sent (and the pause
  // after it, when there is one). Other keys are ignored. `enabled` false
  // keeps the target's state alone (the object's setting).
  void Down(WindowHandle window, int key, bool enabled);
  void Up(int key);
  // The worker, before any other key message: applies again what a Release
  // took away while modifiers were still held (a paused run resumed).
  void Refresh(bool enabled);

  // From any thread: clears what this object set in the target thread's key
  // state and parts the worker's input from it. The modifiers stay held for
  // the object: its next key message applies them again.
  void Release();

  // Sided modifiers held by messages: bit i for virtual key 0xA0 + i.
  unsigned Held() const;
  // Release, and the object holds nothing any more (a new binding).
  void Forget();

 private:
  // The worker brings the target's state to `want`, joining first and
  // parting when nothing is left; a hung or refusing thread is declined.
  void Apply(unsigned want);
  // Counts this object's change among the target thread's holders and
  // changes the bits whose holders came or went, from the calling thread;
  // `justJoined`: the calling thread has just joined the target's input.
  void ChangeShared(unsigned want, bool justJoined);
  bool Join();
  void Part();

  WindowSystem& windows_;
  mutable std::mutex mutex_;
  WindowHandle window_ = 0;
  std::uint32_t targetThread_ = 0;
  std::uint32_t joinedThread_ = 0;  // the thread joined with the target; 0 none
  bool joined_ = false;
  bool declined_ = false;  // hung or refused: messages alone until all go up
  unsigned held_ = 0;
  unsigned applied_ = 0;  // what this object has set in the target's state
};

}  // namespace vorrel
