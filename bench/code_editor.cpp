// The code editor's text buffer on a 100,000-line script: typing a character
// at the end and in the middle, undoing a 10,000-character paste, and
// finding a word. The same text, for `grep -c needle` beside it:
//   python3 -c 'import sys; [sys.stdout.write("    value_%d = compute(speed, %d)  # %s\n" % (i % 1000, i, "needle" if i % 100 == 0 else "step")) for i in range(100000)]'
#include <benchmark/benchmark.h>

#include <string>

#include "ui/code/find_state.h"
#include "ui/code/text_buffer.h"

namespace {

constexpr int kLines = 100000;

std::string scriptText() {
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    text += "    value_" + std::to_string(i % 1000) + " = compute(speed, " + std::to_string(i) + ")  # " +
            (i % 100 == 0 ? "needle" : "step") + "\n";
  }
  return text;
}

const std::string& script() {
  static const std::string text = scriptText();
  return text;
}

void typeAt(benchmark::State& state, klu::code::TextPos at) {
  klu::code::TextBuffer buffer;
  buffer.setText(script());
  buffer.moveCaret(at, false);
  buffer.moveLineEnd(false);
  // A statement of 40 characters, typed one at a time and ended with Enter,
  // so lines stay as long as a script's and runs of typing group as they would.
  const std::string_view statement = "speed = compute(speed, dt) + 1  # faster";
  size_t next = 0;
  for (auto _ : state) {
    if (next == statement.size()) {
      buffer.insertNewline();
      next = 0;
    } else {
      buffer.insertText(statement.substr(next++, 1));
    }
    benchmark::DoNotOptimize(buffer.revision);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_TypeAtEnd(benchmark::State& state) { typeAt(state, {kLines, 0}); }
BENCHMARK(BM_TypeAtEnd)->Unit(benchmark::kMicrosecond);

void BM_TypeInMiddle(benchmark::State& state) { typeAt(state, {kLines / 2, 0}); }
BENCHMARK(BM_TypeInMiddle)->Unit(benchmark::kMicrosecond);

// Enter alone: each new line shifts the lines after it.
void BM_EnterInMiddle(benchmark::State& state) {
  klu::code::TextBuffer buffer;
  buffer.setText(script());
  buffer.moveCaret({kLines / 2, 20}, false);
  for (auto _ : state) {
    buffer.insertNewline();
    state.PauseTiming();
    buffer.undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EnterInMiddle)->Unit(benchmark::kMicrosecond);

void BM_UndoPaste(benchmark::State& state) {
  klu::code::TextBuffer buffer;
  buffer.setText(script());
  std::string paste;
  while (paste.size() < 10000) paste += "    paste_line(x, y)  # pasted\n";
  paste.resize(10000);
  buffer.moveCaret({kLines / 2, 4}, false);
  buffer.replaceSelection(paste);
  for (auto _ : state) {
    if (!buffer.undo()) state.SkipWithError("nothing to undo");
    state.PauseTiming();
    buffer.redo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UndoPaste)->Unit(benchmark::kMicrosecond);

void BM_FindWord(benchmark::State& state) {
  klu::code::TextLines lines;
  lines.setText(script());
  const bool matchCase = state.range(0) != 0;
  const bool wholeWords = state.range(1) != 0;
  size_t found = 0;
  for (auto _ : state) {
    found = klu::code::findMatches(lines, "needle", matchCase, wholeWords).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["matches"] = double(found);
}
BENCHMARK(BM_FindWord)->Args({1, 0})->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

}  // namespace
