// Where diagnostic messages get their translations: a lookup and the
// language generation its results are cached under. diagnostic_message goes
// through the localisation's own; tests pass a table of their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/syntax/diagnostic.h"

namespace kelto_script {

struct DiagnosticTranslation {
  const char* (*lookup)(std::uint64_t key, const char* english);
  int (*generation)();
};

// l10n_lookup and l10n_generation.
DiagnosticTranslation localisation_translation();

// diagnostic_message through the given translation. The message caches are
// shared by every translation; a cached text is taken again only under the
// generation it was looked up under.
std::string diagnostic_message_through(const DiagnosticTranslation& translation,
                                       DiagnosticCode code, std::string_view text);

}  // namespace kelto_script
