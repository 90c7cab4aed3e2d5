// The help search over listed pages: every term must occur, the scores for
// title, prefix, exact title and counted occurrences, contents order among
// equals, snippets cut at character boundaries and the anchors of matches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/help/help_store_fixture.h"

namespace help_test {
namespace {

using klu::help::DocStore;
using klu::help::SearchHit;

// Guide pages in one section, listed in the order given.
void putGuide(DocStore& store, const std::vector<std::pair<std::string, std::string>>& pages) {
  // Titles are left out of the contents and stand in each page's front matter, so the titles that
  // hits show and score by come from the pages. The number in a slug is the page's place in the
  // list, which is what the tie order is checked against.
  std::string toc = R"json({"docs": [{"title": "Guide", "pages": [)json";
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string slug = "p" + std::to_string(i);
    toc += (i ? "," : "") + std::string("{\"slug\": \"") + slug + "\"}";
    put(store, "en/docs/" + slug + ".md", "---\ntitle: " + pages[i].first + "\n---\n" + pages[i].second);
  }
  // Closes, from the inside out, the page list, the section, the section list and the root object.
  put(store, "help-toc.json", toc + "]}]}");
}

// Keeps the order of the hits, so comparing the result checks the ranking as well as which pages
// were found.
std::vector<std::string> slugs(const std::vector<SearchHit>& hits) {
  std::vector<std::string> out;
  for (const SearchHit& hit : hits) out.push_back(hit.slug);
  return out;
}

TEST(HelpSearch, EveryTermMustOccurInTitleOrText) {
  DocStore store;
  // The second page has only "tilemaps" and the third only "walls", so both drop out. The first
  // has one term in its title and the other in its text, which is enough.
  putGuide(store, {{"Tilemaps", "Walls block the hero.\n"}, {"Tilemaps too", "Nothing here.\n"}, {"Other", "walls\n"}});
  const auto hits = store.search("tilemaps walls", 10);
  ASSERT_EQ(slugs(hits), std::vector<std::string>{"docs/p0"});
  EXPECT_EQ(hits[0].title, "Tilemaps");
  EXPECT_EQ(hits[0].section, "Guide");
  // "tilemaps" earns 100 for being in the title and 20 for starting it; "walls" earns 2 for its
  // one occurrence in the text. The title is not the whole query, so there is no exact title
  // bonus.
  EXPECT_EQ(hits[0].score, 120 + 2);
  EXPECT_EQ(hits[0].snippet, "Walls block the hero.");
  EXPECT_TRUE(store.search("   \t ", 10).empty());
  EXPECT_TRUE(store.search("walls", 0).empty());
}

TEST(HelpSearch, ScoresTitlesPrefixesExactTitlesAndCountedOccurrences) {
  DocStore store;
  std::string many;
  for (int i = 0; i < 25; ++i) many += "spawn ";
  // Each page isolates one rule: exact title with brackets, title prefix, title holding the term
  // further in, text alone, and exact title in other capitals.
  putGuide(store, {{"spawn()", "x\n"}, {"Spawning", "x\n"}, {"Respawn", "x\n"}, {"Text", many + "\n"},
                   {"SPAWN", "x\n"}});
  const auto hits = store.search("Spawn  ", 10);
  ASSERT_EQ(hits.size(), 5u);
  struct Expected { const char* slug; int score; };
  // An exact title adds 200 to the 120 of a prefix match, with "()" ignored. The 25 occurrences in
  // p3 would give 50 at 2 each, but counting stops at 20 points. p0 and p4 tie, so the contents
  // order decides.
  const Expected expected[] = {{"docs/p0", 320}, {"docs/p4", 320}, {"docs/p1", 120}, {"docs/p2", 100}, {"docs/p3", 20}};
  for (size_t i = 0; i < hits.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hits[i].slug, expected[i].slug);
    EXPECT_EQ(hits[i].score, expected[i].score);
  }
  // The term is in the title and not in the text, so there is no line to quote.
  EXPECT_TRUE(hits[0].snippet.empty());
  // The limit applies after ranking: p4 is listed last, yet it stays and p1 goes.
  EXPECT_EQ(slugs(store.search("spawn", 2)), (std::vector<std::string>{"docs/p0", "docs/p4"}));
}

