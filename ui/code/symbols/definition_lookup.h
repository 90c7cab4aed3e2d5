// Jump to Definition's two halves that need no view: the name at a column
// of a line (with the module or type written before it), and where that
// name is defined among the project's script modules, following the
// script's imports as Kelto Script binds names, and the engine API.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/code/symbols/symbol_index.h"

namespace klu::code {

struct NameAtColumn {
  std::string name;       // empty when there is no name
  std::string qualifier;  // the name before a "." in front of it; empty when none
  int start = 0, end = 0; // byte columns on the line, end exclusive
};

// A caret just after a word counts as on it; numbers and keywords are no names.
NameAtColumn nameAtColumn(std::string_view line, int column);

// No, one or several places; `current` is the index of the script the name is written in.
std::vector<Symbol> resolveDefinition(const std::vector<ModuleSummary>& modules, size_t current,
                                      const std::string& name, const std::string& qualifier);

}  // namespace klu::code
