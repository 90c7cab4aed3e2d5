// Everything a project can name, as Jump to Symbol lists it and Jump to
// Definition resolves it: the summary of each script module (its
// definitions and imports), the one symbol record both features show and go
// to, and the engine API's symbols read from the help's reference contents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/code/assist/definitions.h"
#include "ui/code/assist/imports.h"

namespace klu::code {

struct ModuleSummary {
  std::string name;  // the script module, such as "main"
  std::vector<Definition> definitions;
  std::vector<ImportEntry> imports;
};

struct Symbol {
  std::string name;
  std::string owner;  // an API member's type or module; empty otherwise
  SymbolKind kind = SymbolKind::Function;
  uint8_t api = 0;     // 1 for the engine API
  std::string module;  // a project symbol's module
  int32_t line = 0;    // 0-based; 0 for modules and API symbols
  std::string helpPage;  // an API symbol's "reference/..." page

  std::string qualifiedName() const { return owner.empty() ? name : owner + "." + name; }
};

Symbol definitionSymbol(const ModuleSummary& module, const Definition& definition);
Symbol moduleSymbol(const ModuleSummary& module);

// Rebuilt when the help store or its generation changed; shared by every view.
const std::vector<Symbol>& apiSymbols();
// Exact, case-sensitive; an empty owner matches only symbols without one.
std::vector<Symbol> findApiSymbols(std::string_view name, std::string_view owner, bool anyOwner);

// Jump to Symbol's candidates: this file's definitions, each other module
// before its definitions, then the API.
std::vector<Symbol> allSymbols(const std::vector<ModuleSummary>& modules, size_t thisFile);

}  // namespace klu::code
