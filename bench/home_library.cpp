// Listing a home library of 500 projects (packages and folder projects,
// each with a cover) with their covers: cold, with an empty cover cache,
// and on refresh, when nothing changed on disk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "shells/desktop/library/library_catalogues.h"
#include "shells/desktop/library/library_files.h"
#include "shells/desktop/library/library_listing.h"
#include "shells/desktop/library/library_rows.h"
#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"

namespace {

struct Library {
  std::string folder;

  Library() {
    char pattern[] = "/tmp/kelto-bench-library-XXXXXX";
    folder = ::mkdtemp(pattern);
    std::vector<uint32_t> pixels(320 * 180);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x204080FFu + uint32_t(i % 97) * 0x01010100u;
    const std::vector<uint8_t> cover = klu::encodePng(pixels.data(), 320, 180);
    const std::string main = "def update():\n    draw.rect(0, 0, 320, 180, fill=(0.1, 0.2, 0.3))\n";
    std::vector<uint8_t> package;
    for (int i = 0; i < 500; ++i) {
      const std::string project = folder + "/Game " + std::to_string(i);
      klshell::ensureFolder(project);
      klshell::writeFileSafely(project + "/settings.keltoproj", "{}", 2, nullptr);
      klshell::writeFileSafely(project + "/main.py", main.data(), main.size(), nullptr);
      klshell::writeFileSafely(project + "/cover.png", cover.data(), cover.size(), nullptr);
      // Four in five are packages, as most people keep them.
      if (i % 5 != 0 && klshell::loadFolderAsPackage(project, package)) {
        klshell::writeFileSafely(project + ".kelto", package.data(), package.size(), nullptr);
        for (const char* name : {"/settings.keltoproj", "/main.py", "/cover.png"}) klshell::removeFile(project + name);
        klshell::removeEmptyFolder(project);
      }
    }
  }
  ~Library() { std::system(("rm -rf '" + folder + "'").c_str()); }
};

Library& library() {
  static Library instance;
  return instance;
}

// The home's rows of the library with their covers, as a refresh builds them.
size_t listWithCovers(klshell::CoverCache& cache) {
  std::map<std::string, std::string> rowPaths;
  klshell::RowSources sources;
  sources.libraryFolder = library().folder;
  size_t bytes = 0;
  for (const klshell::LibraryRow& row : klshell::libraryRows(sources, cache, rowPaths)) bytes += row.cover ? row.cover->size() : 0;
  return bytes;
}

void BM_ListLibraryCold(benchmark::State& state) {
  library();
  for (auto _ : state) {
    klshell::CoverCache cache;
    benchmark::DoNotOptimize(listWithCovers(cache));
  }
}
BENCHMARK(BM_ListLibraryCold)->Unit(benchmark::kMillisecond);

void BM_ListLibraryRefresh(benchmark::State& state) {
  klshell::CoverCache cache;
  listWithCovers(cache);
  for (auto _ : state) benchmark::DoNotOptimize(listWithCovers(cache));
}
BENCHMARK(BM_ListLibraryRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
