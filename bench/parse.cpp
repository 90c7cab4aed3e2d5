// Tokenizing and parsing a generated 10,000-line module: lines per second,
// the arena bytes the tree takes, and how many heap allocations one parse
// makes beyond the arena's blocks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "script/syntax/block_arena.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "script/syntax/tokenizer.h"

namespace {

// Counts every heap allocation of the process, so a benchmark can report
// how many one iteration makes.
std::size_t g_allocations = 0;

}  // namespace

// The replacements pair malloc with free; the compiler cannot see that the
// two sides match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using kelto_script::BlockArena;
using kelto_script::SymbolTable;

// A module of typical game code: functions with loops, conditions, calls,
// attribute chains, displays and comprehensions, 10,000 lines in all.
std::string generated_module(int lines) {
  static const char* const block[] = {
      "def update_{n}(dt, speed=2.5):",
      "    \"\"\"Moves thing {n}.\"\"\"",
      "    x = player.pos.x + speed * dt - 0x1F",
      "    if x > screen.width and not paused or debug:",
      "        x = 0",
      "    elif x < 0:",
      "        x = screen.width - 1",
      "    for i, enemy in enumerate(enemies[1:]):",
      "        enemy.hit(damage=3, source=\"fire\")",
      "    values = [v * 2 for v in range(10) if v % 3]",
      "    table = {\"a\": 1, \"b\": (2, 3), \"c\": [4, 5]}",
      "    return world.spawn(Sprite(\"hero\"), x=x, y=table[\"a\"])",
      "",
      "SPEED_{n}: tune(1, 6) = 2  # speed",
      "score_{n} = 0",
      "",
  };
  constexpr int block_lines = static_cast<int>(std::size(block));
  std::string out;
  out.reserve(static_cast<std::size_t>(lines) * 40);
  for (int line = 0; line < lines; ++line) {
    std::string text = block[line % block_lines];
    const auto at = text.find("{n}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(line / block_lines));
    out += text;
    out += '\n';
  }
  return out;
}

constexpr int kLines = 10000;

const std::string& module_source() {
  static const std::string source = generated_module(kLines);
  return source;
}

void BM_TokenizeAndParse(benchmark::State& state) {
  const std::string& source = module_source();
  std::uint64_t arena_bytes = 0;
  std::size_t allocations = 0;
  for (auto _ : state) {
    SymbolTable symbols(16384);
    BlockArena arena(262144, true);
    const std::size_t before = g_allocations;
    kelto_script::ParseResult result = kelto_script::parse(source, symbols, arena);
    allocations = g_allocations - before;
    benchmark::DoNotOptimize(result.module);
    if (!result.diagnostics.empty()) state.SkipWithError("the generated module has diagnostics");
    arena_bytes = arena.bytes_used();
  }
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(kLines), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["arena_bytes"] = static_cast<double>(arena_bytes);
  state.counters["allocations"] = static_cast<double>(allocations);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_TokenizeAndParse)->Unit(benchmark::kMillisecond);

// The parser alone over tokens made once.
void BM_ParseTokens(benchmark::State& state) {
  const std::string& source = module_source();
  SymbolTable symbols(16384);
  kelto_script::TokenizeResult tokens = kelto_script::tokenize(source, symbols);
  std::size_t allocations = 0;
  for (auto _ : state) {
    BlockArena arena(262144, true);
    const std::size_t before = g_allocations;
    kelto_script::ParseResult result = kelto_script::parse_tokens(tokens.tokens, symbols, arena);
    allocations = g_allocations - before;
    benchmark::DoNotOptimize(result.module);
  }
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(kLines), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["tokens"] = static_cast<double>(tokens.tokens.size());
  state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_ParseTokens)->Unit(benchmark::kMillisecond);

}  // namespace
