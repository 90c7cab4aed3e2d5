// Localisation: language table, code and tag matching, the lookups over a
// fixture table with plural rows, the placeholder filler and the generations.
#include "support/l10n/l10n.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/fnv1a.h"
#include "support/view_generation.h"

namespace {

// Checks the localisation functions against a small fixture of French, German and Japanese rows,
// against the real tables, and through the process-wide language setting. The fixture rows are
// written as English text with translations, then keyed by hash, sorted and kept on first use.
// fixtureTables hands them to the lookups ending in _with, which take their table source as an
// argument. Tests that change the language run under L10nLanguageState, since the setting outlives
// a test. The formatter tests need neither tables nor language: they fill a marked buffer and
// compare the text, the returned length and the bytes beyond the given size.
struct FixtureRow {
  const char* english;
  const char* text;
  // Null when the row has no separate singular; text then serves any count.
  const char* one;
};

// Hashes the English text into the key and sorts by it, because the order of the hashes has
// nothing to do with the order the rows are written in and the search needs ascending keys. The
// entries keep the literals' pointers, which last as long as the program.
std::vector<L10nEntry> sortedRows(std::initializer_list<FixtureRow> rows) {
  std::vector<L10nEntry> out;
  for (const FixtureRow& r : rows) out.push_back({klu::fnv1a64(r.english), r.text, r.one});
  std::sort(out.begin(), out.end(),
            [](const L10nEntry& a, const L10nEntry& b) { return a.key < b.key; });
  return out;
}

// Built on the first call and never changed, so row addresses stay fixed and the search test can
// compare pointers instead of contents.
const std::vector<L10nEntry>& frenchRows() {
  static const std::vector<L10nEntry> rows = sortedRows({
      {"today", "aujourd'hui", nullptr},
      {"Save", "Enregistrer", nullptr},
      {"{count} day ago", "il y a {count} jours", "il y a {count} jour"},
      {"{count} file", "{count} fichiers", nullptr},  // a plural row without its singular
      {"Month", "Mois", nullptr},
  });
  return rows;
}

const std::vector<L10nEntry>& germanRows() {
  static const std::vector<L10nEntry> rows = sortedRows({
      {"{count} day ago", "vor {count} Tagen", "vor {count} Tag"},
      {"{day} {month} {year}", "{day}. {month} {year}", nullptr},
  });
  return rows;
}

// Neither row has a singular, and the date row puts the year first, so a lookup here shows that
// the order of placeholders belongs to the translation.
const std::vector<L10nEntry>& japaneseRows() {
  static const std::vector<L10nEntry> rows = sortedRows({
      {"{count} day ago", "{count}日前", nullptr},
      {"{day} {month} {year}", "{year}年{month}{day}日", nullptr},
  });
  return rows;
}

// Counts the calls to fixtureTables. It is never reset automatically, so a test that reads it sets
// it to 0 first.
int g_fixtureCalls = 0;

// Stands in for the real table source, using the same language indexes: 1 French, 2 German, 4
// Japanese. Any other index gives null and a count of 0, which is how the tests get a language
// without translations, such as 3 for Spanish.
const L10nEntry* fixtureTables(int language, unsigned* count) {
  ++g_fixtureCalls;
  const std::vector<L10nEntry>* rows = nullptr;
  if (language == 1) rows = &frenchRows();
  if (language == 2) rows = &germanRows();
  if (language == 4) rows = &japaneseRows();
  *count = rows ? static_cast<unsigned>(rows->size()) : 0;
  return rows ? rows->data() : nullptr;
}

// Plural rows are keyed by the English singular, so this one key finds the row in all three
// fixture tables.
constexpr uint64_t kDayAgo = klu::fnv1a64("{count} day ago");

// Tests that change the language put English back, for the tests after them.
class L10nLanguageState : public ::testing::Test {
 protected:
  // Runs even when a fatal assertion ends the test body early, so a failure does not leave another
  // language set for later tests.
  void TearDown() override { l10n_set_language(0); }
};

}  // namespace

// The positions matter as much as the contents: other tests here name languages by bare index,
// such as 4 for Japanese.
TEST(L10nLanguages, TableHoldsTheSevenLanguagesInOrder) {
  const char* codes[] = {"en", "fr", "de", "es", "ja", "ko", "zh-Hans"};
  const char* english[] = {"English", "French", "German", "Spanish",
                           "Japanese", "Korean", "Chinese (Simplified)"};
  ASSERT_EQ(l10n_language_count(), 7u);
  for (unsigned i = 0; i < 7; ++i) {
    EXPECT_STREQ(l10n_language(i)->code, codes[i]);
    EXPECT_STREQ(l10n_language(i)->englishName, english[i]);
  }
  EXPECT_STREQ(l10n_language(1)->nativeName, "Français");
  EXPECT_STREQ(l10n_language(6)->nativeName, "简体中文");
}

