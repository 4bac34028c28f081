// The capture threads with the system's threads, lock and conditions.
#include <gtest/gtest.h>

#include "capture_threads_cases.h"

namespace vorrel::testing {
namespace {

TEST(CaptureThreadsWin, CopiesOfManyCallersAreMadeOnAFewThreadsOfTheirOwn) {
  testcases::ExpectCopiesOfManyCallersOnAFewThreads();
}

TEST(CaptureThreadsWin, AStopEndsTheWaitAtOnce) { testcases::ExpectAStopEndsTheWaitAtOnce(); }

TEST(CaptureThreadsWin, AHungCopyHoldsNoOtherAndFailuresReachTheCaller) {
  testcases::ExpectAHungCopyHoldsNoOtherAndFailuresReachTheCaller();
}

}  // namespace
}  // namespace vorrel::testing
