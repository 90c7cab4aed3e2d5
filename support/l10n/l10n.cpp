// The current language, its generation and the three lookups.
#include "support/l10n/l10n.h"

#include <cstring>

#include "support/fnv1a.h"
#include "support/view_generation.h"

namespace {

// Changed and read on the window thread only.
int g_language = 0;
int g_generation = 1;

// Which counts take the singular form. For 0, 1 and 2 the rules give other, one, other; then one,
// one, other; then other for all three.
enum class PluralRule { OtherUnlessOne, OneBelowTwo, AlwaysOther };

// The index must already be in range, since it goes straight into the language table;
// l10n_plural_takes_one checks it with knownLanguage.
PluralRule pluralRule(int language) {
  const char* code = kL10nLanguages[language].code;
  if (std::strcmp(code, "fr") == 0) return PluralRule::OneBelowTwo;
  if (std::strcmp(code, "ja") == 0 || std::strcmp(code, "ko") == 0 ||
      std::strcmp(code, "zh-Hans") == 0)
    return PluralRule::AlwaysOther;
  return PluralRule::OtherUnlessOne;
}

bool knownLanguage(int language) {
  return language >= 0 && language < static_cast<int>(kL10nLanguageCount);
}

const L10nEntry* findInLanguage(L10nTableFn tables, int language, uint64_t key) {
  // Starts at 0 so that a provider which leaves the count alone yields an empty search.
  unsigned count = 0;
  const L10nEntry* rows = tables(language, &count);
  return l10n_find_row(rows, count, key);
}

}  // namespace

unsigned l10n_language_count() { return kL10nLanguageCount; }

const L10nLanguage* l10n_language(unsigned index) {
  return &kL10nLanguages[index < kL10nLanguageCount ? index : 0];
}

int l10n_language_index() { return g_language; }

const char* l10n_language_code() { return kL10nLanguages[g_language].code; }

int l10n_generation() { return g_generation; }

void l10n_set_language(unsigned index) {
  // The range test comes first, so the cast only sees small values. Choosing the current language
  // again returns here and keeps cached texts valid.
  if (index >= kL10nLanguageCount || static_cast<int>(index) == g_language) return;
  g_language = static_cast<int>(index);
  // Added as unsigned because overflow of a signed int is undefined. The language and generation
  // are both new before klu_invalidate_all runs, so whatever it sets off already sees them.
  g_generation = static_cast<int>(static_cast<unsigned>(g_generation) + 1u);
  klu_invalidate_all();
}

// Binary search for the first row whose key is not below the wanted one, so rows must ascend by
// key. For keys 10, 20, 30 and a search for 20, mid 1 sets hi to 1, mid 0 sets lo to 1, and row 1
// matches.
const L10nEntry* l10n_find_row(const L10nEntry* rows, unsigned count, uint64_t key) {
  if (!rows) return nullptr;
  unsigned lo = 0;
  unsigned hi = count;
  while (lo < hi) {
    const unsigned mid = lo + (hi - lo) / 2;
    if (rows[mid].key < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  // lo equals count when every key is smaller or the table is empty, so it is tested before the
  // row is read.
  return lo < count && rows[lo].key == key ? &rows[lo] : nullptr;
}

bool l10n_plural_takes_one(int language, uint64_t count) {
  // An index outside the table follows the English rule.
  switch (pluralRule(knownLanguage(language) ? language : 0)) {
    case PluralRule::AlwaysOther: return false;
    case PluralRule::OneBelowTwo: return count < 2;
    case PluralRule::OtherUnlessOne: return count == 1;
  }
  return false;
}

const char* l10n_lookup_with(L10nTableFn tables, int language, uint64_t key, const char* english) {
  // English needs no table; the caller's own pointer comes back, as it does whenever a translation
  // is not found.
  if (language == 0) return english;
  const L10nEntry* row = findInLanguage(tables, language, key);
  return row && row->text ? row->text : english;
}

const char* l10n_lookup_plural_with(L10nTableFn tables, int language, uint64_t key,
                                    const char* englishOne, const char* englishOther,
                                    uint64_t count) {
  const bool one = l10n_plural_takes_one(language, count);
  const char* english = one ? englishOne : englishOther;
  if (language == 0) return english;
  const L10nEntry* row = findInLanguage(tables, language, key);
  if (!row) return english;
  // A row without a singular form serves its "other" text for a singular count too.
  if (one && row->one) return row->one;
  return row->text ? row->text : english;
}

const char* l10n_lookup_in_with(L10nTableFn tables, const char* code, const char* english) {
  const int language = l10n_find_language(code);
  // Covers both an unknown code (-1) and English (0), and stops a null text before it is hashed.
  if (language <= 0 || !english) return english;
  const L10nEntry* row = findInLanguage(tables, language, klu::fnv1a64(english));
  return row && row->text ? row->text : english;
}

const char* l10n_lookup(uint64_t key, const char* english) {
  return l10n_lookup_with(l10n_table, g_language, key, english);
}

const char* l10n_text(const char* english) { return english ? l10n_lookup(klu::fnv1a64(english), english) : ""; }

const char* l10n_lookup_plural(uint64_t key, const char* englishOne, const char* englishOther,
                               uint64_t count) {
  return l10n_lookup_plural_with(l10n_table, g_language, key, englishOne, englishOther, count);
}

const char* l10n_lookup_in(const char* code, const char* english) {
  return l10n_lookup_in_with(l10n_table, code, english);
}

// Only the generation is compared, not the key, so each cache must serve one text. It keeps the
// pointer, so english has to outlive the cache; a string literal does.
const char* l10n_cached_lookup(L10nCachedText& cache, uint64_t key, const char* english) {
  if (cache.generation != g_generation) {
    cache.text = l10n_lookup(key, english);
    cache.generation = g_generation;
  }
  return cache.text;
}
