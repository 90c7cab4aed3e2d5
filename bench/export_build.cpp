// Exporting a 20 MB project: the package read, the runtime and notice found
// and supplied from a runtimes folder, the build made and the archive
// written, for the web build and for the desktop build.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <random>
#include <string>
#include <vector>

#include "shells/desktop/export/export_step.h"
#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_writer.h"

namespace {

// The generator is seeded by the caller, so the same seed and size give the same bytes in every
// run, and random bytes leave a compressor almost nothing to gain. Each byte is the low 8 bits of
// one 32-bit draw.
std::vector<uint8_t> noise(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) b = uint8_t(random());
  return bytes;
}

struct Fixture {
  std::string root;
  std::vector<uint8_t> package;
  klshell::ExportPlaces places;

  Fixture() {
    // mkdtemp writes the folder's final name over the X's, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char name[] = "/tmp/kelto-bench-export-XXXXXX";
    root = mkdtemp(name);
    std::vector<klu::ZipEntry> files;
    const std::string settings = R"({"title":"Big Game","meta":{"projectID":"P"}})";
    files.push_back({"settings.keltoproj", std::vector<uint8_t>(settings.begin(), settings.end())});
    // 160 pictures and sounds of 128 KiB: 20 MiB of assets, a main.py and side files.
    for (int i = 0; i < 160; ++i) {
      // Using i as the seed makes each asset's content different; odd i gives a .png, even i a
      // .wav.
      files.push_back({"art/sprite" + std::to_string(i) + (i % 2 ? ".png" : ".wav"), noise(128 << 10, uint32_t(i))});
      const std::string meta = R"({"animations":[{"name":"run","fps":8,"tiles":[0,1,2,3]}]})";
      files.push_back({"art/sprite" + std::to_string(i) + ".meta.json", std::vector<uint8_t>(meta.begin(), meta.end())});
    }
    const std::string main = "def update():\n    pass\n";
    files.push_back({"main.py", std::vector<uint8_t>(main.begin(), main.end())});
    package = klu::writeStoredZip(files, 0);
    // Names carry a subfolder, which must exist before the write: for "WebFull/kelto.js" the path
    // is cut at its last slash and root/rt/WebFull is ensured first. With the fixed seed 7, a
    // smaller file is a prefix of a larger one.
    const auto put = [&](const std::string& name, size_t size) {
      const std::vector<uint8_t> bytes = noise(size, 7);
      klshell::ensureFolder((root + "/rt/" + name).substr(0, (root + "/rt/" + name).find_last_of('/')));
      klshell::writeFileSafely(root + "/rt/" + name, bytes.data(), bytes.size(), nullptr);
    };
    // Runtime files of about their real sizes.
    put("WebFull/kelto.js", 200 << 10);
    put("WebFull/kelto.wasm", 3 << 20);
    put("WebFull/index.html", 4 << 10);
    put("Linux/KeltoPlayer", 12 << 20);
    put("Linux/libcrypto.so.3", 4600 << 10);
    put("Linux/libstb.so.0", 450 << 10);
    put("Linux/libxmp.so.4", 510 << 10);
    put("Linux/libzip.so.4", 115 << 10);
    klshell::ensureFolder(root + "/res");
    const std::vector<uint8_t> notice = noise(340 << 10, 9);
    klshell::writeFileSafely(root + "/res/export-licenses.txt", notice.data(), notice.size(), nullptr);
    places = {"", root + "/rt", root + "/res"};
  }
};

void exportBuild(benchmark::State& state) {
  // Built on the first call and shared by both kinds, so its cost stays outside the timed loop.
  static Fixture fixture;
  const int kind = int(state.range(0));
  for (auto _ : state) {
    KLUExportJob* job = klshell::startExport(kind, fixture.package, 1700000000, "", fixture.places);
    std::string error;
    // A failure is reported but does not leave the loop body, so the job is still freed below.
    // Each iteration writes to the same out.zip.
    if (!klshell::writeExportArchive(job, fixture.root + "/out.zip", &error)) state.SkipWithError(error.c_str());
    klu_export_free(job);
  }
  // Counts the package read, not the archive written, so both kinds are measured against the same
  // input size.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.package.size()));
  state.SetLabel(kind == 0 ? "web" : "desktop");
}

BENCHMARK(exportBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
