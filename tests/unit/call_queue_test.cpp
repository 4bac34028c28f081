#include "sync/call_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vorrel::testing {
namespace {

FollowerCall Numbered(int n) {
  FollowerCall c;
  c.action = FollowerAction::kCharacter;
  c.character = static_cast<char32_t>(n);
  return c;
}

TEST(CallQueue, HandsOverEveryCallInOrderWhileTheDeliveryAppends) {
  CallQueue queue;
  // Fewer than a whole queue: however far the taker falls behind, every
  // call is taken, and the loop below ends once the producer is done.
  constexpr int kCalls = static_cast<int>(CallQueue::kLimit) - 1;
  std::atomic<bool> done{false};
  std::atomic<int> refused{0};
  std::thread producer([&] {
    for (int i = 1; i <= kCalls; ++i) {
      if (!queue.Append(Numbered(i))) ++refused;
    }
    done = true;
  });
  FollowerCalls taken;
  int next = 1;
  for (;;) {
    const bool last = done.load();
    queue.TakeAll(taken);
    for (const FollowerCall& c : taken) ASSERT_EQ(c.character, static_cast<char32_t>(next++));
    taken.clear();
    if (last) break;
  }
  producer.join();
  EXPECT_EQ(next, kCalls + 1);
  EXPECT_EQ(refused.load(), 0);
  EXPECT_FALSE(queue.FellBehind());
}

TEST(CallQueue, AFollowerAWholeQueueBehindFallsOutAndGetsNothingMore) {
  CallQueue queue(3);
  EXPECT_TRUE(queue.Append(Numbered(1)));
  EXPECT_TRUE(queue.Append(Numbered(2)));
  EXPECT_TRUE(queue.Append(Numbered(3)));
  EXPECT_FALSE(queue.Append(Numbered(4)));
  EXPECT_TRUE(queue.FellBehind());
  FollowerCalls taken;
  queue.TakeAll(taken);
  EXPECT_TRUE(taken.empty()) << "input that late would do harm";
  EXPECT_FALSE(queue.Append(Numbered(5)));
}

}  // namespace
}  // namespace vorrel::testing
