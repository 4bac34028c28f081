#include "ui/notifier.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vorrel {
namespace {

TEST(Notifier, PostsOnceUntilTheTopicsAreTaken) {
  int posts = 0;
  Notifier n([&] { ++posts; });
  n.Notify(kTopicRunLog);
  n.Notify(kTopicRunLog);
  n.Notify(kTopicCountdown);
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(n.Take(), kTopicRunLog | kTopicCountdown);
  EXPECT_EQ(n.Take(), 0u);
  n.Notify(kTopicCountdown);
  EXPECT_EQ(posts, 2);
  EXPECT_EQ(n.Take(), static_cast<uint32_t>(kTopicCountdown));
}

TEST(Notifier, ManyThreadsPostOnlyWhileNothingIsPending) {
  std::atomic<int> posts{0};
  Notifier n([&] { ++posts; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) n.Notify(kTopicRunLog);
    });
  }
  for (auto& t : threads) t.join();
  // Nobody took the topic, so only the very first notification posted.
  EXPECT_EQ(posts.load(), 1);
  EXPECT_EQ(n.Take(), static_cast<uint32_t>(kTopicRunLog));
}

}  // namespace
}  // namespace vorrel
