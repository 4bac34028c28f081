// What the waiting routines need from the system: a one-shot timer that can
// be waited on together with the calling thread's message queue, and the
// thread's message pump. Windows implements it with a waitable timer and
// MsgWaitForMultipleObjects; tests use a virtual clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace vorrel {

class WaitPort {
 public:
  class Timer {
   public:
    virtual ~Timer() = default;
    // Blocks until the timer is due (true) or a message arrives in the
    // calling thread's queue (false).
    virtual bool WaitDueOrMessage() = 0;
  };

  virtual ~WaitPort() = default;
  // A timer due `milliseconds` from now (milliseconds > 0).
  virtual std::unique_ptr<Timer> StartTimer(int64_t milliseconds) = 0;
  // Retrieves, translates and dispatches the calling thread's pending
  // messages until its queue is empty.
  virtual void PumpMessages() = 0;
  // Blocks until a message arrives (true) or `milliseconds` pass (false).
  virtual bool WaitMessageOrInterval(int milliseconds) = 0;
  // A clock in milliseconds that never goes back, for waits that end at a
  // deadline while other work happens between their parts.
  virtual int64_t Milliseconds() = 0;
  // Told by PausePoint as it begins to hold the calling thread (true) and
  // as it lets it go (false): a worker shows that it is paused.
  virtual void PauseHeld(bool /*held*/) {}
};

// The port of the calling thread's system (Windows build only).
WaitPort& SystemWaitPort();
// Closes what the calling thread kept for its waits; threads call it last.
void ReleaseThreadWaitResources();
// The calling thread is a worker: it owns no windows, and whoever posts it a
// wake-up also moves `word` on with MoveWakeWord. Its long waits then wait on
// the word instead of the message queue, and its waits never look at the
// queue otherwise (nothing can take a thread without windows for hung).
void UseWakeWord(std::atomic<uint32_t>& word);
// Moves a worker's wake word on and wakes the worker if it waits on it.
void MoveWakeWord(std::atomic<uint32_t>& word);

}  // namespace vorrel
