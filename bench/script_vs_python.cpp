// Kelto Script against CPython and Lua 5.4: each bench/programs/*.py defines
// run(); the VM's time for one call of it is measured here, python3's time
// for the same call is taken once per program with timeit in a child
// process, and lua5.4's for the same program written in Lua
// (bench/programs/lua/<name>.lua) likewise; the table gives the ratios
// (their time / Kelto's, above 1 is faster). All three give the best of 5
// repeats, as timeit does, in processor time, so a busy machine's other
// work slows none of them more than the others. The last benchmark
// prints the table and the geometric mean.
// The two runs' results are compared too, so both sides do the same work.
// `bench_script_vs_python --calls <file.py> <n>` only loads the program and
// calls run() n times, untimed, for an instruction counter
// (bench/script_instructions.sh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "script/syntax/block_arena.h"
#include "script/compiler/compiler.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "script/vm/vm.h"

namespace {

using namespace kelto_script;
namespace fs = std::filesystem;

fs::path programs_dir() { return fs::path(KELTO_SOURCE_DIR) / "bench" / "programs"; }

std::string python_path() {
  const char* from_env = std::getenv("KELTO_PYTHON3");
  return from_env != nullptr && *from_env != '\0' ? from_env : "/usr/bin/python3";
}

std::string lua_path() {
  const char* from_env = std::getenv("KELTO_LUA");
  return from_env != nullptr && *from_env != '\0' ? from_env : "/usr/bin/lua5.4";
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A child's seconds per call of run() (best of 5 repeats) and the repr of
// its result; seconds stay 0 when the child could not run the program.
struct ChildTiming {
  double seconds = 0;
  std::string result;
};

const char* const kPythonTimer =
    "import runpy, sys, time, timeit\n"
    "ns = runpy.run_path(sys.argv[1])\n"
    "run = ns['run']\n"
    "timer = timeit.Timer(run, timer=time.process_time)\n"
    "number, _ = timer.autorange()\n"
    "best = min(timer.repeat(5, number)) / number\n"
    "print(repr(best))\n"
    "print(repr(run()))\n";

// As timeit does: calls per repeat doubled until a repeat takes 0.2 s, then
// the best of 5 repeats, in the processor time os.clock gives.
const char* const kLuaTimer =
    "dofile(os.getenv('KELTO_LUA_PROGRAM'))\n"
    "local function time(n) local t = os.clock() for _ = 1, n do run() end return os.clock() - t end\n"
    "local n = 1\n"
    "while time(n) < 0.2 do n = n * 2 end\n"
    "local best = math.huge\n"
    "for _ = 1, 5 do best = math.min(best, time(n)) end\n"
    "print(string.format('%.17g', best / n))\n";

// Runs a timer script in a child: its first line is the seconds per call,
// the rest is the result's text.
ChildTiming time_child(const std::string& command) {
  ChildTiming timing;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return timing;
  std::string out;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  if (::pclose(pipe) != 0) return timing;
  const std::size_t first = out.find('\n');
  if (first == std::string::npos) return timing;
  timing.seconds = std::strtod(out.substr(0, first).c_str(), nullptr);
  std::string rest = out.substr(first + 1);
  while (!rest.empty() && rest.back() == '\n') rest.pop_back();
  timing.result = rest;
  return timing;
}

ChildTiming time_python(const fs::path& file) {
  ::setenv("KELTO_PYTHON_TIMER", kPythonTimer, 1);
  return time_child(python_path() + " -c \"$KELTO_PYTHON_TIMER\" '" + file.string() + "' 2>/dev/null");
}

// lua5.4's seconds per call of the program's Lua form; 0 when there is none
// or it could not run.
double time_lua(const fs::path& file) {
  const fs::path lua_file = file.parent_path() / "lua" / (file.stem().string() + ".lua");
  if (!fs::exists(lua_file)) return 0;
  ::setenv("KELTO_LUA_TIMER", kLuaTimer, 1);
  ::setenv("KELTO_LUA_PROGRAM", lua_file.c_str(), 1);
  return time_child(lua_path() + " -e \"$KELTO_LUA_TIMER\" 2>/dev/null").seconds;
}

// A compiled program with its VM after the module's top level has run.
struct LoadedProgram {
  SymbolTable symbols{16384};
  BlockArena arena{262144, true};
  std::string source;
  Program program;
  std::unique_ptr<VM> vm;
  std::string problem;
};

std::unique_ptr<LoadedProgram> load(const fs::path& file) {
  auto loaded = std::make_unique<LoadedProgram>();
  loaded->source = read_file(file);
  ParseResult parsed = parse(loaded->source, loaded->symbols, loaded->arena);
  if (!parsed.diagnostics.empty()) {
    loaded->problem = "does not parse";
    return loaded;
  }
  const std::vector<PackageModule> modules{PackageModule{"main", parsed.module}};
  loaded->program = compile(modules, loaded->symbols);
  for (const Diagnostic& d : loaded->program.diagnostics)
    if (!is_warning(d.code)) loaded->problem = "does not compile";
  if (!loaded->problem.empty()) return loaded;
  loaded->vm = std::make_unique<VM>(loaded->program, 0x100000);
  const RunResult top = loaded->vm->run_modules();
  if (!top.ok()) loaded->problem = "top level failed: " + top.failure.message;
  return loaded;
}

struct Row {
  std::string name;
  double kelto_seconds = 0;
  double python_seconds = 0;
  double lua_seconds = 0;
};

std::vector<Row>& table() {
  static std::vector<Row> rows;
  return rows;
}

void run_program(benchmark::State& state, const fs::path& file, std::size_t row) {
  std::unique_ptr<LoadedProgram> loaded = load(file);
  if (!loaded->problem.empty()) {
    state.SkipWithError(loaded->problem.c_str());
    return;
  }
  VM& vm = *loaded->vm;
  const RunResult check = vm.call_by_name("main.run", {});
  if (!check.ok()) {
    state.SkipWithError(("run() failed: " + check.failure.message).c_str());
    return;
  }
  const std::string kelto_result = vm.value_repr(check.value);
  vm.end_frame();
  Row& r = table()[row];
  if (r.python_seconds == 0) {
    const ChildTiming python = time_python(file);
    if (python.seconds > 0 && python.result != kelto_result) {
      state.SkipWithError(("results differ: Kelto " + kelto_result + ", python3 " + python.result).c_str());
      return;
    }
    r.python_seconds = python.seconds;
    r.lua_seconds = time_lua(file);
  }
  for (auto _ : state) {
    const RunResult result = vm.call_by_name("main.run", {});
    benchmark::DoNotOptimize(result.value);
    vm.end_frame();
  }
}

// Reads each program's best repeat back from the benchmark's own timer, in
// this thread's processor time (the VM runs on it alone).
class TimingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "best") continue;
      for (Row& r : table())
        if (run.run_name.function_name == "script_vs_python/" + r.name)
          r.kelto_seconds = run.GetAdjustedCPUTime() /
                            benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// One ratio column's running geometric mean.
struct Mean {
  double log_sum = 0;
  int counted = 0;
  void add(double ratio) {
    log_sum += std::log(ratio);
    ++counted;
  }
  double value() const { return counted > 0 ? std::exp(log_sum / counted) : 0; }
};

void print_ratio(double other_seconds, double kelto_seconds, Mean& mean) {
  if (other_seconds <= 0) {
    std::printf(" %12s %9s", "-", "-");
    return;
  }
  mean.add(other_seconds / kelto_seconds);
  std::printf(" %12.3f %8.2fx", other_seconds * 1e3, other_seconds / kelto_seconds);
}

void print_table() {
  std::printf("\n%-18s %12s %12s %9s %12s %9s\n", "program", "kelto ms", "python ms", "vs python", "lua ms",
              "vs lua");
  Mean python;
  Mean lua;
  for (const Row& r : table()) {
    if (r.kelto_seconds <= 0) {
      std::printf("%-18s %12s\n", r.name.c_str(), "-");
      continue;
    }
    std::printf("%-18s %12.3f", r.name.c_str(), r.kelto_seconds * 1e3);
    print_ratio(r.python_seconds, r.kelto_seconds, python);
    print_ratio(r.lua_seconds, r.kelto_seconds, lua);
    std::printf("\n");
  }
  std::printf("%-18s %12s %12s %8.2fx %12s %8.2fx\n", "geometric mean", "", "", python.value(), "", lua.value());
}

}  // namespace

