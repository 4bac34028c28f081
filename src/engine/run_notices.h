// Where a run tells its user, beside the log, of what a worker could not do:
// the program's tray notice, the runner's standard error. Never a box: a box
// would hold the worker (and an unattended run) until someone clicks it.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace vorrel {

class RunNotices {
 public:
  virtual ~RunNotices() = default;
  // Called from any worker; must not wait for the thread that shows it.
  virtual void Notice(const std::string& text) = 0;
};

// Notices kept for a thread that shows them when it gets to them: many
// workers telling at once make one notice to show, not a queue of them.
class PendingNotices : public RunNotices {
 public:
  // `wake` tells the showing thread that there is something to take; it
  // must not block.
  explicit PendingNotices(std::function<void()> wake) : wake_(std::move(wake)) {}
  void Notice(const std::string& text) override;
  // What came since the last take, as one text: the notice itself, or with
  // several "运行中有N个新问题，详见日志。最近一个：" and the newest; empty
  // when nothing came.
  std::string Take();

 private:
  std::function<void()> wake_;
  std::mutex mutex_;
  std::size_t count_ = 0;
  std::string newest_;
};

}  // namespace vorrel
