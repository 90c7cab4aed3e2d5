/*
 * Checks how source lines are cut into kinded spans, how an open string is carried from line to
 * line, and how little is redone after an edit. Single lines go through highlightLine and then
 * describe, which turns the spans into text and rejects any gap. Edits change a text and its
 * stored highlights in step, and the result is compared with a fresh highlight of the whole text.
 * Comment positions are also compared with those found by python3's tokenizer, so that check needs
 * an interpreter to run.
 */
#include "script/highlight/highlighter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/support/outside_oracle.h"

namespace {

using klu::code::highlightLine;
using klu::code::HighlightSpan;
using klu::code::LineHighlight;
using klu::code::TokenKind;
using klu::code::kCarryDoubleQuote;
using klu::code::kCarryNone;
using klu::code::kCarrySingleQuote;

// Indexed by the numeric value of TokenKind, so the order has to follow the enumeration; a kind
// added there needs its name at the same place here.
const char* const kKindNames[] = {"sp", "name", "kw", "num", "str", "com",
                                  "op", "punct", "fn", "bi", "type", "deco"};

// "kind[text] kind[text] ...", and a check that the spans cover the line.
std::string describe(std::string_view line, const LineHighlight& h) {
  // Faults come back as text instead of being asserted here, so the caller's comparison fails and
  // shows them next to the line.
  std::string out;
  int32_t expected = 0;
  for (const HighlightSpan& s : h.spans) {
    // Each span must start where the last one ended: after one that ends at 3, the next has to
    // start at 3. Blanks therefore need spans of their own.
    if (s.start != expected || s.end <= s.start) return "<gap or empty span>";
    expected = s.end;
    if (!out.empty()) out += ' ';
    out += kKindNames[static_cast<int>(s.kind)];
    out += '[';
    out += line.substr(static_cast<std::size_t>(s.start), static_cast<std::size_t>(s.end - s.start));
    out += ']';
  }
  // The loop cannot see a missing tail, so the last end is compared with the line's length. An
  // empty line without spans passes and gives an empty text.
  if (static_cast<std::size_t>(expected) != line.size()) return "<not covered>";
  return out;
}

TEST(Highlighter, CutsLinesIntoKindedSpans) {
  struct Case {
    const char* line;
    std::uint8_t carryIn;
    const char* spans;
    std::uint8_t carryOut;
  };
  // The carry is 0 outside strings, 1 and 2 inside a triple-quoted string of single or double
  // quotes, and 3 and 4 inside a one-line string of either quote continued by a backslash. An
  // escaped quote cannot start a closing triple, so the fourth case stays at 2. An unclosed
  // one-line string without the backslash ends with its line and carries 0. "fbr" is no string
  // prefix and becomes a name, and an exponent's sign splits "1e-5" into three spans.
  const Case cases[] = {
      {"s = '''abc", 0, "name[s] sp[ ] op[=] sp[ ] str['''abc]", 1},
      {"still''' + x", 1, "str[still'''] sp[ ] op[+] sp[ ] name[x]", 0},
      {"no end here", 2, "str[no end here]", 2},
      {"a \\\"\"\" b", 2, "str[a \\\"\"\" b]", 2},
      {"\"\"\" # not a comment", 2, "str[\"\"\"] sp[ ] com[# not a comment]", 0},
      {"rb\"\\d+\"", 0, "str[rb\"\\d+\"]", 0},
      {"f'{x}'", 0, "str[f'{x}']", 0},
      {"fbr'x'", 0, "name[fbr] str['x']", 0},
      {"'it\\'s'", 0, "str['it\\'s']", 0},
      {"'abc", 0, "str['abc]", 0},
      // A backslash ending the line carries a one-line string on; an
      // escaped backslash there does not.
      {"s = 'a # b\\", 0, "name[s] sp[ ] op[=] sp[ ] str['a # b\\]", 3},
      {"c # d' # e", 3, "str[c # d'] sp[ ] com[# e]", 0},
      {"\"x\\", 0, "str[\"x\\]", 4},
      {"more\\", 4, "str[more\\]", 4},
      {"no close", 4, "str[no close]", 0},
      {"'a\\\\", 0, "str['a\\\\]", 0},
      {"x = 1 # note", 0, "name[x] sp[ ] op[=] sp[ ] num[1] sp[ ] com[# note]", 0},
      {"s = '#' # real", 0, "name[s] sp[ ] op[=] sp[ ] str['#'] sp[ ] com[# real]", 0},
      {"t = f\"{a['#']}\" # c", 0, "name[t] sp[ ] op[=] sp[ ] str[f\"{a['#']}\"] sp[ ] com[# c]", 0},
      {"d = \"\"\"x # y\"\"\"", 0, "name[d] sp[ ] op[=] sp[ ] str[\"\"\"x # y\"\"\"]", 0},
      {"e = ''", 0, "name[e] sp[ ] op[=] sp[ ] str['']", 0},
      {"'''x''' # after '''", 0, "str['''x'''] sp[ ] com[# after ''']", 0},
      {"component Player:", 0, "kw[component] sp[ ] type[Player] punct[:]", 0},
      {"x = component", 0, "name[x] sp[ ] op[=] sp[ ] name[component]", 0},
      {"def update():", 0, "kw[def] sp[ ] fn[update] punct[(] punct[)] punct[:]", 0},
      {"print(x)", 0, "bi[print] punct[(] name[x] punct[)]", 0},
      {"world.spawn(", 0, "name[world] punct[.] fn[spawn] punct[(]", 0},
      {"@tick", 0, "punct[@] deco[tick]", 0},
      {"x.len + len", 0, "name[x] punct[.] name[len] sp[ ] op[+] sp[ ] bi[len]", 0},
      {"class Vec2: MAX_SPEED X GridMap", 0,
       "kw[class] sp[ ] type[Vec2] punct[:] sp[ ] name[MAX_SPEED] sp[ ] name[X] sp[ ] type[GridMap]", 0},
      {".5 a.b", 0, "num[.5] sp[ ] name[a] punct[.] name[b]", 0},
      {"0x1F 1_000 3.14 2e5", 0, "num[0x1F] sp[ ] num[1_000] sp[ ] num[3.14] sp[ ] num[2e5]", 0},
      {"1e-5", 0, "num[1e] op[-] num[5]", 0},
      {"a == b ** c -> d", 0,
       "name[a] sp[ ] op[=] op[=] sp[ ] name[b] sp[ ] op[*] op[*] sp[ ] name[c] sp[ ] op[-] op[>] sp[ ] name[d]",
       0},
      {"\tif x: # t", 0, "sp[\t] kw[if] sp[ ] name[x] punct[:] sp[ ] com[# t]", 0},
      {"h\xc3\xa9llo = 1", 0, "name[h\xc3\xa9llo] sp[ ] op[=] sp[ ] num[1]", 0},
      {"x = '''", 0, "name[x] sp[ ] op[=] sp[ ] str[''']", 1},
      {"x = \"\"\"a\\\"\"\"", 0, "name[x] sp[ ] op[=] sp[ ] str[\"\"\"a\\\"\"\"]", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const LineHighlight h = highlightLine(c.line, c.carryIn);
    EXPECT_EQ(describe(c.line, h), c.spans);
    EXPECT_EQ(h.carry, c.carryOut);
  }
}

TEST(Highlighter, EmptyLinesPassTheCarryAndIndentCountsSpacesOnly) {
  // A blank line inside a triple-quoted string must not end it, so these carries pass through
  // unchanged even though there is nothing to highlight.
  for (std::uint8_t carry : {0, 1, 2}) {
    const LineHighlight h = highlightLine("", carry);
    EXPECT_TRUE(h.spans.empty());
    EXPECT_EQ(h.carry, carry);
  }
  // A one-line string carried on by a backslash ends at an empty line.
  EXPECT_EQ(highlightLine("", kCarrySingleQuote).carry, kCarryNone);
  EXPECT_EQ(highlightLine("", kCarryDoubleQuote).carry, kCarryNone);
  EXPECT_EQ(highlightLine("    x = 1", 0).indent, 4);
  EXPECT_EQ(highlightLine("\tx = 1", 0).indent, 0);
  // Counting stops at the first character that is not a space, so the space behind the tab adds
  // nothing.
  EXPECT_EQ(highlightLine("  \t x", 0).indent, 2);
}

TEST(Highlighter, ClassifyingTwiceChangesNothing) {
  const std::string line = "@tick def f(a): return Vec2(len(a), x.len, MAX)";
  LineHighlight h = highlightLine(line, 0);
  const std::string before = describe(line, h);
  // Works in place on spans that already have their final kinds. Decorator, function, type and
  // built-in names must all come out as they went in.
  klu::code::classifyIdentifiers(line, h.spans);
  EXPECT_EQ(describe(line, h), before);
}

klu::code::TextLines textOf(std::string_view text) {
  klu::code::TextLines lines;
  lines.setText(text);
  return lines;
}

std::vector<std::uint8_t> carriesOf(const std::vector<LineHighlight>& highlights) {
  std::vector<std::uint8_t> carries;
  for (const LineHighlight& h : highlights) carries.push_back(h.carry);
  return carries;
}

TEST(Highlighter, HighlightsAWholeTextWithCarries) {
  // Starts with three entries for a text of five lines, so reused storage has to be brought to the
  // right size.
  std::vector<LineHighlight> out(3);
  klu::code::highlightLines(out, textOf("a = \"\"\"doc\n\n# inside\nend\"\"\" # c\nx"));
  EXPECT_EQ(carriesOf(out), (std::vector<std::uint8_t>{2, 2, 2, 0, 0}));
  // "# inside" lies within the triple-quoted string, so the whole line is one string span and not
  // a comment.
  EXPECT_EQ(out[2].spans.size(), 1u);
  EXPECT_EQ(out[2].spans[0].kind, TokenKind::String);
  EXPECT_EQ(out[3].spans.back().kind, TokenKind::Comment);
}

// Replaces lines like the text buffer does and checks the update against a
// fresh highlight of the whole text.
int replaceAndRehighlight(klu::code::TextLines& text, std::vector<LineHighlight>& highlights,
                          klu::code::TextRange range, std::string_view with) {
  // Filled in by replace() and handed straight to rehighlightLines. The stored highlights must
  // belong to the text as it was before this edit, otherwise the reused lines would be wrong.
  klu::code::LineChange change;
  text.replace(range, with, &change);
  const int result = klu::code::rehighlightLines(highlights, text, change);
  std::vector<LineHighlight> fresh;
  klu::code::highlightLines(fresh, text);
  EXPECT_EQ(highlights.size(), fresh.size());
  // Stops at the shorter of the two, so a wrong size is reported above without reading past an
  // end.
  for (std::size_t i = 0; i < fresh.size() && i < highlights.size(); ++i) {
    EXPECT_EQ(describe(text.lines()[i], highlights[i]), describe(text.lines()[i], fresh[i])) << "line " << i;
    EXPECT_EQ(highlights[i].carry, fresh[i].carry) << "line " << i;
  }
  return result;
}

TEST(Highlighter, RehighlightsOnlyWhatAnEditReached) {
  std::string source;
  for (int i = 0; i < 20; ++i) source += "x" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  klu::code::TextLines text = textOf(source);
  std::vector<LineHighlight> highlights;
  klu::code::highlightLines(highlights, text);

  // Inside line 10, no line count or carry change: only line 10.
  EXPECT_EQ(replaceAndRehighlight(text, highlights, {{10, 0}, {10, 1}}, "y"), 11);
  // Opening a triple-quoted string runs to the end of the text.
  EXPECT_EQ(replaceAndRehighlight(text, highlights, {{5, 0}, {5, 0}}, "'''"), text.lineCount());
  EXPECT_EQ(highlights[19].carry, 1);
  // Closing it again on line 8 stops once the carries agree.
  EXPECT_EQ(replaceAndRehighlight(text, highlights, {{8, 0}, {8, 0}}, "''' "), text.lineCount());
  // The lines after 8 were stored with carry 1 and now get 0, so none of them agrees with its old
  // state and the update runs to the end.
  EXPECT_EQ(highlights[19].carry, 0);
  // Inserted and removed lines.
  EXPECT_EQ(replaceAndRehighlight(text, highlights, {{2, 0}, {2, 0}}, "a\nb\nc\n"), 6);
  EXPECT_EQ(replaceAndRehighlight(text, highlights, {{1, 0}, {4, 0}}, ""), 2);
  const int opened = replaceAndRehighlight(text, highlights, {{0, 0}, {0, 0}}, "\"\"\"\n");
  // The new first line opens a string that is never closed. The single-quote triples left on later
  // lines are now just text inside it.
  EXPECT_EQ(opened, text.lineCount());
}

// Where python's own tokenizer puts each comment of a text: "line:column" per
// comment, one a line.
std::string pythonComments(const std::string& source) {
  // Removed only when the function returns, so source.py is still there while the script reads it.
  const klu::testing::TempDir dir;
  dir.write("source.py", source);
  // The tokenizer counts lines from 1 and columns in characters. The script subtracts 1 and
  // measures the encoded text before the comment, giving the zero-based line and byte offset that
  // the spans use.
  const char* script =
      "import io, sys, tokenize\n"
      "src = open(sys.argv[1], encoding='utf-8').read()\n"
      "for t in tokenize.generate_tokens(io.StringIO(src).readline):\n"
      "    if t.type == tokenize.COMMENT:\n"
      "        print('%d:%d' % (t.start[0] - 1, len(src.splitlines()[t.start[0] - 1][:t.start[1]].encode())))\n";
  const auto out = klu::testing::runPython(dir, script, {dir.path() + "/source.py"});
  // A failed run gives a text that no list of comments can equal, so the comparison fails instead
  // of passing on empty output.
  return out ? *out : "<python failed>";
}

TEST(Highlighter, CommentSpansAgreeWithPythonsTokenizer) {
  // A missing interpreter is a failure, not a skip, so the comparison cannot drop out unnoticed.
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 is missing";
  // Most lines put a # inside some form of string as well as a real comment behind it: plain,
  // formatted, raw, and triple-quoted over several lines or with an escaped quote. The lone #
  // behind the raw string is a comment with no text.
  const std::string source =
      "x = 1  # one\n"
      "s = 'a # b'  # two\n"
      "t = \"#\" + f'{s}#' # three\n"
      "doc = '''start # not\n"
      "# still not\n"
      "end''' # four\n"
      "u = \"\"\"a\\\"\"\" # not\"\"\" # five\n"
      "def f():\n"
      "    # six\n"
      "    return r'\\#'  #\n"
      "v = b\"#\"\n";
  klu::code::TextLines text = textOf(source);
  std::vector<LineHighlight> highlights;
  klu::code::highlightLines(highlights, text);
  std::string ours;
  for (std::size_t i = 0; i < highlights.size(); ++i) {
    for (const HighlightSpan& s : highlights[i].spans) {
      if (s.kind == TokenKind::Comment) ours += std::to_string(i) + ":" + std::to_string(s.start) + "\n";
    }
  }
  EXPECT_EQ(ours, pythonComments(source));
  // Agreement alone would also hold if both sides missed the same comments, so the number is
  // fixed: six with a word and the bare one.
  EXPECT_EQ(std::count(ours.begin(), ours.end(), '\n'), 7);
}

}  // namespace
