// The tilemap pane on a full 256 x 256 map at zoom 2: one pointer record of
// a Pencil stroke through to the frame it asks for, and a whole 1920 x 1080
// frame of the map drawn anew.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/picture/png_image.h"
#include "ui/tilemap/tilemap_view.h"

namespace {

using klu::tilemap::TilemapView;

struct BigMap {
  TilemapView view;
  double clock = 0;

  BigMap() {
    view.attach(8, nullptr);
    view.setSize(1920, 1080);
    klu::tilemap::TilemapDocument map;
    map.reset(256, 256, 16);
    map.image = "tiles";
    for (size_t i = 0; i < map.cells.size(); ++i) map.cells[i] = {int16_t(i % 8), int16_t(i / 8 % 4), 0, 1};
    const std::string text = map.toJson();
    view.loadText(text.data(), unsigned(text.size()));
    std::vector<uint32_t> pixels(128 * 64);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x336699FFu + uint32_t(i % 128) * 0x010000u;
    const std::vector<uint8_t> png = klu::encodePng(pixels.data(), 128, 64);
    view.setTilesetPicture(png.data(), int(png.size()));
    frame();
    view.zoom = 2;
    frame();
  }
  const KLUFrame* frame() {
    clock += 1.0 / 60;
    return view.frame(clock);
  }
  KLUEvent at(int32_t type, int row, int column) const {
    KLUEvent e{};
    e.type = type;
    e.x = view.originX + (float(column) + 0.5f) * 32;
    e.y = view.originY + (float(row) + 0.5f) * 32;
    e.clickCount = 1;
    return e;
  }
};

void BM_PaintMoveToFrame(benchmark::State& state) {
  BigMap m;
  // Cells about the map's centre, which is the view's; each move reaches a
  // cell not yet painted with the stamp, row by row, the stamp changing after
  // every sweep of the map.
  KLUEvent e = m.at(klu::kEventPointerDown, 128, 110);
  m.view.handleEvent(&e);
  int cell = 128 * 256 + 110;
  size_t strokes = 1;
  for (auto _ : state) {
    if (++cell == 256 * 256) {
      state.PauseTiming();
      e = m.at(klu::kEventPointerUp, 255, 255);
      m.view.handleEvent(&e);
      m.view.document.stampColumn ^= 1;
      m.frame();
      cell = 0;
      e = m.at(klu::kEventPointerDown, 0, 0);
      m.view.handleEvent(&e);
      ++strokes;
      state.ResumeTiming();
    }
    e = m.at(klu::kEventPointerDrag, cell / 256, cell % 256);
    m.view.handleEvent(&e);
    benchmark::DoNotOptimize(m.frame());
  }
  e = m.at(klu::kEventPointerUp, cell / 256, cell % 256);
  m.view.handleEvent(&e);
  if (m.view.document.undoSteps.size() != strokes) state.SkipWithError("a stroke was not one step");
}
BENCHMARK(BM_PaintMoveToFrame)->Unit(benchmark::kMicrosecond);

void BM_FullViewFrame(benchmark::State& state) {
  BigMap m;
  for (auto _ : state) {
    ++m.view.document.generation;  // the map's layers are drawn anew
    m.view.redraw = 1;
    benchmark::DoNotOptimize(m.frame());
  }
}
BENCHMARK(BM_FullViewFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
