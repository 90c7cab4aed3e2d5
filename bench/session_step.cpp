// A session step of a 1,000-entity game, split into the Engine's frame and
// what the session adds around it (input, the audio ring, draining the
// console into the run log). Both run the same game the same number of
// frames; the session's overhead is the difference of the two.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_game.h"
#include "project/session/session.h"

namespace {

const std::string kGame =
    "component Mover:\n"
    "  dx: float\n"
    "def start():\n"
    "    for i in range(1000):\n"
    "        world.spawn(x=i % 320, y=(i // 320) * 20, Mover={'dx': (i % 5) - 2})\n"
    "def update():\n"
    "    for e in world.all('Mover'):\n"
    "        e.x = e.x + e.Mover.dx\n"
    "        if e.x < 0 or e.x > 320:\n"
    "            e.Mover.dx = -e.Mover.dx\n"
    "    if time.frame % 30 == 0:\n"
    "        print('frame')\n";

constexpr int kWarmFrames = 3;

// The Engine alone, with an audio slot as the session gives it.
void BM_EngineFrame(benchmark::State& state) {
  BenchGame game;
  if (!game.start(state, kGame, kWarmFrames)) return;
  std::vector<float> audio(kAudioFramesPerUpdate * 2);
  for (auto _ : state) {
    game.engine->update(game.input, audio.data());
    benchmark::ClobberMemory();
  }
  if (game.failed(state)) return;
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The session's step: the same frame with the session's work around it.
void BM_SessionStep(benchmark::State& state) {
  klu::game::Session session;
  session.putText("main.py", kGame);
  session.start(0);
  for (int i = 0; i < kWarmFrames; ++i) session.step();
  if (session.runState() != 1) {
    state.SkipWithError(session.lastError().message.c_str());
    return;
  }
  for (auto _ : state) {
    session.step();
    benchmark::ClobberMemory();
  }
  if (session.runState() != 1) state.SkipWithError(session.lastError().message.c_str());
}
BENCHMARK(BM_SessionStep)->Unit(benchmark::kMicrosecond);

}  // namespace
