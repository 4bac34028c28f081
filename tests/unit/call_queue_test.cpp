#include "sync/call_queue.h"

#include <gtest/gtest.h>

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
  constexpr int kCalls = 20000;
  std::thread producer([&] {
    for (int i = 1; i <= kCalls; ++i) {
      while (!queue.Append(Numbered(i))) std::this_thread::yield();
    }
  });
  FollowerCalls taken;
  int next = 1;
  while (next <= kCalls) {
    queue.TakeAll(taken);
    for (const FollowerCall& c : taken) ASSERT_EQ(c.character, static_cast<char32_t>(next++));
    taken.clear();
  }
  producer.join();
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
