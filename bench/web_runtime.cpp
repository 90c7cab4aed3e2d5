// The frame of a 1,000-entity game (step, picture, read back as the page's
// pixels) natively and in the web runtime under headless Chromium, which
// times its own frames and writes the figures to its console.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "project/session/session.h"
#include "shells/cpu_render/game_renderer.h"
#include "shells/desktop/library_files.h"
#include "tests/shells/test_support/web_page.h"

namespace fs = std::filesystem;

namespace {

const std::string kGame = std::string(KELTO_SOURCE_DIR) + "/tests/shells/web/movers";
constexpr int kWarmFrames = 3;
constexpr int kMeasuredFrames = 600;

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

// One page load timing kMeasuredFrames frames; the time is the page's own per frame.
void BM_WebFrame(benchmark::State& state) {
  std::vector<uint8_t> package;
  if (!klshell::loadFolderAsReproduciblePackage(kGame, package)) return state.SkipWithError("no game");
  std::string pattern = (fs::temp_directory_path() / "kelto-web-bench-XXXXXX").string();
  const fs::path scratch = mkdtemp(pattern.data());
  klshell::test::layOutWebBuild(scratch / "site", package);
  for (auto _ : state) {
    klshell::test::StaticServer server(scratch / "site");
    const auto visit = klshell::test::openInChromium(
        scratch / "profile", server.url("index.html?measure=" + std::to_string(kMeasuredFrames)), 320, 180,
        "measured");
    std::string figures;
    for (const std::string& line : visit.console)
      if (line.rfind("measure ", 0) == 0) figures = line;
    const size_t at = figures.find("ms_per_frame=");
    if (at == std::string::npos) {
      state.SkipWithError("the page wrote no figures");
      break;
    }
    const double ms = std::stod(figures.substr(at + 13));
    state.SetIterationTime(ms / 1000.0);
    state.counters["fps"] = 1000.0 / ms;
    const size_t step = figures.find("step_ms="), draw = figures.find("draw_ms=");
    if (step != std::string::npos) state.counters["step_ms"] = std::stod(figures.substr(step + 8));
    if (draw != std::string::npos) state.counters["draw_ms"] = std::stod(figures.substr(draw + 8));
  }
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
}
BENCHMARK(BM_WebFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace
