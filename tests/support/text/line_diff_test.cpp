// Line diff: cutting lines, minimal change counts against an independent
// longest-common-subsequence count, the size limit, folding and side-by-side rows.
#include "support/text/line_diff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/lcs_length.h"

namespace {

using klu::DiffLine;
using klu::DiffRow;

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Both texts come back from the records, with consistent line numbers, and
// every stretch between Same records lists its removals before its additions.
void expectAccountsForBothTexts(const std::vector<DiffLine>& records,
                                const std::vector<std::string>& a,
                                const std::vector<std::string>& b) {
  std::vector<std::string> oldBack, newBack;
  bool addedInStretch = false;
  for (const DiffLine& r : records) {
    switch (r.kind) {
      case DiffLine::Same:
        oldBack.push_back(r.text);
        newBack.push_back(r.text);
        EXPECT_EQ(r.oldLine, static_cast<int32_t>(oldBack.size()));
        EXPECT_EQ(r.newLine, static_cast<int32_t>(newBack.size()));
        addedInStretch = false;
        break;
      case DiffLine::Removed:
        EXPECT_FALSE(addedInStretch) << "a removal after an addition in one stretch";
        oldBack.push_back(r.text);
        EXPECT_EQ(r.oldLine, static_cast<int32_t>(oldBack.size()));
        EXPECT_EQ(r.newLine, 0);
        break;
      case DiffLine::Added:
        addedInStretch = true;
        newBack.push_back(r.text);
        EXPECT_EQ(r.oldLine, 0);
        EXPECT_EQ(r.newLine, static_cast<int32_t>(newBack.size()));
        break;
      default:
        ADD_FAILURE() << "a Skipped record in a full diff";
    }
  }
  EXPECT_EQ(oldBack, a);
  EXPECT_EQ(newBack, b);
}

std::vector<std::string> numbered(const char* prefix, int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(prefix + std::to_string(i));
  return lines;
}

}  // namespace

TEST(LineDiff, CutsLinesAtLineFeedsDroppingOneCarriageReturn) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\n", {"a", ""}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\r\n", {"a\r"}},
      {"\r", {""}},
      {"x\ny", {"x", "y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(klu::splitDiffLines(c.text), c.lines);
  }
}

TEST(LineDiff, EqualTextsGiveOnlySameRecords) {
  const auto records = diff_lines("a\nb\nc\n", "a\nb\nc\n");
  ASSERT_EQ(records.size(), 3u);
  for (const DiffLine& r : records) EXPECT_EQ(r.kind, DiffLine::Same);
  EXPECT_TRUE(diff_lines("", "").empty());
}

TEST(LineDiff, LineEndsDoNotCount) {
  EXPECT_EQ(klu::countDiffChanges(diff_lines("a\r\nb\r\n", "a\nb\n"), nullptr, nullptr), 0);
  int added = -1;
  EXPECT_EQ(klu::countDiffChanges(diff_lines("a\nb\n", "a\nb"), &added, nullptr), 0);
  EXPECT_EQ(added, 0);
}

TEST(LineDiff, EmptyOldTextGivesOnlyAdditionsNumberedFromOne) {
  const auto records = diff_lines("", "x\ny\n");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].kind, DiffLine::Added);
  EXPECT_EQ(records[0].newLine, 1);
  EXPECT_EQ(records[1].newLine, 2);
  EXPECT_EQ(records[1].text, "y");
}

TEST(LineDiff, ReplacedLineIsRemovedThenAdded) {
  const auto records = diff_lines("a\nb\nc\n", "a\nB\nc\n");
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].kind, DiffLine::Same);
  EXPECT_EQ(records[1].kind, DiffLine::Removed);
  EXPECT_EQ(records[1].text, "b");
  EXPECT_EQ(records[1].oldLine, 2);
  EXPECT_EQ(records[2].kind, DiffLine::Added);
  EXPECT_EQ(records[2].text, "B");
  EXPECT_EQ(records[2].newLine, 2);
  EXPECT_EQ(records[3].kind, DiffLine::Same);
  EXPECT_EQ(records[3].oldLine, 3);
  EXPECT_EQ(records[3].newLine, 3);
}

TEST(LineDiff, TiesRemoveBeforeAdding) {
  // "a b" against "b a": keeping either line is minimal; the table's tie
  // removes the old line first, so "b" is kept.
  const auto records = diff_lines("a\nb\n", "b\na\n");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].kind, DiffLine::Removed);
  EXPECT_EQ(records[0].text, "a");
  EXPECT_EQ(records[1].kind, DiffLine::Same);
  EXPECT_EQ(records[1].text, "b");
  EXPECT_EQ(records[2].kind, DiffLine::Added);
  EXPECT_EQ(records[2].text, "a");
}

TEST(LineDiff, CountsAreThoseOfAMinimalDiff) {
  std::mt19937 random(20261216);
  const char* alphabet[] = {"a", "b", "c", "d", "", "  x", "a "};
  for (int round = 0; round < 400; ++round) {
    std::vector<std::string> a, b;
    const int aSize = static_cast<int>(random() % 30);
    const int bSize = static_cast<int>(random() % 30);
    const unsigned letters = 2 + random() % 6;
    for (int i = 0; i < aSize; ++i) a.push_back(alphabet[random() % letters]);
    for (int i = 0; i < bSize; ++i) b.push_back(alphabet[random() % letters]);
    SCOPED_TRACE(testing::PrintToString(joinLines(a)) + " / " + testing::PrintToString(joinLines(b)));
    const auto records = diff_lines(joinLines(a), joinLines(b));
    const size_t common = klu::testing::lcsLength(a, b);
    int added = -1, removed = -1;
    EXPECT_EQ(klu::countDiffChanges(records, &added, &removed), removed);
    EXPECT_EQ(static_cast<size_t>(removed), a.size() - common);
    EXPECT_EQ(static_cast<size_t>(added), b.size() - common);
    expectAccountsForBothTexts(records, a, b);
  }
}

TEST(LineDiff, MiddleAtTheLimitIsStillDiffed) {
  // 1999 middle lines a side: 2000 x 2000 table entries, the most allowed.
  std::vector<std::string> a = numbered("c", 1997), b = a;
  a.insert(a.begin(), "x"), a.push_back("y");
  b.insert(b.begin(), "z"), b.push_back("w");
  int added = 0, removed = 0;
  const auto records = diff_lines(joinLines(a), joinLines(b));
  klu::countDiffChanges(records, &added, &removed);
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(added, 2);
  expectAccountsForBothTexts(records, a, b);
}

TEST(LineDiff, MiddleBeyondTheLimitIsWhollyRemovedAndAdded) {
  std::vector<std::string> a = numbered("c", 1999), b = a;
  a.insert(a.begin(), "x"), a.push_back("y");
  b.insert(b.begin(), "z"), b.push_back("w");
  const std::vector<std::string> head = {"same 1", "same 2"};
  a.insert(a.begin(), head.begin(), head.end());
  b.insert(b.begin(), head.begin(), head.end());
  const auto records = diff_lines(joinLines(a), joinLines(b));
  ASSERT_EQ(records.size(), 2 + 2001 + 2001u);
  EXPECT_EQ(records[1].kind, DiffLine::Same);
  for (size_t k = 0; k < 2001; ++k) EXPECT_EQ(records[2 + k].kind, DiffLine::Removed);
  for (size_t k = 0; k < 2001; ++k) EXPECT_EQ(records[2 + 2001 + k].kind, DiffLine::Added);
  expectAccountsForBothTexts(records, a, b);
}

TEST(LineDiff, TooManyOldLinesAgainstOneNewLineIsOverTheLimit) {
  const std::vector<std::string> a = numbered("o", 65535);
  const std::vector<std::string> b = {"o7"};
  int added = 0, removed = 0;
  klu::countDiffChanges(diff_lines(joinLines(a), joinLines(b)), &added, &removed);
  EXPECT_EQ(removed, 65535);
  EXPECT_EQ(added, 1);
  const std::vector<std::string> within(a.begin(), a.end() - 1);
  klu::countDiffChanges(diff_lines(joinLines(within), joinLines(b)), &added, &removed);
  EXPECT_EQ(removed, 65533);
  EXPECT_EQ(added, 0);
}

