// A lock and conditions for threads that hand work to each other hundreds
// of times a second (the capture threads and the workers they serve).
//
// On Windows they are the system's slim reader/writer lock and condition
// variable, which Wine waits on without a round trip to its server: a hand
// over and back took 8-12 us of processor time there, against 44-106 us
// with MinGW-w64's std::mutex and std::condition_variable, whose waits are
// the system's semaphores. Elsewhere they are the standard ones.
#pragma once

namespace vorrel {

// Exclusive only; meets BasicLockable, so std::unique_lock takes it.
class SlimLock {
 public:
  SlimLock();
  ~SlimLock();
  SlimLock(const SlimLock&) = delete;
  SlimLock& operator=(const SlimLock&) = delete;
  void lock();
  void unlock();

 private:
  friend class SlimCondition;
  // The system's lock itself (its size is a pointer's), or the standard
  // one made on the heap.
  void* state_ = nullptr;
};

class SlimCondition {
 public:
  SlimCondition();
  ~SlimCondition();
  SlimCondition(const SlimCondition&) = delete;
  SlimCondition& operator=(const SlimCondition&) = delete;
  // With `lock` held: lets it go until woken (or, rarely, for no reason:
  // callers test what they wait for in a loop) and takes it again.
  void Wait(SlimLock& lock);
  // The same, giving up the wait after about `ms` milliseconds.
  void WaitFor(SlimLock& lock, int ms);
  void WakeOne();
  void WakeAll();

  template <class Done>
  void Wait(SlimLock& lock, Done done) {
    while (!done()) Wait(lock);
  }

 private:
  void* state_ = nullptr;
};

}  // namespace vorrel