TEST(HelpSearch, SnippetsCutLongLinesAtCharacterBoundaries) {
  DocStore store;
  const std::string lead60(60, 'a');
  const std::string lead30(30, 'b');
  // 40 bytes back from the match lands on the second byte of a two-byte letter.
  const std::string split = std::string(30, 'c') + "\xC3\xA9" + std::string(39, 'd') + "target";
  const std::string tail(200, 'z');
  putGuide(store, {{"One", lead60 + " needle" + tail + "\n"},
                   {"Two", lead30 + " needle end\n\nnext line\n"},
                   {"Three", split + tail + "\n"}});
  const auto far = store.search("needle", 10);
  ASSERT_EQ(far.size(), 2u);
  const std::string ellipsis = "\xE2\x80\xA6";
  const std::string farText = lead60 + " needle" + tail;
  // The match is at byte 61, so the snippet runs from byte 21 for 140 bytes. Text is cut at both
  // ends, hence two ellipses.
  EXPECT_EQ(far[0].snippet, ellipsis + farText.substr(61 - 40, 140) + ellipsis);
  // The match at byte 31 is less than 40 bytes in, so the snippet starts with the line. It also
  // stops at the line's end, leaving out "next line", and needs no ellipsis.
  EXPECT_EQ(far[1].snippet, lead30 + " needle end");

  const auto cut = store.search("target", 10);
  ASSERT_EQ(cut.size(), 1u);
  const std::string line = split + tail;
  // 30 + 2 + 39 bytes put the match at 71. Going back 40 gives 31, inside the letter that fills
  // bytes 30 and 31, so the start moves to 30.
  const size_t match = line.find("target");
  const size_t start = match - 41;  // moved back to the letter's first byte
  ASSERT_EQ(static_cast<unsigned char>(line[start]), 0xC3u);
  EXPECT_EQ(cut[0].snippet.substr(0, 3), ellipsis);
  EXPECT_EQ(cut[0].snippet.substr(3, 2), "\xC3\xA9");
}

TEST(HelpSearch, SnippetEndNeverSplitsACharacter) {
  DocStore store;
  std::string text = "find";
  while (text.size() < 139) text += "x";
  text += "\xC3\xA9\xC3\xA9 more\n";  // the 140-byte end falls inside the first letter
  putGuide(store, {{"Page", text}});
  const auto hits = store.search("find", 10);
  ASSERT_EQ(hits.size(), 1u);
  // The first accented letter fills bytes 139 and 140, so a cut at 140 would leave half of it. The
  // end moves back to 139 and the whole letter is lost.
  EXPECT_EQ(hits[0].snippet, text.substr(0, 139) + "\xE2\x80\xA6");
}

TEST(HelpSearch, AnchorsPointAtTheHeadingAboveTheMatch) {
  DocStore store;
  putGuide(store, {{"A", "# Top\n\nalpha\n\n## Middle\n\ntext\n\n## Third\n\nomega\n"},
                   {"B", "Before any heading beta.\n\n# Later\n"}});
  const auto top = store.search("alpha", 10);
  ASSERT_EQ(top.size(), 1u);
  // Text under the opening "# Top" heading reports no anchor, although a heading stands above it.
  EXPECT_EQ(top[0].anchor, "");
  const auto third = store.search("omega", 10);
  ASSERT_EQ(third.size(), 1u);
  // The nearest heading above counts, so this is "third" and not "middle".
  EXPECT_EQ(third[0].anchor, "third");
  const auto before = store.search("beta", 10);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].anchor, "");
}

TEST(HelpSearch, IndexFollowsChangesAndFoldsLatinCapitals) {
  DocStore store;
  putGuide(store, {{"Café", "Crème BRÛLÉE\n"}});
  // The page has "BRÛLÉE", so folding ASCII letters alone would miss it.
  ASSERT_EQ(store.search("brûlée", 10).size(), 1u);
  // Folding applies to titles too: "CAFÉ" counts as the exact title "Café" and earns the full 320.
  EXPECT_EQ(store.search("CAFÉ", 10).at(0).score, 120 + 200);
  // The searches above have already used the old text, so replacing the file must renew whatever
  // the search keeps: the old words vanish and the new ones are found.
  put(store, "en/docs/p0.md", "---\ntitle: Tea\n---\nGreen.\n");
  EXPECT_TRUE(store.search("brûlée", 10).empty());
  EXPECT_EQ(store.search("green", 10).size(), 1u);
}

TEST(HelpSearch, EmptyStoreFindsNothing) {
  DocStore store;
  EXPECT_TRUE(store.search("anything", 60).empty());
}

}  // namespace
}  // namespace help_test
