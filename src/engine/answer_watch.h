// Whether each driven window still answers: the "未响应" of its row, and
// one notice when it stays so for 30 s.
//
// Nothing of this is on a worker's way: a worker blocked for many seconds
// in a send to a hung window could not tell anyone. One thread for all
// rows looks at every live record twice a second and asks the system
// whether it judges the window's thread hung: one that has not looked at
// its messages for 5 s while not waiting for them (IsHungAppWindow). The
// question sends the window nothing and never waits. The judgement can
// name, for a moment, an idle thread that has just woken for a sent
// message and not yet come back to its queue, so a window counts as not
// answering only when two looks in a row find it hung.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/row_state.h"
#include "engine/run_log.h"
#include "engine/run_notices.h"

namespace vorrel {

// Whether the system judges the thread of `window` hung (see above).
using HungCheck = std::function<bool(int64_t window)>;
// IsHungAppWindow (Windows build only).
bool SystemWindowHung(int64_t window);

class AnswerWatch {
 public:
  static constexpr int kLookIntervalMs = 500;
  static constexpr int kHungLooks = 2;

  AnswerWatch(RowStates& states, HungCheck hung, RunLog& log, RunNotices* notices)
      : states_(states), hung_(std::move(hung)), log_(log), notices_(notices) {}

  // One look at every record at `nowMs` (a clock that never goes back):
  // a live one's window is asked; it becomes "未响应" at the second hung
  // look in a row and leaves it at the first look that finds it answering,
  // and once it has been so for kNotAnsweringNoticeSeconds it is logged and
  // told to the notices, once until it answers again. A record no longer
  // live leaves "未响应". Whether any record was live.
  bool Look(int64_t nowMs);

 private:
  struct Watched {
    int64_t window = 0;
    int hungLooks = 0;
    int64_t since = 0;  // when the record became "未响应"
    bool told = false;
  };

  RowStates& states_;
  HungCheck hung_;
  RunLog& log_;
  RunNotices* notices_;
  std::array<Watched, RowStates::kRecords> watched_{};
};

// The watch's own thread: it looks every kLookIntervalMs while any record
// is live, and ends after a look that finds none. Its owner destroys it
// (which waits for the thread) before the records, the log or the notices.
class AnswerWatchThread {
 public:
  explicit AnswerWatchThread(AnswerWatch& watch) : watch_(watch) {}
  ~AnswerWatchThread();
  AnswerWatchThread(const AnswerWatchThread&) = delete;
  AnswerWatchThread& operator=(const AnswerWatchThread&) = delete;

  // A record has just become live: the thread runs (again) and looks at it.
  void Kick();

 private:
  void Loop();

  AnswerWatch& watch_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  bool running_ = false;
  bool kicked_ = false;
  bool stop_ = false;
};

}  // namespace vorrel
