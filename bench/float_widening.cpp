// A 32-bit float widened to the double of its shortest decimal, as every
// script read of a position, a rotation or a float field does: the floats
// a game's frames leave (positions 0..320 moved by velocity * dt, damped
// velocities, angles, their sines, small steps such as 0.016), 4,096 of
// them, widened by Value::from_float32 and by the search it must agree
// with. Reported: ns per widening. The chained pass feeds each widening's
// sum back into the next float, as a frame's read of x feeds its write:
// the widening's latency, where the other passes measure its throughput.
// The instructions of one pass over the 4,096 floats (one iteration,
// counted inside widen_all only):
//   valgrind --tool=callgrind --toggle-collect='*widen_all*'
//     build/release/bench/bench_float_widening --benchmark_filter='FromFloat32$'
//     --benchmark_min_time=0
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "script/builtins/number_ops.h"

namespace {

using kelto_script::Value;

std::vector<float> frameFloats() {
  std::vector<float> floats;
  const float dt = 1.0f / 60.0f;
  for (int i = 0; floats.size() < 4096; ++i) {
    float x = static_cast<float>(i % 320);
    float y = static_cast<float>((i / 320) % 180);
    float vx = 30.0f + static_cast<float>(i % 7);
    const float vy = 20.0f - static_cast<float>(i % 5);
    float angle = 0.0f;
    for (int frame = 0; frame < 1 + i % 40; ++frame) {
      x += vx * dt;
      y += vy * dt;
      vx *= 0.98f;
      angle += 2.0f * dt;
    }
    floats.insert(floats.end(), {x, y, vx, vy, angle, std::sin(angle), 0.016f * static_cast<float>(i % 9), dt});
  }
  return floats;
}

// One pass over the floats, kept out of line so that callgrind can count it alone.
template <typename Widen>
[[gnu::noinline]] double widen_all(const std::vector<float>& floats, Widen widen) {
  double sum = 0;
  for (float f : floats) sum += widen(f);
  return sum;
}

// Each float moved by the widening before it (narrowed, as a write would):
// one widening cannot start before the last ends.
[[gnu::noinline]] double widen_chained(const std::vector<float>& floats) {
  float carried = 0.0f;
  for (float f : floats) carried = static_cast<float>(Value::from_float32(f + carried).as_float() * 0x1p-20);
  return carried;
}

template <typename Pass>
void runPasses(benchmark::State& state, Pass pass) {
  const std::vector<float> floats = frameFloats();
  for (auto _ : state) benchmark::DoNotOptimize(pass(floats));
  state.counters["ns_per_widening"] = benchmark::Counter(
      static_cast<double>(floats.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FromFloat32(benchmark::State& state) {
  runPasses(state, [](const std::vector<float>& floats) {
    return widen_all(floats, [](float f) { return Value::from_float32(f).as_float(); });
  });
}
BENCHMARK(BM_FromFloat32);

void BM_FromFloat32Chained(benchmark::State& state) { runPasses(state, widen_chained); }
BENCHMARK(BM_FromFloat32Chained);

void BM_WidenBySearch(benchmark::State& state) {
  runPasses(state, [](const std::vector<float>& floats) {
    return widen_all(floats, [](float f) { return kelto_script::widen_float32_by_search(f); });
  });
}
BENCHMARK(BM_WidenBySearch);

}  // namespace
