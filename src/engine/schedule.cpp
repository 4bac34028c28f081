#include "engine/schedule.h"

#include <algorithm>

#include "base/integer_text.h"

namespace vorrel {

namespace {

constexpr int64_t kDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::optional<int> ReadBox(std::string_view text, int top) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > top) return std::nullopt;
  return value;
}

}  // namespace

std::string FormatCountdown(int64_t seconds) {
  const int64_t days = seconds / kDay;
  const int64_t rest = seconds % kDay;
  // A daily time is at most a day away: the days show only when there are any.
  return (days > 0 ? std::to_string(days) + "天" : std::string()) + std::to_string(rest / 3600) + "小时" +
         std::to_string(rest % 3600 / 60) + "分" + std::to_string(rest % 60) + "秒";
}

std::optional<TimeOfDay> ReadScheduleTime(std::string_view hour, std::string_view minute, std::string_view second) {
  const auto h = ReadBox(hour, kLastHour);
  const auto m = ReadBox(minute, kLastMinuteOrSecond);
  const auto s = ReadBox(second, kLastMinuteOrSecond);
  if (!h || !m || !s) return std::nullopt;
  return TimeOfDay{*h, *m, *s};
}

std::string StepTimeBox(std::string_view text, int top, int notches) {
  if (notches == 0) return std::string(text);
  const int64_t value = std::clamp<int64_t>(ReadInteger(text), 0, top);
  return std::to_string(std::clamp<int64_t>(value + notches, 0, top));
}

int64_t LocalSeconds(const LocalDateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kDay + t.hour * 3600 + t.minute * 60 + t.second;
}

DailySchedule::Tick DailySchedule::OnTick(const LocalDateTime& now, std::string_view hour, std::string_view minute,
                                          std::string_view second) {
  const int64_t current = LocalSeconds(now);
  // The first tick looks at its own second only.
  const int64_t previous = lastSeen_.value_or(current - 1);
  lastSeen_ = current;
  // A clock set back by a day or more repeats whole days: their times are
  // new starts, not the ones already made (which may lie ahead of the clock
  // now and would otherwise hold back every start up to them). A smaller
  // step back (a time correction, the end of summer time) repeats the same
  // day's time, which still starts only once.
  if (current <= previous - kDay) lastStarted_.reset();

  Tick tick;
  const std::optional<TimeOfDay> time = ReadScheduleTime(hour, minute, second);
  if (!time) {
    tick.label = kInvalidScheduleTimeText;
    return tick;
  }
  const int64_t dayStart = current - (current % kDay + kDay) % kDay;
  const int64_t todays = dayStart + time->hour * 3600 + time->minute * 60 + time->second;
  const int64_t remaining = current < todays ? todays - current : todays - current + kDay;
  tick.label = std::string(kCountdownPrefix) + FormatCountdown(remaining);

  // The latest moment at or before now that carried the set time.
  const int64_t due = todays <= current ? todays : todays - kDay;
  const bool passedSinceLastTick = due > previous;
  const bool recentEnough = current - due <= kLateStartLimitSeconds;
  const bool alreadyStarted = lastStarted_ && *lastStarted_ >= due;
  if (passedSinceLastTick && recentEnough && !alreadyStarted) {
    lastStarted_ = due;
    tick.start = true;
  }
  return tick;
}

}  // namespace vorrel
