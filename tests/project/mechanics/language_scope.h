// Switches the UI language for one test and back to English after it.
#pragma once

#include "support/l10n/l10n.h"

namespace project_test {

class LanguageScope {
 public:
  explicit LanguageScope(const char* code) {
    const int index = l10n_find_language(code);
    l10n_set_language(index < 0 ? 0u : static_cast<unsigned>(index));
  }
  ~LanguageScope() { l10n_set_language(0); }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;
};

}  // namespace project_test
