// The font view's shown texts, each looked up in the person's language.
#pragma once

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu::font {

inline const char* fontText(const char* english) { return l10n_text(english); }

}  // namespace klu::font
