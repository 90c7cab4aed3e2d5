// Find and replace: the search checked against python3's re and
// str.replace on random texts for both cases and whole words, and the find
// bar's moves and replacements.
#include "ui/code/find_state.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/outside_oracle.h"
#include "tests/ui/code/marked_text.h"

namespace {

using klu::code::FindState;
using klu::code::TextBuffer;
using klu::code::TextLines;
using klu::code::TextPos;
using klu::code::TextRange;

// Two digits a byte, and "-" for an empty string: the oracle splits each row at white space, so an
// empty field would vanish and the five fields would no longer unpack.
std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // The bytes are read as unsigned, since a negative char from 0x80 up would index before the
  // digits.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out.empty() ? "-" : out;
}

// Takes back what hex and the oracle write, so "-" gives the empty string and "c3a9" the two bytes
// of é.
std::string unhex(const std::string& text) {
  std::string out;
  if (text == "-") return out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) out += char(std::stoi(text.substr(i, 2), nullptr, 16));
  return out;
}

// Word characters as the editor reads them: ASCII letters, digits and the
// underscore, and every code point from U+0080 up but the ideographic space
// and the CJK and full-width punctuation.
const char* kOracle = R"PY(
import re, sys
word = '[0-9A-Za-z_\u0080-\u2fff\u3004-\uff00\uff10-\U0010ffff]'
def unhex(t):
    return b'' if t == '-' else bytes.fromhex(t)
out = []
for row in open(sys.argv[1]):
    case, whole, q, r, text = row.split()
    q = unhex(q).decode(); r = unhex(r).decode(); text = unhex(text).decode()
    pattern = re.escape(q)
    if whole == '1':
        pattern = '(?<!' + word + ')' + pattern + '(?!' + word + ')'
    flags = 0 if case == '1' else re.IGNORECASE | re.ASCII
    found = []
    for n, line in enumerate(text.split('\n')):
        for m in re.finditer(pattern, line, flags):
            s = len(line[:m.start()].encode()); e = s + len(m.group().encode())
            found.append('%d %d %d' % (n, s, e))
    if case == '1' and whole == '0':
        replaced = text.replace(q, r)
    else:
        replaced = re.sub(pattern, lambda m: r, text, flags=flags)
    out.append(' '.join(['m'] + found))
    out.append(replaced.encode().hex() or '-')
print('\n'.join(out))
)PY";

// Each piece is whole UTF-8, so the oracle's decode() accepts any mix of them. The newline has to
// stay last: queries and replacements pick from all but the last piece, because matches are
// searched line by line while the oracle's replace runs over the whole text.
const std::vector<std::string> kPieces = {
    "a", "b", "ab", "A", "B", "_", "1", " ", "(", ")", "x", "X", "+", "-", "abab", "aaa", "Ab",
    "\xC3\xA9",        // é
    "\xC3\x89",        // É
    "e\xCC\x81",       // e with a combining acute
    "\xE4\xB8\xAD",    // 中
    "\xE3\x80\x81",    // 、 ideographic comma
    "\xE3\x80\x80",    // ideographic space
    "\xEF\xBC\x8C",    // full-width comma
    "\xF0\x9F\x98\x80", "\n",
};

struct OracleCase {
  std::string text, query, replacement;
  bool matchCase, wholeWords;
};

