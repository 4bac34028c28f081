#include "engine/worker_thread.h"

namespace vorrel {

bool WorkerThread::Start(Routine routine) {
  if (IsRunning()) return true;
  pause_.store(0);
  thread_ = port_->Start([this, routine = std::move(routine)] { routine(pause_); });
  return thread_ != nullptr;
}

bool WorkerThread::IsRunning() {
  if (!thread_) return false;
  if (!thread_->HasEnded()) return true;
  thread_.reset();
  pause_.store(0);
  return false;
}

void WorkerThread::Suspend() {
  if (!IsRunning()) return;
  pause_.fetch_add(1);
  thread_->Wake();
}

void WorkerThread::Resume() {
  if (!IsRunning()) return;
  int current = pause_.load();
  for (;;) {
    const int counted = current & ~kOwnPause;
    if (current == 0 || pause_.compare_exchange_weak(current, counted > 0 ? counted - 1 : 0)) break;
  }
  thread_->Wake();
}

void WorkerThread::SuspendAlone() {
  if (!IsRunning()) return;
  pause_.fetch_or(kOwnPause);
  thread_->Wake();
}

void WorkerThread::ResumeFully() {
  if (!IsRunning()) return;
  pause_.store(0);
  thread_->Wake();
}

WorkerThreadTable::WorkerThreadTable(ThreadPort& port) {
  for (auto& t : threads_) t = std::make_unique<WorkerThread>(port);
}

bool WorkerThreadTable::AnyRunning() {
  bool any = false;
  for (auto& t : threads_) any = t->IsRunning() || any;
  return any;
}

}  // namespace vorrel
