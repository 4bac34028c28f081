// Real worker threads: a thread the engine cannot keep a handle to must not
// run untracked.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "engine/thread_port.h"
#include "engine/wait_port.h"
#include "engine/wait_routine.h"
#include "engine/worker_thread.h"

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

TEST(ThreadPortWin, AResumeWakesAPausedWorkerAtOnce) {
  // A paused worker looks at its pause count only once a second; the
  // resume must wake it. It is resumed a little after such a look, so a
  // worker left to its next look would go on 0.9 s later.
  WorkerThread worker(SystemThreadPort());
  std::atomic<bool> paused{false};
  std::atomic<ULONGLONG> wentOn{0};
  ASSERT_TRUE(worker.Start([&](const PauseCount& pause) {
    while (pause.load() == 0) Sleep(1);
    paused = true;
    PausePoint(SystemWaitPort(), pause);
    wentOn = GetTickCount64();
  }));
  worker.Suspend();
  while (!paused) Sleep(1);
  Sleep(kPausePollMs + 100);
  const ULONGLONG resumed = GetTickCount64();
  worker.Resume();
  for (int i = 0; i < 500 && wentOn == 0; ++i) Sleep(10);
  ASSERT_NE(wentOn.load(), 0u);
  EXPECT_LT(wentOn - resumed, 400u);
  for (int i = 0; i < 500 && worker.IsRunning(); ++i) Sleep(10);
}

TEST(ThreadPortWin, AWakeUpInsideAWorkersLongWaitNeitherEndsItNorIsLost) {
  // A worker's long waits wait on its wake word, not its queue. A pause and
  // a resume in the middle wake it twice; the wait goes on to its time, and
  // the posted wake-ups were served.
  WorkerThread worker(SystemThreadPort());
  std::atomic<bool> waiting{false};
  std::atomic<double> tookMs{-1};
  std::atomic<bool> queueEmpty{false};
  ASSERT_TRUE(worker.Start([&](const PauseCount& pause) {
    LARGE_INTEGER frequency, before, after;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);
    waiting = true;
    WaitRoutine(SystemWaitPort(), 1200, 0, &pause);
    QueryPerformanceCounter(&after);
    MSG msg;
    queueEmpty = !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    tookMs = static_cast<double>(after.QuadPart - before.QuadPart) * 1000.0 / frequency.QuadPart;
  }));
  while (!waiting) Sleep(1);
  Sleep(300);
  worker.Suspend();
  Sleep(100);
  worker.Resume();
  for (int i = 0; i < 500 && tookMs < 0; ++i) Sleep(10);
  EXPECT_GE(tookMs.load(), 1200.0);
  EXPECT_LT(tookMs.load(), 1600.0);
  EXPECT_TRUE(queueEmpty.load()) << "the wake-up messages were left in the queue";
  for (int i = 0; i < 500 && worker.IsRunning(); ++i) Sleep(10);
}

}  // namespace
}  // namespace vorrel::testing
