// Building a project's scripts for a run: every module parsed and compiled
// into one program with a fresh runtime that knows the project's mechanics,
// or the list of errors and the first one in full.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/kelto_script_runtime.h"
#include "script/syntax/block_arena.h"
#include "script/syntax/parser.h"
#include "script/compiler/program.h"
#include "script/syntax/symbol_table.h"

namespace kelto_script {

inline constexpr std::uint64_t kProjectSymbolBlock = 0x4000;
inline constexpr std::uint64_t kProjectArenaBlock = 0x800000;

// Everything a run of the project needs. Members are destroyed bottom up:
// the runtime before the program it runs, the trees before their arena.
struct CompiledProject {
  // The module texts the diagnostics' views point into.
  std::vector<std::string> sources;
  std::unique_ptr<SymbolTable> symbols;
  std::unique_ptr<BlockArena> arena;
  std::vector<ParseResult> parsed;  // module order
  std::unique_ptr<Program> program;
  std::unique_ptr<KeltoScriptRuntime> runtime;
  std::vector<std::string> warnings;  // the mechanics list's problems, in order
  std::uint64_t module_count = 0;
};

// The first error of a failed build.
struct CompileFailure {
  std::string file;  // module + ".py"; empty when no module is named
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::string message;
  std::string source_line;

  // Writes this failure into a run's error record as a SyntaxError; nothing
  // for a null record.
  void fill_script_error(ScriptError* out) const;
};

// Modules by name (without ".py"), walked in the map's order. Null on
// failure; error (when given) then gets one line per error, and failure
// (when given) is reset on every call and filled with the first error.
std::unique_ptr<CompiledProject> compile_project(const std::map<std::string, std::string>& modules,
                                                 std::string* error, CompileFailure* failure,
                                                 std::string_view settings);

}  // namespace kelto_script