TEST(LineDiff, FoldsUnchangedStretchesAroundAChange) {
  std::vector<std::string> a = numbered("line ", 30), b = a;
  b[9] = "changed";
  const auto folded = klu::collapseUnchanged(diff_lines(joinLines(a), joinLines(b)), 3);
  ASSERT_EQ(folded.size(), 1 + 3 + 2 + 3 + 1u);
  EXPECT_EQ(folded[0].kind, DiffLine::Skipped);
  EXPECT_EQ(folded[0].oldLine, 6);
  EXPECT_EQ(folded[1].oldLine, 7);
  EXPECT_EQ(folded[4].kind, DiffLine::Removed);
  EXPECT_EQ(folded[5].kind, DiffLine::Added);
  EXPECT_EQ(folded[8].oldLine, 13);
  EXPECT_EQ(folded[9].kind, DiffLine::Skipped);
  EXPECT_EQ(folded[9].oldLine, 17);
  EXPECT_EQ(folded[9].newLine, 0);
  EXPECT_TRUE(folded[9].text.empty());
}

TEST(LineDiff, DiffWithoutChangesFoldsIntoOneSkippedRecord) {
  const auto folded = klu::collapseUnchanged(diff_lines("a\nb\nc\nd\n", "a\nb\nc\nd\n"), 3);
  ASSERT_EQ(folded.size(), 1u);
  EXPECT_EQ(folded[0].kind, DiffLine::Skipped);
  EXPECT_EQ(folded[0].oldLine, 4);
  EXPECT_TRUE(klu::collapseUnchanged({}, 3).empty());
}

TEST(LineDiff, HugeContextKeepsEverything) {
  const auto records = diff_lines("a\nb\nc\nd\ne\n", "a\nb\nX\nd\ne\n");
  EXPECT_EQ(klu::collapseUnchanged(records, ~0u).size(), records.size());
  const auto none = klu::collapseUnchanged(records, 0);
  ASSERT_EQ(none.size(), 4u);
  EXPECT_EQ(none[0].kind, DiffLine::Skipped);
  EXPECT_EQ(none[0].oldLine, 2);
  EXPECT_EQ(none[3].oldLine, 2);
}

TEST(LineDiff, SideBySideRowsPairRemovalsWithAdditions) {
  const auto rows = klu::sideBySideRows(
      klu::collapseUnchanged(diff_lines("k\nold1\nold2\nz\n", "k\nnew1\nnew2\nnew3\nz\n"), 3));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].kind, DiffRow::Same);
  EXPECT_EQ(rows[0].leftText, "k");
  EXPECT_EQ(rows[0].rightText, "k");
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(rows[k].kind, DiffRow::Changed);
  EXPECT_EQ(rows[1].leftLine, 2);
  EXPECT_EQ(rows[1].leftText, "old1");
  EXPECT_EQ(rows[1].rightLine, 2);
  EXPECT_EQ(rows[1].rightText, "new1");
  EXPECT_EQ(rows[2].leftText, "old2");
  EXPECT_EQ(rows[3].leftLine, 0);
  EXPECT_EQ(rows[3].leftText, "");
  EXPECT_EQ(rows[3].rightLine, 4);
  EXPECT_EQ(rows[3].rightText, "new3");
  EXPECT_EQ(rows[4].leftLine, 4);
  EXPECT_EQ(rows[4].rightLine, 5);
}

TEST(LineDiff, SideBySideRowsCarryTheSkippedCount) {
  std::vector<std::string> a = numbered("l", 20), b = a;
  b.push_back("extra");
  const auto rows = klu::sideBySideRows(klu::collapseUnchanged(diff_lines(joinLines(a), joinLines(b)), 3));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].kind, DiffRow::Skipped);
  EXPECT_EQ(rows[0].leftLine, 17);
  EXPECT_EQ(rows[0].rightLine, 0);
  EXPECT_EQ(rows[4].kind, DiffRow::Changed);
  EXPECT_EQ(rows[4].leftLine, 0);
  EXPECT_EQ(rows[4].rightText, "extra");
}
