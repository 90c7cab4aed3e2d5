// The code walk at the end of interface extraction: one pass over a module
// with function and lambda scopes that finds the engine names it uses, the
// keys it gives the storage functions and the components it fills from
// dictionary literals.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "script/checker/module_interface.h"
#include "script/syntax/symbol_table.h"
#include "script/syntax/syntax_tree.h"

namespace kelto_script {

// What the extraction's first passes learnt of the module's top level.
struct InterfaceTopLevel {
  std::unordered_set<std::uint32_t> names;
  std::unordered_map<std::uint32_t, const DictNode*> dict_constants;
  std::unordered_map<std::uint32_t, std::string> string_constants;
  std::unordered_set<std::string> declared_components;
};

// Appends the inferred components to `out.components` and fills `out.storage`
// and `out.uses`, each once and sorted.
void walk_interface(const ModuleNode& module, const SymbolTable& symbols,
                    const InterfaceTopLevel& top_level, ModuleInterface& out);

}  // namespace kelto_script
