#include <windows.h>

#include <atomic>
#include <cstdint>

#include "automation/clock.h"
#include "base/trace_win32.h"
#include "engine/wait_port.h"
#include "engine/wait_routine.h"

namespace vorrel {
namespace {

// Posted, sent, input, timer, paint and hotkey messages all end a wait.
constexpr DWORD kWakeMask = 0xFF;

// A thread that is busy and has not looked at its queue for five seconds
// counts as hung, and senders that give up on hung windows would then never
// reach it. While it waits for messages it is not taken for hung, so the
// only look needed is after a wait, when the last one is this old: a long
// wait then costs one wake, not one every few seconds, and short waits look
// once every few of them. What the thread does between two waits has the
// rest of the five seconds.
constexpr ULONGLONG kLookAtQueueMs = 3000;

// When the calling thread last looked at its queue.
thread_local ULONGLONG lastLook = 0;
// A worker's wake word (null on other threads), and its value when the
// worker last took a wake-up. Only a thread with windows can be taken for
// hung, so a worker never looks at its queue but to serve a wake-up.
thread_local std::atomic<uint32_t>* wakeWord = nullptr;
thread_local uint32_t wakeTaken = 0;

// On a worker: waits until its wake word moves on (true) or `timeoutMs`
// pass (false). A worker wakes about once a second for every delay line,
// and this wait stays inside the process: under Wine a wait on the message
// queue is a round trip to its server, and on an idle virtual machine each
// cost 70 to 190 µs of processor time against 30 to 50 µs for this one.
// A wake-up given since the last one was taken ends the wait at once, so
// none is lost between looking at the pause count and waiting.
bool WaitWakeWord(DWORD timeoutMs) {
  uint32_t now = wakeWord->load();
  if (now == wakeTaken) {
    WaitOnAddress(wakeWord, &wakeTaken, sizeof wakeTaken, timeoutMs);
    now = wakeWord->load();
  }
  if (now == wakeTaken) return false;
  wakeTaken = now;
  return true;
}

// A quit message was put back for the loop that owns the thread. It stays in
// the queue, so a wait that wakes for anything already there would never
// sleep again; until that loop takes it, only new messages end a wait.
thread_local bool quitPending = false;

void LookAtQueueIfDue() {
  if (wakeWord) return;
  const ULONGLONG now = GetTickCount64();
  if (now - lastLook < kLookAtQueueMs) return;
  lastLook = now;
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

// Waits for `handle` (or only for messages when it is null) at most
// `timeoutMs`, looking at the queue afterwards without taking anything from
// it. Messages already in the queue end the wait too, also those that
// a look at the queue (ours, or any other peek of the thread) has seen:
// without MWMO_INPUTAVAILABLE only messages that arrived since the last look
// would, and a message seen but not taken would wait for the timer. Returns
// what MsgWaitForMultipleObjectsEx returned.
DWORD WaitHandleOrMessage(HANDLE handle, ULONGLONG timeoutMs) {
  const DWORD timeout = timeoutMs >= INFINITE ? INFINITE : static_cast<DWORD>(timeoutMs);
  const DWORD flags = quitPending ? 0 : MWMO_INPUTAVAILABLE;
  const DWORD r = MsgWaitForMultipleObjectsEx(handle ? 1 : 0, handle ? &handle : nullptr, timeout, kWakeMask, flags);
  LookAtQueueIfDue();
  return r;
}

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// Timers a thread has finished with, kept for its next waits: making and
// closing a timer for every wait costs more than the wait itself, and 88
// workers wait twice for every line. Plain values, so the runtime has no
// per-thread destructor to run; ReleaseThreadWaitResources closes them.
struct TimerPool {
  HANDLE free[4];
  int count;
};
thread_local TimerPool pool{};

HANDLE TakeTimer() {
  if (pool.count > 0) return pool.free[--pool.count];
  static std::atomic<bool> highResolution{true};
  HANDLE timer = nullptr;
  if (highResolution.load()) {
    timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!timer && highResolution.exchange(false)) VORREL_TRACE_FAILED("CreateWaitableTimerExW(high resolution)");
  }
  if (!timer) timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
  // The wait then keeps its deadline itself, on the coarser time-out.
  if (!timer) VORREL_TRACE_FAILED("CreateWaitableTimerW");
  return timer;
}

// Only a timer whose signal was taken by the wait goes back to the pool.
void GiveBackTimer(HANDLE timer) {
  if (pool.count < 4) {
    pool.free[pool.count++] = timer;
  } else {
    CloseHandle(timer);
  }
}

// Deadlines are kept on the system clock's microseconds (the performance
// counter): the tick count moves in steps of up to 16 ms on Windows, too
// coarse to tell whether a wait that ran out by its time-out ended early.
int64_t NowUs() { return SystemClock().Microseconds(); }

// Waits of this length or more run out by the wait's own time-out instead of
// a waitable timer (on a worker, the wait on its wake word). Arming a timer,
// and the queue mask that a wait ended by a handle has to set again, are two
// more calls into the system for each wait; under Wine each is a round trip
// to its server.
// A time-out may end up to one system tick late (16 ms at most where the
// system's timer runs at its default rate), which matters on a short wait
// and not on a long one; it may also end early, so the deadline is checked
// against the performance counter and the rest is waited again.
constexpr int64_t kTimeOutWaitFromMs = 500;

// The longest time-out of one wait; a longer wait waits again.
constexpr int64_t kLongestTimeOutMs = 0x7FFFFFFF;

// Now plus `milliseconds`, in microseconds, at most the largest time there
// is.
int64_t DeadlineAfter(int64_t milliseconds) {
  const int64_t now = NowUs();
  const int64_t length = -RelativeDueTime(milliseconds) / 10;
  return length > INT64_MAX - now ? INT64_MAX : now + length;
}

// A one-shot wait of a given length. Short waits use an auto-reset
// waitable timer, high resolution where the system has it; long waits,
// and short ones when no timer can be made or waiting on it fails, keep
// the deadline themselves. Either way the wait neither hangs nor ends
// early.
class Win32Timer : public WaitPort::Timer {
 public:
  explicit Win32Timer(int64_t milliseconds) : deadline_(DeadlineAfter(milliseconds)) {
    if (milliseconds >= kTimeOutWaitFromMs) return;
    timer_ = TakeTimer();
    if (timer_) {
      LARGE_INTEGER due;
      due.QuadPart = RelativeDueTime(milliseconds);
      if (!SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
        VORREL_TRACE_FAILED("SetWaitableTimer");
        Drop();
      }
    }
  }
  ~Win32Timer() override {
    if (fired_) {
      GiveBackTimer(timer_);
    } else {
      Drop();
    }
  }