// Loads the program and calls run() n times; prints the last result.
int call_only(const fs::path& file, int n) {
  std::unique_ptr<LoadedProgram> loaded = load(file);
  if (!loaded->problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), loaded->problem.c_str());
    return 1;
  }
  std::string last;
  for (int i = 0; i < n; ++i) {
    const RunResult result = loaded->vm->call_by_name("main.run", {});
    if (!result.ok()) {
      std::fprintf(stderr, "%s: run() failed: %s\n", file.c_str(), result.failure.message.c_str());
      return 1;
    }
    last = loaded->vm->value_repr(result.value);
    loaded->vm->end_frame();
  }
  std::printf("%s\n", last.c_str());
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--calls") return call_only(argv[2], std::atoi(argv[3]));
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry& e : fs::directory_iterator(programs_dir(), error))
    if (e.is_regular_file() && e.path().extension() == ".py") files.push_back(e.path());
  if (error) {
    std::fprintf(stderr, "cannot read the programs in %s: %s\n", programs_dir().c_str(), error.message().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    table().push_back(Row{file.stem().string()});
    const std::size_t row = table().size() - 1;
    benchmark::RegisterBenchmark(("script_vs_python/" + file.stem().string()).c_str(),
                                 [file, row](benchmark::State& state) { run_program(state, file, row); })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("best", [](const std::vector<double>& v) {
          return *std::min_element(v.begin(), v.end());
        });
  }
  benchmark::Initialize(&argc, argv);
  TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  print_table();
  return 0;
}
