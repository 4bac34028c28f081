// Parsing the action area as a run does, once per change for all workers:
// a 2 MiB script of click lines (as in the run-memory benchmark).
#include <benchmark/benchmark.h>

#include <string>

#include "script/parsed_script.h"

namespace vorrel {
namespace {

void BM_ParseScriptClicks(benchmark::State& state) {
  std::string script;
  for (int i = 0; script.size() < (2u << 20); ++i) script += "鼠标左键单击," + std::to_string(i % 800) + ",45\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(ParseScript(script));
  state.counters["bytes"] = static_cast<double>(script.size());
}
BENCHMARK(BM_ParseScriptClicks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorrel
