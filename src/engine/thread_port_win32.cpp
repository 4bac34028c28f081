#include <windows.h>
#include <pthread.h>

#include <thread>

#include "engine/thread_port.h"
#include "engine/wait_port.h"

namespace vorrel {
namespace {

class Win32Thread : public ThreadPort::Thread {
 public:
  Win32Thread(HANDLE handle, DWORD id) : handle_(handle), id_(id) {}
  ~Win32Thread() override { CloseHandle(handle_); }

  bool HasEnded() override { return WaitForSingleObject(handle_, 0) != WAIT_TIMEOUT; }
  void Wake() override { PostThreadMessageW(id_, WM_NULL, 0, 0); }
  uint32_t Id() const override { return id_; }

 private:
  HANDLE handle_;
  DWORD id_;
};

// Workers are made by the runtime's own thread library, not by bare
// CreateThread or _beginthreadex: the C++ runtime (thread-safe statics,
// thread_local objects) keeps per-thread records that only its own threads
// set up and release correctly. Under Wine, 88 bare threads corrupted the
// heap within a few runs.
class Win32ThreadPort : public ThreadPort {
 public:
  std::unique_ptr<Thread> Start(std::function<void()> routine) override {
    try {
      std::thread thread([routine = std::move(routine)] {
        MSG msg;
        PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // creates the queue
        routine();
        ReleaseThreadWaitResources();
      });
      // A handle of our own, valid after the thread object lets go of it.
      HANDLE handle = nullptr;
      DuplicateHandle(GetCurrentProcess(), pthread_gethandle(thread.native_handle()), GetCurrentProcess(), &handle,
                      0, FALSE, DUPLICATE_SAME_ACCESS);
      thread.detach();
      if (!handle) return nullptr;
      return std::make_unique<Win32Thread>(handle, GetThreadId(handle));
    } catch (const std::system_error&) {
      return nullptr;
    }
  }
};

}  // namespace

ThreadPort& SystemThreadPort() {
  static Win32ThreadPort port;
  return port;
}

}  // namespace vorrel
