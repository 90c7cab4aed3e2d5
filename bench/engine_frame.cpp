// Whole frames of a game through the real pipeline (compile_project, the
// Engine on the test platform, the runtime and the engine host): update()
// moves every entity through world.all(...), at 10,000 and 50,000 entities.
// Reported per frame: the Engine's own phase times in microseconds and the
// whole frame. Goals on one core: 4 ms at 10,000, 16 ms at 50,000.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_game.h"

namespace {

std::string spawning(int64_t count, const char* extra) {
  return "def start():\n"
         "    for i in range(" + std::to_string(count) + "):\n"
         "        world.spawn(x=i % 320, y=(i // 320) % 180" + extra + ")\n";
}

// Positions only: the attribute reads and writes of world.all().
std::string plainGame(int64_t count) {
  return spawning(count, "") +
         "def update():\n"
         "    for e in world.all():\n"
         "        e.x = e.x + 1\n"
         "        if e.x > 320:\n"
         "            e.x = 0\n"
         "        e.y = e.y + 0.5\n";
}

// A velocity component read by field for every entity of the query.
std::string componentGame(int64_t count) {
  return "component Mover:\n  dx: float\n  dy: float\n" +
         spawning(count, ", Mover={'dx': 1.0, 'dy': 0.5}") +
         "def update():\n"
         "    for e in world.all('Mover'):\n"
         "        m = e.Mover\n"
         "        e.x = e.x + m.dx\n"
         "        e.y = e.y + m.dy\n";
}

void runFrames(benchmark::State& state, std::string (*makeGame)(int64_t)) {
  BenchGame run;
  // The first frame spawns; the second settles the caches.
  if (!run.start(state, makeGame(state.range(0)), 2)) return;
  EnginePhaseTimes sum;
  for (auto _ : state) {
    run.frame();
    const EnginePhaseTimes& t = run.engine->phaseTimes;
    sum.motion += t.motion;
    sum.scripts += t.scripts;
    sum.worldStep += t.worldStep;
    sum.hitDelivery += t.hitDelivery;
    sum.drawLists += t.drawLists;
    sum.audio += t.audio;
    sum.wholeFrame += t.wholeFrame;
  }
  run.failed(state);
  auto perFrame = [](int64_t us) { return benchmark::Counter(double(us), benchmark::Counter::kAvgIterations); };
  state.counters["motion_us"] = perFrame(sum.motion);
  state.counters["scripts_us"] = perFrame(sum.scripts);
  state.counters["world_step_us"] = perFrame(sum.worldStep);
  state.counters["hits_us"] = perFrame(sum.hitDelivery);
  state.counters["draw_lists_us"] = perFrame(sum.drawLists);
  state.counters["audio_us"] = perFrame(sum.audio);
  state.counters["frame_us"] = perFrame(sum.wholeFrame);
  state.counters["entities"] = double(run.engine->world.liveCount());
}

void BM_FramePositions(benchmark::State& state) { runFrames(state, &plainGame); }
void BM_FrameComponent(benchmark::State& state) { runFrames(state, &componentGame); }

BENCHMARK(BM_FramePositions)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameComponent)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
