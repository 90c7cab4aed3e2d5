// The Preview's renderer on the shipped Platformer at the window's default
// size (1100 x 860, where the game's picture is 320 x 180 at 760, 173):
// each frame the game steps (untimed), then its scene is drawn and
// composited into the window's target as the window draws it; and the two
// halves apart, in the time a frame takes and the CPU time of all its threads.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "project/session/session.h"
#include "shells/cpu_render/game_renderer.h"
#include "shells/desktop/library/library_files.h"

namespace {

const std::string kGame = std::string(KELTO_SOURCE_DIR) + "/resources/projects/Platformer";
constexpr int kWindowWidth = 1100, kWindowHeight = 860;
constexpr int kPictureX = 760, kPictureY = 173, kPictureWidth = 320, kPictureHeight = 180;
constexpr int kWarmFrames = 30;

const KLUImage* lookup(void* user, int id) { return static_cast<klu::game::Session*>(user)->image(id); }

struct Platformer {
  klu::game::Session session;
  bool ok = false;
  Platformer() {
    std::vector<uint8_t> package;
    if (!klshell::loadFolderAsReproduciblePackage(kGame, package)) return;
    session.openArchive("", package.data(), uint32_t(package.size()));
    session.start(0);
    for (int i = 0; i < kWarmFrames; ++i) session.step();
    ok = session.runState() == 1;
  }
};

// `scene`, `composite`: which halves are timed.
void previewFrame(benchmark::State& state, bool scene, bool composite) {
  Platformer game;
  if (!game.ok) return state.SkipWithError("the game did not run");
  std::vector<float> target(size_t(kWindowWidth) * kWindowHeight * 4, 1.0f);
  klshell::GameRenderer renderer;
  const klshell::PixelRect clip{0, 0, kWindowWidth, kWindowHeight};
  for (auto _ : state) {
    state.PauseTiming();
    game.session.step();
    const KLUGamePicture* picture = game.session.render();
    if (!scene) renderer.renderScene(picture, lookup, &game.session);
    state.ResumeTiming();
    if (composite) {
      renderer.composite(picture, lookup, &game.session, {target.data(), kWindowWidth, kWindowHeight}, kPictureX,
                         kPictureY, kPictureWidth, kPictureHeight, clip);
    } else {
      renderer.renderScene(picture, lookup, &game.session);
    }
    benchmark::ClobberMemory();
  }
  if (game.session.runState() != 1) state.SkipWithError(game.session.lastError().message.c_str());
}

void BM_PlatformerPreviewFrame(benchmark::State& state) { previewFrame(state, true, true); }
BENCHMARK(BM_PlatformerPreviewFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
void BM_PlatformerSceneOnly(benchmark::State& state) { previewFrame(state, true, false); }
BENCHMARK(BM_PlatformerSceneOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
void BM_PlatformerCompositeOnly(benchmark::State& state) { previewFrame(state, false, true); }
BENCHMARK(BM_PlatformerCompositeOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
