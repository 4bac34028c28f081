#include "automation/image/capture_threads.h"

#include <gtest/gtest.h>

#include "capture_threads_cases.h"

namespace vorrel {
namespace {

TEST(CaptureThreads, CopiesOfManyCallersAreMadeOnAFewThreadsOfTheirOwn) {
  testcases::ExpectCopiesOfManyCallersOnAFewThreads();
}

TEST(CaptureThreads, AStopEndsTheWaitAtOnce) { testcases::ExpectAStopEndsTheWaitAtOnce(); }

TEST(CaptureThreads, AHungCopyHoldsNoOtherAndFailuresReachTheCaller) {
  testcases::ExpectAHungCopyHoldsNoOtherAndFailuresReachTheCaller();
}

}  // namespace
}  // namespace vorrel
