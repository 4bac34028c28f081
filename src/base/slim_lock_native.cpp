#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/slim_lock.h"

namespace vorrel {
namespace {

std::mutex& Mutex(void* state) { return *static_cast<std::mutex*>(state); }
std::condition_variable_any& Condition(void* state) { return *static_cast<std::condition_variable_any*>(state); }

}  // namespace

SlimLock::SlimLock() : state_(new std::mutex) {}
SlimLock::~SlimLock() { delete &Mutex(state_); }
void SlimLock::lock() { Mutex(state_).lock(); }
void SlimLock::unlock() { Mutex(state_).unlock(); }

SlimCondition::SlimCondition() : state_(new std::condition_variable_any) {}
SlimCondition::~SlimCondition() { delete &Condition(state_); }
void SlimCondition::Wait(SlimLock& lock) { Condition(state_).wait(Mutex(lock.state_)); }
void SlimCondition::WaitFor(SlimLock& lock, int ms) {
  Condition(state_).wait_for(Mutex(lock.state_), std::chrono::milliseconds(ms));
}
void SlimCondition::WakeOne() { Condition(state_).notify_one(); }
void SlimCondition::WakeAll() { Condition(state_).notify_all(); }

}  // namespace vorrel
