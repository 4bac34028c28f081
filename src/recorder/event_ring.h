// A fixed ring of records between exactly one producer thread and one
// consumer thread, without locks: a hook procedure pushes without waiting
// for anything, and the consumer takes what has arrived when it looks.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "recorder/wipe.h"

namespace vorrel {

template <typename T, size_t Capacity>
class EventRing {
  static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "a power of two");

 public:
  // Producer side. False, and the record counted as lost, when the ring is full.
  bool Push(const T& item) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == Capacity) {
      lost_.fetch_add(1, std::memory_order_relaxed);
      return false;
    }
    items_[tail & (Capacity - 1)] = item;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer side: hands every record that has arrived to `take`, in order.
  template <typename Take>
  size_t Drain(Take&& take) {
    size_t head = head_.load(std::memory_order_relaxed);
    const size_t tail = tail_.load(std::memory_order_acquire);
    const size_t count = tail - head;
    for (; head != tail; ++head) {
      take(items_[head & (Capacity - 1)]);
      head_.store(head + 1, std::memory_order_release);
    }
    return count;
  }

  // Records lost to a full ring since the last call.
  uint64_t TakeLost() { return lost_.exchange(0, std::memory_order_relaxed); }

  // Overwrites every slot, taken or not, and empties the ring. Only while
  // no producer pushes.
  void Wipe() {
    WipeBytes(items_.data(), sizeof items_);
    head_.store(tail_.load(std::memory_order_acquire), std::memory_order_release);
  }
  // Every slot as it is now (a test looks at what a wipe left).
  const std::array<T, Capacity>& Slots() const { return items_; }

 private:
  std::array<T, Capacity> items_{};
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
  std::atomic<uint64_t> lost_{0};
};

}  // namespace vorrel
