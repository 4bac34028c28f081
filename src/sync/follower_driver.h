// Passes the calls of synchronising on to one follower through its
// automation object, bound as a run binds (display 3, mouse 2, keyboard 1):
// clicks to the child under the point in the follower's own coordinates,
// keys and characters to where typing goes (keyboard_receiver.h). Every
// call goes out at once: the user's own timing is the pace, so the object's
// pauses are off and it asks no hit-test questions. One pause is kept: a
// modifier goes up at least kModifierUpAfterKeyMs after the last key sent
// under it, so that the window has read that key while the modifier still
// shows down in its key state (as a run's key pause makes sure).
#pragma once

#include <cstdint>

#include "automation/automation_object.h"
#include "sync/follower_call.h"

namespace vorrel {

// `point` of a leading window of client size `leaderSize` in a follower of
// client size `followerSize`: the same point, or (proportional) the same
// fraction of the client area.
Point MapToFollower(Point point, Point leaderSize, Point followerSize, bool proportional);

class FollowerDriver {
 public:
  static constexpr int kModifierUpAfterKeyMs = 25;

  // Sets the object up for passing input on at once; it stays bound to its
  // follower as it is.
  FollowerDriver(AutomationObject& object, bool proportional);

  // `followerSize`: the follower's client size now.
  void Apply(const FollowerCall& call, Point followerSize);
  // Clicks from now on at the same point (false) or the same fraction of
  // the client area (true).
  void SetProportional(bool proportional) { proportional_ = proportional; }
  // Sends the up of every key and button the follower still holds from
  // synchronising; how many.
  int ReleaseAll();

 private:
  // The pointer to `p`, with a move message when it is elsewhere.
  void PointerTo(Point p);
  void NoteKey();

  AutomationObject& object_;
  bool proportional_;
  bool anyKey_ = false;
  int64_t lastKeyUs_ = 0;
};

}  // namespace vorrel
