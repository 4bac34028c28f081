// The calls waiting for one follower's thread. The delivery thread appends
// each leader event's calls to every follower's queue; the follower's
// thread takes them all at once and passes them on. A follower that falls
// a whole queue behind (its thread has not run for many seconds) falls out
// of synchronising: it gets nothing more, as input that arrives that late
// would do harm, and what it holds is released at the end.
#pragma once

#include <cstddef>
#include <mutex>

#include "sync/follower_call.h"

namespace vorrel {

class CallQueue {
 public:
  static constexpr size_t kLimit = 16384;

  explicit CallQueue(size_t limit = kLimit) : limit_(limit) {}
  ~CallQueue() { Wipe(); }
  CallQueue(const CallQueue&) = delete;
  CallQueue& operator=(const CallQueue&) = delete;

  // False once the queue has fallen behind; the call is then dropped.
  bool Append(const FollowerCall& call) {
    std::lock_guard lock(mutex_);
    if (fellBehind_) return false;
    if (calls_.size() >= limit_) {
      fellBehind_ = true;
      Clear();
      return false;
    }
    calls_.push_back(call);
    return true;
  }
  // Moves every waiting call to the end of `into` (which the caller wipes
  // when done with it).
  void TakeAll(FollowerCalls& into) {
    std::lock_guard lock(mutex_);
    into.insert(into.end(), calls_.begin(), calls_.end());
    Clear();
  }
  bool FellBehind() const {
    std::lock_guard lock(mutex_);
    return fellBehind_;
  }
  void Wipe() {
    std::lock_guard lock(mutex_);
    WipeVector(calls_);
  }

 private:
  // Overwrites the calls held and empties the queue; the buffer beyond
  // them was overwritten when they were taken before.
  void Clear() {
    WipeBytes(calls_.data(), calls_.size() * sizeof(FollowerCall));
    calls_.clear();
  }

  const size_t limit_;
  mutable std::mutex mutex_;
  FollowerCalls calls_;
  bool fellBehind_ = false;
};

}  // namespace vorrel