// Compares addresses, so an index out of range must give the English entry itself and not a copy
// of it.
TEST(L10nLanguages, IndexSevenOrMoreGivesEnglish) {
  EXPECT_EQ(l10n_language(7), l10n_language(0));
  EXPECT_EQ(l10n_language(9), l10n_language(0));
  EXPECT_EQ(l10n_language(~0u), l10n_language(0));
}

// The whole code has to match once case and underscore are folded. "zh" and "zh-Hansx" therefore
// give -1, although "zh" alone is enough for l10n_match_languages.
TEST(L10nLanguages, FindsCodesFoldingCaseAndUnderscore) {
  struct Case {
    const char* code;
    int index;
  };
  const Case cases[] = {
      {"en", 0},       {"EN", 0},      {"fr", 1},  {"De", 2},      {"es", 3},
      {"ja", 4},       {"ko", 5},      {"zh-Hans", 6}, {"zh_hans", 6}, {"ZH-HANS", 6},
      {"zh", -1},      {"eng", -1},    {"", -1},   {"e", -1},      {"zh-Hant", -1},
      {"it", -1},      {"zh-Hansx", -1}, {"e_", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(l10n_find_language(c.code), c.index);
  }
  EXPECT_EQ(l10n_find_language(nullptr), -1);
}

// Tags are tried from left to right, separated by commas, semicolons or spaces, and the result is
// 0 rather than -1 when none fits. In "zh-TW;fr-FR" the first tag is passed over and French gives
// 1. The language must be the whole first part of a tag: "eng fr" gives 1 and "x-fr es" gives 3.
// For Chinese the second part decides, so "zh-Hans-HK" gives 6 but "zh-HK-Hans" gives 0.
TEST(L10nLanguages, MatchesTheFirstSupportedTag) {
  struct Case {
    const char* tags;
    int index;
  };
  const Case cases[] = {
      {"zh-TW;fr-FR", 1},   {"zh-Hant-HK", 0},  {"zh-Hans-HK", 6}, {"zh-SG", 6},
      {"pt-BR, de_CH", 2},  {"it", 0},          {"", 0},           {" ,;; ", 0},
      {"ZH-hans", 6},       {"zh-HK-Hans", 0},  {"zh", 6},         {"zh-Latn-CN", 6},
      {"en-US", 0},         {"ja_JP ko", 4},    {"KO", 5},         {"eng fr", 1},
      {"x-fr es", 3},       {"zh-MO,es", 3},    {"zh_hant de", 2}, {"fr-", 1},
      {"-fr ja", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tags);
    EXPECT_EQ(l10n_match_languages(c.tags), c.index);
  }
  EXPECT_EQ(l10n_match_languages(nullptr), 0);
}

TEST(L10nLookup, TableSearchFindsEveryRowAndNothingElse) {
  const std::vector<L10nEntry>& rows = frenchRows();
  const unsigned count = static_cast<unsigned>(rows.size());
  for (const L10nEntry& row : rows) EXPECT_EQ(l10n_find_row(rows.data(), count, row.key), &row);
  // Zero and the largest key drive the search to both ends of the table, where a wrong bound would
  // read outside it.
  EXPECT_EQ(l10n_find_row(rows.data(), count, 0), nullptr);
  EXPECT_EQ(l10n_find_row(rows.data(), count, ~0ull), nullptr);
  // This key falls just after a stored row, so the search closes in on a neighbour and must still
  // reject it.
  EXPECT_EQ(l10n_find_row(rows.data(), count, rows[1].key + 1), nullptr);
  // With a count of 0 no row may be read, whether or not the pointer is null.
  EXPECT_EQ(l10n_find_row(rows.data(), 0, rows[0].key), nullptr);
  EXPECT_EQ(l10n_find_row(nullptr, 0, rows[0].key), nullptr);
}

// For language 0 the caller's own pointer comes back, and the call counter staying at 0 proves
// that the table source was not even asked.
TEST(L10nLookup, EnglishReturnsTheCallersTextWithoutSearching) {
  const char* english = "today";
  g_fixtureCalls = 0;
  EXPECT_EQ(l10n_lookup_with(fixtureTables, 0, klu::fnv1a64(english), english), english);
  EXPECT_EQ(l10n_lookup_plural_with(fixtureTables, 0, kDayAgo, "a", "b", 1), std::string("a"));
  EXPECT_EQ(g_fixtureCalls, 0);
}

TEST(L10nLookup, FindsTheTranslationOrFallsBackToEnglish) {
  const char* missing = "Not translated";
  EXPECT_STREQ(l10n_lookup_with(fixtureTables, 1, klu::fnv1a64("today"), "today"), "aujourd'hui");
  // Both sides are pointers, so this demands the caller's text itself and not an equal string.
  EXPECT_EQ(l10n_lookup_with(fixtureTables, 1, klu::fnv1a64(missing), missing), missing);
  EXPECT_EQ(l10n_lookup_with(fixtureTables, 3, klu::fnv1a64("today"), "today"),
            std::string("today"));  // Spanish has no rows in the fixture
}

// English, German and Spanish take the singular at 1, French at 0 and 1, and languages 4 to 6 at
// no count. The last two cases guard the width of the count: (1 << 32) + 1 has 1 in its low 32
// bits, so cutting it to 32 bits would wrongly choose the singular.
TEST(L10nLookup, PluralFormFollowsEachLanguagesRule) {
  struct Case {
    int language;
    uint64_t count;
    bool one;
  };
  const Case cases[] = {
      {0, 0, false}, {0, 1, true},  {0, 2, false}, {1, 0, true},  {1, 1, true},
      {1, 2, false}, {2, 0, false}, {2, 1, true},  {3, 1, true},  {3, 0, false},
      {4, 1, false}, {5, 1, false}, {6, 1, false}, {6, 0, false},
      {1, ~0ull, false}, {0, (1ull << 32) + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.language << " " << c.count);
    EXPECT_EQ(l10n_plural_takes_one(c.language, c.count), c.one);
  }
}

// The plural rule of the language picks the form, and the row supplies the text. French with count
// 0 takes the singular, "il y a {count} jour", where German takes the plural. Language 3 has no
// rows, so its rule chooses between the two English texts: count 1 gives "day", count 4 gives
// "days". The placeholder stays in the result, as filling it is left to l10n_format.
TEST(L10nLookup, PluralLookupPicksTheRowsForm) {
  const char* one = "{count} day ago";
  const char* other = "{count} days ago";
  struct Case {
    int language;
    uint64_t count;
    const char* expected;
  };
  const Case cases[] = {
      {1, 0, "il y a {count} jour"},  {1, 1, "il y a {count} jour"},
      {1, 2, "il y a {count} jours"}, {2, 0, "vor {count} Tagen"},
      {2, 1, "vor {count} Tag"},      {4, 1, "{count}日前"},
      {4, 5, "{count}日前"},          {0, 0, "{count} days ago"},
      {0, 1, "{count} day ago"},      {3, 1, "{count} day ago"},
      {3, 4, "{count} days ago"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.language << " " << c.count);
    EXPECT_STREQ(l10n_lookup_plural_with(fixtureTables, c.language, kDayAgo, one, other, c.count),
                 c.expected);
  }
  // A row without a singular form serves every count.
  const uint64_t fileKey = klu::fnv1a64("{count} file");
  // French wants the singular for 0 and 1, but this row has none, so all three counts must end at
  // the same text.
  for (uint64_t count : {0ull, 1ull, 2ull})
    EXPECT_STREQ(l10n_lookup_plural_with(fixtureTables, 1, fileKey, "{count} file",
                                         "{count} files", count),
                 "{count} fichiers");
}

// Takes a language code instead of an index and works out the key from the text. An unknown or
// null code hands back the caller's pointer, and a null text gives null even for a language with
// rows.
TEST(L10nLookup, LookupInNamedLanguageHashesTheText) {
  const char* month = "Month";
  EXPECT_STREQ(l10n_lookup_in_with(fixtureTables, "fr", month), "Mois");
  EXPECT_STREQ(l10n_lookup_in_with(fixtureTables, "FR", month), "Mois");
  EXPECT_EQ(l10n_lookup_in_with(fixtureTables, "en", month), month);
  EXPECT_EQ(l10n_lookup_in_with(fixtureTables, "it", month), month);
  EXPECT_EQ(l10n_lookup_in_with(fixtureTables, nullptr, month), month);
  EXPECT_EQ(l10n_lookup_in_with(fixtureTables, "fr", nullptr), nullptr);
  EXPECT_STREQ(l10n_lookup_in_with(fixtureTables, "ja", "{day} {month} {year}"),
               "{year}年{month}{day}日");
}

TEST(L10nTable, TablesAreSortedWithoutDuplicatesAndEnglishHasNone) {
  for (int language : {0, 7, -1, 100}) {
    // Starts at a value no lookup would leave, so a count that was not written shows up.
    unsigned count = 99;
    EXPECT_EQ(l10n_table(language, &count), nullptr);
    EXPECT_EQ(count, 0u);
  }
  for (int language = 1; language <= 6; ++language) {
    SCOPED_TRACE(language);
    unsigned count = 99;
    const L10nEntry* rows = l10n_table(language, &count);
    // A null table and a count of 0 must go together, which lets a language have no rows at all
    // without failing the test.
    EXPECT_EQ(rows == nullptr, count == 0);
    for (unsigned i = 0; i < count; ++i) {
      EXPECT_NE(rows[i].text, nullptr);
      if (i > 0) {
        // Strictly less, so two rows with the same key fail here as well as rows out of order.
        EXPECT_LT(rows[i - 1].key, rows[i].key);
      }
      // Languages from 4 up never take the singular, so a singular form stored for them could not
      // be reached.
      if (language >= 4) {
        EXPECT_EQ(rows[i].one, nullptr);
      }
    }
  }
}

// Two counters are followed: one moves only with the language, the other whenever the views must
// be built again.
TEST_F(L10nLanguageState, ChangeOfLanguageMovesBothGenerations) {
  ASSERT_EQ(l10n_language_index(), 0);
  EXPECT_STREQ(l10n_language_code(), "en");
  const int generation = l10n_generation();
  const int views = klu::viewGeneration();
  EXPECT_GE(generation, 1);

  // Setting the language already in force, or an index past the table, must leave both counters
  // alone; otherwise cached texts would be looked up again for nothing.
  l10n_set_language(0);
  l10n_set_language(7);
  l10n_set_language(100);
  EXPECT_EQ(l10n_generation(), generation);
  EXPECT_EQ(klu::viewGeneration(), views);

  l10n_set_language(4);
  EXPECT_EQ(l10n_language_index(), 4);
  EXPECT_STREQ(l10n_language_code(), "ja");
  EXPECT_EQ(l10n_generation(), generation + 1);
  EXPECT_EQ(klu::viewGeneration(), views + 1);

  l10n_set_language(4);
  EXPECT_EQ(l10n_generation(), generation + 1);
  // Invalidating the views moves the view counter a second time but leaves the language counter at
  // its one step, so cached texts stay valid.
  klu_invalidate_all();
  EXPECT_EQ(klu::viewGeneration(), views + 2);
  EXPECT_EQ(l10n_generation(), generation + 1);
}

TEST_F(L10nLanguageState, MissingTranslationsFallBackToEnglishInEveryLanguage) {
  const char* english = "A text no table holds";
  for (unsigned language = 0; language < 7; ++language) {
    l10n_set_language(language);
    EXPECT_EQ(l10n_lookup(klu::fnv1a64(english), english), english);
    // Changing the lowest bit of the key gives one that no table should hold. The language's own
    // rule still applies to the English texts, so count 1 gives "{count} xs" from language 4 up.
    EXPECT_STREQ(l10n_lookup_plural(kDayAgo ^ 1, "{count} x", "{count} xs", 1),
                 language >= 4 ? "{count} xs" : "{count} x");
  }
  EXPECT_EQ(l10n_lookup_in("de", english), english);
}

TEST_F(L10nLanguageState, CachedTextIsLookedUpAgainAfterAChangeOfLanguage) {
  const char* english = "today";
  L10nCachedText cache;
  // A cache that has never been filled must go through the lookup and then record the current
  // generation.
  EXPECT_EQ(l10n_cached_lookup(cache, klu::fnv1a64(english), english), english);
  EXPECT_EQ(cache.generation, l10n_generation());
  const int seen = cache.generation;
  l10n_set_language(2);
  // Compared with a direct lookup rather than a fixed German word, so the test does not depend on
  // what the real table holds for this text.
  EXPECT_EQ(l10n_cached_lookup(cache, klu::fnv1a64(english), english),
            l10n_lookup(klu::fnv1a64(english), english));
  EXPECT_EQ(cache.generation, seen + 1);
}

namespace {

// size is the room offered, terminator included, while length is the byte count of the whole
// result before any cut. "abcdef" with size 4 leaves "abc" and still reports 6.
struct FormatCase {
  const char* name;
  const char* templateText;
  std::vector<L10nArg> args;
  unsigned size;
  const char* expected;
  unsigned length;
};

// The flag selects which member is used: true for the number, false for the text, with the other
// member left empty or 0.
L10nArg number(const char* name, int64_t value) { return {name, true, "", value}; }
L10nArg text(const char* name, const char* value) { return {name, false, value, 0}; }

}  // namespace

// Sizes count bytes, but a cut may fall only between characters. For "a日本" with size 6 there is
// room for 5 bytes: 1 for the letter and 3 for the first character leave 1, too few for the next,
// so "a日" is stored and 7 returned. The same holds inside a value: "ñññ" with size 4 keeps one ñ,
// and the length is 6 plus 1 for the exclamation mark.
TEST(L10nFormat, FillsPlaceholdersAndCutsWholeCharacters) {
  const FormatCase cases[] = {
      {"plain", "hello", {}, 32, "hello", 5},
      {"number", "{count} files", {number("count", 3)}, 32, "3 files", 7},
      {"negative", "{n}", {number("n", -42)}, 32, "-42", 3},
      {"extreme", "{n}", {number("n", INT64_MIN)}, 32, "-9223372036854775808", 20},
      {"text", "{a}-{b}", {text("a", "x"), text("b", "yz")}, 32, "x-yz", 4},
      {"escaped braces", "{{count}}", {number("count", 3)}, 32, "{count}", 7},
      {"unknown name", "{nope} of {count}", {number("count", 3)}, 32, "{nope} of 3", 11},
      {"no closing brace", "50% {", {number("count", 3)}, 32, "50% {", 5},
      {"lone closing brace", "a } b", {number("count", 3)}, 32, "a } b", 5},
      {"no arguments", "{{ {count} }}", {}, 32, "{ {count} }", 11},
      {"empty name", "<{}>", {text("", "e")}, 32, "<e>", 3},
      {"first argument wins", "{x}", {text("x", "1"), text("x", "2")}, 32, "1", 1},
      {"values not rescanned", "{a}", {text("a", "{b}"), text("b", "no")}, 32, "{b}", 3},
      {"reordered", "{year}年{month}{day}日",
       {number("day", 1), text("month", "1月"), number("year", 1970)}, 64,
       "1970年1月1日", 15},
      {"fits exactly", "abcd", {}, 5, "abcd", 4},
      {"cut ascii", "abcdef", {}, 4, "abc", 6},
      {"cut before lead byte", "abñ", {}, 4, "ab", 4},
      {"cut keeps whole two-byte", "abñ", {}, 5, "abñ", 4},
      {"cut inside three-byte", "a日本", {}, 6, "a日", 7},
      {"cut inside four-byte", "x😀", {}, 4, "x", 5},
      {"cut inside value", "{v}!", {text("v", "ñññ")}, 4, "ñ", 7},
      {"size one", "abc", {}, 1, "", 3},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    // No case may ask for a size above 64, the room there is here.
    char buffer[64];
    // The filler makes any byte written at or beyond the given size visible to the loop below.
    std::memset(buffer, '#', sizeof buffer);
    const unsigned length = l10n_format(buffer, c.size, c.templateText, c.args.data(),
                                        static_cast<unsigned>(c.args.size()));
    EXPECT_EQ(length, c.length);
    EXPECT_STREQ(buffer, c.expected);
    for (unsigned i = c.size; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << "wrote past size";
  }
}

// A null buffer means counting only, whatever size is passed with it. The 5 digits of 12345 and
// the 6 bytes of " items" make 11. A real buffer with size 0 must not even receive a terminator.
TEST(L10nFormat, SizeZeroStoresNothingAndCountsTheWholeResult) {
  const L10nArg args[] = {number("count", 12345)};
  EXPECT_EQ(l10n_format(nullptr, 0, "{count} items", args, 1), 11u);
  EXPECT_EQ(l10n_format(nullptr, 8, "{count} items", args, 1), 11u);
  char buffer[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(l10n_format(buffer, 0, "abc", nullptr, 0), 3u);
  EXPECT_EQ(buffer[0], '#');
}

TEST(L10nFormat, NullTemplateCountsAsEmpty) {
  char buffer[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(l10n_format(buffer, sizeof buffer, nullptr, nullptr, 0), 0u);
  // An empty result is still terminated, or the filler would be read as text.
  EXPECT_STREQ(buffer, "");
}
