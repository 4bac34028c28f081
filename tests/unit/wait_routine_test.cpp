#include "engine/wait_routine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "virtual_wait_port.h"

namespace vorrel {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(WaitRoutine, MillisecondsOfEveryCountAndUnitStayInsideTheTimersRange) {
  struct Case {
    int64_t count, unit, milliseconds;
  } cases[] = {
      {1, 0, 1},
      {2500, 0, 2500},
      {3, 1, 3000},
      {2, 2, 120'000},
      {1, 3, 3'600'000},
      {7, 5, 35},  // any other unit is milliseconds per count
      {0, 3, 0},
      {-1, 1, 0},
      {kMin, 3, 0},
      {5, -2, 0},
      {5, kMin, 0},
      {kLongestWaitMs, 0, kLongestWaitMs},
      {kLongestWaitMs + 1, 0, kLongestWaitMs},
      {kMax, 0, kLongestWaitMs},
      {kMax, 3, kLongestWaitMs},
      {kLongestWaitMs / 3'600'000, 3, kLongestWaitMs / 3'600'000 * 3'600'000},
      {kLongestWaitMs / 3'600'000 + 1, 3, kLongestWaitMs},
      {2, kMax, kLongestWaitMs},
      {1, kMax, kLongestWaitMs},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WaitMilliseconds(c.count, c.unit), c.milliseconds) << c.count << " x " << c.unit;
  }
}

TEST(WaitRoutine, DueTimeIsNegativeHundredsOfNanosecondsAndNeverOverflows) {
  const std::pair<int64_t, int64_t> cases[] = {
      {0, 0},
      {1, -10'000},
      {25, -250'000},
      {kLongestWaitMs, -10'000 * kLongestWaitMs},
      {kLongestWaitMs + 1, -10'000 * kLongestWaitMs},
      {kMax, -10'000 * kLongestWaitMs},
      {-5, 0},
      {kMin, 0},
  };
  for (const auto& [ms, due] : cases) EXPECT_EQ(RelativeDueTime(ms), due) << ms;
}

// Records the length of every timer asked for.
class RecordingPort : public testing::VirtualWaitPort {
 public:
  std::vector<int64_t> asked;
  std::unique_ptr<Timer> StartTimer(int64_t milliseconds) override {
    asked.push_back(milliseconds);
    return VirtualWaitPort::StartTimer(milliseconds);
  }
};

TEST(WaitRoutine, VeryLongWaitsAskTheTimerForNoMoreThanItCanHold) {
  const std::pair<int64_t, int64_t> cases[] = {{kMax, 3}, {kMax, 0}, {1, kMax}, {999'999'999'999'999, 2}};
  for (const auto& [count, unit] : cases) {
    RecordingPort port;
    EXPECT_TRUE(WaitRoutine(port, count, unit));
    ASSERT_EQ(port.asked.size(), 1u);
    EXPECT_EQ(port.asked[0], kLongestWaitMs) << count << " x " << unit;
    EXPECT_EQ(port.now, kLongestWaitMs);
  }
}

TEST(WaitRoutine, NoWaitForNothingAndNoMessagesServed) {
  for (const auto& [count, unit] : {std::pair<int64_t, int64_t>{0, 0}, {-3, 1}, {4, -1}, {kMin, kMin}}) {
    RecordingPort port;
    EXPECT_TRUE(WaitRoutine(port, count, unit));
    EXPECT_TRUE(port.asked.empty());
    EXPECT_EQ(port.pumps, 0);
  }
}

}  // namespace
}  // namespace vorrel
