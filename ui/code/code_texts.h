// The code editor's person-facing texts in the current language.
#pragma once

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu::code {

inline const char* codeText(const char* english) { return l10n_text(english); }

}  // namespace klu::code
