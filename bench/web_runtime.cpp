// The native side of the web runtime's figures: each bench game's frame
// through the same session and game renderer the wasm carries, the step and
// the picture (drawn and read back as the page's pixels) timed apart, after
// the page's 30 warm-up frames. tools/bench-web times the same work in
// headless Chromium and prints both side by side.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "project/session/session.h"
#include "shells/cpu_render/game_renderer.h"
#include "shells/desktop/library/library_files.h"

namespace {

// The games of tools/bench-web, in its order: 1,000 shapes, 3,000 sprites, a tile map with 200 bodies.
const char* const kGames[] = {"movers", "sprites", "tilemap"};
constexpr int kWarmFrames = 30;

const KLUImage* lookup(void* user, int id) { return static_cast<klu::game::Session*>(user)->image(id); }

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_NativeFrame(benchmark::State& state) {
  const std::string name = kGames[state.range(0)];
  std::vector<uint8_t> package;
  if (!klshell::loadFolderAsReproduciblePackage(std::string(KELTO_SOURCE_DIR) + "/tests/shells/web/" + name, package))
    return state.SkipWithError("no game");
  klu::game::Session session;
  session.openArchive("", package.data(), uint32_t(package.size()));
  session.setGameWindowOpen(true);
  session.start(0);
  klshell::GameRenderer renderer;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  for (int i = 0; i < kWarmFrames; ++i) {
    session.step();
    renderer.readPixels(session.render(), lookup, &session, 1, &pixels, &width, &height);
  }
  double step = 0, picture = 0;
  for (auto _ : state) {
    const double a = seconds();
    session.step();
    const double b = seconds();
    renderer.readPixels(session.render(), lookup, &session, 1, &pixels, &width, &height);
    benchmark::ClobberMemory();
    step += b - a;
    picture += seconds() - b;
  }
  if (session.runState() != 1) return state.SkipWithError(session.lastError().message.c_str());
  const double frames = double(state.iterations());
  state.counters["step_ms"] = step * 1000 / frames;
  state.counters["picture_ms"] = picture * 1000 / frames;
  state.SetLabel(name);
}
BENCHMARK(BM_NativeFrame)->DenseRange(0, 2)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
