// The copies of window pixels that the find-image calls of every automation
// object make, made on a few threads that they all share.
//
// Under Wine the copy of another process's window is an X image made on the
// Linux side by the thread that asks for it, and the host's allocator
// (glibc) keeps what each thread freed in an arena of that thread's, up to
// eight arenas a processor: with 88 workers each copying its 1280 x 1024
// window on its own thread, the runner's memory grew with the number of
// processors, to 1.5 GB on 15. Made on these threads, the copies leave
// their buffers in a few arenas, whatever the number of workers and
// processors.
//
// A worker hands its copy over and waits for it. Its cancellation (a stop,
// the program's end) ends the wait at once: a copy not begun is not made,
// and one in progress goes on without the worker, keeping the surface it
// draws into until it ends. A thread busy with one copy for longer than
// `stuckAfter` (a window that does not answer the system's request to draw
// itself) no longer counts against the number of threads: another starts,
// so a hung window holds no other window's copies.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "automation/image/graphics_port.h"
#include "automation/image/image.h"
#include "base/cancel_token.h"
#include "base/slim_lock.h"

namespace vorrel {

// Two serve 88 workers copying 1280 x 1024 windows as fast as four did
// under Wine (the copies wait on its server, one at a time), and keep half
// as much in their arenas.
constexpr int kCaptureThreads = 2;
// Copies of fewer bytes (4 a pixel) are made on the caller's own thread:
// what each thread keeps of such buffers is small, and handing one over
// and back would cost more than the copy of a small window itself.
constexpr std::size_t kSharedCopyBytes = std::size_t{1} << 20;
constexpr int kMaxCaptureThreads = 16;  // the stuck ones included
constexpr std::chrono::milliseconds kStuckCopy{2000};

// Takes pixels into the surface and says where they lie in it.
using SurfaceCopy = std::function<bool(SurfaceSlot& surface, PixelView& view)>;

class CaptureThreads {
 public:
  explicit CaptureThreads(int threads = kCaptureThreads, int maxThreads = kMaxCaptureThreads,
                          std::chrono::milliseconds stuckAfter = kStuckCopy);
  // Waits for the copies in progress and ends the threads.
  ~CaptureThreads();
  CaptureThreads(const CaptureThreads&) = delete;
  CaptureThreads& operator=(const CaptureThreads&) = delete;

  // Runs `copy` on one of the threads with the caller's `surface`, which
  // comes back with it, and returns its answer (`view` then as the copy set
  // it). nullopt when `cancel` was raised before the copy ended: a copy
  // not begun comes back with the surface, one in progress keeps it.
  std::optional<bool> Run(SurfaceSlot& surface, PixelView& view, SurfaceCopy copy, const CancelToken& cancel);

  // The threads started so far, and the copies waiting for one.
  int Started();
  int Waiting();

 private:
  struct Job;
  void Serve();
  bool StartIfNeeded();

  const int threads_;
  const int maxThreads_;
  const std::chrono::milliseconds stuckAfter_;
  SlimLock lock_;
  SlimCondition work_;     // jobs came, or the end
  SlimCondition stopped_;  // a thread ended
  std::deque<std::shared_ptr<Job>> queue_;
  std::vector<Job*> running_;
  int started_ = 0;
  int alive_ = 0;
  int idle_ = 0;
  bool ending_ = false;
};

// The threads every automation object's captures use. Never destroyed: a
// copy may be under way as the process ends.
CaptureThreads& ProcessCaptureThreads();

}  // namespace vorrel
