// Loading Debian's small MuseScore SoundFont (SF3, its samples Ogg streams),
// as a game that plays music does: the load's time, the process's peak
// memory beside the decoded samples' own size.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/sound/music/soundfont.h"

namespace {

constexpr const char* kSf3 = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

void BM_SoundFontLoad(benchmark::State& state) {
  std::ifstream in(kSf3, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    state.SkipWithError("MuseScore_General_Lite.sf3 is not installed");
    return;
  }
  // The process's peak before the first load, the file's bytes held.
  static const double before = peak_rss_mb();
  double samples_mb = 0;
  for (auto _ : state) {
    SoundFont* font = SoundFont::fromMemory(bytes.data(), int(bytes.size()));
    if (!font) {
      state.SkipWithError("the SoundFont did not load");
      return;
    }
    samples_mb = double(font->samples().size() * sizeof(float)) / (1024.0 * 1024.0);
    SoundFont::close(font);
  }
  state.counters["samples_MiB"] = samples_mb;
  // Every load frees what it made, so the process's peak is one load's.
  state.counters["load_peak_MiB"] = peak_rss_mb() - before;
}
BENCHMARK(BM_SoundFontLoad)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
