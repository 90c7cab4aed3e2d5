// Searching the app settings: folding, which queries are searched, how hits
// are graded and ordered, English names found in another language, and the
// ranges marked in a result's texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/l10n/l10n.h"
#include "ui/settings/settings_search.h"

namespace klu {
namespace {

namespace s = settings;

constexpr int kWindows = 1;

struct Language {
  explicit Language(const char* code) { l10n_set_language(unsigned(l10n_find_language(code))); }
  ~Language() { l10n_set_language(0); }
};

// The hit of the entry with that id, or null.
const SettingsSearchHit* hitOf(const std::vector<SettingsSearchHit>& hits, const char* id) {
  const int entry = s::entryIndexOf(id);
  for (const SettingsSearchHit& h : hits)
    if (h.entry == entry) return &h;
  return nullptr;
}

const SettingsSearchHit* sectionHitOf(const std::vector<SettingsSearchHit>& hits, int section) {
  for (const SettingsSearchHit& h : hits)
    if (h.entry < 0 && h.section == section) return &h;
  return nullptr;
}

TEST(SettingsFolding, FoldsCaseAccentsWidthsAndHalfwidthKana) {
  struct Case {
    const char* text;
    const char* folded;
  } cases[] = {
      {"Größe", "grosse"},
      {"GROSSE", "grosse"},
      {"Œuvre", "oeuvre"},
      {"\xEF\xBD\x86\xEF\xBD\x8F\xEF\xBD\x8E\xEF\xBD\x94", "font"},          // fullwidth "ｆｏｎｔ"
      {"\xEF\xBD\xB6\xEF\xBE\x9E", "\xE3\x82\xAC"},                           // halfwidth ka + voiced: ガ
      {"\xEF\xBE\x8A\xEF\xBE\x9F", "\xE3\x83\x91"},                           // halfwidth ha + semi-voiced: パ
      {"\xEF\xBE\x9E", "\xE3\x82\x9B"},                                       // a lone voiced mark
      {"\xEF\xBD\xB3\xEF\xBE\x9E", "\xE3\x83\xB4"},                           // halfwidth u + voiced: ヴ
      {"a\xE3\x80\x80" "b", "a b"},                                           // ideographic space
      {"×÷Þ", "×÷Þ"},
      {"Ĳssel ŉ", "issel n"},
      {"\xC3", "a"},  // a lead byte alone stands for its own value, Ã
  };
  for (const Case& c : cases) EXPECT_EQ(s::foldForSearch(c.text, nullptr), c.folded) << c.text;
}

TEST(SettingsFolding, MapsEveryFoldedByteToItsSourceCharacter) {
  std::vector<uint32_t> map;
  EXPECT_EQ(s::foldForSearch("Aß\xEF\xBD\xB6\xEF\xBE\x9E!", &map), "ass\xE3\x82\xAC!");
  EXPECT_EQ(map, (std::vector<uint32_t>{0, 1, 1, 3, 3, 3, 9, 10}));
  EXPECT_EQ(s::foldForSearch(nullptr, &map), "");
  EXPECT_EQ(map, (std::vector<uint32_t>{0}));
}

TEST(SettingsSearch, ShortLatinQueriesAreNotSearchedButOneIdeographIs) {
  EXPECT_FALSE(s::isSearchable("a"));
  EXPECT_FALSE(s::isSearchable(" a "));
  EXPECT_FALSE(s::isSearchable(nullptr));
  EXPECT_TRUE(s::isSearchable("ab"));
  EXPECT_TRUE(s::isSearchable("\xE9\x9F\xB3"));  // 音
  EXPECT_TRUE(s::search("a", kWindows, nullptr, nullptr).empty());
  EXPECT_FALSE(s::search("ab", kWindows, nullptr, nullptr).empty());
  EXPECT_EQ(s::searchWords("  Font\tX  size "), (std::vector<std::string>{"font\tx", "size"}));
}

TEST(SettingsSearch, GradesEachHitByItsWorstWord) {
  struct Case {
    const char* query;
    const char* entry;
    int tier;
  } cases[] = {
      {"size", "editor.font-size", 0},          // at a word start of the label
      {"ize", "editor.font-size", 1},           // inside a word of the label
      {"32 pt", "editor.font-size", 2},         // only in the help
      {"dracula", "editor.theme", 3},           // only in a choice
      {"font pt", "editor.font-size", 2},       // one word in the label, the other in the help
      {"typing brackets", "editor.brackets", 0},  // the sub-heading counts as the label
  };
  for (const Case& c : cases) {
    const std::vector<SettingsSearchHit> hits = s::search(c.query, kWindows, nullptr, nullptr);
    const SettingsSearchHit* h = hitOf(hits, c.entry);
    ASSERT_NE(h, nullptr) << c.query;
    EXPECT_EQ(h->tier, c.tier) << c.query;
    EXPECT_EQ(h->englishOnly, 0) << c.query;
  }
  const std::vector<SettingsSearchHit> nowhere = s::search("font zebra", kWindows, nullptr, nullptr);
  EXPECT_EQ(hitOf(nowhere, "editor.font-size"), nullptr)
      << "a word found nowhere removes the entry";
}

TEST(SettingsSearch, WordMatchLooksPastAnOccurrenceInsideAWord) {
  EXPECT_EQ(s::wordMatch("resize size", "size"), 0);
  EXPECT_EQ(s::wordMatch("resize", "size"), 1);
  EXPECT_EQ(s::wordMatch("resize", "zebra"), -1);
  EXPECT_EQ(s::wordMatch("caf\xC3\xA9size", "size"), 1) << "a multi-byte character is no boundary";
  EXPECT_EQ(s::wordMatch("anything", ""), 0);
}

TEST(SettingsSearch, ASectionTitleAloneIsOneHitAndSectionsGoByTheirBestHit) {
  // "privacy": the About section's Privacy Policy row (tier 0), and the
  // Privacy section, none of whose rows say it, by its title (tier 4).
  const std::vector<SettingsSearchHit> hits = s::search("privacy", kWindows, nullptr, nullptr);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].entry, s::entryIndexOf("about.privacy"));
  EXPECT_EQ(hits[0].tier, 0);
  EXPECT_EQ(hits[1].section, s::kSectionPrivacy);
  EXPECT_EQ(hits[1].entry, -1);
  EXPECT_EQ(hits[1].tier, 4);
  EXPECT_EQ(sectionHitOf(hits, s::kSectionAbout), nullptr) << "a section with an entry hit gets no title hit";
}

