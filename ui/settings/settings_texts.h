// The settings sheet's shown texts, each looked up in the person's language
// (and filled with one named value), and the desktop-or-touch metric pick.
#pragma once

#include <string>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu {

inline const char* sheetText(const char* english) { return l10n_text(english); }
inline std::string filled(const char* english, const char* name, const std::string& value) {
  char buffer[1024];
  const L10nArg arg{name, false, value.c_str(), 0};
  l10n_format(buffer, sizeof buffer, sheetText(english), &arg, 1);
  return buffer;
}
inline float byTouch(bool touch, float desktop, float onTouch) { return touch ? onTouch : desktop; }

}  // namespace klu
