// Every English text that reaches the translation lookup has a row in each
// complete language's table, with the same placeholders, and no table holds
// a row that no text uses. `kelto_l10n_missing` prints what a table lacks.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/l10n/text_collector.h"

namespace {

using klu::test::CollectedText;

// The sources are read once and shared by all the languages' tests. The static also outlives each
// check, whose missing list points into it.
const klu::test::ProgramTexts& programTexts() {
  static const klu::test::ProgramTexts texts = klu::test::programL10nTexts(KELTO_SOURCE_DIR);
  return texts;
}

// Joins at most 20 lines, each on a new line, to keep a failure readable; the caller prints the
// full count for missing texts.
std::string firstOf(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size() && i < 20; ++i) out += "\n  " + lines[i];
  return out;
}

// The parameter is a language code, which also names the table's file.
class L10nCompleteness : public ::testing::TestWithParam<const char*> {};

TEST_P(L10nCompleteness, EveryTextHasARowWithItsPlaceholdersAndEveryRowATextThatUsesIt) {
  const klu::test::ProgramTexts& texts = programTexts();
  // With few or no texts collected, the check for missing rows would pass without having compared
  // much.
  ASSERT_GT(texts.looked.size(), 1500u) << "the sources were not read";
  const klu::test::L10nTableCheck check = klu::test::checkL10nTable(texts, KELTO_SOURCE_DIR, GetParam());
  std::vector<std::string> missing;
  for (const CollectedText* text : check.missing) missing.push_back(text->english + "  (" + text->where + ")");
  EXPECT_TRUE(missing.empty()) << missing.size() << " texts without a row in " << GetParam() << ".txt"
                               << firstOf(missing);
  EXPECT_TRUE(check.placeholderRows.empty()) << "placeholders differ:" << firstOf(check.placeholderRows);
  EXPECT_TRUE(check.unusedRows.empty()) << "rows no text uses:" << firstOf(check.unusedRows);
}

INSTANTIATE_TEST_SUITE_P(Languages, L10nCompleteness,
                         ::testing::ValuesIn(klu::test::kCompleteL10nLanguages,
                                             klu::test::kCompleteL10nLanguages + klu::test::kCompleteL10nLanguageCount),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "zh-Hans" becomes "zh_Hans".
                           std::string name;
                           for (char c : std::string(info.param)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// What the collector finds in a source: wrappers' literals, named texts, a
// table's field, ?: branches, a plural's singular, a function's returned
// texts, and never a text looked up under another key.
TEST(L10nCollector, FindsTheTextsThatReachTheLookup) {
  // This source is only tokenized, never compiled, so undeclared names such as other and cache do
  // no harm. Being a raw string, it keeps its \x escapes as written, and the collector has to
  // decode them to match the set below.
  const std::string source = R"src(
struct Row { const char* id; const char* title; };
constexpr Row kRows[] = {{"first-id", "First Title"}, {"second-id", "Second Title"}};
constexpr const char* kNamed = "Named Text";
constexpr const char* kList[] = {"Listed One", "Listed Two", nullptr};
const char* said(const char* english) { return l10n_text(english); }
const char* keyed(const char* id, const char* english) { return l10n_lookup(fnv1a64(id), english); }
constexpr const char* kReturned[] = {"Returned One", "Returned Two"};
const char* nameOf(unsigned n) { return n < 2 ? kReturned[n] : ""; }
void use(bool b, unsigned n) {
  said("Wrapped");
  said(b ? "Branch A" : "Branch B");
  said(kNamed);
  said(kList[n]);
  for (const Row& row : kRows) said(row.title);
  keyed("cmd.x", "Fallback Only");
  said(nameOf(n));
  l10n_lookup_plural(fnv1a64("{count} apple"), "{count} apple", "{count} apples", n);
  l10n_cached_lookup(cache, fnv1a64("Cached \xE2\x80\xA6"), "Cached \xE2\x80\xA6");
  other("Not Looked Up");  // said("In a comment")
}
)src";
  std::set<std::string> found;
  for (const CollectedText& t : klu::test::collectFromSource(source, "x.cpp")) found.insert(t.english);
  // Left out on purpose: "Fallback Only", whose key isn't the hash of its own text; the plural
  // "{count} apples"; the ids, whose field no call reads; the empty text nameOf may return; the
  // argument of an unknown function; and the commented call.
  const std::set<std::string> expected = {"Wrapped",      "Branch A",     "Branch B",      "Named Text",
                                          "Listed One",   "Listed Two",   "First Title",   "Second Title",
                                          "{count} apple", "Cached \xE2\x80\xA6", "Returned One", "Returned Two"};
  EXPECT_EQ(found, expected);
}

TEST(L10nCollector, ReadsPlaceholdersAndEscapedFields) {
  // Placeholders come back in sorted order, so a translation may reorder them, and doubled braces
  // are plain text.
  EXPECT_EQ(klu::test::l10nPlaceholders("{b} of {a}, {{not}}"), (std::vector<std::string>{"{a}", "{b}"}));
  // Tab, newline and backslash become two characters each, which keeps a field on one line, and a
  // leading # is escaped too.
  EXPECT_EQ(klu::test::escapeL10nField("#1\tA\\B\n"), "\\#1\\tA\\\\B\\n");
}

}  // namespace
