// Find in Project over a project of 2,000 scripts, 50 MB in all, beside
// `grep -rc` over the same files written to a folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "project/session/session.h"
#include "ui/files/find_search.h"

namespace {

constexpr int kFiles = 2000;
// The integer arithmetic gives 25,000 bytes; times 2,000 files that is 50,000,000.
constexpr size_t kFileBytes = 25 * 1000 * 1000 / 1000;  // 25 KB a file, 50 MB in all

std::string scriptText(int n) {
  std::string text;
  int line = 0;
  while (text.size() < kFileBytes) {
    char buffer[128];
    if (line % 97 == n % 97) std::snprintf(buffer, sizeof buffer, "    hero.x += speed * %d  # move the hero\n", line);
    else std::snprintf(buffer, sizeof buffer, "    enemy_%d.position = vec(%d, %d) + offset\n", line, line * 3, n);
    text += buffer;
    ++line;
  }
  return text;
}

// Filled on the first call, then shared by both arguments and kept until the process ends.
klu::game::Session& project() {
  static klu::game::Session* session = [] {
    auto* s = new klu::game::Session;
    for (int i = 0; i < kFiles; ++i) s->putText("script_" + std::to_string(i) + ".py", scriptText(i));
    return s;
  }();
  return *session;
}

// Writes the same texts that project() holds, so both benchmarks search equal content. The
// folder's name is fixed, so a later run overwrites its files.
const std::filesystem::path& folder() {
  static std::filesystem::path dir = [] {
    std::filesystem::path d = std::filesystem::temp_directory_path() / "kelto_bench_find";
    std::filesystem::create_directories(d);
    for (int i = 0; i < kFiles; ++i)
      std::ofstream(d / ("script_" + std::to_string(i) + ".py"), std::ios::binary) << scriptText(i);
    return d;
  }();
  return dir;
}

void BM_FindInProject(benchmark::State& state) {
  klu::game::Session& s = project();
  // Argument 0 is the counterpart of grep's -i in BM_GrepRc, argument 1 of the plain grep.
  klu::FindOptions options{"hero", state.range(0) != 0, false};
  klu::FindResults results;
  for (auto _ : state) {
    klu::runProjectSearch(&s, options, results);
    benchmark::DoNotOptimize(results.total);
  }
  state.counters["matches"] = double(results.total);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFiles * kFileBytes));
}
BENCHMARK(BM_FindInProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GrepRc(benchmark::State& state) {
  // Calling folder() here writes the files before timing starts.
  std::string command = "grep -rc " + std::string(state.range(0) ? "" : "-i ") + "hero " + folder().string();
  for (auto _ : state) {
    FILE* p = popen(command.c_str(), "r");
    char buffer[65536];
    // The counts are read and dropped until end of file, so grep can't block on a full pipe;
    // pclose then waits for it to exit.
    while (p && std::fread(buffer, 1, sizeof buffer, p) > 0) {
    }
    if (p) pclose(p);
  }
}
// The search runs in a child process, whose work this process's CPU time would not show, hence the
// wall clock.
BENCHMARK(BM_GrepRc)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
