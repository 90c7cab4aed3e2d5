// Matching language codes and operating-system language tags to the
// supported languages.
#include <cstddef>
#include <cstring>
#include <string_view>

#include "support/l10n/l10n.h"

namespace {

// Makes codes comparable across case and separator: "ZH_hans" and "zh-Hans" both fold to
// "zh-hans".
char foldCodeByte(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c == '_' ? '-' : c;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

bool isTagSeparator(char c) { return c == ' ' || c == ',' || c == ';'; }
bool isSubtagSeparator(char c) { return c == '-' || c == '_'; }

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A "zh" tag's later subtags decide between Simplified and Traditional:
// 1 for Simplified, 0 for Traditional, -1 when none of them decides.
int chineseScript(std::string_view rest) {
  while (!rest.empty()) {
    // The rest begins with a separator on each turn, so removing it guarantees progress even over
    // an empty subtag, as in "zh--TW".
    rest.remove_prefix(1);  // the separator
    size_t end = 0;
    while (end < rest.size() && !isSubtagSeparator(rest[end])) ++end;
    const std::string_view subtag = rest.substr(0, end);
    // The first deciding subtag wins: "zh-Hans-HK" returns 1 before HK is looked at, while "zh-CN"
    // has none and ends at -1.
    for (const char* traditional : {"TW", "MO", "HK", "Hant"})
      if (equalsIgnoringCase(subtag, traditional)) return 0;
    if (equalsIgnoringCase(subtag, "Hans")) return 1;
    rest.remove_prefix(end);
  }
  return -1;
}

// The language a single tag names, or -1 when it names none we support.
int languageOfTag(std::string_view tag) {
  size_t primaryEnd = 0;
  while (primaryEnd < tag.size() && !isSubtagSeparator(tag[primaryEnd])) ++primaryEnd;
  const std::string_view primary = tag.substr(0, primaryEnd);
  if (primary.size() != 2 || !isAsciiLetter(primary[0]) || !isAsciiLetter(primary[1])) return -1;
  // Only an explicit Traditional mark rejects the tag; plain "zh" and "zh-CN" count as Simplified,
  // row 6 of the language table.
  if (equalsIgnoringCase(primary, "zh"))
    return chineseScript(tag.substr(primaryEnd)) == 0 ? -1 : 6;
  // Rows 0 to 5 have bare two-letter codes. This bound and the 6 above depend on the table's order
  // and must change with it.
  for (int i = 0; i < 6; ++i)
    if (equalsIgnoringCase(primary, kL10nLanguages[i].code)) return i;
  return -1;
}

}  // namespace

int l10n_find_language(const char* code) {
  if (!code) return -1;
  const size_t length = std::strlen(code);
  // The supported codes are two bytes long or, for "zh-Hans", seven; a code of another length
  // would need this test widened.
  if (length != 2 && length != 7) return -1;
  for (unsigned i = 0; i < kL10nLanguageCount; ++i) {
    const char* candidate = kL10nLanguages[i].code;
    if (std::strlen(candidate) != length) continue;
    size_t k = 0;
    while (k < length && foldCodeByte(code[k]) == foldCodeByte(candidate[k])) ++k;
    if (k == length) return static_cast<int>(i);
  }
  return -1;
}

// Earlier tags take precedence. In "zh-TW;fr-FR" the first tag names no supported language, so the
// scan moves on and returns 1 for French.
int l10n_match_languages(const char* tags) {
  if (!tags) return 0;
  std::string_view rest(tags);
  while (true) {
    while (!rest.empty() && isTagSeparator(rest.front())) rest.remove_prefix(1);
    if (rest.empty()) return 0;
    size_t end = 0;
    while (end < rest.size() && !isTagSeparator(rest[end])) ++end;
    const int language = languageOfTag(rest.substr(0, end));
    if (language >= 0) return language;
    rest.remove_prefix(end);
  }
}
