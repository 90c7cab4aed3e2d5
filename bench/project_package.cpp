// A generated project of 2,000 files, 100 MB in all: packed as the
// reproducible .kelto package and written to a tmpfs file, side by side with
// `cp -r` of the same files into the tmpfs; and the asset registry of a
// project of 5,000 assets, made from scratch and refreshed after one change.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/generated_project.h"
#include "project/assets/asset_registry.h"
#include "project/session/session.h"

namespace {

using kelto_bench::fileBytes;
using kelto_bench::fileName;
using kelto_bench::kFiles;
using kelto_bench::kTotal;
// On Linux this is memory-backed, so the writes timed here don't wait on a disk.
const char* kTmpfs = "/dev/shm";

// The session is built on the first call and never deleted; later calls return the same one. The
// pack benchmark calls this ahead of its loop, so generating the files is not timed.
klu::game::Session& bigProject() {
  static klu::game::Session* session = [] {
    auto* s = new klu::game::Session();
    for (size_t i = 0; i < kFiles; ++i) s->putFile(fileName(i), fileBytes(i));
    s->putText("settings.keltoproj", "{\"title\": \"Big\"}");
    return s;
  }();
  return *session;
}

// Clears whatever an earlier run left under the same name, so the returned folder starts empty.
// Each caller needs its own name, as a second call with the same one deletes the first one's
// files.
std::string scratchDir(const char* name) {
  const std::string dir = std::string(kTmpfs) + "/kelto-bench-" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_PackReproducibleToTmpfs(benchmark::State& state) {
  klu::game::Session& s = bigProject();
  const std::string dir = scratchDir("pack");
  const std::string target = dir + "/game.kelto";
  size_t size = 0;
  for (auto _ : state) {
    const std::vector<uint8_t>& zip = s.reproduciblePackage();
    // Mode "wb" truncates, so each pass rewrites the same file. Closing it within the timed part
    // counts the flush of buffered bytes as well.
    std::FILE* f = std::fopen(target.c_str(), "wb");
    std::fwrite(zip.data(), 1, zip.size(), f);
    std::fclose(f);
    size = zip.size();
  }
  // The rate is over the project's content, not the package's size, so it compares directly with
  // the cp benchmark; the package's size is its own counter.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
  state.counters["package_bytes"] = double(size);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PackReproducibleToTmpfs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyFilesToTmpfsWithCp(benchmark::State& state) {
  // The same files as a project folder on disk, copied by cp into the tmpfs.
  const std::string source = (std::filesystem::temp_directory_path() / "kelto-bench-source").string();
  std::filesystem::remove_all(source);
  std::filesystem::create_directories(source);
  for (size_t i = 0; i < kFiles; ++i) {
    const std::vector<uint8_t> bytes = fileBytes(i);
    // The temporary stream closes at the end of this statement, so every file is complete before
    // cp first runs.
    std::ofstream(source + "/" + fileName(i), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  const std::string dir = scratchDir("cp");
  const std::string command = "cp -r '" + source + "' '" + dir + "/copy'";
  for (auto _ : state) {
    state.PauseTiming();
    // If the copy were still there, cp -r would put the source folder inside it instead of making
    // it anew.
    std::filesystem::remove_all(dir + "/copy");
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(source);
}
// The copying happens in a child process, so wall time is measured rather than this process's CPU
// time.
BENCHMARK(BM_CopyFilesToTmpfsWithCp)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr size_t kAssets = 5000;

// A project of 5,000 assets whose settings list an id for every one.
void fillAssetProject(klu::game::Session& s) {
  std::string settings = "{\"assets\": [";
  for (size_t i = 0; i < kAssets; ++i) {
    const std::string name = "sprite" + std::to_string(i) + ".png";
    s.putText(name, "png");
    if (i) settings += ",";
    // The id is made from "listed" plus the name, such as listedsprite0.png, not from the asset's
    // own path.
    settings += "{\"id\": \"" + klu::game::assetIdForPath("listed" + name) + "\", \"name\": \"" + name + "\"}";
  }
  settings += "]}";
  s.putText("settings.keltoproj", settings);
}

void BM_RegistryOpenOf5000Assets(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // A new session each pass means no registry carries over from the last one.
    auto s = std::make_unique<klu::game::Session>();
    fillAssetProject(*s);
    state.ResumeTiming();
    benchmark::DoNotOptimize(s->assets()->entries().data());
  }
}
BENCHMARK(BM_RegistryOpenOf5000Assets)->Unit(benchmark::kMillisecond);

void BM_RegistryRefreshOf5000Assets(benchmark::State& state) {
  klu::game::Session s;
  fillAssetProject(s);
  // Fetched ahead of the loop, so the first call to assets() is not timed.
  klu::game::AssetRegistry* registry = s.assets();
  size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The text counts up from "0", so the content differs on every pass; the first pass adds the
    // file and later ones replace it.
    s.putText("changed.txt", std::to_string(i++));
    state.ResumeTiming();
    registry->refresh();
    benchmark::DoNotOptimize(registry->entries().data());
  }
}
BENCHMARK(BM_RegistryRefreshOf5000Assets)->Unit(benchmark::kMillisecond);

}  // namespace
