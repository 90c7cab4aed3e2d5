// Whole frames of a game through the real pipeline (compile_project, the
// Engine on the test platform, the runtime and the engine host): update()
// moves every entity through world.all(...), at 10,000 and 50,000 entities;
// the update game moves 50,000 and 100,000 by their velocity components
// (goals: 8 ms and 16 ms a frame).
// Reported per frame: the Engine's own phase times in microseconds and the
// whole frame. Goals on one core: 4 ms at 10,000, 16 ms at 50,000. The
// attribute game reads and writes x, y, rotation, color and a component
// field of every entity (ten accesses each); the host-call game makes one
// builtin value per entity. Their scripts' time per access and per host
// call is reported as ns_per_access and ns_per_host_call (goal: 30 ns).
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "bench/bench_game.h"
#include "engine/host/engine_host.h"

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

// Five reads and five writes per entity: x, y, rotation, color and a field.
constexpr int kAccessesPerEntity = 10;

std::string attributeGame(int64_t count) {
  return "component Spin:\n  speed: float\n" +
         spawning(count, ", Spin={'speed': 2.0}") +
         "def update():\n"
         "    for e in world.all('Spin'):\n"
         "        s = e.Spin\n"
         "        e.x = e.x + 1\n"
         "        e.y = e.y + 0.5\n"
         "        e.rotation = e.rotation + s.speed\n"
         "        e.color = e.color\n"
         "        s.speed = 2.0\n";
}

// A game's update of every entity: position += velocity * dt from a
// component, the component's age written back, and a world.near query
// around every tenth entity.
std::string updateGame(int64_t count) {
  return "component Body:\n  vx: float\n  vy: float\n  age: float\n" +
         spawning(count, ", Body={'vx': 30.0 + i % 7, 'vy': 20.0 - i % 5, 'age': 0.0}") +
         "def update():\n"
         "    dt = time.dt\n"
         "    i = 0\n"
         "    for e in world.all('Body'):\n"
         "        b = e.Body\n"
         "        e.x = e.x + b.vx * dt\n"
         "        e.y = e.y + b.vy * dt\n"
         "        if e.x > 320:\n"
         "            e.x = 0\n"
         "        if e.y > 180:\n"
         "            e.y = 0\n"
         "        b.age = b.age + dt\n"
         "        i += 1\n"
         "        if i % 10 == 0:\n"
         "            near = world.near(e.x, e.y, 2.0)\n";
}

// One builtin constructor call per entity.
std::string hostCallGame(int64_t count) {
  return spawning(count, "") +
         "def update():\n"
         "    for e in world.all():\n"
         "        v = Vector2(1, 2)\n";
}

// This thread's CPU time: shared machines stretch the wall clock.
int64_t threadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void runFrames(benchmark::State& state, std::string (*makeGame)(int64_t), int accessesPerEntity = 0,
               bool countHostCalls = false) {
  BenchGame run;
  // The first frame spawns; the second settles the caches.
  if (!run.start(state, makeGame(state.range(0)), 2)) return;
  EnginePhaseTimes sum;
  uint64_t hostCalls = 0;
  int64_t cpuNs = 0;
  for (auto _ : state) {
    const int64_t cpuStart = threadCpuNs();
    run.frame();
    cpuNs += threadCpuNs() - cpuStart;
    if (const kelto_script::EngineHost* host = run.project->runtime->host()) hostCalls += host->builtin_call_count();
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
  // The scripts' share of the frame's CPU time, by their share of its wall time.
  const double scriptsCpuNs =
      sum.wholeFrame > 0 ? double(cpuNs) * double(sum.scripts) / double(sum.wholeFrame) : 0.0;
  state.counters["frame_cpu_us"] = benchmark::Counter(double(cpuNs) / 1000.0, benchmark::Counter::kAvgIterations);
  if (accessesPerEntity > 0)
    state.counters["ns_per_access"] =
        scriptsCpuNs / (double(state.iterations()) * double(run.engine->world.liveCount()) * accessesPerEntity);
  if (countHostCalls && hostCalls > 0) state.counters["ns_per_host_call"] = scriptsCpuNs / double(hostCalls);
}

void BM_FramePositions(benchmark::State& state) { runFrames(state, &plainGame); }
void BM_FrameComponent(benchmark::State& state) { runFrames(state, &componentGame); }
void BM_FrameAttributes(benchmark::State& state) { runFrames(state, &attributeGame, kAccessesPerEntity); }
void BM_FrameHostCalls(benchmark::State& state) { runFrames(state, &hostCallGame, 0, true); }
void BM_FrameUpdate(benchmark::State& state) { runFrames(state, &updateGame); }

BENCHMARK(BM_FramePositions)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameComponent)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAttributes)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHostCalls)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameUpdate)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
