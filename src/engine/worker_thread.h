// The thread objects of a run: one per row of the target list, 88 in all,
// created at program start and never resized.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/thread_port.h"
#include "engine/wait_routine.h"

namespace vorrel {

class WorkerThread {
 public:
  using Routine = std::function<void(const PauseCount&)>;

  explicit WorkerThread(ThreadPort& port) : port_(&port) {}

  // Starts `routine` unless this object's thread still runs (then starts
  // nothing); true unless the thread could not be created. The routine gets
  // the pause count it must honour.
  bool Start(Routine routine);
  // A paused thread counts as running. An ended thread is forgotten here.
  bool IsRunning();
  void Suspend();  // one more pause, if running
  // One pause less, never below 0, and the thread's own pause
  // (SuspendAlone) off, if running: the global "恢复" lets every row go on.
  void Resume();
  // Every pause taken off at once, and the thread woken from its wait (a
  // stopped run ends its workers this way), if running.
  void ResumeFully();
  // "暂停所选": the thread's own pause, beside the counted ones; asking
  // again adds nothing. Off with Resume or ResumeFully.
  void SuspendAlone();

  // The counted pauses, the own pause as kOwnPause added: above 0 while
  // the thread is to hold.
  int PauseCountValue() const { return pause_.load(); }
  static constexpr int kOwnPause = 1 << 30;

 private:
  ThreadPort* port_;
  std::unique_ptr<ThreadPort::Thread> thread_;
  PauseCount pause_{0};
};

class WorkerThreadTable {
 public:
  static constexpr int kSize = 88;

  explicit WorkerThreadTable(ThreadPort& port);
  // Object `number`, 1 to kSize.
  WorkerThread& At(int number) { return *threads_[number - 1]; }
  bool AnyRunning();

 private:
  std::array<std::unique_ptr<WorkerThread>, kSize> threads_;
};

}  // namespace vorrel
