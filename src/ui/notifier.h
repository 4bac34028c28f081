// How other threads tell the UI thread that a store changed, without ever
// calling into the UI or waiting for it: a topic bit is set, and one message
// is posted only when no topic was pending. The UI thread takes all pending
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
};

class Notifier {
 public:
  // `post` sends the one payload-free message; it must not block.
  explicit Notifier(std::function<void()> post) : post_(std::move(post)) {}

  void Notify(NotifyTopic topic) {
    if (pending_.fetch_or(topic, std::memory_order_acq_rel) == 0 && post_) post_();
  }
  // The topics pending since the last call; the next Notify posts again.
  uint32_t Take() { return pending_.exchange(0, std::memory_order_acq_rel); }

 private:
  std::function<void()> post_;
  std::atomic<uint32_t> pending_{0};
};

}  // namespace vorrel
