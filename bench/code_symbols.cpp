// The code view's links to the project: the symbol index of a 100-script
// project built from scratch (every script split, highlighted and scanned)
// and brought up to date after a keystroke in the open script (only this
// file is read again), with the list Jump to Symbol offers; and the first
// frame of a completion list whose row shows a 512 x 512 sprite, picture
// decoded and cut on the spot.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "ui/code/code_view.h"
#include "ui/code/symbols/symbol_index.h"

namespace {

constexpr int kScripts = 100;

std::string moduleText(int n) {
  std::string text = "from helpers import clamp\nimport enemies as foes\n\nSPEED_" + std::to_string(n) + " = 3\n\n";
  for (int i = 0; i < 10; ++i) {
    text += "def step_" + std::to_string(n) + "_" + std::to_string(i) + "(e, by=1):\n";
    text += "    e.x += by * time.dt  # move\n";
    text += "    if e.x > screen.width:\n";
    text += "        e.x = clamp(e.x, 0, 320)\n\n";
  }
  text += "class Bat_" + std::to_string(n) + ":\n    speed = 2\n";
  return text;
}

struct Project {
  klu::code::CodeView view;
  double time = 0;
  Project() {
    view.attach(1, nullptr);
    view.setSize(900, 700);
    view.setFocused(true);
    view.setText(moduleText(0));
    for (int n = 1; n < kScripts; ++n) {
      const std::string text = moduleText(n);
      view.setProjectFile("script_" + std::to_string(n) + ".py", text.c_str());
    }
    view.frame(time);
    view.goToLine(7, 0);
  }
};

void BM_SymbolIndexBuild(benchmark::State& state) {
  Project p;
  const std::string changed = moduleText(99) + "\n";
  size_t symbols = 0;
  for (auto _ : state) {
    // A script of the project changed: every other module is read again.
    p.view.setProjectFile("script_99.py", changed.c_str());
    size_t thisFile = 0;
    const std::vector<klu::code::ModuleSummary> modules = p.view.moduleIndex(&thisFile);
    symbols = klu::code::allSymbols(modules, thisFile).size();
    benchmark::DoNotOptimize(symbols);
  }
  state.counters["symbols"] = double(symbols);
}
BENCHMARK(BM_SymbolIndexBuild)->Unit(benchmark::kMillisecond);

void BM_SymbolIndexAfterAnEdit(benchmark::State& state) {
  Project p;
  p.view.moduleIndex();
  size_t symbols = 0;
  for (auto _ : state) {
    p.view.insertText("x", 1);
    size_t thisFile = 0;
    const std::vector<klu::code::ModuleSummary> modules = p.view.moduleIndex(&thisFile);
    symbols = klu::code::allSymbols(modules, thisFile).size();
    benchmark::DoNotOptimize(symbols);
    state.PauseTiming();
    p.view.editAction(0);  // undo, so every round edits the same line
    state.ResumeTiming();
  }
  state.counters["symbols"] = double(symbols);
}
BENCHMARK(BM_SymbolIndexAfterAnEdit)->Unit(benchmark::kMicrosecond);

// The frame that first shows Sprite(" with the row of a 512 x 512 sprite:
// the PNG decoded, the first cell cut and its checkerboard built.
void BM_PreviewRowOfA512Sprite(benchmark::State& state) {
  std::vector<uint32_t> pixels(512 * 512);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x203040FFu + uint32_t(i % 251) * 0x01010100u;
  const std::vector<uint8_t> png = klu::encodePng(pixels.data(), 512, 512);
  klu::game::Session session;
  session.putFile("castle.png", png);
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<klu::code::CodeView>();
    view->attach(1, nullptr);
    view->setSize(900, 700);
    view->setFocused(true);
    view->setProject(&session);
    view->setText("");
    for (const char c : std::string("Sprite(\"")) view->insertText(&c, 1);
    state.ResumeTiming();
    benchmark::DoNotOptimize(view->frame(0.016));
    state.PauseTiming();
    if (view->previewCache.empty()) state.SkipWithError("the row drew no picture");
    view.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PreviewRowOfA512Sprite)->Unit(benchmark::kMillisecond);

}  // namespace
