// The one way the system waits: the calling thread keeps serving its window
// messages, and a worker thread stops at its pause points while paused.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/wait_port.h"

namespace vorrel {

// How many pauses are outstanding for one worker; 0 lets it run.
using PauseCount = std::atomic<int>;

// How often a paused worker looks at its pause count again when nothing
// wakes it earlier. Resuming and ending the program post it a wake-up
// message, so this only covers a wake-up that got lost; every look is a
// wake, and 88 workers paused with a look every 50 ms took 14 % of a core.
constexpr int kPausePollMs = 1000;

// Returns at once when `pause` is 0; otherwise waits for messages or the poll
// interval, serving the thread's messages, until it is 0 again.
void PausePoint(WaitPort& port, const PauseCount& pause);

// The longest wait, in milliseconds: about 29,000 years, and the most whose
// due time still fits the timer's signed 64-bit count of 100 ns units.
constexpr int64_t kLongestWaitMs = INT64_MAX / 10'000;

// count × unit milliseconds (unit as for WaitRoutine), at most
// kLongestWaitMs; 0 when the product is 0 or less.
int64_t WaitMilliseconds(int64_t count, int64_t unit);

// The due time of a timer `milliseconds` from now, as the system's timers
// take it: negative, in 100 ns units. `milliseconds` is cut to 0 ..
// kLongestWaitMs first.
int64_t RelativeDueTime(int64_t milliseconds);

// Waits count × unit milliseconds (unit: 0 ms, 1 s, 2 min, 3 h, any other
// value milliseconds per count) and returns true. A count of 0 or less
// returns at once. `pause` is the worker's count, or null on a thread that
// is no worker; a worker stops at a pause point whenever it wakes for messages
// and once more before returning. Time spent paused counts toward the wait.
bool WaitRoutine(WaitPort& port, int64_t count, int64_t unit = 0, const PauseCount* pause = nullptr);

}  // namespace vorrel
