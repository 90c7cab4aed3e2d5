/*
 * Copies the fixed name tables into newly allocated vectors. The views inside still point at the
 * static literals, so they stay valid after the vector is gone.
 */
#include "script/checker/checker_names.h"

namespace kelto_script {

namespace {

template <std::size_t N>
std::vector<std::string_view> to_vector(const std::array<std::string_view, N>& names) {
  return std::vector<std::string_view>(names.begin(), names.end());
}

}  // namespace

std::vector<std::string_view> engine_type_names() { return to_vector(kEngineTypeNames); }
std::vector<std::string_view> builtin_names() { return to_vector(kBuiltinNames); }
std::vector<std::string_view> engine_module_names() { return to_vector(kEngineModuleNames); }

}  // namespace kelto_script
