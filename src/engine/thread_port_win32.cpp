#include <process.h>
#include <windows.h>

#include "engine/thread_port.h"

namespace vorrel {
namespace {

unsigned __stdcall ThreadMain(void* parameter) {
  std::unique_ptr<std::function<void()>> routine(static_cast<std::function<void()>*>(parameter));
  MSG msg;
  PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // creates the queue
  (*routine)();
  return 0;
}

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

class Win32ThreadPort : public ThreadPort {
 public:
  std::unique_ptr<Thread> Start(std::function<void()> routine) override {
    auto* parameter = new std::function<void()>(std::move(routine));
    // Through the C runtime, so its per-thread data (and the thread_local
    // objects of the code the worker calls) is set up and released properly.
    unsigned id = 0;
    HANDLE handle = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ThreadMain, parameter, 0, &id));
    if (!handle) {
      delete parameter;
      return nullptr;
    }
    return std::make_unique<Win32Thread>(handle, id);
  }
};

}  // namespace

ThreadPort& SystemThreadPort() {
  static Win32ThreadPort port;
  return port;
}

}  // namespace vorrel
