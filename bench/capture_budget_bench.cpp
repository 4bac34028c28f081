// How long a stop takes to reach a find-image capture that waits for the
// process's capture budget (the goal: within 100 ms): another call holds
// the whole budget and goes on holding it; the time is from the stop being
// raised to the waiting call's return, on its own thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/cancel_token.h"
#include "automation/image/capture_budget.h"

namespace vorrel {
namespace {

void BM_StopReachesAWaitingCapture(benchmark::State& state) {
  CaptureLedger ledger(100, 50);
  CaptureShare holder;
  ledger.BeginCall(holder);
  ledger.Hold(holder, 100, {}, [] {});
  for (auto _ : state) {
    CancelSource stop;
    std::atomic<std::int64_t> returnedAt{0};
    std::thread waiter([&] {
      CaptureShare share;
      ledger.BeginCall(share);
      benchmark::DoNotOptimize(ledger.Hold(share, 10, stop.Token(), [] {}));
      returnedAt = std::chrono::steady_clock::now().time_since_epoch().count();
      ledger.EndCall(share, 0);
    });
    while (ledger.Waiting() == 0) std::this_thread::yield();
    const auto raised = std::chrono::steady_clock::now();
    stop.Raise();
    waiter.join();
    const std::chrono::steady_clock::duration took(returnedAt.load() - raised.time_since_epoch().count());
    state.SetIterationTime(std::chrono::duration<double>(took).count());
  }
  ledger.EndCall(holder, 0);
}
BENCHMARK(BM_StopReachesAWaitingCapture)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorrel
