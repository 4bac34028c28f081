// Pacing of the input messages one automation object sends. A pause is due
// a given time after the message before it went out and is waited for just
// before the next message, so the sends that must precede that message (the
// hit-test, the plug-in's notification) and the time the previous send took
// count toward the pause: the target sees the asked gap between the two
// messages, no more and never less.
//
// Pauses belong to operations: an operation that ends with a pause still
// pending (a typed character's interval, say) waits it out before returning,
// so callers see the same durations as with plain sleeps.
#pragma once

#include <cstdint>

#include "automation/clock.h"

namespace vorrel {

class InputPacer {
 public:
  explicit InputPacer(Clock& clock) : clock_(clock) {}

  // One operation of the object; nested operations join the outermost one.
  class Operation {
   public:
    explicit Operation(InputPacer& pacer);
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

   private:
    InputPacer& pacer_;
  };

  // A pause of `ms` milliseconds from the last input message of this
  // operation (from its start if none went out yet), or from the end of the
  // pause still pending; 0 or less adds nothing.
  void PauseFor(int ms);
  // Just before an input message goes out: waits for the pending pause,
  // then takes this moment as the one the next pause is measured from.
  void BeforeMessage();
  // Waits for the pending pause now, for what must happen once it has
  // passed but is no message (a key going up in the key state the target
  // thread sees).
  void WaitPending();

 private:

  Clock& clock_;
  int depth_ = 0;
  bool pending_ = false;
  std::int64_t dueUs_ = 0;
  std::int64_t lastMessageUs_ = 0;
};

}  // namespace vorrel
