// Stored ZIP writing of 1,000 files, 100 MB in all, as an export packs them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/zip/zip_writer.h"

namespace {

void BM_WriteStoredZip(benchmark::State& state) {
  constexpr size_t kFiles = 1000, kTotal = 100'000'000;
  std::vector<klu::ZipEntry> entries(kFiles);
  for (size_t i = 0; i < kFiles; ++i) {
    entries[i].name = "assets/file" + std::to_string(i) + ".bin";
    // The division leaves no remainder, 100,000 bytes a file, so the payload is exactly the kTotal
    // that the throughput is computed from.
    entries[i].bytes.resize(kTotal / kFiles);
    // The cast keeps the low eight bits: byte 100 of file 3 is 703 mod 256 = 191.
    for (size_t k = 0; k < entries[i].bytes.size(); ++k) entries[i].bytes[k] = uint8_t(k * 7 + i);
  }
  size_t size = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> archive = klu::writeStoredZip(entries, 315532800);
    size = archive.size();
    benchmark::DoNotOptimize(archive.data());
  }
  // Throughput counts the payload only; the size of the archive itself goes into the counter.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
  state.counters["archive_bytes"] = double(size);
}
BENCHMARK(BM_WriteStoredZip)->Unit(benchmark::kMillisecond);

}  // namespace
