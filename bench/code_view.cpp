// The code view on a 10,000-line script with highlighting and problems on:
// a typed character to its new frame (the check waits for a pause, so it is
// not in the frame), the same with the completion list open, the refresh of
// the completion list that one keystroke runs (a name, and an argument of a
// call, whose names from every script are gathered again after the edit),
// scrolling by a page, and the check itself after a pause.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/code/code_view.h"

namespace {

constexpr int kLines = 10000;

std::string scriptText() {
  std::string text = "SPEED = 3\n\n";
  for (int i = 0; i < kLines / 4; ++i) {
    text += "def step_" + std::to_string(i) + "(e, by=SPEED):\n";
    text += "    e.x += by * time.dt  # move\n";
    text += "    if e.x > screen.width:\n";
    text += "        e.x = undefined_" + std::to_string(i % 7) + "\n";
  }
  return text;
}

struct Fixture {
  klu::code::CodeView view;
  double time = 0;
  Fixture() {
    view.attach(1, nullptr);
    view.setSize(900, 700);
    view.setFocused(true);
    view.setText(scriptText());
    view.frame(time);  // checked once: problems on every fourth line
    view.goToLine(kLines / 2, 8);
    view.frame(time += 0.016);
  }
};

void BM_TypeCharacterToFrame(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.view.insertText("x", 1);
    benchmark::DoNotOptimize(f.view.frame(f.time += 0.0001));
    // The same line each time: the typed character goes again, untimed.
    state.PauseTiming();
    f.view.editAction(0);
    f.view.frame(f.time += 0.0001);
    state.ResumeTiming();
  }
  state.counters["problems"] = double(f.view.problems.size());
}
BENCHMARK(BM_TypeCharacterToFrame)->Unit(benchmark::kMicrosecond);

// A name being typed in the middle of the script: "st" offers the script's
// 2,500 step functions, the best twelve of them, and str.
void typeName(Fixture& f) {
  f.view.goToLine(kLines / 2 + 1, 0);
  f.view.buffer.moveLineEnd(false);
  f.view.insertText("\n", 1);
  f.view.insertText("st", 2);
  f.view.frame(f.time += 0.016);
}

void BM_TypeCharacterToFrameWithCompletions(benchmark::State& state) {
  Fixture f;
  typeName(f);
  const KLUEvent backspace = [] {
    KLUEvent e{};
    e.type = klu::kEventKeyDown;
    e.keyCode = klu::kKeyBackspace;
    return e;
  }();
  size_t shown = 0;
  for (auto _ : state) {
    f.view.insertText("e", 1);
    benchmark::DoNotOptimize(f.view.frame(f.time += 0.0001));
    shown = f.view.completions.size();
    state.PauseTiming();
    f.view.handleEvent(&backspace);
    f.view.frame(f.time += 0.0001);
    state.ResumeTiming();
  }
  if (shown == 0) state.SkipWithError("the completion list never opened");
  state.counters["items"] = double(shown);
}
BENCHMARK(BM_TypeCharacterToFrameWithCompletions)->Unit(benchmark::kMicrosecond);

void BM_CompletionRefreshName(benchmark::State& state) {
  Fixture f;
  typeName(f);
  for (auto _ : state) {
    f.view.updateCompletions();
    benchmark::DoNotOptimize(f.view.completions.data());
  }
  if (f.view.completions.empty()) state.SkipWithError("nothing offered");
}
BENCHMARK(BM_CompletionRefreshName)->Unit(benchmark::kMicrosecond);

void BM_CompletionRefreshArgumentAfterEdit(benchmark::State& state) {
  Fixture f;
  f.view.setProjectFile("enemies.py", "def start():\n    world.spawn(name='boss', health=3)\n");
  f.view.goToLine(kLines / 2 + 1, 0);
  f.view.buffer.moveLineEnd(false);
  f.view.insertText("\n", 1);
  f.view.insertText("world.get(", 10);
  f.view.frame(f.time += 0.016);
  for (auto _ : state) {
    // A keystroke changed the text: the names of the scripts are gathered anew.
    f.view.argumentNamesValid = false;
    f.view.updateCompletions();
    benchmark::DoNotOptimize(f.view.completions.data());
  }
  if (f.view.completions.empty()) state.SkipWithError("nothing offered");
  state.counters["items"] = double(f.view.completions.size());
}
BENCHMARK(BM_CompletionRefreshArgumentAfterEdit)->Unit(benchmark::kMicrosecond);

void BM_ScrollPage(benchmark::State& state) {
  Fixture f;
  float page = f.view.textAreaHeight();
  for (auto _ : state) {
    f.view.textScrollY += page;
    if (f.view.textScrollY > 150000) f.view.textScrollY = 0;
    f.view.relayout = 1;
    benchmark::DoNotOptimize(f.view.frame(f.time += 0.016));
  }
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMicrosecond);

void BM_CheckAfterPause(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.view.checkedRevision = 0;
    f.view.checkScript();
  }
}
BENCHMARK(BM_CheckAfterPause)->Unit(benchmark::kMillisecond);

}  // namespace
