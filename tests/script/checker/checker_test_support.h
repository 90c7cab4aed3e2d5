// Helpers the checker tests share: a package parsed from source texts that
// owns everything its trees and diagnostics point into, and a one-line
// listing of each diagnostic so that cases compare whole results.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "script/syntax/block_arena.h"
#include "script/checker/checker.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"

namespace kelto_script::testing {

struct CheckPackage {
  SymbolTable symbols{16384};
  BlockArena arena{262144, true};
  std::deque<std::string> sources;  // a deque keeps each text where it is
  std::vector<PackageModule> modules;
  std::vector<Diagnostic> parse_diagnostics;

  void add(std::string name, std::string source) {
    sources.push_back(std::move(source));
    ParseResult parsed = parse(sources.back(), symbols, arena);
    for (const Diagnostic& d : parsed.diagnostics) parse_diagnostics.push_back(d);
    modules.push_back(PackageModule{std::move(name), parsed.module});
  }
  void add_without_tree(std::string name) { modules.push_back(PackageModule{std::move(name), nullptr}); }

  CheckResult run(const CheckOptions& options = {}) { return check(modules, symbols, options); }
};

// A sibling module named "player" with a global and a function to import.
inline const char* const kPlayer = "speed = 1\ndef move():\n    pass\n";

// A module's source text and the diagnostics it gives, each as describe()
// lists it.
struct DiagnosticsCase {
  const char* source;
  std::vector<std::string> expected;
};

// "code line:column text", with "@m" after the column for a module other than 0.
inline std::string describe(const Diagnostic& d) {
  std::string out = std::to_string(d.code) + " " + std::to_string(d.span.line) + ":" +
                    std::to_string(d.span.column);
  if (d.module != 0) out += "@" + std::to_string(d.module);
  out += " ";
  out += d.text;
  return out;
}

inline std::vector<std::string> describe(const CheckResult& result) {
  std::vector<std::string> out;
  for (const Diagnostic& d : result.diagnostics) out.push_back(describe(d));
  return out;
}

}  // namespace kelto_script::testing