// All cases go to python3 in one run and come back as two lines each, matches and then the
// replaced text, so the answers must be read in the order the cases were written.
TEST(FindMatches, AgreeWithPythonReAndStrReplace) {
  klu::testing::TempDir dir;
  std::mt19937 rng(49);
  // Gives an index from 0 to n - 1. n must be at least 1, as 0 - 1 would wrap round to the largest
  // size_t.
  const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  std::vector<OracleCase> cases;
  for (int i = 0; i < 400; ++i) {
    OracleCase c;
    for (size_t n = 5 + pick(60); n > 0; --n) c.text += kPieces[pick(kPieces.size())];
    do {
      c.query.clear();
      for (size_t n = 1 + pick(3); n > 0; --n) c.query += kPieces[pick(kPieces.size() - 1)];
    } while (c.query.empty());
    // None to two pieces, so some replacements are empty and simply delete the matches.
    for (size_t n = pick(3); n > 0; --n) c.replacement += kPieces[pick(kPieces.size() - 1)];
    // The two flags run through all four combinations, 100 cases each: i = 0 matches case, 1
    // ignores it, 2 matches case with whole words, 3 ignores it with whole words.
    c.matchCase = i % 2 == 0;
    c.wholeWords = i % 4 >= 2;
    cases.push_back(c);
  }
  std::string input;
  for (const OracleCase& c : cases) {
    // The order of the fields is that of the oracle's row.split(). Hex keeps spaces and newlines
    // inside the texts from breaking up a row.
    input += std::string(c.matchCase ? "1 " : "0 ") + (c.wholeWords ? "1 " : "0 ") + hex(c.query) + " " +
             hex(c.replacement) + " " + hex(c.text) + "\n";
  }
  const std::string cases_path = dir.write("cases.txt", input);
  const auto answer = klu::testing::runPython(dir, kOracle, {cases_path});
  ASSERT_TRUE(answer.has_value()) << "python3 did not run";
  std::istringstream lines(*answer);
  size_t withMatches = 0;
  for (const OracleCase& c : cases) {
    SCOPED_TRACE("query " + c.query + " in " + c.text);
    std::string found, replaced;
    ASSERT_TRUE(std::getline(lines, found));
    ASSERT_TRUE(std::getline(lines, replaced));
    TextLines text;
    text.setText(c.text);
    // Built in the oracle's form: "m", then line, start and end of each match, the columns counted
    // in bytes. Searching "éa" for "a" gives "m 0 2 3", as é takes two bytes. Without matches the
    // line is just "m".
    std::string ours = "m";
    const std::vector<TextRange> matches = klu::code::findMatches(text, c.query, c.matchCase, c.wholeWords);
    for (const TextRange& m : matches) {
      ours += " " + std::to_string(m.start.line) + " " + std::to_string(m.start.column) + " " +
              std::to_string(m.end.column);
    }
    EXPECT_EQ(ours, found) << (c.matchCase ? "match case" : "any case") << (c.wholeWords ? ", whole words" : "");
    withMatches += matches.empty() ? 0 : 1;

    TextBuffer buffer;
    buffer.setText(c.text);
    FindState find;
    // The fields are set directly and no search is run first, so replaceAll has to find the
    // matches by itself.
    find.query = c.query;
    find.replacement = c.replacement;
    find.matchCase = c.matchCase;
    find.wholeWords = c.wholeWords;
    EXPECT_EQ(find.replaceAll(buffer), int(matches.size()));
    EXPECT_EQ(buffer.lines.text(), unhex(replaced));
    // However many matches were replaced, a single undo must bring back the whole text.
    if (!matches.empty()) {
      EXPECT_TRUE(buffer.undo());
      EXPECT_EQ(buffer.lines.text(), c.text);
    }
  }
  // Both sides would also agree if nothing ever matched, so more than 50 of the 400 cases must
  // have a match.
  EXPECT_GT(withMatches, 50u);
}

TEST(FindMatches, EdgeCases) {
  struct Case {
    const char* text;
    const char* query;
    bool matchCase, wholeWords;
    std::vector<int> columns;  // starts on line 0
  };
  // Matches do not overlap, so "aa" is found once in "aaa". Ignoring case folds ASCII only: É does
  // not find é. In the whole-word row, the x at 0 is followed by an underscore and the one at byte
  // 6 comes after é, which leaves 9 and 12. Half a character, a query across lines and an empty
  // query find nothing.
  const std::vector<Case> cases = {
      {"abab", "ab", true, false, {0, 2}},
      {"aaa", "aa", true, false, {0}},
      {"\xC3\x89 \xC3\xA9", "\xC3\x89", false, false, {0}},
      {"abc", "ABC", false, false, {0}},
      {"x_1 \xC3\xA9x (x) x+1", "x", true, true, {9, 12}},
      {"x", "x", true, true, {0}},
      {"\xC3\xA9", "\xA9", true, false, {}},
      {"a\nb", "a\nb", true, false, {}},
      {"abc", "", true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.query);
    TextLines lines;
    lines.setText(c.text);
    std::vector<int> starts;
    for (const TextRange& m : klu::code::findMatches(lines, c.query, c.matchCase, c.wholeWords)) {
      EXPECT_EQ(m.start.line, m.end.line);
      starts.push_back(m.start.column);
    }
    EXPECT_EQ(starts, c.columns);
  }
}

