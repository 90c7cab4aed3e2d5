// Compile speed of a generated game-sized package (20 modules, 2,000 lines)
// and of one module holding 60,000 distinct literals, where a constant table
// searched from the start for every literal would take quadratic time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "script/syntax/block_arena.h"
#include "script/compiler/compiler.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"

namespace {

using namespace kelto_script;

// 100 lines: settings, a component, and defs with loops, comprehensions,
// f-strings, calls into the other modules and component access.
std::string module_source(int m) {
  // The number keeps component names apart between modules, as in Health3 and Health4. The defs
  // are called f0 to f6 in every module.
  const std::string id = std::to_string(m);
  std::string out;
  auto add = [&out](std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces) out.append(piece);
  };
  add({"SPEED: tune(1, 10) = 4\n"});
  add({"component Health", id, ":\n    value: int\n    regen: float\n"});
  add({"names = [\"a\", \"b\", \"c\"]\n", "count = 0\n"});
  // 7 defs of 13 lines each: 91 lines.
  for (int f = 0; f < 7; ++f) {
    const std::string fn = std::to_string(f);
    add({"def f", fn, "(entity, dt, scale=2.5):\n"});
    add({"    global count\n", "    total = 0\n", "    for i in range(10):\n"});
    add({"        if i % 2 == 0 and i > ", fn, ":\n"});
    add({"            total += i * scale\n", "        elif 0 < i < 5:\n",
         "            continue\n"});
    add({"    items = [x * dt for x in range(total) if x != 3]\n"});
    add({"    entity.Health", id, ".value -= 1\n"});
    add({"    label = f\"{entity.name}: {total:>6} ({len(items)})\"\n"});
    add({"    count = count + world.spawn(label, x=", fn, ", y=dt)\n"});
    add({"    return {k: v for k, v in zip(names, items)}, lambda q: q + total\n"});
  }
  // The lines before the defs number 6 and the defs 91, so these two bring the module to 99 and
  // the loop below adds a single pass to reach 100. A longer template would make that loop add
  // nothing and the module would pass 100 lines.
  add({"def tail():\n    return [f0, f1, f2]\n"});
  while (std::count(out.begin(), out.end(), '\n') < 100) out += "pass\n";
  return out;
}

// Module 0 is named "main" and the others "mod1", "mod2" and so on; there is no "mod0".
std::string module_name(int m) {
  std::string name = "mod";
  name += std::to_string(m);
  return m == 0 ? std::string("main") : name;
}

// Holds everything a compile needs: all modules added to one Parsed share its symbol table and
// arena, and compile must be given that same table along with the modules.
struct Parsed {
  SymbolTable symbols{16384};
  BlockArena arena{262144, true};
  std::vector<std::string> sources;
  std::vector<PackageModule> modules;

  void add(std::string name, std::string source) {
    sources.push_back(std::move(source));
    // Parses the text stored in sources, since the parameter has already been moved from.
    modules.push_back(PackageModule{std::move(name), parse(sources.back(), symbols, arena).module});
  }
};

void BM_CompilePackage(benchmark::State& state) {
  Parsed package;
  for (int m = 0; m < 20; ++m)
    package.add(module_name(m), module_source(m));
  std::size_t lines = 0;
  // Counts newlines in the generated text, 20 modules of 100 lines giving 2,000, so the counter
  // follows the template if it changes.
  for (const std::string& s : package.sources) lines += std::count(s.begin(), s.end(), '\n');
  for (auto _ : state) {
    Program program = compile(package.modules, package.symbols);
    if (!program.diagnostics.empty()) state.SkipWithError("the package does not compile");
    benchmark::DoNotOptimize(program);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_CompilePackage)->Unit(benchmark::kMillisecond);

void BM_ParseAndCompilePackage(benchmark::State& state) {
  // The texts are generated once up front, which keeps string building out of the measured time.
  std::vector<std::string> sources;
  for (int m = 0; m < 20; ++m) sources.push_back(module_source(m));
  for (auto _ : state) {
    // A new symbol table and arena each round, so no names are left over from the round before.
    // Setting them up and tearing them down is timed too, as is the copy of each source that add
    // takes by value.
    Parsed package;
    for (int m = 0; m < 20; ++m) package.add(module_name(m), sources[m]);
    Program program = compile(package.modules, package.symbols);
    benchmark::DoNotOptimize(program);
  }
}
BENCHMARK(BM_ParseAndCompilePackage)->Unit(benchmark::kMillisecond);

// Parsing happens once before the loop, so only the compiler's handling of the literals is
// measured.
void BM_CompileManyLiterals(benchmark::State& state) {
  std::string source;
  // The literals run from 1000 to 60999 with no repeats, so every one needs its own entry in the
  // constant table.
  for (int i = 0; i < 60000; ++i) source += "f(" + std::to_string(1000 + i) + ")\n";
  Parsed package;
  package.add("main", source);
  for (auto _ : state) {
    Program program = compile(package.modules, package.symbols);
    // Requires exactly one constant per distinct literal; a duplicated entry or an extra constant
    // changes the count and fails the run.
    if (program.constants.size() != 60000) state.SkipWithError("constants were not shared");
    benchmark::DoNotOptimize(program);
  }
}
BENCHMARK(BM_CompileManyLiterals)->Unit(benchmark::kMillisecond);

}  // namespace
