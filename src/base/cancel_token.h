// A cancellation that code waiting on another thread hears at once: a
// source raises it once (a new run gets a new one), tokens read it, and a
// wait registers a wake-up (CancelWake) for as long as it waits, which
// Raise calls.
//
// Not std::stop_token with std::stop_callback: a callback's end is waited
// for through an atomic wait, which in the libstdc++ of MinGW-w64's GCC 12
// (no futex on Windows) can miss its wake-up, and then the thread leaving
// its wait hangs for good. Here only a mutex orders a wake-up's call and
// its removal.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vorrel {

namespace detail {
struct CancelState {
  std::atomic<bool> raised{false};
  std::mutex lock;  // held while the wake-ups are called
  std::vector<const std::function<void()>*> wakes;
};
}  // namespace detail

class CancelToken {
 public:
  CancelToken() = default;  // never raised
  bool Raised() const { return state_ && state_->raised.load(std::memory_order_acquire); }

 private:
  friend class CancelSource;
  friend class CancelWake;
  explicit CancelToken(std::shared_ptr<detail::CancelState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::CancelState> state_;
};

class CancelSource {
 public:
  CancelSource() : state_(std::make_shared<detail::CancelState>()) {}
  // Raises every token of this source and calls the wake-ups registered
  // now, on this thread; a second call does nothing more.
  void Raise();
  bool Raised() const { return state_->raised.load(std::memory_order_acquire); }
  CancelToken Token() const { return CancelToken(state_); }

 private:
  std::shared_ptr<detail::CancelState> state_;
};

// While it lives, `wake` is called when the token is raised (with the
// source's lock held: it must only wake a waiter, for example notify a
// condition variable under the waiter's own lock). It is not called for a
// token raised before it was made: a waiter checks Raised() after making
// it. Its end waits for a call in progress. Make and end it while holding
// none of the locks `wake` takes.
class CancelWake {
 public:
  CancelWake(const CancelToken& token, std::function<void()> wake);
  ~CancelWake();
  CancelWake(const CancelWake&) = delete;
  CancelWake& operator=(const CancelWake&) = delete;

 private:
  std::shared_ptr<detail::CancelState> state_;
  std::function<void()> wake_;
};

}  // namespace vorrel
