// Threads as the run engine needs them: start one at once, ask whether it
// has ended, and nudge it awake when its pause count changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace vorrel {

class ThreadPort {
 public:
  class Thread {
   public:
    virtual ~Thread() = default;  // releases the handle, never waits
    // True once the routine has returned, and also when the query fails.
    virtual bool HasEnded() = 0;
    // Wakes the thread if it is waiting for messages.
    virtual void Wake() = 0;
    virtual uint32_t Id() const = 0;
  };

  virtual ~ThreadPort() = default;
  // Starts `routine` on a new thread with the default stack size; null when
  // the thread cannot be created.
  virtual std::unique_ptr<Thread> Start(std::function<void()> routine) = 0;
};

}  // namespace vorrel

namespace vorrel {

// Real threads (Windows build only). Each starts with a message queue, so a
// wake-up posted to it right away is never lost.
ThreadPort& SystemThreadPort();

// The same with another way of making the handle a thread object keeps
// (a HANDLE in, a HANDLE of our own out, null when none can be made), so
// tests can see what happens when none can.
using HandleDuplicator = std::function<void*(void*)>;
std::unique_ptr<ThreadPort> MakeSystemThreadPort(HandleDuplicator duplicate);

}  // namespace vorrel
