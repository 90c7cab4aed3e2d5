// Jump to Definition's two halves that need no view: the name at a column
// of a line (with the module or type written before it), and where that
// name is defined among the project's script modules and the engine API.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/code/symbol_index.h"

namespace klu::code {

struct NameAtColumn {
  std::string name;       // empty when there is no name
  std::string qualifier;  // the name before a "." in front of it; empty when none
  int start = 0, end = 0; // byte columns on the line, end exclusive
};

// A caret just after a word counts as on it; numbers and keywords are no names.
NameAtColumn nameAtColumn(std::string_view line, int column);

// One script module of the project and its top-level definitions.
struct ModuleSymbols {
  std::string name;
  std::vector<SymbolEntry> definitions;
};

// The module itself as a place to go: its first line.
SymbolEntry moduleSymbol(const std::string& module);

// Where the name is defined: the current module first, then a module of that
// name, the other modules' definitions, then the engine API. With a qualifier,
// the definition in the module it names, else the API members it owns, else
// every function or component of that name and every API symbol of it.
std::vector<SymbolEntry> resolveDefinition(const std::vector<ModuleSymbols>& modules, size_t current,
                                           const std::string& name, const std::string& qualifier);

}  // namespace klu::code
