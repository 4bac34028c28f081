#include "ui/kit/notifier.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vorrel {
namespace {

TEST(Notifier, PostsOnceUntilTheTopicsAreTaken) {
  int posts = 0;
  Notifier n([&] {
    ++posts;
    return true;
  });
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
  Notifier n([&] {
    ++posts;
    return true;
  });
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

// A post that fails (the window's queue is full, or the window is not
// there yet) sends no message: the next notice posts again, with every
// topic pending since.
TEST(Notifier, AFailedPostIsRetriedAtTheNextNotice) {
  std::vector<bool> answers{false, true};
  size_t posts = 0;
  Notifier n([&] { return answers.at(posts++); });
  n.Notify(kTopicRunLog);
  EXPECT_EQ(posts, 1u);
  n.Notify(kTopicCountdown);
  EXPECT_EQ(posts, 2u);
  n.Notify(kTopicRunLog);  // the second post went out: nothing more until it is handled
  EXPECT_EQ(posts, 2u);
  EXPECT_EQ(n.Take(), kTopicRunLog | kTopicCountdown);
  answers.push_back(true);
  n.Notify(kTopicCountdown);
  EXPECT_EQ(posts, 3u);
}

}  // namespace
}  // namespace vorrel
