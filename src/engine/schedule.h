// The scheduled start: a run starts by itself every day at a time of day set
// in three boxes, with a countdown shown until then. The arithmetic is here,
// on plain local times, so a test can drive it with any clock it likes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/local_time.h"

namespace vorrel {

inline constexpr const char* kCountdownPrefix = "距开始还有：";
// Shown instead of the countdown while a box holds no valid value.
inline constexpr const char* kInvalidScheduleTimeText = "时间无效：时0-23，分和秒0-59";
// The largest value of each box; the wheel stops there.
inline constexpr int kLastHour = 23;
inline constexpr int kLastMinuteOrSecond = 59;
// A tick period of the schedule's timer, in milliseconds.
inline constexpr int kScheduleTickMs = 500;
// A time passed while the timer could not tick (a busy or sleeping machine)
// still starts the run if it passed at most this long ago; a run much later
// than asked is more surprise than help.
inline constexpr int64_t kLateStartLimitSeconds = 10 * 60;

// "h小时m分s秒", with "d天" before it when there are days: 3725 is
// "1小时2分5秒", 90061 "1天1小时1分1秒".
std::string FormatCountdown(int64_t seconds);

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0;
};

// The three box texts as numbers ("05" is 5; blanks around are allowed).
// Empty, non-digit or out-of-range texts give nothing.
std::optional<TimeOfDay> ReadScheduleTime(std::string_view hour, std::string_view minute, std::string_view second);

// The box's text after `notches` turns of the mouse wheel (positive: away
// from the user): one step per notch, kept within 0 and `top`.
std::string StepTimeBox(std::string_view text, int top, int notches);

// Seconds since an arbitrary day 0, counting every day as 86400 seconds
// (local wall-clock time, as the user reads it).
int64_t LocalSeconds(const LocalDateTime& t);

// The daily schedule while it is switched on.
class DailySchedule {
 public:
  struct Tick {
    std::string label;   // the countdown text to show
    bool start = false;  // start the run now
  };

  // Switching on: ticks before this one are forgotten, so a time passed
  // while the schedule was off never starts a run.
  void Arm() { lastSeen_.reset(); }

  // One tick of the timer with the current local time and the three box
  // texts. Starts when the set time has passed since the previous tick (so a
  // second that the timer skipped still counts) and never twice for the
  // same day's time (a clock that steps back repeats seconds), unless the
  // clock was set back by a day or more: then the next start comes as usual.
  Tick OnTick(const LocalDateTime& now, std::string_view hour, std::string_view minute, std::string_view second);

 private:
  std::optional<int64_t> lastSeen_;
  std::optional<int64_t> lastStarted_;
};

}  // namespace vorrel
