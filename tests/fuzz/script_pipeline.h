// The front end as the fuzz targets drive it over a package of module
// sources: tokenize, parse, check and compile; a program the compiler lets
// run must pass the verifier, and no diagnostic may say that it failed it.
// A package without errors then runs its module bodies and main.start()
// under a small instruction budget and frame-memory cap, in the quick loop
// and in the exact one, which must agree.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/syntax/block_arena.h"
#include "script/checker/checker.h"
#include "script/compiler/compiler.h"
#include "script/compiler/disassembler.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "script/syntax/tokenizer.h"
#include "script/compiler/verifier.h"
#include "script/vm/vm.h"

namespace kelto_fuzz {

// Stops the process (the fuzzer's signal of a fault) when the condition fails.
inline void require(bool condition) {
  if (!condition) abort();
}

// What running the module bodies and main.start() gave: each call's value
// or failure with its traceback, and the printed lines. `exact` runs the
// bytecode one instruction at a time (a step observer is set); `budget` is
// set when a call ran out of its instructions.
inline std::string runProgram(const kelto_script::Program& program, bool exact, bool* budget) {
  using namespace kelto_script;
  VMLimits limits;
  limits.instruction_budget = 20000;
  limits.frame_bytes = 1 << 20;
  VM vm(program, 0x10000, limits);
  if (exact) vm.set_step_observer([](void*, const VM&) { return false; }, nullptr);
  std::string outcome;
  const auto note = [&](const RunResult& r) {
    *budget |= r.failure.kind == kFailError;
    outcome += r.ok() ? "ok " + vm.value_repr(r.value) : r.failure.message;
    for (const TraceEntry& e : r.failure.trace) {
      outcome += "\n" + e.function + ":" + std::to_string(e.line);
      for (const auto& [name, value] : e.locals) outcome += " " + name + "=" + value;
    }
    outcome += "\n";
  };
  const RunResult top = vm.run_modules();
  note(top);
  if (top.ok() && vm.has_global("main.start")) note(vm.call_by_name("main.start", {}));
  for (const std::string& line : vm.printed_lines()) outcome += "> " + line + "\n";
  vm.end_frame();
  return outcome;
}

// `sources` are (module name, text) pairs in package order; the first
// module's rules are the mechanic rules when `mechanic` is set.
inline void compilePackage(const std::vector<std::pair<std::string, std::string_view>>& sources,
                           bool mechanic) {
  using namespace kelto_script;
  SymbolTable symbols(16384);
  BlockArena arena(262144, true);
  std::vector<PackageModule> modules;
  bool errors = false;
  for (const auto& [name, text] : sources) {
    TokenizeResult tokens = tokenize(text, symbols);
    require(!tokens.tokens.empty() && tokens.tokens.back().kind == TokenKind::end_of_file);
    for (const Diagnostic& d : tokens.diagnostics) errors |= !is_warning(d.code);
    ParseResult parsed = parse_tokens(tokens.tokens, symbols, arena);
    require(parsed.module != nullptr);
    for (const Diagnostic& d : parsed.diagnostics) errors |= !is_warning(d.code);
    modules.push_back(PackageModule{name, parsed.module});
  }
  CheckOptions options;
  if (mechanic) options.mechanic_modules.push_back(sources.front().first);
  options.target_version = "1.0";
  errors |= check(modules, symbols, options).errors > 0;

  const Program program = compile(modules, symbols);
  for (const Diagnostic& d : program.diagnostics) {
    if (d.code != 43) continue;
    for (std::uint8_t code = 1; code <= 12; ++code) require(d.text != verify_error_text(code));
  }
  if (!program.diagnostics.empty()) return;
  require(verify_program(program).ok());
  disassemble_program(program);
  if (errors) return;

  // Both loops must agree, unless the budget (which each counts its own
  // way) ran out in either.
  bool budget = false;
  const std::string quick = runProgram(program, false, &budget);
  const std::string exact = runProgram(program, true, &budget);
  require(budget || quick == exact);
}

}  // namespace kelto_fuzz
