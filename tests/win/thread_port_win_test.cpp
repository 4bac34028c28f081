// Real worker threads: a thread the engine cannot keep a handle to must not
// run untracked.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "engine/thread_port.h"

namespace vorrel::testing {
namespace {

TEST(ThreadPortWin, AThreadWhoseHandleCannotBeMadeNeverRunsItsRoutine) {
  // The duplicator keeps a handle for the test, so it can wait for the
  // thread to end, and tells the port that none could be made.
  HANDLE watched = nullptr;
  std::unique_ptr<ThreadPort> port = MakeSystemThreadPort([&watched](void* handle) -> void* {
    DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &watched, 0, FALSE, DUPLICATE_SAME_ACCESS);
    return nullptr;
  });
  std::atomic<bool> ran{false};
  EXPECT_EQ(port->Start([&ran] { ran = true; }), nullptr);
  ASSERT_NE(watched, nullptr);
  ASSERT_EQ(WaitForSingleObject(watched, 10'000), WAIT_OBJECT_0) << "the untracked thread still runs";
  CloseHandle(watched);
  EXPECT_FALSE(ran.load());
}

TEST(ThreadPortWin, ATrackedThreadRunsAndIsSeenToEnd) {
  std::atomic<bool> ran{false};
  std::unique_ptr<ThreadPort::Thread> thread = SystemThreadPort().Start([&ran] { ran = true; });
  ASSERT_NE(thread, nullptr);
  for (int i = 0; i < 1000 && !thread->HasEnded(); ++i) Sleep(10);
  EXPECT_TRUE(thread->HasEnded());
  EXPECT_TRUE(ran.load());
}

}  // namespace
}  // namespace vorrel::testing