  bool WaitDueOrMessage() override {
    if (timer_) {
      const DWORD r = WaitHandleOrMessage(timer_, INFINITE);
      if (r == WAIT_OBJECT_0) {
        fired_ = true;
        return true;
      }
      if (r == WAIT_OBJECT_0 + 1) return false;
      if (r == WAIT_FAILED) VORREL_TRACE_FAILED("MsgWaitForMultipleObjectsEx(timer)");
      Drop();
    }
    const int64_t left = deadline_ - NowUs();
    if (left <= 0) return true;
    const int64_t leftMs = (left + 999) / 1000;
    const DWORD timeout = static_cast<DWORD>(leftMs < kLongestTimeOutMs ? leftMs : kLongestTimeOutMs);
    if (wakeWord) return !WaitWakeWord(timeout) && NowUs() >= deadline_;
    const DWORD r = WaitHandleOrMessage(nullptr, timeout);
    return r == WAIT_TIMEOUT && NowUs() >= deadline_;
  }

 private:
  void Drop() {
    if (timer_) CloseHandle(timer_);
    timer_ = nullptr;
  }

  HANDLE timer_ = nullptr;
  bool fired_ = false;
  int64_t deadline_;
};

class Win32WaitPort : public WaitPort {
 public:
  std::unique_ptr<Timer> StartTimer(int64_t milliseconds) override {
    return std::make_unique<Win32Timer>(milliseconds);
  }

  void PumpMessages() override {
    lastLook = GetTickCount64();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The loop that owns the thread must still see it.
        PostQuitMessage(static_cast<int>(msg.wParam));
        quitPending = true;
        return;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  bool WaitMessageOrInterval(int milliseconds) override {
    if (wakeWord) return WaitWakeWord(static_cast<DWORD>(milliseconds));
    return WaitHandleOrMessage(nullptr, static_cast<ULONGLONG>(milliseconds)) != WAIT_TIMEOUT;
  }

  int64_t Milliseconds() override { return NowUs() / 1000; }
};

}  // namespace

void UseWakeWord(std::atomic<uint32_t>& word) {
  wakeWord = &word;
  wakeTaken = word.load();
}

void MoveWakeWord(std::atomic<uint32_t>& word) {
  word.fetch_add(1);
  WakeByAddressAll(&word);
}

void ReleaseThreadWaitResources() {
  while (pool.count > 0) CloseHandle(pool.free[--pool.count]);
}

WaitPort& SystemWaitPort() {
  static Win32WaitPort port;
  return port;
}

}  // namespace vorrel
