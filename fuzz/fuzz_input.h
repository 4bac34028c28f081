// Cutting one fuzz input into several texts, so one input drives functions
// that take more than one.
#pragma once

#include <string_view>

namespace vorrel::fuzzing {

// The text up to the next NUL byte (or the end); `rest` keeps what follows.
inline std::string_view Take(std::string_view& rest) {
  const size_t cut = rest.find('\0');
  const std::string_view part = rest.substr(0, cut);
  rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  return part;
}

}  // namespace vorrel::fuzzing
