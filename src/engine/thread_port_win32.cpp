#include <windows.h>
#include <pthread.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "automation/clock.h"
#include "automation/image/graphics_port.h"
#include "base/trace_win32.h"
#include "engine/thread_port.h"
#include "engine/wait_port.h"

namespace vorrel {
namespace {

class Win32Thread : public ThreadPort::Thread {
 public:
  Win32Thread(HANDLE handle, DWORD id, std::shared_ptr<std::atomic<uint32_t>> wakeWord)
      : handle_(handle), id_(id), wakeWord_(std::move(wakeWord)) {}
  ~Win32Thread() override { CloseHandle(handle_); }

  bool HasEnded() override { return WaitForSingleObject(handle_, 0) != WAIT_TIMEOUT; }
  // The message first: a worker woken by its word serves its queue at once.
  void Wake() override {
    // Refused when the thread has just ended, or its queue is full: the
    // word below still wakes a worker.
    if (!PostThreadMessageW(id_, WM_NULL, 0, 0) && !HasEnded()) VORREL_TRACE_FAILED("PostThreadMessageW(wake)");
    MoveWakeWord(*wakeWord_);
  }
  uint32_t Id() const override { return id_; }

 private:
  HANDLE handle_;
  DWORD id_;
  std::shared_ptr<std::atomic<uint32_t>> wakeWord_;
};

// Workers are made by the runtime's own thread library, not by bare
// CreateThread or _beginthreadex: the C++ runtime (thread-safe statics,
// thread_local objects) keeps per-thread records that only its own threads
// set up and release correctly. Under Wine, 88 bare threads corrupted the
// heap within a few runs.
//
// The handle we keep is made after the thread starts, so the thread waits
// at a gate until it is: a thread whose handle could not be made is never
// tracked, and must then end without running its routine.
class Win32ThreadPort : public ThreadPort {
 public:
  explicit Win32ThreadPort(HandleDuplicator duplicate) : duplicate_(std::move(duplicate)) {}

  std::unique_ptr<Thread> Start(std::function<void()> routine) override {
    try {
      auto gate = std::make_shared<std::promise<bool>>();
      auto wakeWord = std::make_shared<std::atomic<uint32_t>>(0);
      std::thread thread([routine = std::move(routine), go = gate->get_future(), wakeWord]() mutable {
        MSG msg;
        PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // creates the queue
        // Workers never make windows; a binding-error box has its own loop.
        UseWakeWord(*wakeWord);
        bool run = false;
        try {
          run = go.get();
        } catch (const std::future_error&) {
          // The starting thread failed before it decided: not tracked.
        }
        // The routine handles its own faults (a worker stops alone and
        // says why); anything that still escapes ends this thread, never
        // the process through std::terminate.
        if (run) {
          try {
            routine();
          } catch (...) {
          }
        }
        ReleaseThreadWaitResources();
        ReleaseThreadClockResources();
        ReleaseThreadCaptureResources();
      });
      // A handle of our own, valid after the thread object lets go of it,
      // and the object that keeps it, both made before the thread may go.
      std::unique_ptr<Thread> tracked;
      try {
        if (HANDLE handle = duplicate_(pthread_gethandle(thread.native_handle()))) {
          try {
            tracked = std::make_unique<Win32Thread>(handle, GetThreadId(handle), wakeWord);
          } catch (...) {
            CloseHandle(handle);
            throw;
          }
        }
      } catch (...) {
        tracked = nullptr;
      }
      thread.detach();
      gate->set_value(tracked != nullptr);
      return tracked;
    } catch (const std::system_error&) {
      return nullptr;
    }
  }

 private:
  HandleDuplicator duplicate_;
};

HANDLE DuplicateForProcess(HANDLE handle) {
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    VORREL_TRACE_FAILED("DuplicateHandle(thread)");
    return nullptr;
  }
  return copy;
}

}  // namespace

ThreadPort& SystemThreadPort() {
  static Win32ThreadPort port(DuplicateForProcess);
  return port;
}

std::unique_ptr<ThreadPort> MakeSystemThreadPort(HandleDuplicator duplicate) {
  return std::make_unique<Win32ThreadPort>(std::move(duplicate));
}

}  // namespace vorrel
