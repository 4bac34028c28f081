#include "cli/option_values.h"

#include <cerrno>
#include <cstdlib>

namespace vorrel {

bool ReadWholeOption(const std::string& text, long long low, long long high, long long& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0' && value >= low && value <= high;
}

}  // namespace vorrel
