// Checking a generated package of 50 modules (parsed once, outside the
// timing): modules per second and source bytes per second.
#include <benchmark/benchmark.h>

#include <deque>
#include <initializer_list>
#include <string_view>
#include <string>
#include <vector>

#include "script/syntax/block_arena.h"
#include "script/checker/checker.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"

namespace {

// Generates 50 script modules as text, parses them into one shared symbol table and arena, and
// times only the checker over the result. Package does all the building in its constructor, before
// the timed loop starts, so every iteration checks the same parsed modules. Apart from the first,
// each module calls into the one before it, which gives the checker cross-module names to resolve
// as well as local ones. The source size added up during building becomes the bytes-per-second
// figure.
constexpr int kModules = 50;

// The same names register the modules in Package and appear in the generated calls, so both must
// come from here or the calls would name modules that do not exist.
std::string module_name(int i) {
  std::string name = "mod";
  name.append(std::to_string(i));
  return name;
}

// Appends each piece in turn.
void add(std::string& out, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) out.append(piece);
}

// A module with settings, a component, defs that call each other and
// earlier modules, loops, comprehensions and engine calls.
std::string module_source(int i) {
  const std::string n = std::to_string(i);
  // Module 0 has no predecessor, so its name stays empty and the cross-module call below is left
  // out.
  const std::string previous = i > 0 ? module_name(i - 1) : std::string();
  std::string s;
  add(s, {"SPEED", n, ": tune(1, 10) = 3\n"});
  add(s, {"component Stats", n, ":\n    hp: int\n    pos: float\n    tag: str\n"});
  add(s, {"table = {\"a\": 1, \"b\": 2}\n"});
  for (int d = 0; d < 12; ++d) {
    const std::string f = std::to_string(d);
    // For d = 0 this is "-1", which never reaches the script because its only use is guarded by d
    // > 0.
    const std::string before = std::to_string(d - 1);
    add(s, {"def f", f, "(a, b=1, c=None):\n    total = 0\n    for x in range(a):\n"});
    add(s, {"        if x % 2 == 0 and b:\n            total += x * b\n"});
    add(s, {"        elif x > 10:\n            break\n"});
    add(s, {"    items = [y * 2 for y in range(total) if y]\n"});
    add(s, {"    e = world.get(a)\n    if e is None:\n        return 0\n"});
    add(s, {"    e.Stats", n, " = {\"hp\": 3}\n"});
    if (d > 0) add(s, {"    total += f", before, "(a, b=2)\n"});
    // The callee has the same number in the previous module: f3 of mod7 calls mod6.f3(1, 2). Calls
    // between modules only go backwards, so they form a chain without a cycle.
    if (i > 0) add(s, {"    total += ", previous, ".f", f, "(1, 2)\n"});
    add(s, {"    draw.rect(Rect(0, 0, total, SPEED", n, "), Color(1, 1, 1))\n"});
    add(s, {"    return total + len(items) + table[\"a\"]\n"});
  }
  add(s, {"def update(dt):\n    for k in table:\n        log(f\"{k} {dt}\")\n"});
  return s;
}

struct Package {
  kelto_script::SymbolTable symbols{16384};
  kelto_script::BlockArena arena{1 << 20, true};
  // A deque does not move its elements on push_back, so each text stays where it was when parse
  // was given it.
  std::deque<std::string> sources;
  std::vector<kelto_script::PackageModule> modules;
  std::size_t bytes = 0;

  Package() {
    for (int i = 0; i < kModules; ++i) {
      sources.push_back(module_source(i));
      bytes += sources.back().size();
      kelto_script::ParseResult parsed = kelto_script::parse(sources.back(), symbols, arena);
      modules.push_back(kelto_script::PackageModule{module_name(i), parsed.module});
    }
  }
};

void BM_CheckPackage(benchmark::State& state) {
  Package package;
  kelto_script::CheckOptions options;
  options.target_version = "26.7";
  std::size_t diagnostics = 0;
  for (auto _ : state) {
    kelto_script::CheckResult result = kelto_script::check(package.modules, package.symbols, options);
    // Overwritten on each pass, so the counter reports one check's diagnostics and not a sum over
    // the iterations.
    diagnostics = result.diagnostics.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["diagnostics"] = static_cast<double>(diagnostics);
  // The library multiplies this by the iterations and divides by the time: 200 iterations in one
  // second would show 10,000 modules/s.
  state.counters["modules/s"] =
      benchmark::Counter(static_cast<double>(kModules), benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(package.bytes));
}
BENCHMARK(BM_CheckPackage)->Unit(benchmark::kMillisecond);

}  // namespace
