// The Publish sheet's shown texts, each looked up in the person's language,
// and those with one named value filled in.
#pragma once

#include <string>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu::publish_sheet {

inline const char* tr(const char* english) { return l10n_text(english); }

inline std::string withArg(const char* english, const char* name, const std::string& value) {
  char buffer[1024];
  const L10nArg arg{name, false, value.c_str(), 0};
  l10n_format(buffer, sizeof buffer, tr(english), &arg, 1);
  return buffer;
}

}  // namespace klu::publish_sheet
