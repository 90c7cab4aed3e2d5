// The sprite document's shown texts, each looked up in the person's language.
#pragma once

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu::sprite {

inline const char* localised(const char* english) { return l10n_text(english); }

}  // namespace klu::sprite
