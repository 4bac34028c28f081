#include "base/real_text.h"

#include <cstdio>

namespace vorrel {

std::string FormatReal(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.13g", value);
  return buffer;
}

}  // namespace vorrel
