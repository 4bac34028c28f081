// Time as the automation core sees it: precise sleeping, the processor's
// time-stamp counter (the source of the random input delays) and a
// millisecond clock. Tests use a virtual clock, so pauses are asserted
// exactly without sleeping.
#pragma once

#include <cstdint>

namespace vorrel {

class Clock {
 public:
  virtual ~Clock() = default;
  // Suspends the calling thread for `ms` milliseconds; -1 waits without end,
  // other negative values and 0 return at once.
  virtual void PreciseSleep(int ms) = 0;
  // Suspends the calling thread for `ms` milliseconds or a little more, for
  // waits whose exact length does not matter (the pause between a
  // find-image's attempts): the real clock then spends no processor time
  // making it exact, which counts with 88 threads pausing ten times a
  // second. Exact, as PreciseSleep, unless a clock does better.
  virtual void RelaxedSleep(int ms) { PreciseSleep(ms); }
  // A steady clock in microseconds, and a sleep until one of its readings:
  // pauses between input messages are measured from the message before
  // them, so whatever ran since counts toward the pause.
  virtual std::int64_t Microseconds() = 0;
  virtual void SleepUntil(std::int64_t microseconds) = 0;
  virtual std::uint64_t TimeStampCounter() = 0;
  virtual std::int64_t Milliseconds() = 0;
};

// The real clock (Windows build only): high-resolution waitable timers where
// the system has them.
Clock& SystemClock();
// Closes the calling thread's timer of the real clock; threads call it last.
void ReleaseThreadClockResources();

// An integer in [low, high], both inclusive; low when low >= high. Drawn from
// the time-stamp counter so that every call is cheap and lock-free.
int RandomBetween(Clock& clock, int low, int high);

}  // namespace vorrel
