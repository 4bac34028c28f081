#include "engine/answer_watch.h"

#include <chrono>

#include "engine/row_words.h"

namespace vorrel {

bool AnswerWatch::Look(int64_t nowMs) {
  bool anyLive = false;
  for (int i = 0; i < RowStates::kRecords; ++i) {
    RowRecord& record = states_.At(i);
    Watched& w = watched_[static_cast<size_t>(i)];
    const int64_t window = record.Window();
    if (w.window != window) w = Watched{window};
    if (window == 0 || !IsLive(record.Phase())) {
      if (w.hungLooks >= kHungLooks) record.SetNotAnswering(false);
      w = Watched{window};
      continue;
    }
    anyLive = true;
    if (!hung_(window)) {
      if (w.hungLooks >= kHungLooks) record.SetNotAnswering(false);
      w = Watched{window};
      continue;
    }
    if (++w.hungLooks == kHungLooks) {
      w.since = nowMs;
      record.SetNotAnswering(true);
    }
    if (w.hungLooks < kHungLooks || w.told || nowMs - w.since < kNotAnsweringNoticeSeconds * 1000) continue;
    w.told = true;
    const std::string text = NotAnsweringLogText(window);
    log_.Append(text, window);
    if (notices_) notices_->Notice(RowNoticeText(states_.Identity(record), text));
  }
  return anyLive;
}

AnswerWatchThread::~AnswerWatchThread() {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void AnswerWatchThread::Kick() {
  std::unique_lock<std::mutex> hold(mutex_);
  kicked_ = true;
  if (running_ || stop_) return;
  // The last thread has decided to end (or never ran): it is joined, which
  // takes no time, and a new one starts.
  hold.unlock();
  if (thread_.joinable()) thread_.join();
  hold.lock();
  running_ = true;
  try {
    thread_ = std::thread([this] { Loop(); });
  } catch (const std::system_error&) {
    running_ = false;  // no watch this time; the next start tries again
  }
}

void AnswerWatchThread::Loop() {
  const auto start = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    kicked_ = false;
    hold.unlock();
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    const bool anyLive = watch_.Look(now);
    hold.lock();
    // A record made live after the look has kicked: it is looked at next.
    if (stop_ || (!anyLive && !kicked_)) break;
    wake_.wait_for(hold, std::chrono::milliseconds(AnswerWatch::kLookIntervalMs), [this] { return stop_; });
    if (stop_) break;
  }
  running_ = false;
}

}  // namespace vorrel
