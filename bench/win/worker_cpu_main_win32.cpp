// 88 real workers in an endless run of a one-line delay script: how much CPU
// do they take while they wait? Also how close a worker's waits come to the
// asked time. Run under Wine by `./x bench`; prints one line per figure.
//
//   worker-cpu.exe [SECONDS [DELAY_SECONDS]]   (defaults 30 and 1)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "automation/clock.h"
#include "engine/automation_adapter.h"
#include "engine/fixed_targets.h"
#include "engine/run_control.h"
#include "probe_process.h"
#include "process_cpu.h"

namespace {

using namespace vorrel;

constexpr int kWindowSeconds = 10;

using vorrel::bench::ProcessCpuSeconds;

double NowSeconds() { return static_cast<double>(SystemClock().Microseconds()) / 1e6; }

class NoBoxes : public RunMessages {
 public:
  void Show(RunMessage m) override { std::printf("message: %s\n", TextOf(m).text); }
  void ShowScriptErrors(const std::string& text) override { std::printf("message: %s\n", text.c_str()); }
};

// The waits a worker makes, timed on a worker-like thread of its own.
void MeasureWaitPrecision() {
  const int asked[] = {20, 50, 1000};
  for (int ms : asked) {
    const int rounds = ms >= 1000 ? 3 : 40;
    double total = 0, worst = 0;
    for (int i = 0; i < rounds; ++i) {
      const double start = NowSeconds();
      WaitRoutine(SystemWaitPort(), ms);
      const double over = (NowSeconds() - start) * 1000 - ms;
      total += over;
      if (over > worst) worst = over;
    }
    std::printf("WaitRoutine(%d ms): mean overshoot %.2f ms, worst %.2f ms (%d waits)\n", ms, total / rounds, worst,
                rounds);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int seconds = argc > 1 ? _wtoi(argv[1]) : 30;
  MeasureWaitPrecision();

  // The targets are 88 windows of another program, as in a real run: the
  // probe window program built beside this one.
  vorrel::testing::ProbeProcess probe(L"Vorrel bench target", WorkerThreadTable::kSize);
  if (!probe.Ready()) {
    std::printf("could not start 88 probe windows\n");
    return 1;
  }
  std::vector<TargetRow> rows;
  for (int i = 1; i <= WorkerThreadTable::kSize; ++i) {
    rows.push_back({std::to_string(i), "",
                    std::to_string(reinterpret_cast<intptr_t>(probe.Hwnd("top#" + std::to_string(i))))});
  }
  const int delaySeconds = argc > 2 ? _wtoi(argv[2]) : 1;
  const std::string script = "延时," + std::to_string(delaySeconds) + ",秒钟";
  FixedTargets targets(rows, script);
  ControlsSnapshot controls;
  controls.SetScriptText(script);
  controls.SetEndless(true);
  RunLog log;
  NoBoxes boxes;
  WorkerThreadTable threads(SystemThreadPort());
  RunControl control(RunServices{threads, targets, targets, controls, log, boxes, SystemWaitPort(),
                                 [] { return NewSystemAutomation(); },
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  control.StartRun();
  WaitRoutine(SystemWaitPort(), 1000);  // all bound and waiting
  // Windows of ten seconds: a burst of other work on the machine shows in
  // one window and not in the median of them.
  const double cpu0 = ProcessCpuSeconds(), wall0 = NowSeconds();
  std::vector<double> shares;
  for (int left = seconds; left > 0; left -= kWindowSeconds) {
    const double c = ProcessCpuSeconds(), w = NowSeconds();
    WaitRoutine(SystemWaitPort(), 1000LL * (left < kWindowSeconds ? left : kWindowSeconds));
    shares.push_back(100.0 * (ProcessCpuSeconds() - c) / (NowSeconds() - w));
  }
  const double cpu = ProcessCpuSeconds() - cpu0, wall = NowSeconds() - wall0;

  // The same workers paused: they wait at their pause points, woken by the
  // resume, and otherwise only look at their pause counts now and then.
  control.PauseRun(kPausedText);
  WaitRoutine(SystemWaitPort(), 1500);  // every worker at its pause point
  const double pausedCpu0 = ProcessCpuSeconds(), pausedWall0 = NowSeconds();
  WaitRoutine(SystemWaitPort(), kWindowSeconds * 1000LL);
  const double pausedShare = 100.0 * (ProcessCpuSeconds() - pausedCpu0) / (NowSeconds() - pausedWall0);
  control.ResumeRun(kResumedByButtonText);
  controls.SetEndless(false);
  while (threads.AnyRunning()) WaitRoutine(SystemWaitPort(), 50);

  int started = 0;
  for (const RunLogRow& row : log.Rows()) started += row.message.ends_with("执行开始了");
  std::printf("88 workers, endless run of \"%s\" for %.1f s: %d started, CPU %.3f s = %.2f%% of one core\n",
              script.c_str(), wall, started, cpu, 100.0 * cpu / wall);
  // Each worker wakes once per line: the delay and the pause after the line
  // are one wait.
  const double wakes = 88.0 * wall / (delaySeconds + 0.05);
  std::sort(shares.begin(), shares.end());
  std::printf("CPU per wake %.0f us; %zu windows of %d s: median %.2f%%, least %.2f%%, most %.2f%% of one core\n",
              1e6 * cpu / wakes, shares.size(), kWindowSeconds, shares[shares.size() / 2], shares.front(),
              shares.back());
  std::printf("88 workers paused for %d s: CPU %.2f%% of one core\n", kWindowSeconds, pausedShare);
  return 0;
}
