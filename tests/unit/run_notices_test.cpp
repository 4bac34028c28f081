#include "engine/run_notices.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vorrel {
namespace {

TEST(PendingNotices, ManyNoticesMakeOneTextWithTheNewestAndEachWakesTheShowingThread) {
  int wakes = 0;
  PendingNotices notices([&wakes] { ++wakes; });
  EXPECT_EQ(notices.Take(), "");
  notices.Notice("窗口【1】第2行找图失败：无法截取窗口画面（窗口已最小化）");
  EXPECT_EQ(notices.Take(), "窗口【1】第2行找图失败：无法截取窗口画面（窗口已最小化）");
  EXPECT_EQ(notices.Take(), "");
  notices.Notice("a");
  notices.Notice("b");
  notices.Notice("c");
  EXPECT_EQ(notices.Take(), "运行中有3个新问题，详见日志。最近一个：c");
  EXPECT_EQ(wakes, 4);
}

TEST(PendingNotices, WorkersTellingAtOnceLoseNoCount) {
  PendingNotices notices(nullptr);
  std::vector<std::thread> workers;
  for (int i = 0; i < 8; ++i) {
    workers.emplace_back([&notices] {
      for (int n = 0; n < 1000; ++n) notices.Notice("x");
    });
  }
  for (std::thread& t : workers) t.join();
  EXPECT_EQ(notices.Take(), "运行中有8000个新问题，详见日志。最近一个：x");
}

}  // namespace
}  // namespace vorrel
