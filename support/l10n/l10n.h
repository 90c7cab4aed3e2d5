// Localisation: every person-facing English text is looked up, by the FNV-1a
// hash of its wording (klu::fnv1a64), in the current language's translation
// table, the English text being the fallback; plus the {name} placeholder filler.
#pragma once

#include <cstdint>

#include "support/l10n/l10n_languages.h"
#include "support/l10n/l10n_table.h"

unsigned l10n_language_count();
// Row 0 (English) for an index of 7 or more.
const L10nLanguage* l10n_language(unsigned index);
int l10n_language_index();
const char* l10n_language_code();
// Starts at 1 and grows by one on every change of language.
int l10n_generation();
// Ignored above 6 or when unchanged; otherwise moves the language generation
// and the view generation (klu_invalidate_all).
void l10n_set_language(unsigned index);

// Index of the language whose code matches ('EN', 'zh_hans'), else -1.
int l10n_find_language(const char* code);
// The supported language chosen from a list of tags ("zh-TW;fr-FR"), 0 when none.
int l10n_match_languages(const char* tags);

const char* l10n_lookup(uint64_t key, const char* english);
// The English text in the current language ("" for null): the lookup by its
// own hash that every view's texts go through.
const char* l10n_text(const char* english);
// The key is the hash of englishOne.
const char* l10n_lookup_plural(uint64_t key, const char* englishOne, const char* englishOther,
                               uint64_t count);
// The text in the named language, whatever the current one is; hashes english itself.
const char* l10n_lookup_in(const char* code, const char* english);

struct L10nArg {
  const char* name;  // without braces
  bool isNumber;
  const char* text;  // used when !isNumber; never null
  int64_t number;    // used when isNumber
};

// Fills the template's placeholders into the buffer, never past size bytes and
// without cutting a character; returns the whole result's length as snprintf does.
unsigned l10n_format(char* buffer, unsigned size, const char* templateText, const L10nArg* args,
                     unsigned argCount);

// The lookups over any table provider and language: the functions above are
// these over l10n_table and the current language.
using L10nTableFn = const L10nEntry* (*)(int language, unsigned* count);
const L10nEntry* l10n_find_row(const L10nEntry* rows, unsigned count, uint64_t key);
bool l10n_plural_takes_one(int language, uint64_t count);
const char* l10n_lookup_with(L10nTableFn tables, int language, uint64_t key, const char* english);
const char* l10n_lookup_plural_with(L10nTableFn tables, int language, uint64_t key,
                                    const char* englishOne, const char* englishOther,
                                    uint64_t count);
const char* l10n_lookup_in_with(L10nTableFn tables, const char* code, const char* english);

// A call site's kept text: looked up again whenever the language generation
// has moved since it was stored; zero at start, so the first use looks up.
struct L10nCachedText {
  int generation = 0;
  const char* text = nullptr;
};
const char* l10n_cached_lookup(L10nCachedText& cache, uint64_t key, const char* english);
