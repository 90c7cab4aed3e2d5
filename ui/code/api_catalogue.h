// The engine functions and constructors known in detail to signature help,
// value pickers and the asset checks: 43 fixed rows of signature, doc source
// and picker list, built once and looked up by module and name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/code/api_signature.h"

namespace klu::code {

struct ApiEntry {
  std::string module;  // empty for a constructor
  ApiDoc api;
  std::string docSource;      // as written
  std::string summarySource;  // English, empty when none
};

const std::vector<ApiEntry>& apiCatalogue();
// False when no entry has exactly this module and name; `out` is then untouched.
bool findApiDoc(std::string_view module, std::string_view name, ApiDoc& out, bool withDoc);

}  // namespace klu::code
