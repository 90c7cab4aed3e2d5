// The three-way line merge of the MCP file tools on a 4,000-line file with
// 200 scattered edits (100 on each side), and its peak heap: the diff table
// of 4,001 x 4,001 cells dominates it.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "project/versions/line_merge.h"

namespace {
std::atomic<size_t> heapNow{0}, heapPeak{0};
}  // namespace

// g++ inlines these into their callers and then takes malloc's block freed
// by the replaced delete for a mismatch; the pair is one allocator.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  const size_t now = heapNow += malloc_usable_size(p);
  size_t peak = heapPeak.load();
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void operator delete(void* p) noexcept {
  if (p) heapNow -= malloc_usable_size(p);
  std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void* operator new[](size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

struct Texts {
  std::string base, ours, theirs;
};

// Code-like lines; each side edits 100 lines of its own, never neighbours.
Texts scatteredEdits() {
  std::mt19937 random(4000);
  std::vector<std::string> base, ours, theirs;
  for (int i = 0; i < 4000; ++i)
    base.push_back("    value_" + std::to_string(i % 997) + " = step(" + std::to_string(random() % 50) + ")\n");
  ours = theirs = base;
  for (int edit = 0; edit < 200; ++edit) {
    const size_t line = size_t(edit) * 20 + 5 + random() % 10;
    std::vector<std::string>& side = edit % 2 ? theirs : ours;
    side[line] = "    changed(" + std::to_string(edit) + ")\n";
  }
  Texts texts;
  for (const std::string& line : base) texts.base += line;
  for (const std::string& line : ours) texts.ours += line;
  for (const std::string& line : theirs) texts.theirs += line;
  return texts;
}

void BM_MergeScatteredEdits(benchmark::State& state) {
  const Texts texts = scatteredEdits();
  std::string merged;
  uint64_t conflict[2] = {0, 0};
  const size_t before = heapNow.load();
  heapPeak = before;
  for (auto _ : state) {
    if (!klu::mcp::mergeLines(texts.base, texts.ours, texts.theirs, &merged, conflict)) state.SkipWithError("clash");
    benchmark::DoNotOptimize(merged.data());
  }
  state.counters["peak_heap_MB"] = double(heapPeak.load() - before) / 1e6;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1e3;
}
BENCHMARK(BM_MergeScatteredEdits)->Unit(benchmark::kMillisecond);

}  // namespace
