// The schedule's three boxes hold whatever the user types or the wheel
// leaves there. Whatever they hold, a tick either shows the countdown to a
// valid time of day or says the time is invalid, the wheel keeps each box
// within its range, and a run starts at most once for one day's time.
//
// Input: the hour, minute and second texts separated by NUL bytes, then
// ticks, three bytes each: seconds to step the clock (a small step back
// when the high bit is set), and the wheel notches for one box.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/integer_text.h"
#include "base/local_time.h"
#include "engine/schedule.h"
#include "fuzz_input.h"

namespace {

using vorrel::fuzzing::Take;

// A local time `seconds` after 2025-03-07 00:00:00, within that month.
vorrel::LocalDateTime At(int64_t seconds) {
  vorrel::LocalDateTime t{2025, 3, 7, 0, 0, 0};
  t.day += static_cast<int>(seconds / 86400);
  seconds %= 86400;
  t.hour = static_cast<int>(seconds / 3600);
  t.minute = static_cast<int>(seconds / 60 % 60);
  t.second = static_cast<int>(seconds % 60);
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string boxes[3];
  for (std::string& box : boxes) box = std::string(Take(rest));
  const int tops[3] = {vorrel::kLastHour, vorrel::kLastMinuteOrSecond, vorrel::kLastMinuteOrSecond};

  vorrel::DailySchedule schedule;
  schedule.Arm();
  int64_t clock = 12 * 3600;  // noon on the first day
  int64_t lastStartDay = -1;
  int64_t lastStartAt = -1;
  for (size_t i = 0; i + 2 < rest.size() && clock < 20 * 86400; i += 3) {
    const auto step = static_cast<std::uint8_t>(rest[i]);
    clock += (step & 0x80) ? -static_cast<int64_t>(step & 0x07) : static_cast<int64_t>(step) * 97;
    if (clock < 0) clock = 0;
    const auto wheel = static_cast<std::uint8_t>(rest[i + 1]);
    const int box = wheel % 3;
    const int notches = static_cast<std::int8_t>(rest[i + 2]);
    if (wheel & 0x80) {
      boxes[box] = vorrel::StepTimeBox(boxes[box], tops[box], notches);
      if (notches != 0) {
        const int64_t value = vorrel::ReadInteger(boxes[box]);
        if (value < 0 || value > tops[box] || std::to_string(value) != boxes[box]) __builtin_trap();
      }
    }

    const vorrel::DailySchedule::Tick tick = schedule.OnTick(At(clock), boxes[0], boxes[1], boxes[2]);
    const std::optional<vorrel::TimeOfDay> time = vorrel::ReadScheduleTime(boxes[0], boxes[1], boxes[2]);
    if (!time) {
      if (tick.start || tick.label != vorrel::kInvalidScheduleTimeText) __builtin_trap();
      continue;
    }
    if (time->hour < 0 || time->hour > 23 || time->minute < 0 || time->minute > 59 || time->second < 0 ||
        time->second > 59) {
      __builtin_trap();
    }
    if (tick.label.rfind(vorrel::kCountdownPrefix, 0) != 0) __builtin_trap();
    if (tick.start) {
      // Never twice for the same day's time, however the clock steps.
      const int64_t target = time->hour * 3600 + time->minute * 60 + time->second;
      const int64_t day = (clock - target + 86400) / 86400;
      if (day == lastStartDay && lastStartAt == target) __builtin_trap();
      lastStartDay = day;
      lastStartAt = target;
    }
  }
  vorrel::FormatCountdown(static_cast<int64_t>(size) * 1000003 - 5000000);
  return 0;
}
