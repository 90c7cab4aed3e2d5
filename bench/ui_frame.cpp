// frame() of a still view of 500 elements in five groups, each group drawn
// into its own layer keyed by its state key, and of the same view after a
// hover change. Heap calls are counted through the view's allocator and the
// frame arena's block list.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/counting_allocator.h"
#include "ui/theme/theme_colours.h"
#include "ui/view/view.h"

namespace {

class GridView : public klu::View {
 public:
  static constexpr int kGroups = 5;
  static constexpr int kPerGroup = 100;

  void layout() override {
    char id[32], label[32];
    for (int g = 0; g < kGroups; ++g) {
      for (int i = 0; i < kPerGroup; ++i) {
        std::snprintf(id, sizeof id, "cell.%d.%d", g, i);
        std::snprintf(label, sizeof label, "Cell %d", i);
        float x = 10.0f + (i % 10) * 80, y = 10.0f + g * 200 + (i / 10) * 20;
        int e = elements.add(-1, klu::kRoleButton, id, label, x, y, x + 76, y + 18, klu::kActionPress);
        elements[e].group = g;
      }
    }
    contentHeight = 1000;
  }

  void draw(double) override {
    for (int g = 0; g < kGroups; ++g) {
      bool changed;
      klu::CommandBuffer* list = layer(g, stateKey(g), 0, nullptr, &changed);
      if (!changed) continue;
      for (const klu::Element& e : elements) {
        if (e.group != g) continue;
        klu::ElementState s = elementState(e);
        list->rect(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 4,
                   s.hovered ? theme[klu::kFillHover] : theme[klu::kFill]);
        list->text(e.rect.left + 4, e.rect.bottom - 4, 0, 11, 0, elements.text(e.label), theme[klu::kText]);
      }
    }
  }
};

size_t blocks(const Arena& a) {
  size_t n = 0;
  for (ArenaBlock* b = a.first; b; b = b->next) ++n;
  return n;
}

void BM_StillFrame(benchmark::State& state) {
  CountingAllocator counter;
  GridView view;
  view.attach(0, nullptr, &counter.record);
  view.setSize(820, 1000);
  view.frame(0);
  view.frame(0);
  uint64_t calls = counter.calls;
  size_t arenaBlocks = blocks(view.frameArenaForTests());
  uint32_t redraws = view.layerRedraws;
  double t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(view.frame(t += 1.0 / 60));
  }
  state.counters["heap_calls"] = double(counter.calls - calls + (blocks(view.frameArenaForTests()) - arenaBlocks));
  state.counters["redraws"] = double(view.layerRedraws - redraws);
}
BENCHMARK(BM_StillFrame);

void BM_FrameAfterHover(benchmark::State& state) {
  CountingAllocator counter;
  GridView view;
  view.attach(0, nullptr, &counter.record);
  view.setSize(820, 1000);
  view.frame(0);
  uint32_t redraws = view.layerRedraws;
  double t = 0;
  int step = 0;
  uint64_t calls = counter.calls;
  for (auto _ : state) {
    // Alternate between two cells of group 0 so every frame follows a hover change.
    KLUEvent hover{};
    hover.type = klu::kEventHover;
    hover.x = (step++ & 1) ? 100 : 20;
    hover.y = 15;
    view.handleEvent(&hover);
    benchmark::DoNotOptimize(view.frame(t += 1.0 / 60));
  }
  state.counters["heap_calls"] = double(counter.calls - calls);
  state.counters["redraws_per_frame"] =
      benchmark::Counter(double(view.layerRedraws - redraws), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameAfterHover);

}  // namespace
