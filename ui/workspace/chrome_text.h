// The chrome's texts in the person's language: looked up by the hash of
// their English wording, and templates filled with one named text.
#pragma once

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu {

inline const char* chromeText(const char* english) { return l10n_text(english); }

// Fills "{name}" of the translated template into the buffer.
inline const char* chromeFormat(char* buffer, unsigned size, const char* english, const char* name,
                                const char* value) {
  L10nArg arg{name, false, value ? value : "", 0};
  l10n_format(buffer, size, chromeText(english), &arg, 1);
  return buffer;
}

}  // namespace klu
