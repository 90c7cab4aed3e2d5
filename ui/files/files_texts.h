// The files pane's, Find's and the New Asset sheet's shown texts, each looked
// up in the person's language, and the desktop-or-touch metric pick.
#pragma once

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu::files {

inline const char* tr(const char* english) { return l10n_text(english); }
inline float byTouch(bool touch, float desktop, float onTouch) { return touch ? onTouch : desktop; }

}  // namespace klu::files
