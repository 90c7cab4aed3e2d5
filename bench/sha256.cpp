// SHA-256 throughput over messages of a few sizes (bytes per second).
#include <benchmark/benchmark.h>

#include <vector>

#include "support/sha256.h"

namespace {

void BM_Sha256Hex(benchmark::State& state) {
  std::vector<uint8_t> data(size_t(state.range(0)));
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 131 + 17);
  for (auto _ : state) benchmark::DoNotOptimize(klu::sha256Hex(data.data(), data.size()));
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Sha256Hex)->Arg(64)->Arg(4 << 10)->Arg(1 << 20)->Arg(16 << 20);

}  // namespace
