// Local calendar time and the date-time text of the run log.
#pragma once

#include <cstdint>
#include <string>

namespace vorrel {

struct LocalDateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};

// The current local time of this machine.
LocalDateTime NowLocal();

// "2025年3月7日9时5分12秒"; trailing zero parts of the time are left out
// ("2025年3月7日14时", or the date alone at midnight).
std::string DateTimeText(const LocalDateTime& t);

// Packs a time into 64 bits (and back) so a store of a million rows keeps
// each time stamp in one word.
uint64_t PackDateTime(const LocalDateTime& t);
LocalDateTime UnpackDateTime(uint64_t packed);

}  // namespace vorrel
