// Keeping a frame for time travel at 100, 1,000 and 10,000 entities, whole
// and split into its parts (the World's copy into a used slot, the memory
// estimate, the draw list), with the heap allocations a kept frame makes
// once every slot has been used; and seeking in a 1,000-entity game.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "project/session/session.h"

namespace {

std::atomic<uint64_t> allocations{0};

std::string game(int64_t entities) {
  return "component Mover:\n"
         "  dx: float\n"
         "def start():\n"
         "    for i in range(" +
         std::to_string(entities) +
         "):\n"
         "        if i % 10 == 0:\n"
         "            world.spawn(x=i % 320, y=i // 320, name='mover ' + str(i), Mover={'dx': 1})\n"
         "        else:\n"
         "            world.spawn(x=i % 320, y=i // 320, Mover={'dx': (i % 5) - 2})\n"
         "def update():\n"
         "    for e in world.all('Mover'):\n"
         "        e.x = e.x + e.Mover.dx\n"
         "    for k in range(20):\n"
         "        draw.line(k, 0, k, 10)\n";
}

// A session whose game has run past 300 frames, so every slot was used.
bool warmSession(benchmark::State& state, klu::game::Session& session, int64_t entities) {
  session.putText("main.py", game(entities));
  session.start(0);
  for (int i = 0; i < 310 && session.runState() == 1; ++i) session.step();
  if (session.runState() != 1) {
    state.SkipWithError(session.lastError().message.c_str());
    return false;
  }
  return true;
}

// The whole of keeping a frame, as the session's step does it after the
// Engine's frame (the same frame again, into its own used slot).
void BM_KeepFrame(benchmark::State& state) {
  klu::game::Session session;
  if (!warmSession(state, session, state.range(0))) return;
  session.keepFrame();
  const uint64_t before = allocations.load();
  for (auto _ : state) {
    session.keepFrame();
    benchmark::ClobberMemory();
  }
  state.counters["allocations"] =
      benchmark::Counter(double(allocations.load() - before), benchmark::Counter::kAvgIterations);
  state.counters["keptMB"] = double(session.keptBytes()) / double(1 << 20);
}
BENCHMARK(BM_KeepFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The World's copy assignment into a slot that held an earlier frame.
void BM_KeepFrameCopy(benchmark::State& state) {
  klu::game::Session session;
  if (!warmSession(state, session, state.range(0))) return;
  World slot = *session.keptWorld(session.currentFrame() - 1);
  const uint64_t before = allocations.load();
  for (auto _ : state) {
    slot = session.engine()->world;
    benchmark::ClobberMemory();
  }
  state.counters["allocations"] =
      benchmark::Counter(double(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeepFrameCopy)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_KeepFrameEstimate(benchmark::State& state) {
  klu::game::Session session;
  if (!warmSession(state, session, state.range(0))) return;
  const World& kept = *session.keptWorld(session.currentFrame());
  for (auto _ : state) benchmark::DoNotOptimize(kept.memoryEstimate());
}
BENCHMARK(BM_KeepFrameEstimate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_KeepFrameDrawList(benchmark::State& state) {
  klu::game::Session session;
  if (!warmSession(state, session, state.range(0))) return;
  KeptDrawList list;
  session.engine()->keepDrawList(&list);
  for (auto _ : state) {
    session.engine()->keepDrawList(&list);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_KeepFrameDrawList)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Seeking to every kept frame in turn and reading its World, as the
// timeline's scrubber does.
void BM_SeekKeptFrame(benchmark::State& state) {
  klu::game::Session session;
  if (!warmSession(state, session, 1000)) return;
  uint32_t first = 0, last = 0;
  session.keptRange(&first, &last);
  uint32_t frame = first;
  for (auto _ : state) {
    session.seek(frame);
    benchmark::DoNotOptimize(session.shownWorld());
    frame = frame == last - 1 ? first : frame + 1;
  }
}
BENCHMARK(BM_SeekKeptFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// The replacements pair malloc with free; the compiler cannot see that the
// two sides match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every allocation of the benchmark counts; memory comes from malloc.
void* operator new(size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
