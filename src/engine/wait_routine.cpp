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
  while (pause.load() > 0) {
    port.WaitMessageOrInterval(kPausePollMs);
    port.PumpMessages();
  }
}

bool WaitRoutine(WaitPort& port, int64_t count, int64_t unit, const PauseCount* pause) {
  if (count <= 0) return true;
  const double product = static_cast<double>(count) * static_cast<double>(MillisecondsPerCount(unit));
  if (product < 1) return true;
  // Far beyond any real wait; keeps the timer arithmetic inside 64 bits.
  constexpr double kLongest = 1e15;
  const int64_t milliseconds = static_cast<int64_t>(product < kLongest ? product : kLongest);
  std::unique_ptr<WaitPort::Timer> timer = port.StartTimer(milliseconds);
  while (!timer->WaitDueOrMessage()) {
    port.PumpMessages();
    if (pause) PausePoint(port, *pause);
  }
  if (pause) PausePoint(port, *pause);
  return true;
}

}  // namespace vorrel
