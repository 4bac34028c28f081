#include <windows.h>

#include "base/slim_lock.h"

namespace vorrel {
namespace {

static_assert(sizeof(SRWLOCK) == sizeof(void*) && sizeof(CONDITION_VARIABLE) == sizeof(void*));

// Both start as all zero bits (SRWLOCK_INIT, CONDITION_VARIABLE_INIT), as
// the state does, and need no ending.
PSRWLOCK Lock(void*& state) { return reinterpret_cast<PSRWLOCK>(&state); }
PCONDITION_VARIABLE Condition(void*& state) { return reinterpret_cast<PCONDITION_VARIABLE>(&state); }

}  // namespace

SlimLock::SlimLock() = default;
SlimLock::~SlimLock() = default;
void SlimLock::lock() { AcquireSRWLockExclusive(Lock(state_)); }
void SlimLock::unlock() { ReleaseSRWLockExclusive(Lock(state_)); }

SlimCondition::SlimCondition() = default;
SlimCondition::~SlimCondition() = default;
void SlimCondition::Wait(SlimLock& lock) {
  SleepConditionVariableSRW(Condition(state_), Lock(lock.state_), INFINITE, 0);
}
void SlimCondition::WaitFor(SlimLock& lock, int ms) {
  SleepConditionVariableSRW(Condition(state_), Lock(lock.state_), static_cast<DWORD>(ms < 0 ? 0 : ms), 0);
}
void SlimCondition::WakeOne() { WakeConditionVariable(Condition(state_)); }
void SlimCondition::WakeAll() { WakeAllConditionVariable(Condition(state_)); }

}  // namespace vorrel
