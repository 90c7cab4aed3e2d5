/*
 * Finds settings by comparing folded text: the query and the catalogue's texts both go through
 * foldForSearch, so ASCII case, Latin accents, full width and halfwidth kana make no difference.
 * search() splits the query into words, gathers each visible row's texts with searchTexts, grades
 * them with matchTier and sorts the hits. A lower tier is better and -1 means no match. English
 * texts join in when the app runs in another language. highlightRanges repeats the folding with an
 * offset map, which leads matches back to bytes of the unfolded text.
 */
#include "ui/settings/settings_search.h"

#include <algorithm>
#include <cstring>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/text/utf8.h"

namespace klu::settings {
namespace {

const char* tr(const char* english) { return english ? l10n_text(english) : nullptr; }

// One code point as folding reads it: a broken sequence is its lead byte alone.
uint32_t readCodePoint(const unsigned char* s, size_t length, size_t* i) {
  const unsigned char c = s[*i];
  const unsigned extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  bool ok = extra > 0 && *i + extra < length;
  for (unsigned k = 1; ok && k <= extra; ++k) ok = (s[*i + k] & 0xC0) == 0x80;
  if (!ok) {
    *i += 1;
    return c;
  }
  uint32_t cp = c & (extra == 3 ? 0x07 : extra == 2 ? 0x0F : 0x1F);
  for (unsigned k = 1; k <= extra; ++k) cp = (cp << 6) | (s[*i + k] & 0x3F);
  *i += extra + 1;
  return cp;
}

// Latin-1 letters U+00C0..U+00FF to their base letters; null keeps the character.
const char* latin1Base(uint32_t cp) {
  // Both halves fold to lower case. The null slots are U+00D7, U+00DE, U+00F7 and U+00FE; U+00DF
  // gives two letters, so "straße" folds to "strasse".
  static const char* const kTable[64] = {
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
      "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", nullptr, "ss",
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
      "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", nullptr, "y"};
  return kTable[cp - 0xC0];
}

// Latin Extended-A to base letters, by the first code point of each run.
const char* extendedBase(uint32_t cp) {
  struct Run {
    uint32_t last;
    const char* base;
  };
  // Must stay in ascending order, since the first run whose end is not below the code point wins:
  // U+0107 is past 0x105 and within 0x10D, so it gives "c". The last run ends at 0x17F, so the
  // caller's range never reaches the null return, which could not be appended to a string.
  static const Run kRuns[] = {
      {0x105, "a"}, {0x10D, "c"}, {0x111, "d"}, {0x11B, "e"}, {0x123, "g"}, {0x127, "h"},
      {0x133, "i"}, {0x135, "j"}, {0x138, "k"}, {0x142, "l"}, {0x14B, "n"}, {0x151, "o"},
      {0x153, "oe"}, {0x159, "r"}, {0x161, "s"}, {0x167, "t"}, {0x173, "u"}, {0x175, "w"},
      {0x178, "y"}, {0x17E, "z"}, {0x17F, "s"},
  };
  for (const Run& r : kRuns)
    if (cp <= r.last) return r.base;
  return nullptr;
}

// Halfwidth katakana and punctuation U+FF61..U+FF9D to their fullwidth forms.
constexpr uint16_t kHalfwidthKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3};
static_assert(sizeof kHalfwidthKana / sizeof kHalfwidthKana[0] == 0xFF9D - 0xFF61 + 1);

bool isHaRow(uint32_t k) { return k == 0x30CF || k == 0x30D2 || k == 0x30D5 || k == 0x30D8 || k == 0x30DB; }

// The kana the output ends with, 0 when its last three bytes are not one.
uint32_t lastKana(const std::string& out) {
  if (out.size() < 3) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(out.data()) + out.size() - 3;
  if (p[0] != 0xE3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return 0;
  return (uint32_t(p[0] & 0x0F) << 12) | (uint32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
}

// Call only after lastKana found one. Old and new kana both take three bytes, so the output keeps
// its length and an offset map stays in step.
void replaceLastKana(std::string& out, uint32_t kana) {
  out.resize(out.size() - 3);
  appendUtf8(out, kana);
}

bool isCjk(uint32_t cp) {
  return (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF) ||
         (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xFF61 && cp <= 0xFFDC);
}

// Expects folded text, where ASCII letters are lower case. A byte of 0x80 or above counts as part
// of a word, so a match right after a kana is not a word start.
bool wordStartBefore(const std::string& text, size_t at) {
  if (at == 0) return true;
  const unsigned char b = static_cast<unsigned char>(text[at - 1]);
  return b < 0x80 && !((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9'));
}

bool contains(const std::string& text, const std::string& word) { return text.find(word) != std::string::npos; }

std::string folded(const char* text) { return foldForSearch(text, nullptr); }

}  // namespace

// When map is given it gets, for each output byte, the source offset of the character it came
// from, plus a final entry for the end: "ß" gives "ss" with offsets 0, 0, 2. Null text gives an
// empty string and a map of just 0.
std::string foldForSearch(const char* text, std::vector<uint32_t>* map) {
  std::string out;
  if (map) map->clear();
  if (!text) {
    if (map) map->push_back(0);
    return out;
  }
  const size_t length = std::strlen(text);
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  auto note = [&](size_t from, size_t before) {
    if (map)
      for (size_t k = before; k < out.size(); ++k) map->push_back(uint32_t(from));
  };
  while (i < length) {
    const size_t from = i, before = out.size();
    uint32_t cp = readCodePoint(s, length, &i);
    if (cp >= 'A' && cp <= 'Z') {
      out += char(cp + 32);
    } else if (cp >= 0xFF01 && cp <= 0xFF5E) {
      cp -= 0xFEE0;
      out += char(cp >= 'A' && cp <= 'Z' ? cp + 32 : cp);
    } else if (cp == 0x3000) {
      out += ' ';
    } else if (cp >= 0xC0 && cp <= 0xFF) {
      const char* base = latin1Base(cp);
      if (base)
        out += base;
      else
        appendUtf8(out, cp);
    } else if (cp >= 0x100 && cp <= 0x17F) {
      out += extendedBase(cp);
    } else if (cp >= 0xFF61 && cp <= 0xFF9D) {
      appendUtf8(out, kHalfwidthKana[cp - 0xFF61]);
    } else if (cp == 0xFF9E || cp == 0xFF9F) {
      const uint32_t k = lastKana(out);
      // From U+30AB to U+30C1 the plain kana are the odd code points, each followed by its voiced
      // form, so U+30AB joins to U+30AC. The small kana at U+30C3 shifts the parity, which is why
      // the next three are listed one by one.
      const bool voicedBase = (k >= 0x30AB && k <= 0x30C1 && (k & 1)) || k == 0x30C4 || k == 0x30C6 ||
                              k == 0x30C8 || isHaRow(k);
      if (cp == 0xFF9E && voicedBase) {
        replaceLastKana(out, k + 1);
        continue;  // the joined kana keeps its own offsets
      }
      if (cp == 0xFF9E && k == 0x30A6) {
        replaceLastKana(out, 0x30F4);
        continue;
      }
      if (cp == 0xFF9F && isHaRow(k)) {
        replaceLastKana(out, k + 2);
        continue;
      }
      appendUtf8(out, cp == 0xFF9E ? 0x309B : 0x309C);
    } else {
      appendUtf8(out, cp);
    }
    note(from, before);
  }
  if (map) map->push_back(uint32_t(length));
  return out;
}

// One CJK character is enough for a search; otherwise two characters are needed, not counting
// spaces, so "a" is refused and "a b" accepted.
bool isSearchable(const char* query) {
  if (!query || !*query) return false;
  const size_t length = std::strlen(query);
  const auto* s = reinterpret_cast<const unsigned char*>(query);
  size_t i = 0;
  unsigned others = 0;
  while (i < length) {
    const uint32_t cp = readCodePoint(s, length, &i);
    if (cp == ' ' || cp == 0x3000) continue;
    if (isCjk(cp)) return true;
    ++others;
  }
  return others >= 2;
}

std::vector<std::string> searchWords(const char* query) {
  std::vector<std::string> words;
  const std::string f = folded(query ? query : "");
  size_t start = 0;
  while (start <= f.size()) {
    size_t end = f.find(' ', start);
    if (end == std::string::npos) end = f.size();
    if (end > start) words.push_back(f.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

const char* entryLabel(const CatalogueEntry& entry, int platform) {
  if (entry.label) return tr(entry.label);
  if (std::strcmp(entry.id, "general.projects-show") == 0) {
    static L10nCachedText explorer, files, finder;
    if (platform == 1) return l10n_cached_lookup(explorer, fnv1a64("Show in File Manager"), "Show in File Manager");
    if (platform == 2) return l10n_cached_lookup(files, fnv1a64("Show in Files"), "Show in Files");
    return l10n_cached_lookup(finder, fnv1a64("Show in Finder"), "Show in Finder");
  }
  return "";
}

const CatalogueEntry* groupHeading(unsigned index) {
  if (index >= entryCount()) return nullptr;
  const unsigned section = entryAt(index).section;
  // Starts just before the entry, so a heading is never its own group heading, and stops at the
  // section's edge, so rows above the first heading get none.
  for (unsigned i = index; i-- > 0;) {
    const CatalogueEntry& e = entryAt(i);
    if (e.section != section) return nullptr;
    if (e.kind == RowKind::Heading) return &e;
  }
  return nullptr;
}

SettingsSearchText searchTexts(const CatalogueEntry& entry, const CatalogueEntry* heading, int platform,
                               bool english) {
  auto text = [english](const char* s) { return folded(english ? s : tr(s)); };
  SettingsSearchText t;
  if (entry.label)
    t.label = text(entry.label);
  else if (!english)
    t.label = folded(entryLabel(entry, platform));
  if (heading && heading->label) t.heading = text(heading->label);
  if (entry.help) t.help = text(entry.help);
  for (unsigned c = 0, n = entry.choiceCount(); c < n; ++c) t.choices.push_back(text(entry.choices[c]));
  return t;
}

// Returns 0 when some occurrence begins a word, 1 when the word is found only inside others and -1
// when it is absent: "play" gives 0 in "autoplay play", after the first occurrence fails, and 1 in
// "autoplay".
int wordMatch(const std::string& text, const std::string& word) {
  if (word.empty()) return 0;
  size_t at = text.find(word);
  if (at == std::string::npos) return -1;
  while (at != std::string::npos) {
    if (wordStartBefore(text, at)) return 0;
    at = text.find(word, at + 1);
  }
  return 1;
}

// Each word takes its best grade over all texts and the result is the worst of those, so every
// word must be found, though not in the same field. A word at the start of the label (0) and
// another only in the help (2) give 2; a word found nowhere gives -1.
int matchTier(const std::vector<std::string>& words, const SettingsSearchText* texts, unsigned count) {
  int worst = 0;
  for (const std::string& word : words) {
    int best = -1;
    auto take = [&best](int v) {
      if (v >= 0 && (best < 0 || v < best)) best = v;
    };
    for (unsigned t = 0; t < count; ++t) {
      const SettingsSearchText& s = texts[t];
      if (!s.label.empty()) take(wordMatch(s.label, word));
      if (!s.heading.empty()) take(wordMatch(s.heading, word));
      if (!s.help.empty() && contains(s.help, word)) take(2);
      for (const std::string& c : s.choices)
        if (contains(c, word)) take(3);
    }
    if (best < 0) return -1;
    worst = std::max(worst, best);
  }
  return worst;
}

std::vector<SettingsSearchHit> search(const char* query, int platform, SearchFilter filter, void* user) {
  std::vector<SettingsSearchHit> hits;
  if (!isSearchable(query)) return hits;
  const std::vector<std::string> words = searchWords(query);
  const bool english = std::strcmp(l10n_language_code(), "en") == 0;
  bool sectionHit[kSectionCount] = {};
  for (unsigned i = 0; i < entryCount(); ++i) {
    const CatalogueEntry& e = entryAt(i);
    if (e.kind == RowKind::Heading || !sectionShown(e.section, platform) || !e.onPlatform(platform)) continue;
    if (!*entryLabel(e, platform) || (filter && !filter(i, user))) continue;
    const CatalogueEntry* heading = groupHeading(i);
    SettingsSearchText texts[2] = {searchTexts(e, heading, platform, false), {}};
    int tier = matchTier(words, texts, 1);
    uint8_t englishOnly = 0;
    // Words may match across both languages here. The second grading can improve a hit's tier, but
    // englishOnly is set only when the current language alone failed.
    if (!english) {
      texts[1] = searchTexts(e, heading, platform, true);
      const int alone = tier;
      tier = matchTier(words, texts, 2);
      englishOnly = alone < 0 && tier >= 0;
    }
    if (tier < 0) continue;
    hits.push_back({int32_t(e.section), int32_t(i), uint8_t(tier), englishOnly});
    sectionHit[e.section] = true;
  }
  // A section's title counts only when none of its rows matched, so it never appears beside its
  // own rows.
  for (unsigned s = 0; s < kSectionCount; ++s) {
    if (sectionHit[s] || !sectionShown(s, platform)) continue;
    SettingsSearchText titles[2];
    titles[0].label = folded(tr(sectionAt(s).title));
    bool matched = matchTier(words, titles, 1) >= 0, englishOnly = false;
    if (!matched && !english) {
      titles[1].label = folded(sectionAt(s).title);
      matched = englishOnly = matchTier(words, titles, 2) >= 0;
    }
    if (matched) hits.push_back({int32_t(s), -1, 4, uint8_t(englishOnly)});
  }
  // Sections are ordered by their best hit: one with a tier 0 hit comes before an earlier section
  // whose best is 1. Ties go by section index, which keeps a section's hits adjacent; the results
  // page relies on that to draw one card per section.
  uint8_t best[kSectionCount];
  std::fill(best, best + kSectionCount, uint8_t(255));
  for (const SettingsSearchHit& h : hits) best[h.section] = std::min(best[h.section], h.tier);
  std::stable_sort(hits.begin(), hits.end(), [&best](const SettingsSearchHit& a, const SettingsSearchHit& b) {
    if (best[a.section] != best[b.section]) return best[a.section] < best[b.section];
    if (a.section != b.section) return a.section < b.section;
    if (a.tier != b.tier) return a.tier < b.tier;
    return a.entry < b.entry;
  });
  return hits;
}

std::vector<uint32_t> highlightRanges(const char* query, const char* text, unsigned most) {
  std::vector<uint32_t> ranges;
  if (!text || !*text) return ranges;
  std::vector<uint32_t> map;
  const std::string f = foldForSearch(text, &map);
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  for (const std::string& word : searchWords(query)) {
    if (word.size() > f.size()) continue;
    size_t at = f.find(word);
    while (at != std::string::npos) {
      // The map's final entry makes the end valid for a match that reaches the end of the text. A
      // match inside an expanded letter may be empty: the first "s" of "ß" maps to 0, 0 and is
      // skipped below, the second to 0, 2.
      pairs.emplace_back(map[at], map[at + word.size()]);
      at = f.find(word, at + word.size());
    }
  }
  std::sort(pairs.begin(), pairs.end());
  for (const auto& [start, end] : pairs) {
    // Sorted pairs that overlap or touch are merged, so 0 to 4 and 4 to 7 become 0 to 7. Merging
    // into the last range goes on after the limit is reached.
    if (!ranges.empty() && start <= ranges.back()) {
      ranges.back() = std::max(ranges.back(), end);
    } else if (start < end && ranges.size() / 2 < most) {
      ranges.push_back(start);
      ranges.push_back(end);
    }
  }
  return ranges;
}

}  // namespace klu::settings
