// The wait on a real thread: it serves the thread's messages while it waits,
// and a thread that only waits still answers senders that skip hung windows
// (a window whose thread has not looked at its queue for five seconds and is
// not waiting on it right now).
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/wait_routine.h"
#include "watched_waits.h"

namespace vorrel::testing {
namespace {

struct CountingWindow {
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_APP) ++handled;
    return DefWindowProcW(h, m, w, l);
  }
  CountingWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = L"VorrelWaitTestWindow";
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    handled = 0;
  }
  ~CountingWindow() { DestroyWindow(hwnd); }
  HWND hwnd;
  // Read by watcher threads while the window's thread counts.
  static inline std::atomic<int> handled{0};
};

double Milliseconds(ULONGLONG since) { return static_cast<double>(GetTickCount64() - since); }

TEST(WaitRoutineWin, ServesMessagesWhileWaitingAndNoneForNoWait) {
  CountingWindow window;
  PostMessageW(window.hwnd, WM_APP, 0, 0);
  EXPECT_TRUE(WaitRoutine(SystemWaitPort(), 0));
  EXPECT_TRUE(WaitRoutine(SystemWaitPort(), -5));
  EXPECT_EQ(CountingWindow::handled.load(), 0);
  const ULONGLONG start = GetTickCount64();
  EXPECT_TRUE(WaitRoutine(SystemWaitPort(), 200));
  EXPECT_EQ(CountingWindow::handled.load(), 1);
  EXPECT_GE(Milliseconds(start), 190);  // tick granularity
  EXPECT_LT(Milliseconds(start), 2000);
}

TEST(WaitRoutineWin, NoWaitEndsBeforeItsTimeShortOrLong) {
  // Short waits run out by a timer, long ones by the wait's time-out; the
  // performance counter tells whether either ends early.
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  for (const int waitMs : {1, 20, 499, 500, 1300}) {
    LARGE_INTEGER before, after;
    QueryPerformanceCounter(&before);
    EXPECT_TRUE(WaitRoutine(SystemWaitPort(), waitMs));
    QueryPerformanceCounter(&after);
    const double took = static_cast<double>(after.QuadPart - before.QuadPart) * 1000.0 / frequency.QuadPart;
    EXPECT_GE(took, waitMs) << waitMs << " ms wait";
    EXPECT_LT(took, waitMs + 1000.0) << waitMs << " ms wait";
  }
}

TEST(WaitRoutineWin, ServesMessagesThatWereSeenButNotTakenBeforeTheWait) {
  // A look at the queue that leaves the message there (any peek of the
  // thread, or the wait's own look) must not hide it from the wait: it is
  // served at once, not after the wait has run out.
  CountingWindow window;
  // What a new window brings with it comes and goes first (under Wine,
  // messages of the thread's input method window), so that only our
  // message could end the wait early.
  WaitRoutine(SystemWaitPort(), 500);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  PostMessageW(window.hwnd, WM_APP, 0, 0);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  std::atomic<int> handledDuringWait{-1};
  std::atomic<bool> done{false};
  std::thread watcher([&] {
    // Looks at the count while the wait still runs.
    Sleep(1000);
    handledDuringWait = CountingWindow::handled.load();
    done = true;
  });
  EXPECT_TRUE(WaitRoutine(SystemWaitPort(), 3000));
  watcher.join();
  EXPECT_TRUE(done.load());
  EXPECT_EQ(handledDuringWait.load(), 1);
}

TEST(WaitRoutineWin, AThreadThatOnlyWaitsIsNotTakenForHung) {
  // Six seconds of short waits that end by their timers, never by a
  // message; then one wait of six seconds.
  for (const int waitMs : {20, 6000}) {
    CountingWindow window;
    CountingWindow::handled = 0;
    const ULONGLONG start = GetTickCount64();
    while (Milliseconds(start) < 6000) WaitRoutine(SystemWaitPort(), waitMs);
    bool delivered = false;
    std::thread sender([&] {
      DWORD_PTR result = 0;
      delivered = SendMessageTimeoutW(window.hwnd, WM_APP, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, 5000, &result) != 0;
    });
    // Busy for a moment, not waiting: the send arrives now. A queue nobody
    // has looked at for five seconds would count as hung, and the send
    // would fail.
    Sleep(300);
    const ULONGLONG waitStart = GetTickCount64();
    while (CountingWindow::handled == 0 && Milliseconds(waitStart) < 5000) WaitRoutine(SystemWaitPort(), 50);
    sender.join();
    EXPECT_TRUE(delivered) << waitMs << " ms waits";
    EXPECT_EQ(CountingWindow::handled.load(), 1) << waitMs << " ms waits";
  }
}

TEST(WaitRoutineWin, PausedWorkerWaitsUntilResumedAndTimeCountsTowardTheWait) {
  PauseCount pause{0};
  std::atomic<ULONGLONG> ended{0};
  std::atomic<DWORD> workerId{0};
  WatchedWaits waits;
  const ULONGLONG start = GetTickCount64();
  std::thread worker([&] {
    workerId = GetCurrentThreadId();
    WaitRoutine(waits, 400, 0, &pause);
    ended = GetTickCount64();
  });
  Sleep(100);
  pause = 1;
  // The 400 ms run out while paused: the worker then waits at its pause
  // point, looks at its count at its next poll and waits again, and has
  // not ended.
  ASSERT_TRUE(WatchedWaits::WaitUntil([&] { return waits.EnteredSinceMark(); }, 1)) << "the worker never paused";
  ASSERT_TRUE(WatchedWaits::WaitUntil([&] { return waits.WaitedAgainSinceMark(); }, 1));
  EXPECT_EQ(ended, 0u);
  pause = 0;
  PostThreadMessageW(workerId, WM_NULL, 0, 0);
  worker.join();
  EXPECT_GE(ended.load() - start, 790u);
  EXPECT_LT(ended.load() - start, 3000u);
}

}  // namespace
}  // namespace vorrel::testing
