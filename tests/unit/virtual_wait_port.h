// A wait port on a virtual clock: waits take no real time, and scheduled
// events play the part of messages arriving at a thread (a pause, a resume,
// the user editing a control).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>

#include "engine/wait_port.h"

namespace vorrel::testing {

class VirtualWaitPort : public WaitPort {
 public:
  int64_t now = 0;
  int pumps = 0;
  int timers = 0;  // waits started: each is one wake of a real thread

  // `action` runs when the clock reaches `time`, waking a waiting thread.
  void At(int64_t time, std::function<void()> action) { events_.emplace(time, std::move(action)); }

  std::unique_ptr<Timer> StartTimer(int64_t milliseconds) override {
    ++timers;
    return std::make_unique<VirtualTimer>(*this, now + milliseconds);
  }
  void PumpMessages() override { ++pumps; }
  bool WaitMessageOrInterval(int milliseconds) override { return AdvanceTo(now + milliseconds); }
  int64_t Milliseconds() override { return now; }

 private:
  // Runs the first event due by `deadline` (true), or moves the clock to
  // the deadline (false).
  bool AdvanceTo(int64_t deadline) {
    if (now > kRunaway) throw std::runtime_error("virtual clock ran away");
    auto first = events_.begin();
    if (first != events_.end() && first->first <= deadline) {
      if (first->first > now) now = first->first;
      auto action = std::move(first->second);
      events_.erase(first);
      action();
      return true;
    }
    if (deadline > now) now = deadline;
    return false;
  }

  class VirtualTimer : public Timer {
   public:
    VirtualTimer(VirtualWaitPort& port, int64_t due) : port_(port), due_(due) {}
    bool WaitDueOrMessage() override { return !port_.AdvanceTo(due_); }

   private:
    VirtualWaitPort& port_;
    int64_t due_;
  };

  static constexpr int64_t kRunaway = int64_t{1} << 50;
  std::multimap<int64_t, std::function<void()>> events_;
};

}  // namespace vorrel::testing
