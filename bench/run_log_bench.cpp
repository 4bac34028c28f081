// A million run-log appends from 8 threads: the log must take them without
// slowing down and keep each row small.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/run_log.h"

namespace vorrel {
namespace {

constexpr int kThreads = 8;

// `rows` appends of a typical worker line ("窗口【" handle "】执行开始了"),
// shared evenly by kThreads threads.
void AppendFromThreads(RunLog& log, int rows) {
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&log, t, rows] {
      const std::string message = "窗口【" + std::to_string(1'000'000 + t) + "】执行开始了";
      for (int i = 0; i < rows / kThreads; ++i) log.Append(message);
    });
  }
  for (auto& th : threads) th.join();
}

void BM_AppendRunLogMillionFrom8Threads(benchmark::State& state) {
  constexpr int kRows = 1'000'000;
  size_t bytes = 0;
  for (auto _ : state) {
    RunLog log;
    AppendFromThreads(log, kRows);
    bytes = log.MemoryBytes();
    benchmark::DoNotOptimize(log.Size());
  }
  state.counters["rows"] = kRows;
  state.counters["bytes_per_row"] = static_cast<double>(bytes) / kRows;
  state.counters["appends_per_s"] = benchmark::Counter(static_cast<double>(kRows) * state.iterations(),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppendRunLogMillionFrom8Threads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Resident memory of this process in bytes (Linux), 0 where unknown.
size_t ResidentBytes() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long pages = 0, resident = 0;
  const int read = std::fscanf(f, "%lu %lu", &pages, &resident);
  std::fclose(f);
  return read == 2 ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// An endless run of 88 workers writes about 15 million rows a day: the log
// keeps the newest million, so its memory stays flat however long it runs.
void BM_AppendRunLogTenMillionFrom8Threads(benchmark::State& state) {
  constexpr int kRows = 10'000'000;
  size_t bytes = 0, rows = 0, residentGrowth = 0;
  for (auto _ : state) {
    const size_t residentBefore = ResidentBytes();
    RunLog log;
    AppendFromThreads(log, kRows);
    bytes = log.MemoryBytes();
    rows = log.Size();
    residentGrowth = ResidentBytes() - residentBefore;
  }
  state.counters["rows_appended"] = kRows;
  state.counters["rows_kept"] = static_cast<double>(rows);
  state.counters["log_MiB"] = static_cast<double>(bytes) / (1 << 20);
  state.counters["resident_growth_MiB"] = static_cast<double>(residentGrowth) / (1 << 20);
}
BENCHMARK(BM_AppendRunLogTenMillionFrom8Threads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
