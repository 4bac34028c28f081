// The real clock: a pause is never shorter than asked, however the timer
// wakes. (How close it comes is the benchmark's business.)
#include <windows.h>

#include <gtest/gtest.h>

#include "automation/clock.h"

namespace vorrel::testing {
namespace {

double NowMs() {
  LARGE_INTEGER f, now;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

TEST(ClockWin, PreciseSleepNeverEndsBeforeTheAskedTime) {
  // The pauses of key and button input, and short ones where a timer's
  // lateness is the largest part.
  const int lengths[] = {1, 2, 3, 5, 25, 33, 30, 8};
  int shortPauses = 0;
  double shortest = 1e9;
  for (int round = 0; round < 25; ++round) {
    for (int ms : lengths) {
      const double start = NowMs();
      SystemClock().PreciseSleep(ms);
      const double took = NowMs() - start;
      if (took < ms) {
        ++shortPauses;
        if (took - ms < shortest) shortest = took - ms;
      }
    }
  }
  EXPECT_EQ(shortPauses, 0) << "the shortest ended " << -shortest << " ms early";
}

TEST(ClockWin, SleepUntilNeverEndsBeforeItsDueTimeAndPastTimesReturnAtOnce) {
  Clock& clock = SystemClock();
  int early = 0;
  std::int64_t earliest = 0;
  for (int round = 0; round < 25; ++round) {
    for (int ms : {1, 3, 25, 33}) {
      const std::int64_t due = clock.Microseconds() + ms * 1000;
      clock.SleepUntil(due);
      const std::int64_t late = clock.Microseconds() - due;
      if (late < 0) {
        ++early;
        if (late < earliest) earliest = late;
      }
    }
  }
  EXPECT_EQ(early, 0) << "the earliest ended " << -earliest << " us early";

  const double start = NowMs();
  clock.SleepUntil(clock.Microseconds() - 1'000'000);
  clock.SleepUntil(0);
  EXPECT_LT(NowMs() - start, 500);
}

TEST(ClockWin, NothingAndNegativeLengthsReturnAtOnce) {
  const double start = NowMs();
  SystemClock().PreciseSleep(0);
  SystemClock().PreciseSleep(-5);
  EXPECT_LT(NowMs() - start, 500);
}

}  // namespace
}  // namespace vorrel::testing
