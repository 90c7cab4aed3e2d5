// The front end as the fuzz targets drive it over a package of module
// sources: tokenize, parse, check and compile; a program the compiler lets
// run must pass the verifier, and no diagnostic may say that it failed it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/block_arena.h"
#include "script/checker.h"
#include "script/compiler.h"
#include "script/disassembler.h"
#include "script/parser.h"
#include "script/symbol_table.h"
#include "script/tokenizer.h"
#include "script/verifier.h"

namespace kelto_fuzz {

// Stops the process (the fuzzer's signal of a fault) when the condition fails.
inline void require(bool condition) {
  if (!condition) abort();
}

// `sources` are (module name, text) pairs in package order; the first
// module's rules are the mechanic rules when `mechanic` is set.
inline void compilePackage(const std::vector<std::pair<std::string, std::string_view>>& sources,
                           bool mechanic) {
  using namespace kelto_script;
  SymbolTable symbols(16384);
  BlockArena arena(262144, true);
  std::vector<PackageModule> modules;
  for (const auto& [name, text] : sources) {
    TokenizeResult tokens = tokenize(text, symbols);
    require(!tokens.tokens.empty() && tokens.tokens.back().kind == TokenKind::end_of_file);
    ParseResult parsed = parse_tokens(tokens.tokens, symbols, arena);
    require(parsed.module != nullptr);
    modules.push_back(PackageModule{name, parsed.module});
  }
  CheckOptions options;
  if (mechanic) options.mechanic_modules.push_back(sources.front().first);
  options.target_version = "1.0";
  check(modules, symbols, options);

  const Program program = compile(modules, symbols);
  for (const Diagnostic& d : program.diagnostics) {
    if (d.code != 43) continue;
    for (std::uint8_t code = 1; code <= 11; ++code) require(d.text != verify_error_text(code));
  }
  if (program.diagnostics.empty()) {
    require(verify_program(program).ok());
    disassemble_program(program);
  }
}

}  // namespace kelto_fuzz
