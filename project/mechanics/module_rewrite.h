// A mechanic's script text with its comments and docstrings swapped through
// translation maps, and optionally its top-level tune() values elided: the
// text a project gets in the person's language, and the canonical text a
// module's digest is taken over.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct JsonValue;

namespace klu::mechanics {

// Text to text in byte order of the keys; lookups take string views.
using TranslationMap = std::map<std::string, std::string, std::less<>>;

// One queued edit of `rewrite`: bytes [start, end) of its text become `text`.
struct Replacement {
  uint64_t start = 0;
  uint64_t end = 0;
  std::string text;
};

// Comments found in `comments` and docstrings found in `docstrings` are
// replaced by their values, code untouched; with elideTunes, the value of
// every top-level tune() setting becomes U+2026. A text that does not parse
// has only its comments rewritten. A replacement that would change code
// (a comment text holding a line break, a docstring text holding its quote
// or a backslash) is not made.
std::string rewrite(std::string_view text, const TranslationMap& comments, const TranslationMap& docstrings,
                    bool elideTunes);

// `rewrite` with tune values elided, and with a text that maps to itself
// written in the rewrite's layout as well: the English module as stored and
// the same module back from any language give one text, whatever margins
// its docstrings had or blanks its comments trailed.
std::string canonicalText(std::string_view text, const TranslationMap& comments, const TranslationMap& docstrings);

// The module in the language of one translation file (`l10n/<code>.json`);
// the module unchanged when the file is not a JSON object.
std::string localizeModule(std::string_view module, std::string_view translationFile);

// Adds the string members of the object `file[member]` ("comments" or
// "docstrings") to the map: name -> value, or value -> name when reversed;
// a later key replaces an earlier one. Nothing for an absent or non-object
// member.
void readTranslations(const JsonValue& file, const char* member, bool reversed, TranslationMap& map);

}  // namespace klu::mechanics
