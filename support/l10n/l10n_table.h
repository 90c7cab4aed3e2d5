// The translation tables, one constant array per language made at build time
// from support/l10n/<code>.txt, each sorted by key with no key twice.
#pragma once

#include <cstdint>

struct L10nEntry {
  uint64_t key;      // FNV-1a of the English text (of the singular for a plural row)
  const char* text;  // the translation, never null; a plural row's "other" form
  const char* one;   // a plural row's singular form, or null
};

// For 1 to 6 (fr, de, es, ja, ko, zh-Hans) that language's rows and their
// count; for any other index, English included, null and a count of 0.
const L10nEntry* l10n_table(int language, unsigned* count);
