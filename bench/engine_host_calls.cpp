// Engine module calls from a script loop, through the real pipeline: the
// cost of one math.sin, draw.rect or struct.pack call beside a plain builtin
// (abs) and beside the bare loop. Each frame's update() makes 10,000 calls;
// reported: script time per call in nanoseconds. Goal: every engine call
// within twice the cost of abs.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_game.h"

namespace {

constexpr int kCalls = 10000;

void runCalls(benchmark::State& state, const char* expression) {
  const std::string source = "def update():\n    for i in range(" + std::to_string(kCalls) + "):\n        x = " +
                             expression + "\n";
  BenchGame run;
  if (!run.start(state, source, 2)) return;
  int64_t scripts = 0;
  for (auto _ : state) {
    run.frame();
    scripts += run.engine->phaseTimes.scripts;
  }
  run.failed(state);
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
