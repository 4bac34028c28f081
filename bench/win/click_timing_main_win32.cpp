// How closely real input pacing follows the asked pauses: 200 LeftClickAt
// into the probe, with the gaps measured where the messages arrive (the
// probe's time stamps), as they were handed to the system, and how far past
// its due time each pause ended.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "automation/automation_object.h"
#include "automation/clock.h"
#include "automation/forwarding_window_system.h"
#include "probe_process.h"

namespace {

using vorrel::testing::ProbeProcess;
using vorrel::testing::ProbeRecord;

constexpr int kClicks = 200;

double NowMs() { return static_cast<double>(vorrel::SystemClock().Microseconds()) / 1000.0; }

// The real clock, noting how far past its due time each pause really ended.
class MeasuringClock final : public vorrel::Clock {
 public:
  void PreciseSleep(int ms) override {
    const double due = NowMs() + ms;
    real_.PreciseSleep(ms);
    overshootMs.push_back(NowMs() - due);
  }
  std::int64_t Microseconds() override { return real_.Microseconds(); }
  void SleepUntil(std::int64_t microseconds) override {
    real_.SleepUntil(microseconds);
    overshootMs.push_back(static_cast<double>(real_.Microseconds() - microseconds) / 1000.0);
  }
  std::uint64_t TimeStampCounter() override { return real_.TimeStampCounter(); }
  std::int64_t Milliseconds() override { return real_.Milliseconds(); }
  std::vector<double> overshootMs;

 private:
  vorrel::Clock& real_ = vorrel::SystemClock();
};

// The real window system, noting when each posted mouse message was handed
// over: the gaps as we made them, whatever the probe's own scheduling adds
// before it takes a message from its queue.
class StampingWindows final : public vorrel::ForwardingWindowSystem {
 public:
  struct Stamp {
    unsigned message;
    double ms;
  };
  std::vector<Stamp> posts;

  StampingWindows() : ForwardingWindowSystem(vorrel::SystemWindowSystem()) {}
  void Post(vorrel::WindowHandle w, unsigned m, std::uintptr_t wp, std::intptr_t lp) override {
    if (m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP) posts.push_back({m, NowMs()});
    ForwardingWindowSystem::Post(w, m, wp, lp);
  }
};

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const size_t i = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[i];
}

void Report(const char* what, const std::vector<double>& values, double low, double high) {
  if (values.empty()) {
    std::printf("| %s | no samples | | | | | | |\n", what);
    return;
  }
  const auto within = std::count_if(values.begin(), values.end(),
                                    [&](double v) { return v >= low - 1.0 && v <= high + 1.0; });
  std::printf("| %s | %zu | %.2f | %.2f | %.2f | %.2f | %.2f | %.1f %% |\n", what, values.size(),
              Percentile(values, 0.0), Percentile(values, 0.05), Percentile(values, 0.5), Percentile(values, 0.95),
              Percentile(values, 1.0), 100.0 * static_cast<double>(within) / static_cast<double>(values.size()));
}

}  // namespace

int wmain() {
  ProbeProcess probe(L"Vorrel click timing");
  if (!probe.Ready()) {
    std::fprintf(stderr, "click-timing: the probe did not start\n");
    return 1;
  }
  MeasuringClock clock;
  StampingWindows windows;
  vorrel::AutomationObject object(windows, clock, vorrel::SystemPluginLibrary());
  if (object.BindWindow(reinterpret_cast<std::intptr_t>(probe.Hwnd("top")), 3, 2, 1) != 1) {
    std::fprintf(stderr, "click-timing: binding failed\n");
    return 1;
  }
  for (int i = 0; i < kClicks; ++i) object.LeftClickAt(150 + i % 40, 100 + i % 30);
  const auto records = probe.WaitFor(
      [](const auto& r) { return vorrel::testing::Only(r, WM_LBUTTONUP, WM_LBUTTONUP).size() >= kClicks; }, 30000);

  // Arrival gaps: WM_MOUSEMOVE -> WM_LBUTTONDOWN -> WM_LBUTTONUP of each
  // click, and where the two waiting notifications fall in the first gap.
  std::vector<double> moveToDown, downToUp, moveToHitTest, hitTestToDown;
  long long move = -1, down = -1, hitTest = -1;
  const auto gap = [](long long from, long long to) { return static_cast<double>(to - from) / 1000.0; };
  for (const ProbeRecord& r : records) {
    if (r.msg == WM_NCHITTEST && r.sent && move >= 0 && hitTest < 0) {
      hitTest = r.microseconds;
      moveToHitTest.push_back(gap(move, hitTest));
    }
    if (r.sent) continue;
    if (r.msg == WM_MOUSEMOVE) {
      move = r.microseconds;
      hitTest = -1;
    }
    if (r.msg == WM_LBUTTONDOWN) {
      down = r.microseconds;
      if (move >= 0) moveToDown.push_back(gap(move, down));
      if (hitTest >= 0) hitTestToDown.push_back(gap(hitTest, down));
      move = -1;
    }
    if (r.msg == WM_LBUTTONUP && down >= 0) downToUp.push_back(gap(down, r.microseconds));
  }

  // The same gaps as handed to the system.
  std::vector<double> postedMoveToDown, postedDownToUp;
  for (size_t i = 2; i < windows.posts.size(); ++i) {
    const auto& a = windows.posts[i - 2];
    const auto& b = windows.posts[i - 1];
    const auto& c = windows.posts[i];
    if (a.message == WM_MOUSEMOVE && b.message == WM_LBUTTONDOWN && c.message == WM_LBUTTONUP) {
      postedMoveToDown.push_back(b.ms - a.ms);
      postedDownToUp.push_back(c.ms - b.ms);
    }
  }

  std::printf("%d clicks (LeftClickAt) into the probe, %s\n\n", kClicks, sizeof(void*) == 8 ? "win64" : "win32");
  std::printf("| gap (ms) | samples | min | 5 %% | median | 95 %% | max | within 1 ms of the asked range |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  Report("move -> down (asked 30-38)", moveToDown, 30, 38);
  Report("down -> up (asked 25-33)", downToUp, 25, 33);
  Report("move -> its hit-test (inside the pause)", moveToHitTest, 0, 38);
  Report("hit-test -> down (rest of the pause)", hitTestToDown, 0, 38);
  Report("posted: move -> down (asked 30-38)", postedMoveToDown, 30, 38);
  Report("posted: down -> up (asked 25-33)", postedDownToUp, 25, 33);
  std::printf("\n| pause overshoot, end - due time (ms) | samples | min | 5 %% | median | 95 %% | max | within 1 ms |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  Report("pause", clock.overshootMs, 0, 0);
  return 0;
}
