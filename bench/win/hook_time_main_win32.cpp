// The time the recorder's low-level hook procedures take per input: real
// hooks, installed as a recording installs them, and real input (clicks on a
// window of this program and key presses, made with SendInput), each call
// timed inside the hook procedure. The system drops hooks that answer slowly;
// the goal is a 99th percentile under 50 µs.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "recorder/input_hooks_win32.h"
#include "synthetic_input.h"

namespace {

using vorrel::bench::Key;
using vorrel::bench::Mouse;
using vorrel::bench::Percentile;

constexpr int kRounds = 500;

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

void Send(INPUT input) {
  SendInput(1, &input, sizeof input);
  Pump();
}


}  // namespace

int wmain() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VorrelHookBench";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"hook bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300,
                                200, nullptr, nullptr, wc.hInstance, nullptr);
  SetForegroundWindow(window);
  SetCursorPos(200, 180);
  Pump();

  std::vector<int64_t> own, whole;
  own.reserve(16 * kRounds);
  whole.reserve(16 * kRounds);
  vorrel::InputHooks hooks;
  std::string error;
  if (!hooks.Start(error)) {
    std::fprintf(stderr, "hook-time: %s\n", error.c_str());
    return 1;
  }
  vorrel::InputHooks::MeasureInto(&own, &whole);
  vorrel::HookRecords records;
  for (int i = 0; i < kRounds; ++i) {
    Send(Mouse(MOUSEEVENTF_LEFTDOWN));
    Send(Mouse(MOUSEEVENTF_LEFTUP));
    Send(Key('A', false));
    Send(Key('A', true));
    if (i % 50 == 0) hooks.Drain(records);
  }
  Sleep(200);
  hooks.Stop(&records);
  vorrel::InputHooks::MeasureInto(nullptr, nullptr);
  DestroyWindow(window);

  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const auto micros = [&](const std::vector<int64_t>& ticks) {
    std::vector<double> us;
    for (int64_t t : ticks) us.push_back(static_cast<double>(t) * 1e6 / static_cast<double>(frequency.QuadPart));
    return us;
  };
  const auto report = [](const char* what, const std::vector<double>& us) {
    std::printf("%s: %zu calls, p50 %.2f us, p99 %.2f us, max %.1f us\n", what, us.size(), Percentile(us, 0.50),
                Percentile(us, 0.99), us.empty() ? 0.0 : *std::max_element(us.begin(), us.end()));
  };
  const auto inputs = std::count_if(records.begin(), records.end(), [](const vorrel::HookRecord& r) {
    return r.kind == vorrel::HookRecordKind::kMouse || r.kind == vorrel::HookRecordKind::kKey;
  });
  std::printf("%d clicks and %d key presses sent; %td inputs queued (and %zu focus changes and heartbeats)\n", kRounds,
              kRounds, inputs, records.size() - static_cast<size_t>(inputs));
  const std::vector<double> ownUs = micros(own);
  report("the hook procedures' own work (goal: p99 < 50 us)", ownUs);
  report("whole hook calls, passing on to the next hook included", micros(whole));
  return ownUs.empty() ? 1 : 0;
}
