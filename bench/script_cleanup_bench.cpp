// The blank-line clean-up that every start runs over the whole script: a
// CR LF script of 1,000 click lines as it is, and the same with 200,000
// blank LF lines in its middle. The clean-up is one pass, so the second
// costs in proportion to its size (about ten times the bytes), not to the
// square of the blank run.
#include <benchmark/benchmark.h>

#include <string>

#include "script/script_cleanup.h"

namespace vorrel {
namespace {

std::string ClickScript(size_t blankLfLines) {
  const std::string line = "鼠标左键单击,100,200\r\n";
  std::string script;
  for (int i = 0; i < 500; ++i) script += line;
  script += std::string(blankLfLines, '\n');
  for (int i = 0; i < 500; ++i) script += line;
  return script;
}

void BM_ScriptCleanup(benchmark::State& state) {
  const std::string script = ClickScript(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ScriptCleanup(script));
  state.counters["bytes"] = static_cast<double>(script.size());
  state.SetBytesProcessed(static_cast<int64_t>(script.size()) * state.iterations());
}
BENCHMARK(BM_ScriptCleanup)->Arg(0)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorrel
