// The hash under which script component names and their stores are keyed:
// FNV-1a from its own starting value, so it never collides by construction
// with the translation keys that use the usual basis.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/fnv1a.h"

namespace kelto_script {

constexpr uint64_t kScriptNameHashBasis = 0x14650fb0739d0383ull;

constexpr uint64_t script_name_hash(std::string_view name) {
  return klu::fnv1a64(name, kScriptNameHashBasis);
}

static_assert(script_name_hash("") == kScriptNameHashBasis);

}  // namespace kelto_script