// The matches start at columns 0, 5 and 10 and are numbered from 0. The current one is selected
// with the caret at its end, and stepping past either end goes on at the other.
TEST(FindState, NextAndPreviousWrap) {
  TextBuffer b;
  klu::testing::setMarked(b, "ab x ab x ab|");
  FindState find;
  find.setQuery(b, "ab");
  ASSERT_EQ(find.matches.size(), 3u);
  EXPECT_EQ(find.current, 0);  // none at or after the caret: the first
  EXPECT_EQ(klu::testing::shownMarked(b), "^ab| x ab x ab");
  find.next(b);
  EXPECT_EQ(find.current, 1);
  find.previous(b);
  EXPECT_EQ(find.current, 0);
  find.previous(b);
  EXPECT_EQ(find.current, 2);
  find.next(b);
  EXPECT_EQ(find.current, 0);
  b.moveDocumentStart(false);
  find.previous(b);
  EXPECT_EQ(find.current, 2);
}

TEST(FindState, OpenTakesAOneLineSelectionAndKeepsTheQueryOtherwise) {
  TextBuffer b;
  klu::testing::setMarked(b, "^foo|\nbar foo");
  FindState find;
  find.open(b, false);
  EXPECT_EQ(find.query, "foo");
  EXPECT_EQ(find.matches.size(), 2u);
  find.close();
  // This selection runs over two lines, so opening the bar keeps "foo" as the query.
  b.select({0, 1}, {1, 2});
  find.open(b, true);
  EXPECT_TRUE(find.barOpen);
  EXPECT_TRUE(find.replaceShown);
  EXPECT_EQ(find.query, "foo");
  // Opening without the replace row does not hide one already shown.
  find.open(b, false);
  EXPECT_TRUE(find.replaceShown);
}

TEST(FindState, ReplacingFollowsEditsAndOneUndoRestoresAll) {
  TextBuffer b;
  b.setText("a a a");
  FindState find;
  find.setQuery(b, "a");
  find.replacement = "aa";
  // The inserted text is not searched again in the same pass: three matches are replaced, though
  // each "aa" holds two new ones.
  EXPECT_EQ(find.replaceAll(b), 3);
  EXPECT_EQ(b.lines.text(), "aa aa aa");
  EXPECT_EQ(find.matches.size(), 6u);  // the new text's matches
  EXPECT_TRUE(b.undo());
  EXPECT_EQ(b.lines.text(), "a a a");
  // An edit since the last search: the current match is found afresh.
  find.refresh(b);
  b.moveDocumentStart(false);
  // The three bytes move the matches from columns 0, 2 and 4 to 3, 5 and 7. Replacing at the old
  // column would hit "zz"; the right one is at 3, and the selection then goes on to the match at
  // 5.
  b.insertText("zz ");
  find.replacement = "b";
  EXPECT_TRUE(find.replaceCurrent(b));
  EXPECT_EQ(b.lines.text(), "zz b a a");
  EXPECT_EQ(klu::testing::shownMarked(b), "zz b ^a| a");
  // With an empty query there is nothing to replace, and both calls report that.
  FindState none;
  EXPECT_FALSE(none.replaceCurrent(b));
  EXPECT_EQ(none.replaceAll(b), 0);
}

}  // namespace
