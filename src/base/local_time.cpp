#include "base/local_time.h"

namespace vorrel {

std::string DateTimeText(const LocalDateTime& t) {
  std::string text = std::to_string(t.year) + "年" + std::to_string(t.month) + "月" +
                     std::to_string(t.day) + "日";
  if (t.second != 0) {
    text += std::to_string(t.hour) + "时" + std::to_string(t.minute) + "分" + std::to_string(t.second) + "秒";
  } else if (t.minute != 0) {
    text += std::to_string(t.hour) + "时" + std::to_string(t.minute) + "分";
  } else if (t.hour != 0) {
    text += std::to_string(t.hour) + "时";
  }
  return text;
}

// Field widths: year 20 bits, the others 8 bits each.
uint64_t PackDateTime(const LocalDateTime& t) {
  auto byte = [](int v) { return static_cast<uint64_t>(v & 0xFF); };
  return (static_cast<uint64_t>(t.year & 0xFFFFF) << 40) | (byte(t.month) << 32) | (byte(t.day) << 24) |
         (byte(t.hour) << 16) | (byte(t.minute) << 8) | byte(t.second);
}

LocalDateTime UnpackDateTime(uint64_t p) {
  LocalDateTime t;
  t.year = static_cast<int>((p >> 40) & 0xFFFFF);
  t.month = static_cast<int>((p >> 32) & 0xFF);
  t.day = static_cast<int>((p >> 24) & 0xFF);
  t.hour = static_cast<int>((p >> 16) & 0xFF);
  t.minute = static_cast<int>((p >> 8) & 0xFF);
  t.second = static_cast<int>(p & 0xFF);
  return t;
}

}  // namespace vorrel
