// Strings built and read a character at a time: `s += c` over 100,000 steps
// (on a local, on a kept global inside a function and at module level), and
// `s[i]` over every index of a 100,000-character str of non-ASCII text.
// Each should cost time linear in the steps: goal under 50 ms each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "script/compiler/compiler.h"
#include "script/syntax/block_arena.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "script/vm/heap/heap_objects.h"
#include "script/vm/vm.h"

namespace {

using namespace kelto_script;

const char* const kProgram =
    "def build(n):\n"
    "    s = ''\n"
    "    for i in range(n):\n"
    "        s += 'x'\n"
    "    return len(s)\n"
    "\n"
    "def index_all(n):\n"
    "    s = '\xc3\xa9\xe2\x82\xac' * (n // 2)\n"
    "    count = 0\n"
    "    for i in range(len(s)):\n"
    "        if s[i] == '\xe2\x82\xac':\n"
    "            count += 1\n"
    "    return count\n"
    "\n"
    "kept = ''\n"
    "\n"
    "def build_global(n):\n"
    "    global kept\n"
    "    kept = ''\n"
    "    for i in range(n):\n"
    "        kept += 'x'\n"
    "    return len(kept)\n";

// The module's own code builds the str into a global, STEPS steps.
const char* const kModuleProgram =
    "s = ''\n"
    "for i in range(STEPS):\n"
    "    s += 'x'\n";

struct Loaded {
  SymbolTable symbols{16384};
  BlockArena arena{262144, true};
  Program program;
  std::unique_ptr<VM> vm;
};

std::unique_ptr<Loaded> compile_source(const std::string& source) {
  auto loaded = std::make_unique<Loaded>();
  ParseResult parsed = parse(source, loaded->symbols, loaded->arena);
  loaded->program = compile({PackageModule{"main", parsed.module}}, loaded->symbols);
  return loaded;
}

std::unique_ptr<Loaded> load() {
  auto loaded = compile_source(kProgram);
  loaded->vm = std::make_unique<VM>(loaded->program, 0x100000);
  loaded->vm->run_modules();
  return loaded;
}

void run(benchmark::State& state, const char* function, std::int64_t expected) {
  auto loaded = load();
  VM& vm = *loaded->vm;
  for (auto _ : state) {
    const RunResult r = vm.call_by_name(function, {Value::from_int(state.range(0))});
    if (!r.ok() || r.value.as_int() != expected) {
      state.SkipWithError(r.ok() ? "wrong result" : r.failure.message.c_str());
      break;
    }
    vm.end_frame();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AppendOneCharacter(benchmark::State& state) { run(state, "main.build", state.range(0)); }
void BM_AppendToAKeptGlobal(benchmark::State& state) {
  run(state, "main.build_global", state.range(0));
}

// A fresh VM runs the module's code each time: its loop is the time, not
// making the VM or freeing it.
void BM_AppendAtModuleLevel(benchmark::State& state) {
  std::string source = kModuleProgram;
  source.replace(source.find("STEPS"), 5, std::to_string(state.range(0)));
  auto loaded = compile_source(source);
  for (auto _ : state) {
    state.PauseTiming();
    auto vm = std::make_unique<VM>(loaded->program, 0x100000);
    state.ResumeTiming();
    const RunResult r = vm->run_modules();
    const StrObject* s = as_str_object(vm->get_global("main.s"));
    if (!r.ok() || !s || s->length != state.range(0)) {
      state.SkipWithError(r.ok() ? "wrong result" : r.failure.message.c_str());
      break;
    }
    state.PauseTiming();
    vm.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_IndexNonAsciiText(benchmark::State& state) {
  run(state, "main.index_all", state.range(0) / 2);
}

BENCHMARK(BM_AppendOneCharacter)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendToAKeptGlobal)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendAtModuleLevel)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexNonAsciiText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
