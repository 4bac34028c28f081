// Ending a run, or the whole program, while workers may be in the middle of
// a pass.
//
// Nothing a worker uses is ever destroyed under it: ending the program stops
// every worker at its next pause point, where it first lets go of the keys
// and buttons it holds down in its window, and then the process ends with
// the workers still parked there (ExitProcess, no unwinding). The run log,
// run control, controls snapshot, automation objects and the driver-call
// thread therefore live until the process is gone. Joining the workers
// instead would hang the exit behind a worker held by a hung target window
// (a send waits up to 60 s) or by a binding-error box.
#pragma once

#include <array>
#include <atomic>
#include <mutex>

#include "base/cancel_token.h"
#include "engine/wait_port.h"
#include "engine/worker_thread.h"

namespace vorrel {

// The signals workers read at their pause points; one per run control,
// living as long as the workers it is handed to.
class RunEnding {
 public:
  // Every worker ends after the pass it is in and logs its end as usual
  // (counted and endless runs alike).
  void FinishPasses() { finishPasses_.store(true); }
  bool FinishingPasses() const { return finishPasses_.load(); }

  // The program is ending: a worker lets go of what it holds down at its
  // next pause point and runs no further line.
  void BeginExit();
  bool Exiting() const { return exiting_.load(); }

  // The user stopped the run ("停止运行"): a worker lets go of what it holds
  // at its next pause point (a wait ends early), runs no further line,
  // unbinds, logs that it stopped and ends. Raised until the next run
  // starts, which calls EndStop once every stopped worker has ended.
  void BeginStop();
  bool Stopping() const { return stopping_.load(); }
  void EndStop();

  // "停止所选": the worker of `slot` (1 to WorkerThreadTable::kSize) alone
  // stops as a stopped run's workers do. Raised until that slot's next
  // worker starts (ArmSlot).
  void StopSlot(int slot);
  // The run, or this slot alone, is being stopped. Slot 0 (a worker
  // outside the table) hears only the run's stop.
  bool Stopping(int slot) const;
  // A fresh worker is about to start in `slot`: its stop, its released
  // signal and its ending token start afresh (unless the program ends).
  // On the thread that starts workers, while no worker runs in the slot.
  void ArmSlot(int slot);

  // Raised with BeginStop and BeginExit, for automation calls that wait
  // (a capture waiting for memory): they end at once instead of at their
  // worker's next pause point. The token of a stopped run stays raised;
  // EndStop makes a new one for the next run, unless the program is ending.
  CancelToken EndingToken() const;
  // The same for the worker of `slot`, raised by StopSlot(slot) too.
  CancelToken EndingToken(int slot) const;

  // Worker `slot` (1 to WorkerThreadTable::kSize) has let go of its input.
  void NoteReleased(int slot);
  bool Released(int slot) const;

 private:
  static constexpr int kSlots = WorkerThreadTable::kSize + 1;

  std::atomic<bool> finishPasses_{false};
  std::atomic<bool> exiting_{false};
  std::atomic<bool> stopping_{false};
  std::array<std::atomic<bool>, kSlots> released_{};
  std::array<std::atomic<bool>, kSlots> slotStopping_{};
  mutable std::mutex endingLock_;  // the sources are replaced by EndStop and ArmSlot
  CancelSource ending_;
  std::array<CancelSource, kSlots> slotEnding_;  // raised with ending_, and by StopSlot
};

// How long the end of the program waits for workers to let go of their
// input: an automation operation in progress (a slow image search, a send
// to a hung window) finishes first.
constexpr int kExitPatienceMs = 3000;

// The first half of ending the program, on the thread that owns the worker
// table: raises the exit signal and every running worker's pause count,
// then waits (serving the thread's messages) until each worker has let go
// of its input or ended, at most `patienceMs`. Returns how many workers did
// not answer in time; they are left where they are. The caller then ends
// the process without destroying what the workers use.
int StopWorkersForExit(WorkerThreadTable& threads, RunEnding& ending, WaitPort& wait,
                       int patienceMs = kExitPatienceMs);

// Ends the process at once with `exitCode`, after flushing standard output
// and standard error (Windows build only). Nothing is destroyed.
[[noreturn]] void EndProcessNow(int exitCode);

}  // namespace vorrel
