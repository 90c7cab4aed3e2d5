// The kit board: a still frame (no redraw, no heap call) and a full redraw,
// with the draw-list size of each section's layer.
#include <benchmark/benchmark.h>

#include "bench/counting_allocator.h"
#include "support/view_generation.h"
#include "ui/kit/kit_board_view.h"

namespace {

void BM_KitBoardStill(benchmark::State& state) {
  CountingAllocator counter;
  klu::KitBoardView kit;
  kit.attach(0, nullptr, &counter.record);
  kit.setSize(800, 900);
  kit.frame(0);
  kit.frame(0);
  uint64_t calls = counter.calls;
  uint32_t redraws = kit.layerRedraws;
  double t = 0;
  for (auto _ : state) benchmark::DoNotOptimize(kit.frame(t += 1.0 / 60));
  state.counters["heap_calls"] = double(counter.calls - calls);
  state.counters["redraws"] = double(kit.layerRedraws - redraws);
}
BENCHMARK(BM_KitBoardStill);

void BM_KitBoardFullRedraw(benchmark::State& state) {
  klu::KitBoardView kit;
  kit.attach(0, nullptr);
  kit.setSize(800, 900);
  const KLUFrame* f = kit.frame(0);
  double t = 0;
  for (auto _ : state) {
    klu_invalidate_all();  // every layer is laid out and drawn again
    f = kit.frame(t += 1.0 / 60);
    benchmark::DoNotOptimize(f);
  }
  for (uint32_t i = 0; i < f->layerCount; ++i) {
    state.counters["layer" + std::to_string(f->layers[i].id) + "_commands"] = double(f->layers[i].commandCount);
  }
}
BENCHMARK(BM_KitBoardFullRedraw);

}  // namespace
