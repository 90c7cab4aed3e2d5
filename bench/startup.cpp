// From exec to the first frame presented, under an X server of the
// benchmark's own: kelto started with "--quit-after 1" opens its window,
// presents its first frame and closes at the next turn of its loop, so one
// run is an upper bound of the start-up. `xterm -e true`, started the same
// way (its window opened, a command run, closed), is the floor of the machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "tests/shells/test_support/child_process.h"

namespace {

klshell::test::XServer& server() {
  static klshell::test::XServer x;
  return x;
}

void runTimed(benchmark::State& state, const std::vector<std::string>& argv) {
  if (!server().ok()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  std::vector<std::string> env = {server().displayVariable(), "SDL_VIDEODRIVER", "DBUS_SESSION_BUS_ADDRESS"};
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    klshell::test::Child child = klshell::test::startChild(argv, env);
    int code = child.wait(30000);
    auto end = std::chrono::steady_clock::now();
    if (code != 0) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void BM_KeltoFirstFrame(benchmark::State& state) {
  runTimed(state, {klshell::test::keltoProgram(), "--quit-after", "1", "--no-audio"});
}

void BM_XtermTrue(benchmark::State& state) { runTimed(state, {"/usr/bin/xterm", "-e", "true"}); }

}  // namespace

BENCHMARK(BM_KeltoFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_XtermTrue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
