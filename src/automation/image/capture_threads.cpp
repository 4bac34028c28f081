#include "automation/image/capture_threads.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace vorrel {

struct CaptureThreads::Job {
  enum class State { kQueued, kRunning, kDone, kAbandoned };
  SurfaceCopy copy;
  SurfaceSlot surface;
  PixelView view;
  bool copied = false;
  std::exception_ptr failure;  // memory ran out making the surface, say
  State state = State::kQueued;
  std::chrono::steady_clock::time_point began;
  SlimCondition ended;
};

CaptureThreads::CaptureThreads(int threads, int maxThreads, std::chrono::milliseconds stuckAfter)
    : threads_(std::max(1, threads)), maxThreads_(std::max(threads_, maxThreads)), stuckAfter_(stuckAfter) {}

CaptureThreads::~CaptureThreads() {
  std::unique_lock<SlimLock> hold(lock_);
  ending_ = true;
  work_.WakeAll();
  stopped_.Wait(lock_, [&] { return alive_ == 0; });
}

std::optional<bool> CaptureThreads::Run(SurfaceSlot& surface, PixelView& view, SurfaceCopy copy,
                                        const CancelToken& cancel) {
  view = {};
  if (cancel.Raised()) return std::nullopt;
  auto job = std::make_shared<Job>();
  job->copy = std::move(copy);
  job->surface = std::move(surface);
  // Made before the lock is taken and ended after it is let go (the wake
  // takes it); a cancellation raised before it was made is seen below.
  const CancelWake wake(cancel, [&] {
    const std::lock_guard<SlimLock> hold(lock_);
    job->ended.WakeAll();
  });
  std::unique_lock<SlimLock> hold(lock_);
  queue_.push_back(job);
  if (!StartIfNeeded() && alive_ == 0) {
    // No thread could be started: the copy is made here, as it would be
    // without these threads.
    queue_.pop_back();
    hold.unlock();
    surface = std::move(job->surface);
    return job->copy(surface, view);
  }
  work_.WakeOne();
  // A copy waiting its turn looks again, now and then, whether the busy
  // threads are stuck.
  while (job->state != Job::State::kDone && !cancel.Raised()) {
    job->ended.WaitFor(lock_, static_cast<int>(stuckAfter_.count()));
    if (job->state == Job::State::kQueued && StartIfNeeded()) work_.WakeOne();
  }
  switch (job->state) {
    case Job::State::kDone:
      surface = std::move(job->surface);
      view = job->view;
      if (job->failure) std::rethrow_exception(job->failure);
      return job->copied;
    case Job::State::kQueued:
      queue_.erase(std::find(queue_.begin(), queue_.end(), job));
      surface = std::move(job->surface);
      return std::nullopt;
    default:
      job->state = Job::State::kAbandoned;  // the thread lets the surface go
      return std::nullopt;
  }
}

int CaptureThreads::Started() {
  const std::lock_guard<SlimLock> hold(lock_);
  return started_;
}

int CaptureThreads::Waiting() {
  const std::lock_guard<SlimLock> hold(lock_);
  return static_cast<int>(queue_.size());
}

// With the lock held, a job just queued: a thread more when the idle ones
// cannot take every queued job and fewer than `threads_` are busy with
// copies that are not stuck. False when none was started.
bool CaptureThreads::StartIfNeeded() {
  if (static_cast<int>(queue_.size()) <= idle_ || alive_ >= maxThreads_) return false;
  const auto now = std::chrono::steady_clock::now();
  const auto stuck =
      std::count_if(running_.begin(), running_.end(), [&](const Job* job) { return now - job->began > stuckAfter_; });
  if (alive_ - static_cast<int>(stuck) >= threads_) return false;
  try {
    std::thread(&CaptureThreads::Serve, this).detach();
  } catch (const std::system_error&) {
    return false;  // the system has no thread to give: the threads there serve
  }
  ++alive_;
  ++started_;
  return true;
}

void CaptureThreads::Serve() {
  std::unique_lock<SlimLock> hold(lock_);
  for (;;) {
    ++idle_;
    work_.Wait(lock_, [&] { return !queue_.empty() || ending_; });
    --idle_;
    if (queue_.empty()) break;  // ending
    const std::shared_ptr<Job> job = std::move(queue_.front());
    queue_.pop_front();
    job->state = Job::State::kRunning;
    job->began = std::chrono::steady_clock::now();
    running_.push_back(job.get());
    hold.unlock();
    bool copied = false;
    std::exception_ptr failure;
    try {
      copied = job->copy(job->surface, job->view);
    } catch (...) {
      failure = std::current_exception();  // told to the worker, as if it had copied itself
    }
    SurfaceSlot abandoned;
    hold.lock();
    std::erase(running_, job.get());
    job->copied = copied;
    job->failure = failure;
    if (job->state == Job::State::kAbandoned) {
      abandoned = std::move(job->surface);
    } else {
      job->state = Job::State::kDone;
      job->ended.WakeAll();
    }
    hold.unlock();
    abandoned.reset();
    hold.lock();
  }
  --alive_;
  stopped_.WakeAll();
}

CaptureThreads& ProcessCaptureThreads() {
  static CaptureThreads& threads = *new CaptureThreads;
  return threads;
}

}  // namespace vorrel
