// The clock port over kernel32: waits on a waitable timer of the calling
// thread. The system timer ticks every 15.6 ms by default, which would turn a
// 25 ms pause into about 31 ms; a high-resolution timer is exact to well
// below a millisecond. Where the system has none, the timer resolution is
// raised to 1 ms for the process instead.
#include <windows.h>
#include <timeapi.h>
#include <x86intrin.h>

#include "automation/clock.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace vorrel {

namespace {

class ThreadTimer {
 public:
  ThreadTimer() {
    handle_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (handle_ == nullptr) {
      static const bool raised = timeBeginPeriod(1) == TIMERR_NOERROR;
      (void)raised;
      handle_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
  }
  ~ThreadTimer() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  ThreadTimer(const ThreadTimer&) = delete;
  ThreadTimer& operator=(const ThreadTimer&) = delete;

  bool Wait(int ms) {
    if (handle_ == nullptr) return false;
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(ms) * 10000;
    if (!SetWaitableTimer(handle_, &due, 0, nullptr, nullptr, FALSE)) return false;
    return WaitForSingleObject(handle_, INFINITE) == WAIT_OBJECT_0;
  }

 private:
  HANDLE handle_ = nullptr;
};

class Win32Clock final : public Clock {
 public:
  void PreciseSleep(int ms) override {
    if (ms == -1) {
      Sleep(INFINITE);
      return;
    }
    if (ms <= 0) return;
    thread_local ThreadTimer timer;
    if (!timer.Wait(ms)) Sleep(static_cast<DWORD>(ms));
  }

  std::uint64_t TimeStampCounter() override { return __rdtsc(); }
  std::int64_t Milliseconds() override { return static_cast<std::int64_t>(GetTickCount64()); }
};

}  // namespace

Clock& SystemClock() {
  static Win32Clock clock;
  return clock;
}

}  // namespace vorrel
