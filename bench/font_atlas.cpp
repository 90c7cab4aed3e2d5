// Building a bitmap font from a TrueType file (rasterising, packing, the
// atlas words) and loading and writing its ".font.json", the work an import
// or a Rebuild of a font does once per font.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "project/font/font_document.h"
#include "project/font/font_truetype.h"

namespace {

std::vector<uint8_t> dejaVu() {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Code points 32 to 126, then to U+024F with the extended set.
void buildAtlas(benchmark::State& state) {
  const std::vector<uint8_t> font = dejaVu();
  if (font.empty()) {
    state.SkipWithError("fonts-dejavu-core is missing");
    return;
  }
  klu::font::AtlasRequest request;
  request.size = int32_t(state.range(0));
  request.antialiasing = state.range(1) != 0;
  const uint32_t last = state.range(2) ? 0x24F : 0x7E;
  for (uint32_t c = 0x20; c <= last; ++c) request.codePoints.push_back(c);
  for (auto _ : state) {
    klu::font::FontContent out;
    benchmark::DoNotOptimize(klu::font::buildGlyphAtlas(font.data(), font.size(), request, out));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(request.codePoints.size()));
}
BENCHMARK(buildAtlas)->Args({8, 0, 0})->Args({16, 1, 0})->Args({32, 1, 1})->Unit(benchmark::kMillisecond);

void loadAndWriteDescription(benchmark::State& state) {
  const std::vector<uint8_t> font = dejaVu();
  if (font.empty()) {
    state.SkipWithError("fonts-dejavu-core is missing");
    return;
  }
  klu::font::FontDocument built;
  built.load(nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
  built.characters = {"ascii", "latin_extended"};
  built.applyEdit(built.buildFromTrueType(klu::font::FontDocument::copy(built),
                                          std::make_shared<std::vector<uint8_t>>(font), "ttf"));
  const std::string json = built.toJson();
  const std::vector<uint8_t> png = built.atlasPng();
  for (auto _ : state) {
    klu::font::FontDocument document;
    document.load(json.data(), json.size(), png.data(), png.size(), nullptr, 0, nullptr);
    benchmark::DoNotOptimize(document.toJson());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size() + png.size()));
}
BENCHMARK(loadAndWriteDescription)->Unit(benchmark::kMillisecond);

}  // namespace
