// A frame of the chrome with six panes: still (no layer redrawn, no heap
// call), after a hover moves between two header buttons (one layer), and
// after a window resize (the layout pass and drawing).
#include <benchmark/benchmark.h>

#include "bench/counting_allocator.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/pane_kinds.h"

namespace {

// Builds a chrome with six panes, brings it to rest, and times frames that follow no change, a
// hover or a resize. The constructor lays out the panes, draws twice and empties the event queue,
// so the benchmarks start after the first drawing is done. Each benchmark then makes its change
// and calls frame with a rising time. Heap calls and layer redraws are running totals, so they are
// reported as differences from values read just before the loop.
struct SixPanes {
  // Declared before chrome, so it is destroyed after it: chrome holds a pointer to the record
  // inside and may still free through it while being torn down.
  CountingAllocator counter;
  klu::Chrome chrome;
  SixPanes() {
    chrome.attach(nullptr, &counter.record);
    klu::Layout& l = chrome.layout;
    l.clear();
    klu::LayoutNode* files = l.newPane(klu::kPaneFiles);
    klu::LayoutNode* code = l.newPane(klu::kPaneCode);
    klu::LayoutNode* preview = l.newPane(klu::kPanePreview);
    klu::LayoutNode* console = l.newPane(klu::kPaneConsole);
    klu::LayoutNode* outliner = l.newPane(klu::kPaneOutliner);
    klu::LayoutNode* inspector = l.newPane(klu::kPaneInspector);
    // Five splits join the six panes: files against all the rest, then the code and console pair
    // against preview, which is itself split from the outliner and inspector pair.
    l.root = l.newSplit(0, 0.17, files,
                        l.newSplit(0, 0.55, l.newSplit(1, 0.7, code, console),
                                   l.newSplit(1, 0.45, preview, l.newSplit(0, 0.5, outliner, inspector))));
    l.focused = code->pane.id;
    chrome.layoutChanged(false);
    chrome.resize(1440, 900);
    frame(0);
    frame(0);
    klu::ChromeEventOut e;
    while (chrome.nextEvent(&e)) {
    }
  }
  // The overlay is drawn separately from the chrome, so a frame's time and counts cover both.
  void frame(double t) {
    benchmark::DoNotOptimize(chrome.frame(t));
    benchmark::DoNotOptimize(chrome.overlay.frame(t));
  }
  void hover(float x, float y) {
    KLUEvent e{};
    e.type = klu::kEventHover;
    e.x = x;
    e.y = y;
    chrome.handleEvent(&e);
  }
};

void BM_ChromeStillFrame(benchmark::State& state) {
  SixPanes s;
  uint64_t calls = s.counter.calls;
  uint32_t redraws = s.chrome.layerRedraws;
  double t = 0;
  for (auto _ : state) s.frame(t += 1.0 / 60);
  // A total over the whole run, not a per-frame average, so even one heap call in thousands of
  // frames shows.
  state.counters["heap_calls"] = double(s.counter.calls - calls);
  state.counters["layers_redrawn"] = double(s.chrome.layerRedraws - redraws);
}
BENCHMARK(BM_ChromeStillFrame);

void BM_ChromeHoverChange(benchmark::State& state) {
  SixPanes s;
  const klu::Element* a = s.chrome.findElement(19, 1);  // the Code pane's split button
  const klu::Element* b = s.chrome.findElement(20, 1);  // its maximize button
  if (!a || !b) {
    state.SkipWithError("the header buttons are missing");
    return;
  }
  // The positions are copied out before the loop, so no element pointer is used once frames are
  // being drawn. The 4 units move each point inside the button's corner.
  float ax = a->rect.left + 4, ay = a->rect.top + 4, bx = b->rect.left + 4, by = b->rect.top + 4;
  uint32_t redraws = s.chrome.layerRedraws;
  uint64_t frames = 0;
  double t = 0;
  for (auto _ : state) {
    // Even rounds go to b and odd ones to a, so each hover lands on a different button from the
    // last.
    if (frames++ & 1)
      s.hover(ax, ay);
    else
      s.hover(bx, by);
    s.frame(t += 1.0 / 60);
  }
  state.counters["layers_per_frame"] = double(s.chrome.layerRedraws - redraws) / double(frames ? frames : 1);
}
BENCHMARK(BM_ChromeHoverChange)->Unit(benchmark::kMicrosecond);

void BM_ChromeResize(benchmark::State& state) {
  SixPanes s;
  uint64_t frames = 0;
  double t = 0;
  for (auto _ : state) {
    // The first round uses 1400 because the constructor left the width at 1440; alternating from
    // there makes every call a real change of size.
    s.chrome.resize((frames++ & 1) ? 1440 : 1400, 900);
    s.frame(t += 1.0 / 60);
  }
}
BENCHMARK(BM_ChromeResize)->Unit(benchmark::kMicrosecond);

}  // namespace
