#include "automation/clock.h"

#include <algorithm>
#include <cstdlib>

namespace vorrel {

int RandomBetween(Clock& clock, int low, int high) {
  if (low >= high) return low;
  const std::uint64_t tsc = clock.TimeStampCounter();
  const std::int64_t lowHalf = static_cast<std::int32_t>(static_cast<std::uint32_t>(tsc));
  const std::int64_t highHalf = static_cast<std::int32_t>(static_cast<std::uint32_t>(tsc >> 32));
  std::int64_t r = std::llabs(lowHalf + highHalf);
  if (r == 0) r = std::llabs(clock.Milliseconds());
  const std::int64_t span = static_cast<std::int64_t>(high) - low + 1;
  const std::int64_t value = low + r % span;
  return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

}  // namespace vorrel
