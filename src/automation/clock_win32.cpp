// The clock port over kernel32: waits on a waitable timer of the calling
// thread. The system timer ticks every 15.6 ms by default, which would turn a
// 25 ms pause into about 31 ms; a high-resolution timer is exact to well
// below a millisecond. Where the system has none, the timer resolution is
// raised to 1 ms for the process instead. Each thread also learns how late
// its timer wakes (a fraction of a millisecond, steady for a system) and asks
// that much earlier, so pauses end close to the asked length; a pause never
// ends before it, though: when the timer wakes early, the last fraction of a
// millisecond passes yielding the processor.
#include <windows.h>
#include <timeapi.h>
#include <x86intrin.h>

#include "automation/clock.h"
#include "base/trace_win32.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace vorrel {

namespace {

// One per thread, made on first use. Plain values with no destructor: the
// runtime's per-thread destructors can run after the thread's storage is
// gone when the process ends, so threads close their timer themselves
// (ReleaseThreadClockResources).
class ThreadTimer {
 public:
  void Close() {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
    made_ = false;
  }

  // Suspends the thread until NowMs() reaches `end`, never returning
  // before it.
  void WaitUntil(double end) {
    if (!made_) Make();
    const double start = NowMs();
    if (end <= start) return;
    const double ms = end - start;
    const double askedMs = ms - lateMs_ > 0 ? ms - lateMs_ : 0;
    if (SleepOnTimer(askedMs)) {
      const double late = NowMs() - start - askedMs;
      // A slowly moving average, kept within what a timer's lateness can be:
      // one pause delayed by a busy machine must not shorten the next ones.
      lateMs_ = lateMs_ * 0.9 + (late < 0 ? 0 : late > kMaxLateMs ? kMaxLateMs : late) * 0.1;
    } else {
      Sleep(static_cast<DWORD>(ms < 2.0e9 ? ms : 2.0e9));
    }
    // What is left is a fraction of a millisecond when the timer woke before
    // its usual lateness; more only when the timer failed or woke far too
    // early, which a further sleep covers.
    for (double left = end - NowMs(); left > 0; left = end - NowMs()) {
      if (left > kYieldMs) {
        if (!SleepOnTimer(left - kYieldMs)) Sleep(1);
      } else {
        SwitchToThread();
      }
    }
  }

  static double NowMs() {
    static const double ticksPerMs = [] {
      LARGE_INTEGER f;
      QueryPerformanceFrequency(&f);
      return static_cast<double>(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticksPerMs;
  }

 private:
  void Make() {
    made_ = true;
    handle_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (handle_ == nullptr) {
      // Once for the process: a system without high-resolution timers
      // (before Windows 10 1803) refuses every thread the same way.
      const DWORD error = GetLastError();
      static const bool raised = [error] {
        VORREL_TRACE_FAILED("CreateWaitableTimerExW(high resolution)", error);
        return timeBeginPeriod(1) == TIMERR_NOERROR;
      }();
      (void)raised;
      handle_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
      if (handle_ == nullptr) VORREL_TRACE_FAILED("CreateWaitableTimerExW");
    }
  }

  static constexpr double kMaxLateMs = 2.0;
  // The remainder that passes yielding rather than on the timer.
  static constexpr double kYieldMs = 1.0;

  bool SleepOnTimer(double ms) {
    if (handle_ == nullptr) return false;
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(ms * 10000);
    if (!SetWaitableTimer(handle_, &due, 0, nullptr, nullptr, FALSE)) return false;
    return WaitForSingleObject(handle_, INFINITE) == WAIT_OBJECT_0;
  }

  HANDLE handle_ = nullptr;
  bool made_ = false;
  double lateMs_ = 0;
};

thread_local ThreadTimer threadTimer;

class Win32Clock final : public Clock {
 public:
  void PreciseSleep(int ms) override {
    if (ms == -1) {
      Sleep(INFINITE);
      return;
    }
    if (ms <= 0) return;
    Timer().WaitUntil(ThreadTimer::NowMs() + ms);
  }

  // The system's plain sleep, with the timer resolution raised to 1 ms for
  // the process once, so that it ends within about a millisecond of its
  // time: under Wine the waitable timer costs two round trips to its
  // server a wait (33 us of processor time; 88 workers in a find-image's
  // time-out wait 1,300 times a second), the plain sleep none.
  void RelaxedSleep(int ms) override {
    if (ms == -1) {
      Sleep(INFINITE);
      return;
    }
    if (ms <= 0) return;
    static const bool fineTicks = timeBeginPeriod(1) == TIMERR_NOERROR;
    (void)fineTicks;
    Sleep(static_cast<DWORD>(ms));
  }

  std::int64_t Microseconds() override { return static_cast<std::int64_t>(ThreadTimer::NowMs() * 1000.0); }
  void SleepUntil(std::int64_t microseconds) override {
    Timer().WaitUntil(static_cast<double>(microseconds) / 1000.0);
  }

  std::uint64_t TimeStampCounter() override { return __rdtsc(); }
  std::int64_t Milliseconds() override { return static_cast<std::int64_t>(GetTickCount64()); }

 private:
  static ThreadTimer& Timer() { return threadTimer; }
};

}  // namespace

void ReleaseThreadClockResources() { threadTimer.Close(); }

Clock& SystemClock() {
  static Win32Clock clock;
  return clock;
}

}  // namespace vorrel
