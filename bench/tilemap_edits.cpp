// The tilemap document's heavy edits: a flood fill of a whole 256 x 256 map
// kept as one undo step and undone, and saving big maps with many things.
#include <benchmark/benchmark.h>

#include "project/tilemap/tilemap_document.h"

namespace {

using namespace klu::tilemap;

void BM_FillWholeMapAndUndo(benchmark::State& state) {
  TilemapDocument map;
  map.setMapSize(256, 256, 16, 16);
  map.stampColumn = 3;
  for (auto _ : state) {
    map.beginEdit();
    map.floodFill(128, 128);
    map.commitStep();
    map.undo();
  }
  if (map.cellAt(0, 0).present) state.SkipWithError("the undo did not empty the map");
}
BENCHMARK(BM_FillWholeMapAndUndo)->Unit(benchmark::kMillisecond);

// Every cell painted and tagged, things with two properties each.
void fillMap(TilemapDocument& map, int side, int thingCount) {
  map.image = "tiles";
  map.rows = map.columns = side;
  map.cells.assign(size_t(side) * size_t(side), TilemapCell{});
  for (size_t i = 0; i < map.cells.size(); ++i)
    map.cells[i] = TilemapCell{int16_t(i % 7), int16_t(i % 5), uint8_t(i % 16), 1};
  for (int i = 0; i < thingCount; ++i) {
    ThingBody body;
    body.kind = i % 2 ? "coin" : "door";
    body.props.push_back(makeNumberProperty("value", std::to_string(i)));
    body.props.push_back(makeLinkProperty("next", (i * 7) % side, (i * 13) % side));
    map.storeThing(i / side, i % side, body);
  }
}

void BM_Save(benchmark::State& state) {
  TilemapDocument map;
  fillMap(map, int(state.range(0)), 10000);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = map.toJson();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["MB"] = double(bytes) / 1e6;
}
// 256 is the largest map the editor makes; 512 is written the same way.
BENCHMARK(BM_Save)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace
