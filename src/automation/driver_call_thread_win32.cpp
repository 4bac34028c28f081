#include "automation/driver_call_thread_win32.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vorrel {

namespace {

class DriverCallThread {
 public:
  DriverCallThread() { std::thread([this] { Serve(); }).detach(); }

  void Run(const std::function<void()>& call) {
    std::lock_guard<std::mutex> oneCaller(callerMutex_);
    std::unique_lock<std::mutex> lock(mutex_);
    pending_ = &call;
    changed_.notify_all();
    changed_.wait(lock, [this] { return pending_ == nullptr; });
  }

 private:
  void Serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return pending_ != nullptr; });
      (*pending_)();
      pending_ = nullptr;
      changed_.notify_all();
    }
  }

  std::mutex callerMutex_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::function<void()>* pending_ = nullptr;
};

}  // namespace

void RunOnDriverCallThread(const std::function<void()>& call) {
  // Never destroyed: the thread serves until the process ends.
  static DriverCallThread* const thread = new DriverCallThread;
  thread->Run(call);
}

}  // namespace vorrel
