// The check before a run, as "开始" and `vorrel-cli run` make it on the
// thread that starts the run: a 2 MiB script of click lines (as in the
// run-memory benchmark), and 88 windows each naming its own template
// through its values.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/run_check.h"

namespace vorrel {
namespace {

std::string ClickScript(size_t bytes) {
  std::string script;
  for (int i = 0; script.size() < bytes; ++i) script += "鼠标左键单击," + std::to_string(i % 800) + ",45\r\n";
  return script;
}

void BM_CheckBeforeRunClicks(benchmark::State& state) {
  const std::string script = ClickScript(2u << 20);
  for (auto _ : state) benchmark::DoNotOptimize(CheckBeforeRun(script, {}));
  state.counters["bytes"] = static_cast<double>(script.size());
}
BENCHMARK(BM_CheckBeforeRunClicks)->Unit(benchmark::kMillisecond);

// Every file is missing, so each is one finding: 88 reads of the disk.
void BM_CheckBeforeRunTemplatesOf88Windows(benchmark::State& state) {
  std::vector<CheckedTarget> targets;
  for (int i = 1; i <= 88; ++i) targets.push_back({i, {"w" + std::to_string(i)}});
  const std::string script = "找图,/nonexistent/vorrel-bench/{参数}.bmp,左键单击,0,\r\n鼠标左键单击,1,2\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(CheckBeforeRun(script, targets));
}
BENCHMARK(BM_CheckBeforeRunTemplatesOf88Windows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorrel
