#include "engine/schedule.h"

#include <gtest/gtest.h>

#include <random>

namespace vorrel {
namespace {

// Days show only when there are any; hours, minutes and seconds always.
TEST(FormatCountdown, DaysOnlyWhenThereAreAny) {
  struct Case {
    int64_t seconds;
    const char* text;
  } cases[] = {
      {3725, "1小时2分5秒"},     {10, "0小时0分10秒"},      {0, "0小时0分0秒"},
      {86400, "1天0小时0分0秒"}, {84600, "23小时30分0秒"},  {86399, "23小时59分59秒"},
      {90061, "1天1小时1分1秒"}, {172800, "2天0小时0分0秒"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatCountdown(c.seconds), c.text) << c.seconds;
}

TEST(ScheduleTime, BoxesAreReadAsNumbers) {
  struct Case {
    const char *h, *m, *s;
    bool valid;
    int hour = 0, minute = 0, second = 0;
  } cases[] = {
      {"14", "30", "0", true, 14, 30, 0},  {"0", "05", "00", true, 0, 5, 0}, {"23", "59", "59", true, 23, 59, 59},
      {" 7 ", "1", "2", true, 7, 1, 2},    {"", "0", "0", false},            {"0", "", "0", false},
      {"24", "0", "0", false},             {"0", "60", "0", false},          {"0", "0", "60", false},
      {"a", "0", "0", false},              {"1a", "0", "0", false},          {"-1", "0", "0", false},
      {"+1", "0", "0", false},             {"99999999999999", "0", "0", false},
  };
  for (const auto& c : cases) {
    const auto t = ReadScheduleTime(c.h, c.m, c.s);
    ASSERT_EQ(t.has_value(), c.valid) << c.h << ":" << c.m << ":" << c.s;
    if (!t) continue;
    EXPECT_EQ(t->hour, c.hour);
    EXPECT_EQ(t->minute, c.minute);
    EXPECT_EQ(t->second, c.second);
  }
}

TEST(ScheduleWheel, StepsWithinZeroAndTop) {
  struct Case {
    const char* text;
    int top;
    int notches;
    const char* result;
  } cases[] = {
      {"23", 23, 1, "23"}, {"23", 23, -1, "22"}, {"0", 23, -1, "0"},  {"0", 23, 1, "1"},
      {"5", 59, 1, "6"},   {"5", 59, -1, "4"},   {"59", 59, 1, "59"}, {"59", 59, -1, "58"},
      {"05", 59, 1, "6"},  {"22", 23, 3, "23"},  {"2", 23, -5, "0"},  {"30", 23, -1, "22"},
      {"", 59, 1, "1"},    {"abc", 59, -1, "0"}, {"7", 59, 0, "7"},   {"x", 59, 0, "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepTimeBox(c.text, c.top, c.notches), c.result) << c.text << " " << c.notches;
  }
}

LocalDateTime At(int day, int h, int m, int s) { return {2026, 12, day, h, m, s}; }

// A clock that the test moves, and the ticks it produced.
class ScheduleRig {
 public:
  ScheduleRig(const char* h, const char* m, const char* s) : h_(h), m_(m), s_(s) { schedule.Arm(); }
  DailySchedule::Tick Tick(const LocalDateTime& now) { return schedule.OnTick(now, h_, m_, s_); }
  // Ticks twice a second from `from` for `seconds` seconds; the number of starts.
  int Run(LocalDateTime from, int seconds) {
    int starts = 0;
    int64_t t = LocalSeconds(from);
    for (int i = 0; i < seconds; ++i, ++t) {
      const LocalDateTime now = FromSeconds(t);
      starts += Tick(now).start;
      starts += Tick(now).start;
    }
    return starts;
  }
  static LocalDateTime FromSeconds(int64_t t) {
    const int64_t base = LocalSeconds(At(1, 0, 0, 0));
    const int64_t offset = t - base;
    return At(1 + static_cast<int>(offset / 86400), static_cast<int>(offset % 86400 / 3600),
              static_cast<int>(offset % 3600 / 60), static_cast<int>(offset % 60));
  }
  DailySchedule schedule;

 private:
  std::string h_, m_, s_;
};

TEST(ScheduleTick, CountsDownAndStartsAtTheSecond) {
  ScheduleRig rig("14", "30", "0");
  auto tick = rig.Tick(At(13, 14, 29, 50));
  EXPECT_EQ(tick.label, "距开始还有：0小时0分10秒");
  EXPECT_FALSE(tick.start);
  EXPECT_FALSE(rig.Tick(At(13, 14, 29, 59)).start);
  tick = rig.Tick(At(13, 14, 30, 0));
  EXPECT_TRUE(tick.start);
  EXPECT_EQ(tick.label, "距开始还有：1天0小时0分0秒");
  tick = rig.Tick(At(13, 14, 30, 1));
  EXPECT_FALSE(tick.start);
  EXPECT_EQ(tick.label, "距开始还有：23小时59分59秒");
}

TEST(ScheduleTick, ATimePassedTodayCountsToTomorrow) {
  ScheduleRig rig("14", "30", "0");
  const auto tick = rig.Tick(At(13, 15, 0, 0));
  EXPECT_EQ(tick.label, "距开始还有：23小时30分0秒");
  EXPECT_FALSE(tick.start);
}

TEST(ScheduleTick, LeadingZerosMatch) {
  ScheduleRig rig("09", "05", "00");
  EXPECT_EQ(rig.Tick(At(13, 9, 4, 58)).label, "距开始还有：0小时0分2秒");
  EXPECT_EQ(rig.Run(At(13, 9, 4, 59), 3), 1);
}

TEST(ScheduleTick, StartsOnceADayAcrossTheChangeOfDay) {
  ScheduleRig rig("0", "0", "1");
  EXPECT_EQ(rig.Tick(At(13, 23, 59, 59)).label, "距开始还有：0小时0分2秒");
  EXPECT_EQ(rig.Run(At(13, 23, 59, 58), 5), 1);          // 23:59:58 .. 00:00:02
  EXPECT_EQ(rig.Run(At(14, 0, 0, 3), 86400 - 3), 0);     // the rest of the day
  EXPECT_EQ(rig.Run(At(15, 0, 0, 0), 3), 1);             // the next day, again
}

TEST(ScheduleTick, AStartAtMidnightFromTheDayBefore) {
  ScheduleRig rig("0", "0", "0");
  EXPECT_EQ(rig.Tick(At(13, 23, 59, 59)).label, "距开始还有：0小时0分1秒");
  const auto tick = rig.Tick(At(14, 0, 0, 0));
  EXPECT_TRUE(tick.start);
  EXPECT_EQ(tick.label, "距开始还有：1天0小时0分0秒");
}

TEST(ScheduleTick, ASkippedSecondStillStarts) {
  ScheduleRig rig("14", "30", "0");
  EXPECT_FALSE(rig.Tick(At(13, 14, 29, 59)).start);
  EXPECT_TRUE(rig.Tick(At(13, 14, 30, 1)).start);  // the timer never saw 14:30:00
  EXPECT_FALSE(rig.Tick(At(13, 14, 30, 2)).start);
}

TEST(ScheduleTick, AMachineBusyForMinutesStillStartsButNotHoursLater) {
  {
    ScheduleRig rig("14", "30", "0");
    EXPECT_FALSE(rig.Tick(At(13, 14, 25, 0)).start);
    EXPECT_TRUE(rig.Tick(At(13, 14, 40, 0)).start);  // 10 minutes late: the limit
  }
  {
    ScheduleRig rig("14", "30", "0");
    EXPECT_FALSE(rig.Tick(At(13, 14, 0, 0)).start);
    EXPECT_FALSE(rig.Tick(At(13, 14, 40, 1)).start);  // woke up later than that
    EXPECT_EQ(rig.Run(At(13, 14, 40, 2), 86400), 1);   // tomorrow it starts again
  }
}

TEST(ScheduleTick, ASecondSeenTwiceStartsOnce) {
  ScheduleRig rig("14", "30", "0");
  EXPECT_TRUE(rig.Tick(At(13, 14, 30, 0)).start);
  EXPECT_FALSE(rig.Tick(At(13, 14, 30, 0)).start);
  // The clock steps back (a time correction) and passes the second again.
  EXPECT_FALSE(rig.Tick(At(13, 14, 29, 58)).start);
  EXPECT_FALSE(rig.Tick(At(13, 14, 29, 59)).start);
  EXPECT_FALSE(rig.Tick(At(13, 14, 30, 0)).start);
  // Switching off and on again does not repeat it either.
  rig.schedule.Arm();
  EXPECT_FALSE(rig.Tick(At(13, 14, 30, 0)).start);
}

// The clock is set back after today's start: by a day or more the next
// day's start by the clock still comes (once); by less, the day's time seen
// again does not start twice and tomorrow's comes.
TEST(ScheduleTick, AClockSetBackNeverCostsTheNextStart) {
  struct Case {
    const char* what;
    LocalDateTime setTo;     // where the clock goes at 10:00:05 of day 13
    int seconds;             // how long it then runs
    int starts;
  } cases[] = {
      {"a day and 15 s back, before the day's time", At(12, 9, 59, 50), 30, 1},
      {"exactly a day back, after the day's time", At(12, 10, 0, 5), 86400, 1},
      {"three days back", At(10, 9, 0, 0), 2 * 3600, 1},
      {"an hour back (summer time ends)", At(13, 9, 0, 5), 2 * 3600, 0},
      {"an hour back, then on to tomorrow", At(13, 9, 0, 5), 86400 + 3600, 1},
      {"two seconds back", At(13, 10, 0, 3), 10, 0},
  };
  for (const Case& c : cases) {
    ScheduleRig rig("10", "0", "0");
    EXPECT_EQ(rig.Run(At(13, 9, 59, 58), 8), 1) << c.what;  // today's start, up to 10:00:05
    EXPECT_EQ(rig.Run(c.setTo, c.seconds), c.starts) << c.what;
  }
}

TEST(ScheduleTick, ArmedAfterTheTimeDoesNotStart) {
  ScheduleRig rig("14", "30", "0");
  EXPECT_FALSE(rig.Tick(At(13, 14, 30, 1)).start);
  EXPECT_EQ(rig.Run(At(13, 14, 30, 2), 60), 0);
}

TEST(ScheduleTick, ArmedAtTheVerySecondStarts) {
  ScheduleRig rig("14", "30", "0");
  EXPECT_TRUE(rig.Tick(At(13, 14, 30, 0)).start);
}

TEST(ScheduleTick, InvalidBoxesShowWhyAndNeverStart) {
  const char* boxes[][3] = {{"", "0", "0"}, {"24", "0", "0"}, {"1", "x", "0"}, {"1", "0", "60"}};
  for (const auto& b : boxes) {
    ScheduleRig rig(b[0], b[1], b[2]);
    EXPECT_EQ(rig.Tick(At(13, 0, 0, 0)).label, kInvalidScheduleTimeText);
    EXPECT_EQ(rig.Run(At(13, 0, 0, 0), 86400 + 10), 0) << b[0] << ":" << b[1] << ":" << b[2];
  }
}

TEST(ScheduleTick, FixingTheBoxesAfterTheTimeDoesNotStartLate) {
  // The boxes were invalid while 14:30:00 passed; made valid a second later,
  // the run waits for tomorrow rather than starting late.
  DailySchedule schedule;
  schedule.Arm();
  EXPECT_FALSE(schedule.OnTick(At(13, 14, 30, 0), "14", "3o", "0").start);
  EXPECT_FALSE(schedule.OnTick(At(13, 14, 30, 1), "14", "30", "0").start);
}

// A clock that mostly ticks on, sometimes repeats a second, skips a few or
// steps back a few: over five days the run starts once a day, each time
// within the skip after the set second.
TEST(ScheduleTick, AnUnsteadyClockStartsOnceADay) {
  std::mt19937 random(99);
  ScheduleRig rig("6", "0", "0");
  int64_t t = LocalSeconds(At(1, 5, 0, 0));
  const int64_t end = LocalSeconds(At(6, 5, 0, 0));
  std::vector<LocalDateTime> starts;
  while (t < end) {
    const LocalDateTime now = ScheduleRig::FromSeconds(t);
    if (rig.Tick(now).start) starts.push_back(now);
    const int roll = static_cast<int>(random() % 100);
    if (roll < 60) t += 1;
    else if (roll < 80) t += 0;
    else if (roll < 95) t += 2 + static_cast<int>(random() % 4);
    else t -= 1 + static_cast<int>(random() % 3);
  }
  ASSERT_EQ(starts.size(), 5u);
  for (size_t i = 0; i < starts.size(); ++i) {
    EXPECT_EQ(starts[i].day, static_cast<int>(i) + 1);
    EXPECT_EQ(starts[i].hour, 6);
    EXPECT_EQ(starts[i].minute, 0);
    EXPECT_LE(starts[i].second, 5);
  }
}

TEST(LocalSeconds, ConsecutiveDaysAcrossMonthAndYearEnds) {
  EXPECT_EQ(LocalSeconds({2027, 1, 1, 0, 0, 0}) - LocalSeconds({2026, 12, 31, 0, 0, 0}), 86400);
  EXPECT_EQ(LocalSeconds({2028, 3, 1, 0, 0, 0}) - LocalSeconds({2028, 2, 29, 0, 0, 0}), 86400);
  EXPECT_EQ(LocalSeconds({2026, 3, 1, 0, 0, 0}) - LocalSeconds({2026, 2, 28, 23, 59, 59}), 1);
}

}  // namespace
}  // namespace vorrel
