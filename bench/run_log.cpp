// Logging into the run log once a run's record is full: a frame that prints
// a thousand distinct lines while the record already holds its 2,000.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "project/session/session.h"

namespace {

void BM_ThousandLinesIntoAFullRecord(benchmark::State& state) {
  klu::game::Session session;
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) texts.push_back("enemy " + std::to_string(i) + " reached the gate at last");
  for (int i = 0; i < 2000; ++i) session.log(0, texts[size_t(i)], "main", 4, 0, "");
  size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      session.log(0, texts[next], "main", 4, 0, "");
      next = next + 1 == texts.size() ? 0 : next + 1;
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ThousandLinesIntoAFullRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
