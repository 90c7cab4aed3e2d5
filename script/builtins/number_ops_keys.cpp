// The key subset test of dicts and sets, shared by set comparisons and
// the subset methods.
#include "script/builtins/number_ops.h"
#include "script/vm/vm.h"

namespace kelto_script {

bool VM::all_keys_in(const DictObject* a, const DictObject* b) const {
  for (std::uint32_t i = 0; i < a->used; ++i) {
    const DictEntry& entry = a->entries[i];
    if (entry.state != 1) continue;
    Value found;
    if (!dict_get(b, entry.key, &found)) return false;
  }
  return true;
}

}  // namespace kelto_script
