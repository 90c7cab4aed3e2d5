// The pack registry at start-up size: 300 packs and 100 mechanics registered
// from their manifests and archives; one 100 MB pack of 1,000 PNG pictures
// (time, and the bytes the registry then holds); and the project's asset
// catalogue of 5,000 assets rebuilt after one file changed.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

#include "project/catalogue/asset_catalogue.h"
#include "project/packs/manifests.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "support/zip/zip_writer.h"

namespace {

// A xorshift generator fills the square, so one seed gives the same pixels each time and the noise
// leaves little to compress. The low byte of each pixel is held at 255.
std::vector<uint8_t> noisePng(int side, uint64_t seed) {
  std::vector<uint32_t> pixels(size_t(side) * size_t(side));
  // Xorshift never leaves a state of zero; adding 1 keeps seed 0, which the big pack's first
  // picture uses, from starting there.
  uint64_t x = 0x9e3779b97f4a7c15ull * (seed + 1);
  for (uint32_t& p : pixels) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    p = uint32_t(x) | 0xFF;
  }
  return klu::encodePng(pixels.data(), side, side);
}

struct Registration {
  std::string manifest;
  std::vector<uint8_t> archive;
};

// False means the registry refused the manifest or its archive; the benchmarks turn that into an
// error.
bool registerOne(const Registration& r) {
  return klu::packs::loadManifest(reinterpret_cast<const uint8_t*>(r.manifest.data()), r.manifest.size(),
                                  r.archive.data(), r.archive.size());
}

// 300 packs of three small pictures and a sound, 100 mechanics with a cover
// and a module, titles in no order.
const std::vector<Registration>& smallRegistrations() {
  // Built on the first call and kept, so making pictures and archives stays out of the timed loop.
  static const std::vector<Registration> all = [] {
    std::vector<Registration> list;
    const std::vector<uint8_t> sprite = noisePng(16, 1), cover = noisePng(64, 2);
    for (int i = 0; i < 300; ++i) {
      // 7919 and 300 share no factor, so each number from 0 to 299 comes up once, out of order: 0,
      // 119, 238, 57 and so on.
      const std::string id = "pack-" + std::to_string((i * 7919) % 300);
      std::vector<klu::ZipEntry> files = {{"a.png", sprite}, {"b.png", sprite}, {"c.png", sprite},
                                          {"jump.wav", std::vector<uint8_t>(400, 1)}};
      list.push_back({R"({"id":")" + id + R"(","title":"Pack )" + id + R"(","author":"A"})",
                      klu::writeStoredZip(files, 0)});
    }
    for (int i = 0; i < 100; ++i) {
      // The same shuffle over 100 ids: 0, 37, 74, 11.
      const std::string id = "mech" + std::to_string((i * 37) % 100);
      const std::string module = "x = 1\n";
      std::vector<klu::ZipEntry> files = {{"cover.png", cover}, {id + ".py", {module.begin(), module.end()}}};
      list.push_back({R"({"kind":"mechanic","id":")" + id + R"(","interface":{"functions":[{"name":"go"}]}})",
                      klu::writeStoredZip(files, 0)});
    }
    return list;
  }();
  return all;
}

void BM_Register300PacksAnd100Mechanics(benchmark::State& state) {
  const std::vector<Registration>& all = smallRegistrations();
  for (auto _ : state) {
    // Clearing inside the loop makes each pass start empty, so the time includes dropping the
    // previous pass's contents. The last pass stays registered for the counters below.
    klu::packs::clear();
    for (const Registration& r : all)
      if (!registerOne(r)) state.SkipWithError("refused");
  }
  state.counters["packs"] = double(klu::packs::registry().packs.size());
  state.counters["mechanics"] = double(klu::packs::registry().mechanics.size());
}
BENCHMARK(BM_Register300PacksAnd100Mechanics)->Unit(benchmark::kMillisecond);

// Sums capacity rather than size, so spare room in the buffers counts as held. Mechanics, names
// and the containers' own overhead are left out.
uint64_t registryBytes() {
  uint64_t bytes = 0;
  for (const auto& p : klu::packs::registry().packs)
    for (const auto& f : p.files) bytes += f.bytes.capacity();
  for (const auto& p : klu::packs::registry().pictures) bytes += p.pixels.capacity();
  return bytes;
}

void BM_RegisterOne100MbPackOf1000Pngs(benchmark::State& state) {
  // Seeds 0 to 999 make every picture different, and the static keeps the archive for later calls
  // of this function.
  static const Registration big = [] {
    std::vector<klu::ZipEntry> files;
    // 160 x 160 noise compresses to about 100 KB.
    for (int i = 0; i < 1000; ++i) files.push_back({"art/p" + std::to_string(i) + ".png", noisePng(160, uint64_t(i))});
    return Registration{R"({"id":"big","title":"Big"})", klu::writeStoredZip(files, 0)};
  }();
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  for (auto _ : state) {
    klu::packs::clear();
    if (!registerOne(big)) state.SkipWithError("refused");
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  state.counters["archive_MB"] = double(big.archive.size()) / 1e6;
  // Has to be read before the clear below empties the registry.
  state.counters["held_MB"] = double(registryBytes()) / 1e6;
  // Linux gives ru_maxrss in kilobytes, hence 1e3 here against 1e6 above. It is the peak of the
  // whole process so far, so building the archive and earlier benchmarks count too.
  state.counters["peak_rss_MB"] = double(after.ru_maxrss) / 1e3;
  klu::packs::clear();
}
BENCHMARK(BM_RegisterOne100MbPackOf1000Pngs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AssetCatalogueRebuildAfterOneEditOf5000(benchmark::State& state) {
  klu::game::Session s;
  const std::vector<uint8_t> sprite = noisePng(16, 3);
  for (int i = 0; i < 5000; ++i) {
    // Every fifth picture goes under sprites/ and every tenth also gets a meta file: s1 sits at
    // the top, sprites/s5 has no meta, sprites/s10 has one. That makes 5,500 files for 5,000
    // pictures.
    const std::string stem = (i % 5 ? "" : std::string("sprites/")) + "s" + std::to_string(i);
    s.putFile(stem + ".png", sprite);
    if (i % 10 == 0) s.putText(stem + ".meta.json", R"({"gridSize":8,"animations":[{"name":"a","tiles":[0,1]}]})");
  }
  AssetCatalogue catalogue;
  // The first full build happens here, so the loop times only refreshes of a filled catalogue.
  catalogue.refresh(&s);
  std::vector<uint8_t> edited = sprite;
  uint8_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Changing the last byte keeps the size but makes the content differ from the previous pass,
    // even when n wraps from 255 to 0.
    edited.back() = ++n;
    // This path already exists, so the edit replaces a file and the number of assets stays the
    // same.
    s.putFile("s1.png", edited);
    state.ResumeTiming();
    catalogue.refresh(&s);
  }
  state.counters["entries"] = double(catalogue.entries.size());
}
BENCHMARK(BM_AssetCatalogueRebuildAfterOneEditOf5000)->Unit(benchmark::kMillisecond);

}  // namespace
