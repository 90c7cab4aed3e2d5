// The native side of the web runtime's frame figure: the 1,000-entity game's
// frame (step, picture, read back as the page's pixels) through the same
// session and game renderer the wasm carries. tools/bench-web times the same
// work in headless Chromium.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "project/session/session.h"
#include "shells/cpu_render/game_renderer.h"
#include "shells/desktop/library/library_files.h"

namespace {

const std::string kGame = std::string(KELTO_SOURCE_DIR) + "/tests/shells/web/movers";
constexpr int kWarmFrames = 3;

const KLUImage* lookup(void* user, int id) { return static_cast<klu::game::Session*>(user)->image(id); }

void BM_NativeFrame(benchmark::State& state) {
  std::vector<uint8_t> package;
  if (!klshell::loadFolderAsReproduciblePackage(kGame, package)) return state.SkipWithError("no game");
  klu::game::Session session;
  session.openArchive("", package.data(), uint32_t(package.size()));
  session.setGameWindowOpen(true);
  session.start(0);
  for (int i = 0; i < kWarmFrames; ++i) session.step();
  klshell::GameRenderer renderer;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  for (auto _ : state) {
    session.step();
    renderer.readPixels(session.render(), lookup, &session, 1, &pixels, &width, &height);
    benchmark::ClobberMemory();
  }
  if (session.runState() != 1) state.SkipWithError(session.lastError().message.c_str());
}
BENCHMARK(BM_NativeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
