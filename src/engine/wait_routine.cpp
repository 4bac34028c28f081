#include "engine/wait_routine.h"

namespace vorrel {
namespace {

int64_t MillisecondsPerCount(int64_t unit) {
  switch (unit) {
    case 0: return 1;
    case 1: return 1000;
    case 2: return 60'000;
    case 3: return 3'600'000;
    default: return unit;
  }
}

}  // namespace

void PausePoint(WaitPort& port, const PauseCount& pause) {
  if (pause.load() <= 0) return;
  port.PauseHeld(true);
  while (pause.load() > 0) {
    // Nothing to serve when the interval merely ran out.
    if (port.WaitMessageOrInterval(kPausePollMs)) port.PumpMessages();
  }
  port.PauseHeld(false);
}

int64_t WaitMilliseconds(int64_t count, int64_t unit) {
  const int64_t perCount = MillisecondsPerCount(unit);
  if (count <= 0 || perCount <= 0) return 0;
  if (count > kLongestWaitMs / perCount) return kLongestWaitMs;
  return count * perCount;
}

int64_t RelativeDueTime(int64_t milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  if (milliseconds > kLongestWaitMs) milliseconds = kLongestWaitMs;
  return -10'000 * milliseconds;
}

bool WaitRoutine(WaitPort& port, int64_t count, int64_t unit, const PauseCount* pause) {
  const int64_t milliseconds = WaitMilliseconds(count, unit);
  if (milliseconds <= 0) return true;
  std::unique_ptr<WaitPort::Timer> timer = port.StartTimer(milliseconds);
  while (!timer->WaitDueOrMessage()) {
    port.PumpMessages();
    if (pause) PausePoint(port, *pause);
  }
  if (pause) PausePoint(port, *pause);
  return true;
}

}  // namespace vorrel
