// The maths functions a script calls, one call each over 4,096 arguments of
// the range a game uses: musl's, which every build now computes with
// (script/maths), beside the C library's own (glibc natively) that the
// desktop build used before. Reported: nanoseconds per call. Goal: within
// 1.5 times the C library's cost, so that a script's math call (about 20 ns
// with the loop, bench_engine_host_calls' BM_MathSin) costs what it did.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "script/maths/maths.h"

namespace {

constexpr size_t kArguments = 4096;

std::vector<double> arguments(double low, double high) {
  std::vector<double> out(kArguments);
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (double& x : out) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    x = low + (high - low) * double(state >> 11) / 9007199254740992.0;
  }
  return out;
}

template <class Function>
void runUnary(benchmark::State& state, Function f, double low, double high) {
  const std::vector<double> x = arguments(low, high);
  for (auto _ : state) {
    double sum = 0;
    for (double a : x) sum += f(a);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ns_per_call"] =
      benchmark::Counter(double(kArguments), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <class Function>
void runBinary(benchmark::State& state, Function f, double low, double high) {
  const std::vector<double> x = arguments(low, high), y = arguments(-high, high);
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kArguments; ++i) sum += f(x[i], y[i]);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ns_per_call"] =
      benchmark::Counter(double(kArguments), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Each function twice: the C library's (System) and the builds' own (Musl).
#define KELTO_UNARY(name, low, high)                                                \
  void BM_System_##name(benchmark::State& s) {                                      \
    runUnary(s, [](double a) { return std::name(a); }, low, high);                  \
  }                                                                                 \
  void BM_Musl_##name(benchmark::State& s) {                                        \
    runUnary(s, [](double a) { return kelto_script::maths::name(a); }, low, high);  \
  }                                                                                 \
  BENCHMARK(BM_System_##name);                                                      \
  BENCHMARK(BM_Musl_##name);
#define KELTO_BINARY(name, low, high)                                                         \
  void BM_System_##name(benchmark::State& s) {                                                \
    runBinary(s, [](double a, double b) { return std::name(a, b); }, low, high);              \
  }                                                                                           \
  void BM_Musl_##name(benchmark::State& s) {                                                  \
    runBinary(s, [](double a, double b) { return kelto_script::maths::name(a, b); }, low, high); \
  }                                                                                           \
  BENCHMARK(BM_System_##name);                                                                \
  BENCHMARK(BM_Musl_##name);

KELTO_UNARY(sin, -10, 10)
KELTO_UNARY(cos, -10, 10)
KELTO_UNARY(tan, -10, 10)
KELTO_UNARY(atan, -10, 10)
KELTO_UNARY(asin, -1, 1)
KELTO_UNARY(acos, -1, 1)
KELTO_UNARY(exp, -20, 20)
KELTO_UNARY(log10, 0.001, 1000)
KELTO_BINARY(atan2, -10, 10)
KELTO_BINARY(hypot, -10, 10)
KELTO_BINARY(pow, 0.01, 4)

}  // namespace
