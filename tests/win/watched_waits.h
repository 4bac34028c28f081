// The system's waits with a record of the pause waits: WaitMessageOrInterval
// is where a paused worker waits (PausePoint), and only while its pause
// count is above 0. So a test can tell, by order rather than by time, that
// a worker is held: it entered a pause wait after the test's mark, or it
// left one and entered the next after the mark (it looked at its pause
// count again and went on waiting).
#pragma once

#include <windows.h>

#include <map>
#include <mutex>
#include <vector>

#include "engine/wait_port.h"

namespace vorrel::testing {

class WatchedWaits final : public WaitPort {
 public:
  std::unique_ptr<Timer> StartTimer(int64_t milliseconds) override { return SystemWaitPort().StartTimer(milliseconds); }
  void PumpMessages() override { SystemWaitPort().PumpMessages(); }
  int64_t Milliseconds() override { return SystemWaitPort().Milliseconds(); }
  bool WaitMessageOrInterval(int milliseconds) override {
    Note(Event::kEnter);
    const bool woken = SystemWaitPort().WaitMessageOrInterval(milliseconds);
    Note(Event::kLeave);
    return woken;
  }

  // A point in the record that later questions count from.
  void Mark() { Note(Event::kMark); }

  // How many threads entered a pause wait since the last mark.
  size_t EnteredSinceMark() const { return Count(false); }
  // How many threads left a pause wait and entered the next since the last
  // mark.
  size_t WaitedAgainSinceMark() const { return Count(true); }

  // Polls `count` until it reaches `want` or `timeoutMs` passes.
  template <class Count>
  static bool WaitUntil(Count count, size_t want, int timeoutMs = 20000) {
    for (int waited = 0; count() < want && waited < timeoutMs; waited += 10) Sleep(10);
    return count() >= want;
  }

 private:
  enum class Event { kEnter, kLeave, kMark };
  struct Entry {
    Event event;
    DWORD thread;
  };

  void Note(Event event) {
    std::lock_guard lock(mutex_);
    record_.push_back({event, GetCurrentThreadId()});
  }

  size_t Count(bool again) const {
    std::lock_guard lock(mutex_);
    size_t from = 0;
    for (size_t i = 0; i < record_.size(); ++i) {
      if (record_[i].event == Event::kMark) from = i + 1;
    }
    std::map<DWORD, bool> left;  // per thread: left a wait since the mark
    std::map<DWORD, bool> done;
    for (size_t i = from; i < record_.size(); ++i) {
      const Entry& e = record_[i];
      if (e.event == Event::kLeave) left[e.thread] = true;
      if (e.event == Event::kEnter && (!again || left[e.thread])) done[e.thread] = true;
    }
    return done.size();
  }

  mutable std::mutex mutex_;
  std::vector<Entry> record_;
};

}  // namespace vorrel::testing