TEST(SettingsSearch, SectionsWithABetterHitComeFirstWhateverTheirIndex) {
  // "scale": a word start in Game Preview (7), only a help word in nothing else.
  // "appear": Appearance (General, 3) at a word start; "the appearance" in the Editor's theme help (4).
  const std::vector<SettingsSearchHit> hits = s::search("appearance", kWindows, nullptr, nullptr);
  ASSERT_GE(hits.size(), 2u);
  EXPECT_EQ(hits[0].entry, s::entryIndexOf("general.appearance"));
  EXPECT_EQ(hits[0].tier, 0);
  EXPECT_NE(hitOf(hits, "editor.theme"), nullptr);
  EXPECT_EQ(hitOf(hits, "editor.theme")->tier, 2);
}

TEST(SettingsSearch, TheFilterAndThePlatformLeaveRowsOut) {
  auto none = [](unsigned, void*) { return false; };
  const std::vector<SettingsSearchHit> hits = s::search("font size", kWindows, none, nullptr);
  EXPECT_EQ(hitOf(hits, "editor.font-size"), nullptr);
  const std::vector<SettingsSearchHit> desk = s::search("pencil", kWindows, nullptr, nullptr);
  const std::vector<SettingsSearchHit> ipad = s::search("pencil", 2, nullptr, nullptr);
  const std::vector<SettingsSearchHit> web = s::search("ai", 3, nullptr, nullptr);
  EXPECT_EQ(hitOf(desk, "pixel-art.pencil-only"), nullptr);
  EXPECT_NE(hitOf(ipad, "pixel-art.pencil-only"), nullptr);
  EXPECT_EQ(sectionHitOf(web, s::kSectionAi), nullptr) << "no AI section on web";
}

TEST(SettingsSearchInFrench, FindsTheFrenchLabelAndTheEnglishOneMarkedEnglishOnly) {
  Language french("fr");
  const std::vector<SettingsSearchHit> french_ = s::search("taille", kWindows, nullptr, nullptr);
  const SettingsSearchHit* h = hitOf(french_, "editor.font-size");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->tier, 0);
  EXPECT_EQ(h->englishOnly, 0);
  const std::vector<SettingsSearchHit> english = s::search("font size", kWindows, nullptr, nullptr);
  h = hitOf(english, "editor.font-size");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->tier, 0);
  EXPECT_EQ(h->englishOnly, 1);
  // Folding makes the accent optional; the section's title matches in both languages.
  const std::vector<SettingsSearchHit> folded = s::search("editeur", kWindows, nullptr, nullptr);
  const SettingsSearchHit* editeur = sectionHitOf(folded, s::kSectionEditor);
  ASSERT_NE(editeur, nullptr);
  EXPECT_EQ(editeur->englishOnly, 0);
  const std::vector<SettingsSearchHit> byEnglish = s::search("editor", kWindows, nullptr, nullptr);
  const SettingsSearchHit* editor = sectionHitOf(byEnglish, s::kSectionEditor);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->englishOnly, 1);
  // A French help text and an English label may each hold one of the words.
  const std::vector<SettingsSearchHit> mixed = s::search("font 32", kWindows, nullptr, nullptr);
  h = hitOf(mixed, "editor.font-size");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->tier, 2);
}

TEST(SettingsHighlight, MergesTouchingRangesAndKeepsAtMostTheGivenNumber) {
  EXPECT_EQ(s::highlightRanges("ab", "abab", 8), (std::vector<uint32_t>{0, 4}));
  EXPECT_EQ(s::highlightRanges("abc bcd", "xabcdx", 8), (std::vector<uint32_t>{1, 5}));
  EXPECT_TRUE(s::highlightRanges("ab", "", 8).empty());
  EXPECT_EQ(s::highlightRanges("size", "Font Size", 8), (std::vector<uint32_t>{5, 9}));
  // Ranges are in the source text's bytes: "Größe" matched by "grosse".
  EXPECT_EQ(s::highlightRanges("grosse", "Die Größe", 8), (std::vector<uint32_t>{4, 11}));
  // Ten separate occurrences: eight ranges, and one touching the eighth still extends it.
  EXPECT_EQ(s::highlightRanges("ab", "ab ab ab ab ab ab ab ab ab ab", 8).size(), 16u);
  const std::vector<uint32_t> grown = s::highlightRanges("ab ba", "ab ab ab ab ab ab ab abab", 8);
  ASSERT_EQ(grown.size(), 16u);
  EXPECT_EQ(grown[14], 21u);
  EXPECT_EQ(grown[15], 25u);
}

}  // namespace
}  // namespace klu
