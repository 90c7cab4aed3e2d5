// Engine module calls from a script loop, through the real pipeline: the
// cost of one math.sin, draw.rect or struct.pack call beside a plain builtin
// (abs) and beside the bare loop. Each frame's update() makes 10,000 calls;
// reported: script time per call in nanoseconds. Goal: every engine call
// within twice the cost of abs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/runtime/project_build.h"
#include "tests/engine/core/test_platform.h"

namespace {

constexpr int kCalls = 10000;

void discardLine(void*, const char*, const char*, uint32_t) {}

struct Run {
  TestPlatform platform;
  std::unique_ptr<kelto_script::CompiledProject> project;
  std::unique_ptr<Engine> engine;
  ~Run() { engine.reset(); }
};

void runCalls(benchmark::State& state, const char* expression) {
  const std::string source = "def update():\n    for i in range(" + std::to_string(kCalls) + "):\n        x = " +
                             expression + "\n";
  Run run;
  std::string error;
  run.project = kelto_script::compile_project({{"main", source}}, &error, nullptr, "");
  if (!run.project) {
    state.SkipWithError(error.c_str());
    return;
  }
  run.project->runtime->set_output_sink(&discardLine, nullptr);
  run.engine = std::make_unique<Engine>(&run.platform);
  run.engine->setRuntime(run.project->runtime.get());
  const InputSnapshot input{};
  run.engine->start();
  run.engine->update(input, nullptr);
  int64_t scripts = 0;
  for (auto _ : state) {
    run.engine->update(input, nullptr);
    scripts += run.engine->phaseTimes.scripts;
  }
  if (run.engine->runtimeFailed) state.SkipWithError(run.engine->runtimeFailure.message);
  state.counters["ns_per_call"] =
      benchmark::Counter(double(scripts) * 1000.0 / kCalls, benchmark::Counter::kAvgIterations);
}

void BM_LoopOnly(benchmark::State& state) { runCalls(state, "i"); }
void BM_Abs(benchmark::State& state) { runCalls(state, "abs(-1.5)"); }
void BM_MathSin(benchmark::State& state) { runCalls(state, "math.sin(0.5)"); }
void BM_DrawRect(benchmark::State& state) { runCalls(state, "draw.rect(1, 2, 3, 4, fill=(1, 0, 0))"); }
void BM_StructPack(benchmark::State& state) { runCalls(state, "struct.pack('<hf', 1, 2.5)"); }

BENCHMARK(BM_LoopOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Abs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MathSin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawRect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StructPack)->Unit(benchmark::kMicrosecond);

}  // namespace
