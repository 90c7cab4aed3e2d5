// Line lists, the line diff and the three-way merge: hunks on known inputs,
// diffs that rebuild their target along a longest common subsequence, the
// size limit, and a table of merges checked against `git merge-file`.
#include "project/versions/line_merge.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/lcs_length.h"
#include "tests/support/outside_oracle.h"

namespace {

using klu::mcp::LineHunk;
using Lines = std::vector<std::string>;

// Replays hunks on a to get the target text. A hunk replaces the half-open range start to end of a
// by its own lines, so {1, 2, {"X"}} on 1, 2, 3 copies "1", adds "X" and resumes at index 2 with
// "3".
Lines applyHunks(const Lines& a, const std::vector<LineHunk>& hunks) {
  Lines out;
  size_t copied = 0;
  for (const LineHunk& h : hunks) {
    // Positions refer to the unedited a, so hunks must come in ascending order without overlap.
    // EXPECT is used because ASSERT cannot return from a function that has a result.
    EXPECT_LE(copied, h.start);
    EXPECT_LE(h.start, h.end);
    out.insert(out.end(), a.begin() + long(copied), a.begin() + long(h.start));
    out.insert(out.end(), h.lines.begin(), h.lines.end());
    copied = h.end;
  }
  // Lines after the last hunk are unchanged. With no hunks at all this copies the whole of a.
  out.insert(out.end(), a.begin() + long(copied), a.end());
  return out;
}

// Joining the pieces gives the input back byte for byte. The carriage return stays in its line, so
// "\r\n" and "\n" are different lines to the diff.
TEST(SplitLines, EachLineKeepsItsLineFeedAndARestIsALine) {
  EXPECT_EQ(klu::mcp::splitLines("a\nb"), (Lines{"a\n", "b"}));
  EXPECT_EQ(klu::mcp::splitLines("a\n"), (Lines{"a\n"}));
  EXPECT_EQ(klu::mcp::splitLines(""), Lines{});
  EXPECT_EQ(klu::mcp::splitLines("\n\r\n"), (Lines{"\n", "\r\n"}));
}

TEST(DiffLines, GivesTheHunksOfKnownChanges) {
  struct Case {
    Lines a, b;
    std::vector<LineHunk> hunks;
  };
  // Equal start and end mean an insertion before that index, and {3, 3} in a list of three
  // appends. Empty lines mean a pure deletion. Turning a, b into b, a could keep either letter;
  // putting the insertion first keeps a, so b goes in at 0 and the old b at index 1 is deleted.
  const Case cases[] = {
      {{"1", "2", "3"}, {"1", "X", "3"}, {{1, 2, {"X"}}}},
      {{"1", "2", "3"}, {"1", "2", "3", "4"}, {{3, 3, {"4"}}}},
      {{"1", "2", "3"}, {"1", "3"}, {{1, 2, {}}}},
      {{"1", "2", "3"}, {"0", "1", "Y", "3"}, {{0, 0, {"0"}}, {1, 2, {"Y"}}}},
      {{}, {"a", "b"}, {{0, 0, {"a", "b"}}}},
      {{"a", "b"}, {}, {{0, 2, {}}}},
      // on equal choices the insertion comes first
      {{"a"}, {"b"}, {{0, 1, {"b"}}}},
      {{"a", "b"}, {"b", "a"}, {{0, 0, {"b"}}, {1, 2, {}}}},
  };
  for (const Case& c : cases) {
    std::vector<LineHunk> hunks;
    ASSERT_TRUE(klu::mcp::diffLines(c.a, c.b, &hunks));
    // The loop below indexes both lists by the same i, so a difference in size has to end the test
    // here.
    ASSERT_EQ(hunks.size(), c.hunks.size());
    for (size_t i = 0; i < hunks.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(hunks[i].start, c.hunks[i].start);
      EXPECT_EQ(hunks[i].end, c.hunks[i].end);
      EXPECT_EQ(hunks[i].lines, c.hunks[i].lines);
    }
  }
}

TEST(DiffLines, RebuildsTheTargetKeepingALongestCommonSubsequence) {
  // The fixed seed repeats the same 300 pairs on every run, so a failure can be reproduced.
  std::mt19937 random(28);
  for (int round = 0; round < 300; ++round) {
    Lines a, b;
    const int na = int(random() % 30), nb = int(random() % 30);
    // Four letters over up to 29 lines give many repeated lines, and so many possible alignments
    // between which the diff has to choose.
    for (int i = 0; i < na; ++i) a.push_back(std::string(1, char('a' + random() % 4)));
    for (int i = 0; i < nb; ++i) b.push_back(std::string(1, char('a' + random() % 4)));
    std::vector<LineHunk> hunks;
    ASSERT_TRUE(klu::mcp::diffLines(a, b, &hunks));
    EXPECT_EQ(applyHunks(a, hunks), b);
    // Rebuilding b is not enough, since one hunk replacing everything would do that too. The lines
    // of a that no hunk removes must number as many as the longest common subsequence, which makes
    // the diff minimal.
    size_t kept = a.size();
    for (const LineHunk& h : hunks) kept -= h.end - h.start;
    EXPECT_EQ(kept, klu::testing::lcsLength(a, b));
    // Strictly less means at least one kept line lies between two hunks. Changes that touch belong
    // in one hunk.
    for (size_t i = 1; i < hunks.size(); ++i) EXPECT_LT(hunks[i - 1].end, hunks[i].start);
  }
}

// The walk over the plain (n + 1) x (m + 1) table of subsequence lengths,
// the form the diff must agree with hunk for hunk, ties included.
std::vector<LineHunk> tableWalk(const Lines& a, const Lines& b) {
  // Cell t[x][y] holds the length of the longest common subsequence of a from x on and b from y
  // on. The extra row and column stand for an exhausted side and stay zero.
  const size_t n = a.size(), m = b.size();
  std::vector<std::vector<uint32_t>> t(n + 1, std::vector<uint32_t>(m + 1, 0));
  // Filling runs from the far corner because each cell reads its neighbours at x + 1 and y + 1.
  // Testing before the decrement lets the unsigned index reach 0 without wrapping.
  for (size_t x = n; x-- > 0;)
    for (size_t y = m; y-- > 0;) t[x][y] = a[x] == b[y] ? t[x + 1][y + 1] + 1 : std::max(t[x + 1][y], t[x][y + 1]);
  std::vector<LineHunk> hunks;
  bool open = false;
  size_t x = 0, y = 0;
  while (x < n || y < m) {
    // Equal lines are kept at once and close the current hunk, so the next difference starts a new
    // one.
    if (x < n && y < m && a[x] == b[y]) {
      open = false;
      ++x, ++y;
      continue;
    }
    // A new hunk begins empty at x. Deletions then move its end forward and insertions append to
    // its lines, in whatever order they come.
    if (!open) hunks.push_back({x, x, {}});
    open = true;
    // A line of a is deleted only when b is used up or deleting keeps strictly more common lines;
    // a tie inserts. For {"a"} against {"b"} the choices tie at 0, so "b" is inserted first, then
    // "a" is deleted, and both end in the single hunk {0, 1, {"b"}}.
    if (y == m || (x < n && t[x][y + 1] < t[x + 1][y])) {
      hunks.back().end = ++x;
    } else {
      hunks.back().lines.push_back(b[y++]);
    }
  }
  return hunks;
}

TEST(DiffLines, AgreesWithThePlainTableWalkAcrossWordBoundaries) {
  std::mt19937 random(127);
  for (int round = 0; round < 200; ++round) {
    Lines a, b;
    // lengths around 64 and 128 put the bit rows' word edges under test
    const int na = int(random() % 140), nb = int(random() % 140);
    // Two to seven letters: few letters make ties frequent, more make matches sparse.
    const unsigned letters = 2 + random() % 6;
    for (int i = 0; i < na; ++i) a.push_back(std::string(1, char('a' + random() % letters)));
    for (int i = 0; i < nb; ++i) b.push_back(std::string(1, char('a' + random() % letters)));
    std::vector<LineHunk> hunks;
    ASSERT_TRUE(klu::mcp::diffLines(a, b, &hunks));
    const std::vector<LineHunk> expected = tableWalk(a, b);
    ASSERT_EQ(hunks.size(), expected.size()) << round;
    for (size_t i = 0; i < hunks.size(); ++i) {
      EXPECT_EQ(hunks[i].start, expected[i].start);
      EXPECT_EQ(hunks[i].end, expected[i].end);
      EXPECT_EQ(hunks[i].lines, expected[i].lines);
    }
  }
}

TEST(DiffLines, RefusesMoreThanSixteenMillionLinePairs) {
  // The leftover hunk shows that a refused diff still empties its output.
  std::vector<LineHunk> hunks{{0, 0, {"left over"}}};
  // 5000 by 4000 is 20 million pairs and is refused; 4000 by 4000 is exactly 16 million and is
  // accepted. The two texts share no line, so the accepted diff is one hunk over all 4000 lines.
  EXPECT_FALSE(klu::mcp::diffLines(Lines(5000, "x"), Lines(4000, "y"), &hunks));
  EXPECT_TRUE(hunks.empty());
  EXPECT_TRUE(klu::mcp::diffLines(Lines(4000, "x"), Lines(4000, "y"), &hunks));
  ASSERT_EQ(hunks.size(), 1u);
  EXPECT_EQ(hunks[0].end, 4000u);
}

TEST(MergeLines, ARefusedDiffLeavesTheOutputsAlone) {
  std::string big;
  for (int i = 0; i < 5000; ++i) big += std::to_string(i) + "\n";
  std::string merged = "kept";
  uint64_t conflict[2] = {7, 9};
  // The cut at 20000 bytes leaves 4222 whole lines, as the numbers below 1000 take fewer than five
  // bytes each. Base against ours is then about 21 million pairs and base against theirs 25
  // million, both over the limit. False is also the answer for a conflict, so the unchanged
  // conflict pair is what sets a refusal apart.
  EXPECT_FALSE(klu::mcp::mergeLines(big, big.substr(0, 4000 * 5), big, &merged, conflict));
  EXPECT_EQ(merged, "kept");
  EXPECT_EQ(conflict[0], 7u);
  EXPECT_EQ(conflict[1], 9u);
}

// What `git merge-file -p theirs base ours` prints and its exit status (the
// number of conflicts); nothing when git did not run.
std::optional<std::pair<std::string, int>> gitMerge(const std::string& base, const std::string& ours,
                                                    const std::string& theirs) {
  klu::testing::TempDir dir;
  dir.write("base", base);
  dir.write("ours", ours);
  dir.write("theirs", theirs);
  // With -p the merge goes to standard output instead of over the first file. HOME and
  // GIT_CONFIG_NOSYSTEM keep the user's and the system's git settings from altering the result.
  // The echo adds the exit status behind a # sign.
  const auto output = klu::testing::runCommand("cd '" + dir.path() + "' && HOME=. GIT_CONFIG_NOSYSTEM=1 " +
                                               "git merge-file -p theirs base ours 2>/dev/null; echo \"#$?\"");
  if (!output) return std::nullopt;
  // The texts may hold a # themselves, so the last one is the mark. It follows the output
  // directly, which keeps a missing final line feed visible.
  const size_t mark = output->rfind('#');
  if (mark == std::string::npos) return std::nullopt;
  return std::make_pair(output->substr(0, mark), std::atoi(output->c_str() + mark + 1));
}

TEST(MergeLines, MergesOrNamesTheClashAsTheTableSaysAndAsGitDoesWhereTheirRulesAgree) {
  struct Case {
    const char* name;
    std::string base, ours, theirs;
    bool clean;
    std::string merged;        // when clean
    uint64_t first, last;      // when not
    bool gitAgrees;
  };
  const Case cases[] = {
      {"clean, apart", "1\n2\n3\n", "1\nX\n3\n", "1\n2\n3\n4\n", true, "1\nX\n3\n4\n", 0, 0, true},
      {"clean, far apart", "1\n2\n3\n4\n5\n6\n", "A\n2\n3\n4\n5\n6\n", "1\n2\n3\n4\n5\nF\n", true,
       "A\n2\n3\n4\n5\nF\n", 0, 0, true},
      {"clean, only ours changed", "1\n2\n", "1\n2\n3\n", "1\n2\n", true, "1\n2\n3\n", 0, 0, true},
      {"clean, only theirs changed", "1\n2\n", "1\n2\n", "0\n2\n", true, "0\n2\n", 0, 0, true},
      {"conflict, theirs inserted before the changed line", "1\n2\n3\n", "1\nX\n3\n", "0\n1\nY\n3\n", false, "", 3,
       3, true},
      {"conflict, theirs deleted the changed line", "1\n2\n3\n", "1\nX\n3\n", "1\n3\n", false, "", 2, 2, true},
      {"conflict, theirs replaced two lines", "1\n2\n3\n4\n", "1\nX\n3\n4\n", "1\nP\nQ\nR\n4\n", false, "", 2, 4,
       true},
      {"one side empty: base empty, ours wrote", "", "a\nb\n", "", true, "a\nb\n", 0, 0, true},
      {"one side empty: ours emptied the file", "1\n2\n", "", "1\n2\n", true, "", 0, 0, true},
      {"one side empty: theirs emptied it, ours changed a line", "1\n2\n3\n", "1\nX\n3\n", "", false, "", 1, 1,
       true},
      {"one side empty: both wrote into an empty base", "", "a\n", "b\n", false, "", 1, 1, true},
      {"CR LF, clean", "a\r\nb\r\nc\r\n", "a\r\nB\r\nc\r\n", "a\r\nb\r\nc\r\nd\r\n", true, "a\r\nB\r\nc\r\nd\r\n",
       0, 0, true},
      {"CR LF turned into LF by theirs", "a\r\nb\r\nc\r\n", "a\r\nB\r\nc\r\n", "a\nb\nc\n", false, "", 1, 3, true},
      {"no final line feed", "1\n2\n3", "1\n2\n3\n4", "0\n1\n2\n3", true, "0\n1\n2\n3\n4", 0, 0, true},
      // git also counts changes on neighbouring lines as a conflict
      {"adjacent lines", "1\n2\n3\n4\n", "1\nX\n3\n4\n", "1\n2\nY\n4\n", true, "1\nX\nY\n4\n", 0, 0, false},
      // git sees one change made on both sides; here it is a clash
      {"the same change on both sides", "1\n2\n3\n", "1\nX\n3\n", "1\nX\n3\n", false, "", 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string merged = "untouched";
    uint64_t conflict[2] = {0, 0};
    const bool clean = klu::mcp::mergeLines(c.base, c.ours, c.theirs, &merged, conflict);
    ASSERT_EQ(clean, c.clean);
    if (clean) {
      EXPECT_EQ(merged, c.merged);
    } else {
      // A conflict must leave the merged text alone; the caller gets only the range of lines.
      EXPECT_EQ(merged, "untouched");
      EXPECT_EQ(conflict[0], c.first);
      EXPECT_EQ(conflict[1], c.last);
    }
    const auto git = gitMerge(c.base, c.ours, c.theirs);
    ASSERT_TRUE(git.has_value()) << "git merge-file did not run";
    if (c.gitAgrees) {
      // Only the verdict is compared on a conflict, because git prints conflict markers there
      // while mergeLines gives a line range.
      EXPECT_EQ(git->second == 0, clean);
      if (clean) {
        EXPECT_EQ(git->first, merged);
      }
    } else {
      // Rows marked as differing must really differ, so a change of either side's rule shows up
      // here.
      EXPECT_NE(git->second == 0, clean);
    }
  }
}

TEST(MergeLines, CarriesScatteredEditsIntoAnEditedText) {
  // edits of both sides at distinct, non-neighbouring lines always merge, and
  // the result holds every edit of both
  std::mt19937 random(8127);
  // The number in each line makes all 300 distinct, so an unedited line can be matched only with
  // itself.
  Lines base;
  for (int i = 0; i < 300; ++i) base.push_back("line " + std::to_string(i) + "\n");
  for (int round = 0; round < 20; ++round) {
    Lines ours = base, theirs = base, expected = base;
    // Steps of three leave two unchanged lines between edits. A picked line is edited by one side
    // at most, and picks 0 and 3 leave it as it was, so no two edits can clash.
    for (int i = 0; i < 300; i += 3) {
      const unsigned pick = random() % 4;
      if (pick == 1) ours[size_t(i)] = expected[size_t(i)] = "ours " + std::to_string(i) + "\n";
      if (pick == 2) theirs[size_t(i)] = expected[size_t(i)] = "theirs " + std::to_string(i) + "\n";
    }
    auto join = [](const Lines& lines) {
      std::string text;
      for (const std::string& line : lines) text += line;
      return text;
    };
    std::string merged;
    uint64_t conflict[2] = {0, 0};
    ASSERT_TRUE(klu::mcp::mergeLines(join(base), join(ours), join(theirs), &merged, conflict));
    EXPECT_EQ(merged, join(expected));
  }
}

}  // namespace
