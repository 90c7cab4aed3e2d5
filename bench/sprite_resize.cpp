// Resizing a sprite of four 512 x 512 layers with an animation, by Scale
// and by Canvas, including the undo step it records; and the Export
// sheet's layout and drawing with its export cached.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "support/picture/png_image.h"
#include "ui/sprite/sprite_view.h"

namespace {

void loadLayers(klu::sprite::SpriteDocument& d) {
  std::mt19937 rng(7);
  std::vector<uint32_t> pixels(512 * 512);
  for (uint32_t& p : pixels) p = (rng() & 0xFFFFFF00u) | 255;
  const std::vector<uint8_t> png = klu::encodePng(pixels.data(), 512, 512);
  const std::string meta = R"({"gridSize":32,"animations":[{"name":"run","fps":12,"tiles":[0,1,2,3,17,18,19,20]}]})";
  d.load(png.data(), png.size(), meta.data(), meta.size());
  for (int i = 0; i < 3; ++i) d.addLayer();
}

// Arguments: mode (1 Scale to 1024 x 1024, 0 Canvas to 700 x 300 about the centre).
void BM_Resize(benchmark::State& state) {
  klu::sprite::SpriteDocument d;
  loadLayers(d);
  const bool scale = state.range(0) == 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scale ? d.resize(1024, 1024, 1, 0) : d.resize(700, 300, 0, 4));
    state.PauseTiming();
    d.undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Resize)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One frame of the pane with the Export sheet open after a hover moved:
// layout and drawing, the export bytes served from the cache.
void BM_ExportSheetFrame(benchmark::State& state) {
  klu::sprite::SpriteView view;
  view.attach(7, nullptr);
  view.setSize(900, 700);
  loadLayers(view.document);
  view.changed();
  view.openExportSheet(klu::sprite::kExportStrip, 0);
  double t = 0;
  view.frame(t);
  for (auto _ : state) {
    view.relayout = 1;
    t += 1.0 / 60;
    benchmark::DoNotOptimize(view.frame(t));
  }
}
BENCHMARK(BM_ExportSheetFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
