#include "engine/program_exit.h"

#include <vector>

#include "engine/wait_routine.h"

namespace vorrel {
namespace {

constexpr int kExitPollMs = 20;

bool IsSlot(int slot) { return slot >= 1 && slot <= WorkerThreadTable::kSize; }

}  // namespace

void RunEnding::NoteReleased(int slot) {
  if (IsSlot(slot)) released_[slot].store(true);
}

void RunEnding::BeginExit() {
  exiting_.store(true);
  const std::lock_guard<std::mutex> hold(endingLock_);
  ending_.Raise();
  for (CancelSource& slot : slotEnding_) slot.Raise();
}

void RunEnding::BeginStop() {
  stopping_.store(true);
  const std::lock_guard<std::mutex> hold(endingLock_);
  ending_.Raise();
  for (CancelSource& slot : slotEnding_) slot.Raise();
}

void RunEnding::EndStop() {
  // The next run's workers let go for themselves again.
  for (auto& released : released_) released.store(false);
  for (auto& stopping : slotStopping_) stopping.store(false);
  const std::lock_guard<std::mutex> hold(endingLock_);
  stopping_.store(false);
  if (exiting_.load()) return;
  ending_ = CancelSource();
  for (CancelSource& slot : slotEnding_) slot = CancelSource();
}

void RunEnding::StopSlot(int slot) {
  if (!IsSlot(slot)) return;
  slotStopping_[slot].store(true);
  const std::lock_guard<std::mutex> hold(endingLock_);
  slotEnding_[slot].Raise();
}

bool RunEnding::Stopping(int slot) const { return Stopping() || (IsSlot(slot) && slotStopping_[slot].load()); }

void RunEnding::ArmSlot(int slot) {
  if (!IsSlot(slot)) return;
  released_[slot].store(false);
  slotStopping_[slot].store(false);
  const std::lock_guard<std::mutex> hold(endingLock_);
  if (!exiting_.load() && !stopping_.load() && slotEnding_[slot].Raised()) slotEnding_[slot] = CancelSource();
}

CancelToken RunEnding::EndingToken() const {
  const std::lock_guard<std::mutex> hold(endingLock_);
  return ending_.Token();
}

CancelToken RunEnding::EndingToken(int slot) const {
  const std::lock_guard<std::mutex> hold(endingLock_);
  return IsSlot(slot) ? slotEnding_[slot].Token() : ending_.Token();
}

bool RunEnding::Released(int slot) const { return IsSlot(slot) && released_[slot].load(); }

int StopWorkersForExit(WorkerThreadTable& threads, RunEnding& ending, WaitPort& wait, int patienceMs) {
  ending.BeginExit();
  std::vector<int> waiting;
  for (int slot = 1; slot <= WorkerThreadTable::kSize; ++slot) {
    WorkerThread& thread = threads.At(slot);
    if (!thread.IsRunning()) continue;
    // Stops the worker at its next pause point and wakes it from a wait.
    thread.Suspend();
    waiting.push_back(slot);
  }
  for (int waited = 0;; waited += kExitPollMs) {
    std::erase_if(waiting, [&](int slot) { return ending.Released(slot) || !threads.At(slot).IsRunning(); });
    if (waiting.empty() || waited >= patienceMs) break;
    WaitRoutine(wait, kExitPollMs);
  }
  return static_cast<int>(waiting.size());
}

}  // namespace vorrel
