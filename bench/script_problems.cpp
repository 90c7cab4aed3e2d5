// The script-problems pass as the code editor runs it on every edit: a
// 280-line script among 30 siblings of about 40 or 120 lines each, parsed
// and checked afresh each time. Reports milliseconds per pass, the lines
// of the package and the problems found (the script's two).
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "script/syntax/block_arena.h"
#include "script/checker/checker.h"
#include "script/syntax/parser.h"
#include "script/checker/script_problems.h"
#include "script/syntax/symbol_table.h"
#include "support/text/text_lines.h"

namespace {

constexpr int kSiblings = 30;

void add(std::string& out, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) out.append(piece);
}

std::string sibling_name(int i) { return "part" + std::to_string(i); }

// Functions of a typical sibling (about 120 lines); the script calls the
// first ones of the sibling before it.
constexpr int kSiblingFunctions = 11;

// Settings, a component and functions with loops, branches, engine calls
// and, in the first `calls` of them, calls into the sibling before it.
std::string sibling_source(int i, int functions, int calls) {
  const std::string n = std::to_string(i);
  std::string s;
  add(s, {"\"\"\"Part ", n, " of the game.\"\"\"\n"});
  add(s, {"SPEED: tune(1, 10) = 4\nCOUNT: tune(1, 50) = 8\n"});
  add(s, {"component Mover", n, ":\n    speed: float\n    target: Entity\n"});
  for (int f = 0; f < functions; ++f) {
    const std::string fn = std::to_string(f);
    add(s, {"def step", fn, "(e, dt=0.016):\n    total = 0\n"});
    add(s, {"    for k in range(COUNT):\n        if k % 3 == 0 and dt > 0:\n"});
    add(s, {"            total += k * SPEED\n        elif k > 20:\n            break\n"});
    add(s, {"    values = [v * 2 for v in range(total) if v]\n"});
    if (i > 0 && f < calls) add(s, {"    total += ", sibling_name(i - 1), ".step", fn, "(e, dt)\n"});
    add(s, {"    draw.rect(Rect(0, 0, total, len(values)), Color(1, 1, 1))\n"});
    add(s, {"    return total\n"});
  }
  return s;
}

// The script being edited: like a sibling, with calls into several of
// them, an undefined name and a module-level global to report.
std::string script_source(int calls) {
  std::string s = sibling_source(kSiblings, 24, calls);
  add(s, {"def update(dt):\n    e = world.get(1)\n    if e is None:\n        return\n"});
  for (int i = 0; i < kSiblings; i += 3) add(s, {"    ", sibling_name(i), ".step0(e, dt)\n"});
  add(s, {"    missing_name(dt)\n"});
  add(s, {"global stray\n"});
  return s;
}

std::size_t count_lines(std::string_view text) {
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

struct Project {
  klu::code::ScriptCheckContext context;
  klu::code::TextLines text;
  std::size_t lines = 0;

  explicit Project(int functions = kSiblingFunctions) {
    context.moduleName = "main";
    for (int i = 0; i < kSiblings; ++i) {
      context.siblings.push_back({sibling_name(i), sibling_source(i, functions, functions)});
      lines += count_lines(context.siblings.back().text);
    }
    context.mechanicModules = {sibling_name(0)};
    const std::string script = script_source(functions);
    text.setText(script);
    lines += count_lines(script);
  }
};

// The argument is the number of functions in each sibling.
void BM_ScriptProblems(benchmark::State& state) {
  const Project project(static_cast<int>(state.range(0)));
  const klu::code::ScriptCheckContext& context = project.context;
  const klu::code::TextLines& text = project.text;

  std::size_t problems = 0;
  for (auto _ : state) {
    const std::vector<klu::code::ScriptProblem> result = kelto_script::collect_script_problems(context, text);
    problems = result.size();
    benchmark::DoNotOptimize(result.data());
  }
  state.counters["problems"] = static_cast<double>(problems);
  state.counters["lines"] = static_cast<double>(project.lines);
}
BENCHMARK(BM_ScriptProblems)->Arg(3)->Arg(kSiblingFunctions)->Unit(benchmark::kMillisecond);

// The two halves of the pass apart: parsing the 31 modules, and checking
// them once parsed.
void BM_ScriptProblemsParseOnly(benchmark::State& state) {
  const Project project;
  const std::string script = project.text.text();
  for (auto _ : state) {
    kelto_script::SymbolTable symbols(0x4000);
    kelto_script::BlockArena arena(0x10000, true);
    benchmark::DoNotOptimize(kelto_script::parse(script, symbols, arena).module);
    for (const klu::code::SiblingScript& sibling : project.context.siblings)
      benchmark::DoNotOptimize(kelto_script::parse(sibling.text, symbols, arena).module);
  }
}
BENCHMARK(BM_ScriptProblemsParseOnly)->Unit(benchmark::kMillisecond);

void BM_ScriptProblemsCheckOnly(benchmark::State& state) {
  const Project project;
  const std::string script = project.text.text();
  kelto_script::SymbolTable symbols(0x4000);
  kelto_script::BlockArena arena(0x10000, true);
  std::vector<kelto_script::PackageModule> package;
  package.push_back({"main", kelto_script::parse(script, symbols, arena).module});
  for (const klu::code::SiblingScript& sibling : project.context.siblings)
    package.push_back({sibling.moduleName, kelto_script::parse(sibling.text, symbols, arena).module});
  kelto_script::CheckOptions options;
  options.mechanic_modules = project.context.mechanicModules;
  for (auto _ : state) benchmark::DoNotOptimize(kelto_script::check(package, symbols, options).errors);
}
BENCHMARK(BM_ScriptProblemsCheckOnly)->Unit(benchmark::kMillisecond);

}  // namespace
