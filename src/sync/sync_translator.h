// Turns the user's input in the leading window into what every follower
// gets: clicks and double clicks, drags, wheel notches, keys, key
// combinations and typed characters, each at once as it comes.
//
// Only input in the leading window goes on: a press elsewhere (another
// program, this program's own windows) is never sent, but a release whose
// press was sent always is, wherever it happens, so nothing stays down in a
// follower. A typed character (no Ctrl, Alt or Windows key held) goes as
// the character the leader's layout made (Chinese included), unless the
// options ask for keys; every other key goes as the key. Moves go on while
// the pointer is over the leader or a sent button is held, at a pace.
#pragma once

#include <array>
#include <cstdint>

#include "sync/follower_call.h"
#include "sync/leader_event.h"
#include "sync/sync_options.h"

namespace vorrel {

class SyncTranslator {
 public:
  SyncTranslator(SyncOptions options, PointerSettings settings);

  // Appends the follower calls `event` makes.
  void Add(const LeaderEvent& event, FollowerCalls& out);
  // The system's tick is `nowMs`: a pointer move held back by the pace goes
  // on once it is due.
  void Tick(uint32_t nowMs, FollowerCalls& out);
  // When a held-back move is due; false when none waits.
  bool MoveDue(uint32_t& atMs) const;
  // Whether the followers have any key or button down that this
  // translator sent.
  bool AnythingHeld() const;
  // Overwrites everything it holds and starts afresh.
  void Wipe();

 private:
  enum class Sent : uint8_t { kNo, kKey, kCharacter, kLeftOut };
  struct Click {
    bool valid = false;
    PressedButton button = PressedButton::kLeft;
    Point point;
    uint32_t downMs = 0;
    bool released = false;
    bool wasDouble = false;
  };

  void Move(const LeaderEvent& e, FollowerCalls& out);
  void ButtonDown(const LeaderEvent& e, FollowerCalls& out);
  void ButtonUp(const LeaderEvent& e, FollowerCalls& out);
  void Wheel(const LeaderEvent& e, FollowerCalls& out);
  void KeyDown(const LeaderEvent& e, FollowerCalls& out);
  void KeyUp(const LeaderEvent& e, FollowerCalls& out);
  bool IsLeftOut(int virtualKey) const;
  unsigned HeldModifiers() const;
  void EmitMove(Point point, Point leaderSize, uint32_t atMs, FollowerCalls& out);

  SyncOptions options_;
  PointerSettings settings_;
  std::array<bool, 3> buttonSent_{};
  Click click_;
  int32_t wheelRest_ = 0;
  bool anyMove_ = false;
  uint32_t lastMoveMs_ = 0;
  bool movePending_ = false;
  FollowerCall pendingMove_{};
  std::array<bool, 256> held_{};  // every key down, as the leader's input shows it
  std::array<Sent, 256> sent_{};  // what each key's down gave the followers
};

}  // namespace vorrel
