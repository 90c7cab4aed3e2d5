// One module of a package as the checker and the compiler take it: its name
// as scripts write it and its syntax tree.
#pragma once

#include <string>

#include "script/syntax/syntax_tree.h"

namespace kelto_script {

// A module without a tree takes no part, but still counts in the module
// index of the modules after it.
struct PackageModule {
  std::string name;
  const ModuleNode* module = nullptr;  // owned by the caller; may be null
};

}  // namespace kelto_script
