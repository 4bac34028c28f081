// What the waiting routines need from the system: a one-shot timer that can
// be waited on together with the calling thread's message queue, and the
// thread's message pump. Windows implements it with a waitable timer and
// MsgWaitForMultipleObjects; tests use a virtual clock.
#pragma once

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
};

// The port of the calling thread's system (Windows build only).
WaitPort& SystemWaitPort();
// Closes what the calling thread kept for its waits; threads call it last.
void ReleaseThreadWaitResources();
// The calling thread owns no windows (a worker): nothing can take it for
// hung, so its waits need not look at its queue now and then.
void MarkThreadWithoutWindows();

}  // namespace vorrel
