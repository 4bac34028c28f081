// How other threads tell the UI thread that a store changed, without ever
// calling into the UI or waiting for it: a topic bit is set, and one message
// is posted only when none is on its way. The UI thread takes all pending
// topics at once and reads the stores afterwards.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace vorrel {

enum NotifyTopic : uint32_t {
  kTopicRunLog = 1u << 0,
  kTopicCountdown = 1u << 1,
  kTopicRunNotice = 1u << 2,
  kTopicSyncEnded = 1u << 3,
};

class Notifier {
 public:
  // `post` sends the one payload-free message and says whether it went
  // (PostMessage fails when the window's queue is full or the window is not
  // there); it must not block.
  explicit Notifier(std::function<bool()> post) : post_(std::move(post)) {}

  void Notify(NotifyTopic topic) {
    if (pending_.fetch_or(topic | kPosted, std::memory_order_acq_rel) & kPosted) return;
    // A message that did not go out would never be handled, and with the
    // bit still set no later notice would post: the log view and the
    // countdown would stay as they are for good. The next notice tries again.
    if (!post_ || !post_()) pending_.fetch_and(~kPosted, std::memory_order_acq_rel);
  }
  // The topics pending since the last call; the next Notify posts again.
  uint32_t Take() { return pending_.exchange(0, std::memory_order_acq_rel) & ~kPosted; }

 private:
  // Beside the topics: a message is on its way.
  static constexpr uint32_t kPosted = 1u << 31;

  std::function<bool()> post_;
  std::atomic<uint32_t> pending_{0};
};

}  // namespace vorrel
