// Recording the value history of a game of 1,000 module values holding
// 10,000 container items: a frame in which nothing changed, one in which a
// score and one list item changed, and the heap allocations each makes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/bench_game.h"
#include "engine/runtime/kelto_script_runtime.h"
#include "project/value_history/value_history.h"

namespace {
std::atomic<uint64_t> allocations{0};
}  // namespace

// g++ takes the counting pair below for a mismatch once it inlines them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(size_t size) {
  ++allocations;
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void* operator new[](size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

// 900 numbers and strs and 100 lists of 100 items (ints, strs and pairs);
// with `changing`, update moves the score and one list item every frame.
std::string gameSource(bool changing) {
  std::string s = "score = 0\n";
  for (int i = 0; i < 450; ++i) s += "n" + std::to_string(i) + " = " + std::to_string(i) + ".5\n";
  for (int i = 0; i < 449; ++i) s += "s" + std::to_string(i) + " = 'name " + std::to_string(i) + "'\n";
  for (int i = 0; i < 100; ++i)
    s += "l" + std::to_string(i) + " = [(k, str(k)) if k % 3 == 0 else k for k in range(100)]\n";
  s += "def update():\n    global score\n";
  s += changing ? "    score += 1\n    l7[5] = score\n" : "    pass\n";
  return s;
}

void record(benchmark::State& state, bool changing) {
  BenchGame game;
  if (!game.start(state, gameSource(changing), 2)) return;
  kelto_script::VM& vm = *game.project->runtime->vm();
  klu::game::ValueHistory history;
  uint32_t frame = 0;
  // Past the 300 frames, so that every record also trims the oldest one.
  for (; frame < 400; ++frame) {
    game.frame();
    history.record(vm, frame);
  }
  uint64_t items = 0;
  for (const klu::game::ValueTrack& track : history.tracks())
    if (const klu::game::ValueSnapshot* node = klu::game::snapshotNode(track.current)) items += node->children.size();
  if (history.tracks().size() < 1000 || items < 10000) state.SkipWithError("the game has too few values");
  uint64_t counted = 0;
  uint64_t records = 0;
  for (auto _ : state) {
    // Without changes the game need not run between records: its values
    // stay as they are.
    if (changing) {
      state.PauseTiming();
      game.frame();
      state.ResumeTiming();
    }
    const uint64_t before = allocations.load();
    history.record(vm, frame++);
    counted += allocations.load() - before;
    ++records;
  }
  state.counters["allocations_per_record"] = static_cast<double>(counted) / static_cast<double>(records);
  state.counters["values"] = static_cast<double>(history.tracks().size());
  state.counters["items"] = static_cast<double>(items);
  state.counters["history_KiB"] = static_cast<double>(history.bytes()) / 1024.0;
}

void BM_RecordUnchanged(benchmark::State& state) { record(state, false); }
void BM_RecordScoreAndOneItem(benchmark::State& state) { record(state, true); }

BENCHMARK(BM_RecordUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordScoreAndOneItem)->Unit(benchmark::kMicrosecond);

}  // namespace
