// A million run-log appends from 8 threads: the log must take them without
// slowing down and keep each row small.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/run_log.h"

namespace vorrel {
namespace {

void BM_AppendRunLogMillionFrom8Threads(benchmark::State& state) {
  constexpr int kThreads = 8;
  constexpr int kRows = 1'000'000;
  size_t bytes = 0;
  for (auto _ : state) {
    RunLog log;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&log, t] {
        // A typical worker line: "窗口【" handle "】执行开始了".
        const std::string message = "窗口【" + std::to_string(1'000'000 + t) + "】执行开始了";
        for (int i = 0; i < kRows / kThreads; ++i) log.Append(message);
      });
    }
    for (auto& th : threads) th.join();
    bytes = log.MemoryBytes();
    benchmark::DoNotOptimize(log.Size());
  }
  state.counters["rows"] = kRows;
  state.counters["bytes_per_row"] = static_cast<double>(bytes) / kRows;
  state.counters["appends_per_s"] = benchmark::Counter(static_cast<double>(kRows) * state.iterations(),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppendRunLogMillionFrom8Threads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What the list view asks for each visible row.
void BM_RunLogRowRead(benchmark::State& state) {
  RunLog log;
  for (int i = 0; i < 100'000; ++i) log.Append("【找图成功】D:\\img\\ok.bmp");
  size_t i = 0;
  RunLogRow row;
  for (auto _ : state) {
    log.Row(i++ % 100'000, row);
    benchmark::DoNotOptimize(row);
  }
}
BENCHMARK(BM_RunLogRowRead);

}  // namespace
}  // namespace vorrel
