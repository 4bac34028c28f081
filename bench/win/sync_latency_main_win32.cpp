// Synchronising's latency: real hooks and real input (clicks and key
// presses made with SendInput in a leading window of this program), passed
// on into 88 probe windows of another process. For each input, the time
// from the hook procedure's call to the moment the message was posted to the
// last of the 88 windows; the goal is p50 at most 5 ms, p99 at most 20 ms.
// Also the hook procedures' own work while synchronising (goal p99 < 50 us).
//
//   sync-latency.exe [ROUNDS [PAUSE_MS]]   (defaults 200: 200 clicks and 200
//   key presses, and 30 ms from an input's arrival everywhere to the next,
//   a fast user's pace)
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "automation/forwarding_window_system.h"
#include "probe_process.h"
#include "recorder/input_hooks_win32.h"
#include "synthetic_input.h"
#include "sync/sync_session_win32.h"

namespace {

using vorrel::bench::Key;
using vorrel::bench::Mouse;
using vorrel::bench::Percentile;

using namespace vorrel;

constexpr size_t kFollowers = 88;

int64_t Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// The real system, with the time of the latest counted post and how many
// there were since the count was last reset.
class WatchedPosts final : public ForwardingWindowSystem {
 public:
  using ForwardingWindowSystem::ForwardingWindowSystem;
  void Post(WindowHandle w, unsigned m, std::uintptr_t wp, std::intptr_t lp) override {
    ForwardingWindowSystem::Post(w, m, wp, lp);
    if (m != WM_LBUTTONDOWN && m != WM_LBUTTONDBLCLK && m != WM_LBUTTONUP && m != WM_CHAR) return;
    const int64_t at = Now();
    int64_t last = latest.load();
    while (at > last && !latest.compare_exchange_weak(last, at)) {
    }
    counted.fetch_add(1);
  }
  void Reset() {
    latest = 0;
    counted = 0;
  }
  std::atomic<int64_t> latest{0};
  std::atomic<size_t> counted{0};
};

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}


void Report(const char* what, const std::vector<double>& v, const char* unit) {
  std::printf("%s: %zu inputs, p50 %.2f %s, p99 %.2f %s, max %.2f %s\n", what, v.size(), Percentile(v, 0.50), unit,
              Percentile(v, 0.99), unit, v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()), unit);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 200;
  const int pauseMs = argc > 2 ? std::max(0, _wtoi(argv[2])) : 30;
  vorrel::testing::ProbeProcess probe(L"Vorrel sync bench follower", static_cast<int>(kFollowers));
  if (!probe.Ready()) {
    std::printf("could not start %zu probe windows\n", kFollowers);
    return 1;
  }
  std::vector<HWND> followers;
  for (size_t i = 1; i <= kFollowers; ++i) followers.push_back(probe.Hwnd("top#" + std::to_string(i)));

  // The leader: on top of the probe windows, where the real input goes.
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VorrelSyncBench";
  RegisterClassW(&wc);
  HWND leader = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"sync bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                                100, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
  SetForegroundWindow(leader);
  SetFocus(leader);
  SetCursorPos(200, 180);
  Pump();

  WatchedPosts windows(SystemWindowSystem());
  SyncSession session(windows);
  std::string error;
  if (!session.Start(leader, followers, {}, nullptr, error)) {
    std::printf("sync-latency: %s\n", error.c_str());
    return 1;
  }
  const ULONGLONG bindEnd = GetTickCount64() + 30000;
  while (session.Counts().following < kFollowers && GetTickCount64() < bindEnd) {
    Pump();
    Sleep(10);
  }
  if (session.Counts().following < kFollowers) {
    std::printf("sync-latency: only %zu of %zu followers were bound\n", session.Counts().following, kFollowers);
    return 1;
  }

  std::vector<int64_t> arrivals, own, whole;
  arrivals.reserve(8 * static_cast<size_t>(rounds));
  own.reserve(16 * static_cast<size_t>(rounds));
  whole.reserve(16 * static_cast<size_t>(rounds));
  InputHooks::MeasureInto(&own, &whole);
  InputHooks::MeasureArrivalsInto(&arrivals);
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const auto ms = [&](int64_t ticks) {
    return static_cast<double>(ticks) * 1e3 / static_cast<double>(frequency.QuadPart);
  };

  std::vector<double> latencies, kinds[3];
  size_t missed = 0;
  // One input, and (when it makes a message) until every follower got it.
  const auto send = [&](INPUT input, bool counted, int kind) {
    windows.Reset();
    const size_t before = arrivals.size();
    SendInput(1, &input, sizeof input);
    const ULONGLONG until = GetTickCount64() + 2000;
    for (;;) {
      Pump();
      if (!counted && arrivals.size() > before) break;
      if (counted && windows.counted.load() >= kFollowers && arrivals.size() > before) break;
      if (GetTickCount64() >= until) {
        if (counted) ++missed;
        return;
      }
      Sleep(0);
    }
    const ULONGLONG pauseEnd = GetTickCount64() + static_cast<ULONGLONG>(pauseMs);
    while (GetTickCount64() < pauseEnd) {
      Pump();
      Sleep(1);
    }
    if (counted) {
      latencies.push_back(ms(windows.latest.load() - arrivals[before]));
      kinds[kind].push_back(latencies.back());
    }
  };
  for (int i = 0; i < rounds; ++i) {
    send(Mouse(MOUSEEVENTF_LEFTDOWN), true, 0);
    send(Mouse(MOUSEEVENTF_LEFTUP), true, 1);
    send(Key('A', false), true, 2);  // a character: WM_CHAR in every follower
    send(Key('A', true), false, 2);  // its release makes no message
  }
  Sleep(200);
  InputHooks::MeasureInto(nullptr, nullptr);
  InputHooks::MeasureArrivalsInto(nullptr);
  session.Stop();
  DestroyWindow(leader);

  std::printf(
      "%d clicks and %d key presses into %zu followers, %d ms apart; %zu inputs passed on, %zu not in every follower "
      "within 2 s, %zd over 20 ms\n",
      rounds, rounds, kFollowers, pauseMs, latencies.size(), missed,
      std::count_if(latencies.begin(), latencies.end(), [](double v) { return v > 20; }));
  Report("from the hook's call to the post in the last of 88 followers (goal: p50 <= 5 ms, p99 <= 20 ms)", latencies,
         "ms");
  Report("  button downs", kinds[0], "ms");
  Report("  button ups", kinds[1], "ms");
  Report("  typed characters", kinds[2], "ms");
  std::vector<double> ownUs;
  for (int64_t t : own) ownUs.push_back(ms(t) * 1000);
  Report("the hook procedures' own work while synchronising (goal: p99 < 50 us)", ownUs, "us");
  return latencies.empty() ? 1 : 0;
}
