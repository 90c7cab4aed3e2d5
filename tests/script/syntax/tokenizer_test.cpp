/*
 * Checks tokenize, which turns source bytes and a symbol table into a token list plus diagnostics.
 * The tests go from the name and keyword tables to token kinds, then to spans, to diagnostics with
 * their recovery, and to string and number values. Small case tables hold much of it, and helpers
 * turn results into kind names and code lists for comparison. Two tests run python3 as a
 * reference, and the last ones feed random bytes and very deep nesting. Text ids have meaning only
 * with the symbol table passed in, so text checks go through that table.
 */
#include "script/syntax/tokenizer.h"

#include <clocale>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/syntax/token_names.h"
#include "tests/support/xorshift.h"

namespace kelto_script {
namespace {

using K = TokenKind;

std::vector<TokenKind> kinds_of(const TokenizeResult& r) {
  std::vector<TokenKind> kinds;
  for (const Token& t : r.tokens) kinds.push_back(t.kind);
  return kinds;
}

// Keeps the order in which problems were listed and does not merge repeats, so two refused bytes
// show up as {4, 4}.
std::vector<DiagnosticCode> codes_of(const TokenizeResult& r) {
  std::vector<DiagnosticCode> codes;
  for (const Diagnostic& d : r.diagnostics) codes.push_back(d.code);
  return codes;
}

// Kinds by display name, so a failure reads like the source.
std::string names_of(const std::vector<TokenKind>& kinds) {
  std::string out;
  for (TokenKind k : kinds) {
    if (!out.empty()) out += " | ";
    out += token_kind_name(k);
  }
  return out;
}

TEST(TokenKindNames, NameEveryKindAndOnlyThose) {
  EXPECT_STREQ(token_kind_name(K::end_of_file), "end of file");
  EXPECT_STREQ(token_kind_name(K::fstring), "f-string");
  EXPECT_STREQ(token_kind_name(K::kw_and), "and");
  EXPECT_STREQ(token_kind_name(K::kw_nonlocal), "nonlocal");
  EXPECT_STREQ(token_kind_name(K::plus), "+");
  EXPECT_STREQ(token_kind_name(K::walrus), ":=");
  EXPECT_STREQ(token_kind_name(K::ellipsis), "...");
  EXPECT_STREQ(token_kind_name(K::invalid), "invalid token");
  // Numbers just past the table, and not just the largest byte, must give the fallback; the loop
  // below shows that no real kind does.
  EXPECT_STREQ(token_kind_name(static_cast<TokenKind>(93)), "?");
  EXPECT_STREQ(token_kind_name(static_cast<TokenKind>(255)), "?");
  for (unsigned k = 0; k < kTokenKindCount; ++k) {
    EXPECT_STRNE(token_kind_name(static_cast<TokenKind>(k)), "?") << k;
  }
}

TEST(TokenKindNames, UnsupportedKeywordsAreExactlyClassToNonlocal) {
  // Runs over all 256 byte values, so numbers without a kind are checked too. The six unsupported
  // keywords must stay in one run, 39 to 44; a kind inserted before them shifts these numbers.
  for (unsigned k = 0; k < 256; ++k) {
    EXPECT_EQ(is_unsupported_keyword(static_cast<TokenKind>(k)), k >= 39 && k <= 44) << k;
  }
}

TEST(ReservedWords, AreTheListedWordsOnly) {
  // Includes class and nonlocal, which are unsupported: such words are reserved all the same.
  for (const char* word : {"def", "class", "import", "nonlocal", "True", "None", "await", "with"}) {
    EXPECT_TRUE(is_reserved_word(word)) << word;
  }
  // "component" is a keyword to the tokenizer but not a reserved word here. Others are near
  // misses: a prefix, a longer word and changed case.
  for (const char* word : {"", "component", "true", "defs", "de", "print", "Class"}) {
    EXPECT_FALSE(is_reserved_word(word)) << word;
  }
  // The view is four bytes long, so the trailing NUL counts and the word differs from "def"; a
  // comparison that stops at a NUL would accept it.
  EXPECT_FALSE(is_reserved_word(std::string_view("def\0", 4)));
}

// Every keyword and every operator spelling gives its own kind.
TEST(Tokenizer, EachKeywordAndOperatorSpellingGivesItsKind) {
  // From the first keyword to kind 91, a kind's display name is also its spelling, so the name
  // table doubles as the input. Names of other kinds, such as "end of file", cannot be used this
  // way.
  for (unsigned k = kFirstKeywordKind; k <= 91; ++k) {
    const std::string text = kTokenKindNames[k];
    SCOPED_TRACE(text);
    SymbolTable symbols;
    const TokenizeResult r = tokenize(text, symbols);
    // A lone bracket is reported as never closed or closing nothing.
    for (const Diagnostic& d : r.diagnostics) EXPECT_TRUE(d.code == 9 || d.code == 10);
    ASSERT_GE(r.tokens.size(), 1u);
    EXPECT_EQ(static_cast<unsigned>(r.tokens[0].kind), k);
    EXPECT_EQ(r.tokens[0].span.length, text.size());
    // -1 marks a token without an interned text; keywords and operators are told apart by kind
    // alone.
    EXPECT_EQ(r.tokens[0].text_id, -1);
  }
}

// The kind a word should get, found the plain way: by comparing it with
// every keyword's spelling.
TokenKind expected_word_kind(std::string_view word) {
  // The spellings stand in the same order as their kinds, so entry i belongs to kind
  // kFirstKeywordKind + i.
  for (unsigned i = 0; i < kKeywordSpellings.size(); ++i) {
    if (kKeywordSpellings[i] == word) return static_cast<TokenKind>(kFirstKeywordKind + i);
  }
  return K::identifier;
}

// Words one edit away from a keyword (a byte changed, dropped or added, the
// case of a letter flipped) are where a quick keyword lookup would go wrong:
// many share a keyword's length, first and last byte.
TEST(Tokenizer, WordsNearKeywordsAreIdentifiers) {
  std::vector<std::string> words;
  const std::string letters = "abcdefghijklmnopqrstuvwxyzAEFINT_0";
  // A four-letter keyword gives 315 words: 5 places times 34 letters added, 4 times 34 replaced, 4
  // bytes dropped, 4 letters flipped and one doubling.
  for (std::string_view keyword : kKeywordSpellings) {
    const std::string k(keyword);
    // Runs one past the last byte, so that letters are added at the end too; replacing and
    // dropping need a byte to work on.
    for (std::size_t at = 0; at <= k.size(); ++at) {
      for (char c : letters) {
        // The new letter can equal the old one, which gives the keyword itself; expected_word_kind
        // then expects the keyword's kind.
        if (at < k.size()) words.push_back(k.substr(0, at) + c + k.substr(at + 1));
        words.push_back(k.substr(0, at) + c + k.substr(at));
      }
      if (at < k.size()) {
        if (k.size() > 1) words.push_back(k.substr(0, at) + k.substr(at + 1));
        std::string flipped = k;
        // Bit 0x20 is the case bit of ASCII letters: d (0x64) becomes D (0x44).
        flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
        words.push_back(flipped);
      }
    }
    words.push_back(k + k);
  }
  std::size_t keywords_met = 0;
  for (const std::string& word : words) {
    // A word must start with a letter or "_" and not open a string.
    if (!std::isalpha(static_cast<unsigned char>(word[0])) && word[0] != '_') continue;
    SCOPED_TRACE(word);
    SymbolTable symbols;
    const TokenizeResult r = tokenize(word, symbols);
    // The three are the word, the newline added at the end of the source, and the end of file.
    ASSERT_EQ(r.tokens.size(), 3u) << names_of(kinds_of(r));
    const TokenKind expected = expected_word_kind(word);
    EXPECT_STREQ(token_kind_name(r.tokens[0].kind), token_kind_name(expected));
    EXPECT_EQ(r.tokens[0].span.length, word.size());
    if (expected == K::identifier) {
      EXPECT_EQ(symbols.text(static_cast<std::uint32_t>(r.tokens[0].text_id)), word);
    } else {
      ++keywords_met;
      EXPECT_EQ(r.tokens[0].text_id, -1);
    }
  }
  // Some edits give another keyword ("if" to "is", "def" to "del").
  EXPECT_GT(keywords_met, 0u);
  // Guards against a change that shrinks the word list and lets the loop pass with little tested.
  EXPECT_GT(words.size(), 10000u);
}

struct KindsCase {
  const char* source;
  std::vector<TokenKind> kinds;
};

TEST(Tokenizer, KindSequences) {
  // Blank and comment-only lines give no tokens, and a last line without a break still gets its
  // newline. Operators take the longest spelling, so "**=...:=!=" splits into four. A "." after
  // digits stays apart from the number when a letter or another "." follows, as in "1.x" and
  // "1..". There is no bytes prefix: "rb'x'" is the name rb and then a string. Open brackets and a
  // backslash at the end of a line hide the line break.
  const KindsCase cases[] = {
      {"", {K::end_of_file}},
      {"x = 1", {K::identifier, K::assign, K::integer, K::newline, K::end_of_file}},
      {"a\n\n# note\nb\n",
       {K::identifier, K::newline, K::identifier, K::newline, K::end_of_file}},
      {"if a:\n    b\n", {K::kw_if, K::identifier, K::colon, K::newline, K::indent,
                           K::identifier, K::newline, K::dedent, K::end_of_file}},
      {"if a:\n  if b:\n    c", {K::kw_if, K::identifier, K::colon, K::newline, K::indent,
                                 K::kw_if, K::identifier, K::colon, K::newline, K::indent,
                                 K::identifier, K::newline, K::dedent, K::dedent,
                                 K::end_of_file}},
      {"f(a,\n  b)\nc", {K::identifier, K::lparen, K::identifier, K::comma, K::identifier,
                         K::rparen, K::newline, K::identifier, K::newline, K::end_of_file}},
      {"a = 1 + \\\n    2\n", {K::identifier, K::assign, K::integer, K::plus, K::integer,
                                K::newline, K::end_of_file}},
      {"a\r\n\r\nb\r\n", {K::identifier, K::newline, K::identifier, K::newline,
                          K::end_of_file}},
      {"x ** y //= z", {K::identifier, K::double_star, K::identifier, K::double_slash_assign,
                        K::identifier, K::newline, K::end_of_file}},
      {"a<<=b>>c->d", {K::identifier, K::left_shift_assign, K::identifier, K::right_shift,
                       K::identifier, K::arrow, K::identifier, K::newline, K::end_of_file}},
      {"**=...:=!=", {K::double_star_assign, K::ellipsis, K::walrus, K::not_equal,
                      K::newline, K::end_of_file}},
      {"1.x", {K::integer, K::dot, K::identifier, K::newline, K::end_of_file}},
      {"1..", {K::integer, K::dot, K::dot, K::newline, K::end_of_file}},
      {"x.5", {K::identifier, K::floating, K::newline, K::end_of_file}},
      {"rb'x'", {K::identifier, K::string, K::newline, K::end_of_file}},
      {"b\"x\"", {K::identifier, K::string, K::newline, K::end_of_file}},
      {"Rf'x' ff'x' rR'x'", {K::fstring, K::fstring, K::string, K::newline, K::end_of_file}},
      {"rfx", {K::identifier, K::newline, K::end_of_file}},
      {"Truex True_ _", {K::identifier, K::identifier, K::identifier, K::newline,
                         K::end_of_file}},
      {"component class with", {K::kw_component, K::kw_class, K::kw_with, K::newline,
                                K::end_of_file}},
      {"   \n  # only a comment", {K::end_of_file}},
      {"a # trailing", {K::identifier, K::newline, K::end_of_file}},
      {"'''a\nb'''\nc", {K::string, K::newline, K::identifier, K::newline, K::end_of_file}},
  };
  for (const KindsCase& c : cases) {
    SCOPED_TRACE(c.source);
    SymbolTable symbols;
    const TokenizeResult r = tokenize(c.source, symbols);
    EXPECT_TRUE(r.diagnostics.empty());
    EXPECT_EQ(names_of(kinds_of(r)), names_of(c.kinds));
  }
}

TEST(Tokenizer, EmptySourceIsOneEndOfFileAtTheStart) {
  SymbolTable symbols;
  const TokenizeResult r = tokenize("", symbols);
  // No newline token is added when the source held nothing. Lines and columns start at 1, offsets
  // at 0.
  ASSERT_EQ(r.tokens.size(), 1u);
  const Token& t = r.tokens[0];
  EXPECT_EQ(t.kind, K::end_of_file);
  EXPECT_EQ(t.span.offset, 0u);
  EXPECT_EQ(t.span.line, 1u);
  EXPECT_EQ(t.span.column, 1u);
  EXPECT_EQ(t.span.length, 0u);
  EXPECT_TRUE(r.diagnostics.empty());
}

// Offset and length count bytes, while column counts characters.
struct SpanCase {
  TokenKind kind;
  std::uint32_t offset, line, column, length;
};

// A failed ASSERT returns from this helper alone, not from the test that called it. The source in
// the trace tells which call failed, as one test makes several.
void expect_spans(std::string_view source, const std::vector<SpanCase>& expected) {
  SCOPED_TRACE(std::string(source));
  SymbolTable symbols;
  const TokenizeResult r = tokenize(source, symbols);
  // The sizes must agree before the loop reads r.tokens by the indices of expected.
  ASSERT_EQ(r.tokens.size(), expected.size()) << names_of(kinds_of(r));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const Token& t = r.tokens[i];
    EXPECT_STREQ(token_kind_name(t.kind), token_kind_name(expected[i].kind));
    EXPECT_EQ(t.span.offset, expected[i].offset);
    EXPECT_EQ(t.span.line, expected[i].line);
    EXPECT_EQ(t.span.column, expected[i].column);
    EXPECT_EQ(t.span.length, expected[i].length);
  }
}

TEST(Tokenizer, SpansOfAStatementWithoutFinalLineBreak) {
  // A newline token added at the end covers no bytes: it has length 0 at offset 5, the same place
  // as the end of file.
  expect_spans("x = 1", {{K::identifier, 0, 1, 1, 1},
                         {K::assign, 2, 1, 3, 1},
                         {K::integer, 4, 1, 5, 1},
                         {K::newline, 5, 1, 6, 0},
                         {K::end_of_file, 5, 1, 6, 0}});
}

TEST(Tokenizer, SpansOfIndentationAndLineBreaks) {
  expect_spans("if a:\n  b\nc\n", {{K::kw_if, 0, 1, 1, 2},
                                   {K::identifier, 3, 1, 4, 1},
                                   {K::colon, 4, 1, 5, 1},
                                   {K::newline, 5, 1, 6, 1},
                                   {K::indent, 6, 2, 1, 2},
                                   {K::identifier, 8, 2, 3, 1},
                                   {K::newline, 9, 2, 4, 1},
                                   {K::dedent, 10, 3, 1, 0},
                                   {K::identifier, 10, 3, 1, 1},
                                   {K::newline, 11, 3, 2, 1},
                                   {K::end_of_file, 12, 4, 1, 0}});
}

// The string takes 4 bytes from offset 4 but 3 columns from column 5. The tab is then column 8,
// and t lands on offset 9 and column 9 alike.
TEST(Tokenizer, ColumnsCountCharactersNotBytes) {
  // "é" is two bytes and one column; a tab is one column.
  expect_spans("s = 'é'\tt", {{K::identifier, 0, 1, 1, 1},
                              {K::assign, 2, 1, 3, 1},
                              {K::string, 4, 1, 5, 4},
                              {K::identifier, 9, 1, 9, 1},
                              {K::newline, 10, 1, 10, 0},
                              {K::end_of_file, 10, 1, 10, 0}});
}

// In the first source, 9 bytes make 7 characters, so the added newline sits at offset 9 and column
// 8, behind the comment and not before it.
TEST(Tokenizer, ColumnsCountCharactersInCommentsAndStringRuns) {
  // The end of a comment that closes the file, and tokens after strings
  // whose contents run over several characters of several bytes.
  expect_spans("a # \xC3\xA9t\xC3\xA9", {{K::identifier, 0, 1, 1, 1},
                                 {K::newline, 9, 1, 8, 0},
                                 {K::end_of_file, 9, 1, 8, 0}});
  // Columns follow the source text, not the decoded value: the escape takes two columns though it
  // stands for one character. The string has 11 bytes and 7 characters, so after a space the plus
  // is at column 13.
  expect_spans("s = '\xC3\xA9\xC3\xA9\\n\xE2\x82\xAC' + t",
               {{K::identifier, 0, 1, 1, 1},
                {K::assign, 2, 1, 3, 1},
                {K::string, 4, 1, 5, 11},
                {K::plus, 16, 1, 13, 1},
                {K::identifier, 18, 1, 15, 1},
                {K::newline, 19, 1, 16, 0},
                {K::end_of_file, 19, 1, 16, 0}});
  expect_spans("\"\"\"\xC3\xA9\n\xC3\xA9x\"\"\" y", {{K::string, 0, 1, 1, 12},
                                              {K::identifier, 13, 2, 7, 1},
                                              {K::newline, 14, 2, 8, 0},
                                              {K::end_of_file, 14, 2, 8, 0}});
}

TEST(Tokenizer, FileEndingInsideBlocksClosesEachLevel) {
  expect_spans("if a:\n    if b:\n        c", {{K::kw_if, 0, 1, 1, 2},
                                               {K::identifier, 3, 1, 4, 1},
                                               {K::colon, 4, 1, 5, 1},
                                               {K::newline, 5, 1, 6, 1},
                                               {K::indent, 6, 2, 1, 4},
                                               {K::kw_if, 10, 2, 5, 2},
                                               {K::identifier, 13, 2, 8, 1},
                                               {K::colon, 14, 2, 9, 1},
                                               {K::newline, 15, 2, 10, 1},
                                               {K::indent, 16, 3, 1, 8},
                                               {K::identifier, 24, 3, 9, 1},
                                               {K::newline, 25, 3, 10, 0},
                                               {K::dedent, 25, 3, 10, 0},
                                               {K::dedent, 25, 3, 10, 0},
                                               {K::end_of_file, 25, 3, 10, 0}});
}

// In these cases text is the refused piece of source or empty; a bad "\x" escape carries just
// those two bytes.
struct DiagnosticCase {
  const char* source;
  DiagnosticCode code;
  std::uint32_t offset, line, column, length;
  const char* text;
};

TEST(Tokenizer, LexicalDiagnostics) {
  // A malformed number takes the letters, digits and underscores that follow, so "12abc_3" is one
  // problem, while in "1e+" the sign stays outside. A one-line string ends before the line break,
  // but an open triple-quoted one runs to the end of the source, 7 bytes here. 9223372036854775808
  // is 2^63, one above the largest signed 64-bit integer. A bad dedent is reported over the line's
  // indentation, and an unclosed bracket at the bracket itself.
  const DiagnosticCase cases[] = {
      {"s = 'abc\nt", 1, 4, 1, 5, 4, ""},
      {"s = 'abc", 1, 4, 1, 5, 4, ""},
      {"s = 'ab\\", 1, 4, 1, 5, 4, ""},
      {"s = \"\"\"abc\n", 2, 4, 1, 5, 7, ""},
      {"'\\q'", 3, 1, 1, 2, 2, ""},
      {"'\\x4G'", 3, 1, 1, 2, 2, "\\x"},
      {"'\\x'", 3, 1, 1, 2, 2, "\\x"},
      {"a $ b", 4, 2, 1, 3, 1, "$"},
      {"a ? b", 4, 2, 1, 3, 1, "?"},
      {"`", 4, 0, 1, 1, 1, "`"},
      {"a ! b", 4, 2, 1, 3, 1, "!"},
      {"0b", 5, 0, 1, 1, 2, "0b"},
      {"0x", 5, 0, 1, 1, 2, "0x"},
      {"1__0", 5, 0, 1, 1, 4, "1__0"},
      {"1e", 5, 0, 1, 1, 2, "1e"},
      {"1e+", 5, 0, 1, 1, 2, "1e"},
      {"12abc_3 x", 5, 0, 1, 1, 7, "12abc_3"},
      {"0x1g", 5, 0, 1, 1, 4, "0x1g"},
      {"1_", 5, 0, 1, 1, 2, "1_"},
      {"9223372036854775808", 6, 0, 1, 1, 19, "9223372036854775808"},
      {"0x8000000000000000", 6, 0, 1, 1, 18, "0x8000000000000000"},
      {"if a:\n    b\n  c\n", 7, 12, 3, 1, 2, ""},
      {"if a:\n\tb\n", 8, 6, 2, 1, 1, ""},
      {"a)", 9, 1, 1, 2, 1, ""},
      {"f(a\n", 10, 1, 1, 2, 1, ""},
      {"a \\ b", 11, 2, 1, 3, 1, ""},
      {"\\", 11, 0, 1, 1, 1, ""},
  };
  for (const DiagnosticCase& c : cases) {
    SCOPED_TRACE(c.source);
    SymbolTable symbols;
    const TokenizeResult r = tokenize(c.source, symbols);
    // Exactly one is expected: a problem must not set off further reports from the text after it.
    ASSERT_EQ(r.diagnostics.size(), 1u);
    const Diagnostic& d = r.diagnostics[0];
    EXPECT_EQ(d.code, c.code);
    EXPECT_EQ(d.span.offset, c.offset);
    EXPECT_EQ(d.span.line, c.line);
    EXPECT_EQ(d.span.column, c.column);
    EXPECT_EQ(d.span.length, c.length);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.module, 0u);
    // Refused input still ends in the closing token, so a reader of the list can use it as its
    // stop.
    EXPECT_EQ(r.tokens.back().kind, K::end_of_file);
  }
}

// Problems that swallow text leave an invalid token over the same bytes.
TEST(Tokenizer, RejectedTextBecomesAnInvalidTokenOverTheDiagnosticSpan) {
  for (const char* source : {"'abc", "\"\"\"abc", "$", "!", "0b", "1__0", "92233720368547758070",
                             "x \\ y"}) {
    SCOPED_TRACE(source);
    SymbolTable symbols;
    const TokenizeResult r = tokenize(source, symbols);
    ASSERT_EQ(r.diagnostics.size(), 1u);
    // Without this flag, a result with no invalid token at all would pass the loop unnoticed.
    bool found = false;
    for (const Token& t : r.tokens) {
      if (t.kind != K::invalid) continue;
      found = true;
      EXPECT_EQ(t.span.offset, r.diagnostics[0].span.offset);
      EXPECT_EQ(t.span.length, r.diagnostics[0].span.length);
    }
    EXPECT_TRUE(found);
  }
}

TEST(Tokenizer, DedentBetweenLevelsCountsAsALevelOfItsOwn) {
  SymbolTable symbols;
  // Indentation falls from 4 to 2, a width that no open block has. That gives one dedent and makes
  // 2 a level, so the return to 0 gives another: two dedents for one indent. Code that reads the
  // tokens cannot count on equal numbers of both after such a diagnostic.
  const TokenizeResult r = tokenize("if a:\n    b\n  c\nd\n", symbols);
  EXPECT_EQ(names_of(kinds_of(r)),
            names_of({K::kw_if, K::identifier, K::colon, K::newline, K::indent, K::identifier,
                      K::newline, K::dedent, K::identifier, K::newline, K::dedent,
                      K::identifier, K::newline, K::end_of_file}));
  EXPECT_EQ(codes_of(r), std::vector<DiagnosticCode>{7});
}

TEST(Tokenizer, TabInIndentationStillCountsOneColumnOfWidth) {
  SymbolTable symbols;
  // A tab and a single space are the same width: no dedent between them.
  const TokenizeResult r = tokenize("if a:\n\tb\n c\n", symbols);
  EXPECT_EQ(names_of(kinds_of(r)),
            names_of({K::kw_if, K::identifier, K::colon, K::newline, K::indent, K::identifier,
                      K::newline, K::identifier, K::newline, K::dedent, K::end_of_file}));
  // The tab is reported once and then counts as width 1, so the block stays open until the end of
  // the source.
  EXPECT_EQ(codes_of(r), std::vector<DiagnosticCode>{8});
}

TEST(Tokenizer, UnclosedBracketSilencesLaterLineBreaks) {
  SymbolTable symbols;
  const TokenizeResult r = tokenize("f(a\nb\n", symbols);
  // Inside the bracket the line breaks give no tokens, so a and b stand side by side. The single
  // newline is the one added at the end, at offset 6 with length 0.
  EXPECT_EQ(names_of(kinds_of(r)), names_of({K::identifier, K::lparen, K::identifier,
                                             K::identifier, K::newline, K::end_of_file}));
  ASSERT_EQ(r.tokens.size(), 6u);
  EXPECT_EQ(r.tokens[4].span.offset, 6u);
  EXPECT_EQ(r.tokens[4].span.length, 0u);
  EXPECT_EQ(codes_of(r), std::vector<DiagnosticCode>{10});
}

TEST(Tokenizer, UnclosedBracketsAreReportedFirstOpenedFirst) {
  SymbolTable symbols;
  const TokenizeResult r = tokenize("([{", symbols);
  ASSERT_EQ(r.diagnostics.size(), 3u);
  // The brackets stand at offsets 0, 1 and 2, so the index doubles as the expected offset,
  // outermost first.
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.diagnostics[i].code, 10);
    EXPECT_EQ(r.diagnostics[i].span.offset, i);
  }
}

TEST(Tokenizer, ClosingBracketWithNothingOpenIsStillGiven) {
  SymbolTable symbols;
  const TokenizeResult r = tokenize(")", symbols);
  // The stray bracket stays in the token list beside its diagnostic instead of being replaced by
  // an invalid token.
  EXPECT_EQ(names_of(kinds_of(r)), names_of({K::rparen, K::newline, K::end_of_file}));
  EXPECT_EQ(codes_of(r), std::vector<DiagnosticCode>{9});
  // Brackets of different kinds still pair up.
  const TokenizeResult mixed = tokenize("(]", symbols);
  // Mismatched kinds are no lexical problem: neither an unclosed nor an unopened bracket is
  // reported.
  EXPECT_TRUE(mixed.diagnostics.empty());
}

TEST(Tokenizer, BackslashJoinsLinesWithoutIndentation) {
  SymbolTable symbols;
  // The 1 stands at column 1 inside an indented block. Measured as a new line it would close the
  // block; joined, it gives neither newline nor dedent, and c continues at the same level.
  const TokenizeResult r = tokenize("if a:\n    b = \\\n1\n    c\n", symbols);
  EXPECT_TRUE(r.diagnostics.empty());
  EXPECT_EQ(names_of(kinds_of(r)),
            names_of({K::kw_if, K::identifier, K::colon, K::newline, K::indent, K::identifier,
                      K::assign, K::integer, K::newline, K::identifier, K::newline, K::dedent,
                      K::end_of_file}));
  // CR LF after the backslash joins the same way.
  EXPECT_EQ(names_of(kinds_of(tokenize("a \\\r\nb", symbols))),
            names_of({K::identifier, K::identifier, K::newline, K::end_of_file}));
}

TEST(Tokenizer, StrayBackslashAloneOnALineMakesNoNewline) {
  SymbolTable symbols;
  // The space after the backslash keeps it from joining the lines. The invalid token alone does
  // not earn the line a newline token, so x follows it directly.
  const TokenizeResult r = tokenize("\\ \nx\n", symbols);
  EXPECT_EQ(names_of(kinds_of(r)),
            names_of({K::invalid, K::identifier, K::newline, K::end_of_file}));
}

TEST(Tokenizer, UnterminatedStringStillEndsItsLine) {
  SymbolTable symbols;
  const TokenizeResult r = tokenize("s = 'abc\nt\n", symbols);
  EXPECT_EQ(names_of(kinds_of(r)),
            names_of({K::identifier, K::assign, K::invalid, K::newline, K::identifier,
                      K::newline, K::end_of_file}));
  // The string's text takes offsets 4 to 7, so the line break at 8 is left for the newline token
  // and t starts a fresh line.
  EXPECT_EQ(r.tokens[3].span.offset, 8u);
}

TEST(Tokenizer, NonAsciiOutsideStringsIsOneDiagnosticPerByte) {
  SymbolTable symbols;
  const TokenizeResult r = tokenize("\xC3\xA9x", symbols);
  // The two bytes of é are refused one by one. The first stands at column 1; the second adds no
  // column of its own, so it and the x after it are both at column 2.
  ASSERT_EQ(codes_of(r), (std::vector<DiagnosticCode>{4, 4}));
  EXPECT_EQ(r.diagnostics[0].span.column, 1u);
  EXPECT_EQ(r.diagnostics[1].span.column, 2u);
  EXPECT_EQ(r.diagnostics[0].text, "\xC3");
  EXPECT_EQ(r.diagnostics[1].text, "\xA9");
  // The two refused bytes are one invalid token.
  ASSERT_EQ(r.tokens.size(), 4u);
  EXPECT_EQ(r.tokens[0].kind, K::invalid);
  EXPECT_EQ(r.tokens[0].span.length, 2u);
  EXPECT_EQ(r.tokens[1].kind, K::identifier);
  EXPECT_EQ(r.tokens[1].span.column, 2u);
}

TEST(Tokenizer, ByteOrderMarkIsNotSkipped) {
  SymbolTable symbols;
  const TokenizeResult r = tokenize("\xEF\xBB\xBFx = 1\n", symbols);
  // Three bytes give three diagnostics but one invalid token, so x is token 1.
  EXPECT_EQ(codes_of(r), (std::vector<DiagnosticCode>{4, 4, 4}));
  EXPECT_EQ(r.tokens[1].kind, K::identifier);
}

TEST(Tokenizer, CrLfLinesTokenizeLikeLfLinesOutsideStrings) {
  SymbolTable symbols;
  const TokenizeResult lf = tokenize("if a:\n    b\n\nc\n", symbols);
  const TokenizeResult crlf = tokenize("if a:\r\n    b\r\n\r\nc\r\n", symbols);
  // Compares kinds and not spans, since the extra CR bytes shift the offsets.
  EXPECT_EQ(names_of(kinds_of(lf)), names_of(kinds_of(crlf)));
  EXPECT_TRUE(crlf.diagnostics.empty());
  // Inside a string the CR is kept, so the same program can hold different texts under the two
  // line endings.
  const TokenizeResult s = tokenize("'''a\r\nb'''", symbols);
  EXPECT_EQ(symbols.text(static_cast<std::uint32_t>(s.tokens[0].text_id)), "a\r\nb");
}

struct StringCase {
  const char* source;
  TokenKind kind;
  // A std::string and not a char pointer, because one case has a NUL in the middle of its
  // contents.
  std::string contents;
  std::vector<DiagnosticCode> codes;
};

TEST(Tokenizer, StringContentsAndEscapes) {
  // An unknown escape keeps its backslash, while a bad "\x" loses it: "\x4G" gives x4G. "\xe9"
  // names a character, not a byte, and is stored as the two bytes C3 A9. In f-strings escapes stay
  // undecoded; a plain one still reports the unknown "\q", a raw one does not. In a raw string a
  // backslash keeps the quote after it from ending the string, and both stay in the contents.
  const StringCase cases[] = {
      {"'abc'", K::string, "abc", {}},
      {"\"a'b\"", K::string, "a'b", {}},
      {"''", K::string, "", {}},
      {"'\\q'", K::string, "\\q", {3}},
      {"'\\x4G'", K::string, "x4G", {3}},
      {"'\\x41'", K::string, "A", {}},
      {"'\\x4a\\x4A'", K::string, "JJ", {}},
      {"'\\x7f\\x80'", K::string, "\x7F\xC2\x80", {}},
      {"'caf\\xe9'", K::string, "caf\xC3\xA9", {}},
      {"'\\xFF\\xa0'", K::string, "\xC3\xBF\xC2\xA0", {}},
      {"'\\n\\t\\r\\0\\a\\b\\f\\v'", K::string, std::string("\n\t\r\0\a\b\f\v", 8), {}},
      {"'\\'\\\"\\\\'", K::string, "'\"\\", {}},
      {"'a\\\nb'", K::string, "ab", {}},
      {"r'\\n\\''", K::string, "\\n\\'", {}},
      {"R'\\x'", K::string, "\\x", {}},
      {"'''a''b'''", K::string, "a''b", {}},
      {"'''a\nb'''", K::string, "a\nb", {}},
      {"\"\"\"x\"\"\"", K::string, "x", {}},
      {"'é'", K::string, "\xC3\xA9", {}},
      {"f'{a}'", K::fstring, "{a}", {}},
      {"f'{a}\\n'", K::fstring, "{a}\\n", {}},
      {"F'\\q'", K::fstring, "\\q", {3}},
      {"rf'\\q{x}'", K::fstring, "\\q{x}", {}},
      {"f'''{a}'b'''", K::fstring, "{a}'b", {}},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.source);
    SymbolTable symbols;
    const TokenizeResult r = tokenize(c.source, symbols);
    EXPECT_EQ(codes_of(r), c.codes);
    ASSERT_EQ(r.tokens.size(), 3u) << names_of(kinds_of(r));
    const Token& t = r.tokens[0];
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.span.offset, 0u);
    // The span covers the prefix and the quotes, not just the contents.
    EXPECT_EQ(t.span.length, std::strlen(c.source));
    // An f-string's value says whether it is raw.
    if (c.kind == K::fstring) {
      // Reads rawness off the first byte of the source, which works as long as the raw f-string
      // cases begin with a lower-case r.
      EXPECT_EQ(t.value.as_bool(), c.source[0] == 'r');
    } else {
      EXPECT_TRUE(t.value.is_none());
    }
    // A -1 would become a huge id in the cast below, so the test stops here first.
    ASSERT_GE(t.text_id, 0);
    EXPECT_EQ(symbols.text(static_cast<std::uint32_t>(t.text_id)), c.contents);
  }
}

TEST(Tokenizer, IdentifiersAreInternedAndKeywordsAreNot) {
  SymbolTable symbols;
  const TokenizeResult r = tokenize("speed = speed + def_x if True", symbols);
  ASSERT_EQ(r.tokens.size(), 9u);
  // Both uses of speed share an id, so names can be compared as numbers. Nine tokens leave two
  // interned texts, speed and def_x.
  EXPECT_EQ(r.tokens[0].text_id, r.tokens[2].text_id);
  EXPECT_EQ(symbols.text(static_cast<std::uint32_t>(r.tokens[0].text_id)), "speed");
  EXPECT_EQ(symbols.text(static_cast<std::uint32_t>(r.tokens[4].text_id)), "def_x");
  EXPECT_EQ(r.tokens[5].kind, K::kw_if);
  EXPECT_EQ(r.tokens[5].text_id, -1);
  EXPECT_EQ(r.tokens[6].kind, K::kw_true);
  EXPECT_EQ(symbols.size(), 2u);
  // A name of 100000 bytes must come through whole, without a length limit or a cut.
  const std::string long_name(100000, 'n');
  const TokenizeResult l = tokenize(long_name, symbols);
  EXPECT_EQ(symbols.text(static_cast<std::uint32_t>(l.tokens[0].text_id)), long_name);
}

struct IntCase {
  const char* source;
  std::int64_t value;
};

TEST(Tokenizer, IntegerLiterals) {
  // Leading zeros do not mean octal: "007" is 7. An underscore may follow a base prefix, as in
  // "0x_ff". The last three cases reach 2^63 - 1 in decimal, hexadecimal and binary; one more is a
  // diagnostic, as LexicalDiagnostics checks.
  const IntCase cases[] = {
      {"0", 0},          {"7", 7},         {"007", 7},         {"1_000", 1000},
      {"0x1F", 31},      {"0X1f", 31},     {"0b101", 5},       {"0B1_1", 3},
      {"0o17", 15},      {"0O7", 7},       {"0x_ff", 255},     {"0_0", 0},
      {"9223372036854775807", 9223372036854775807},
      {"0x7FFFFFFFFFFFFFFF", 9223372036854775807},
      {"0b" "111111111111111111111111111111111111111111111111111111111111111",
       9223372036854775807},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.source);
    SymbolTable symbols;
    const TokenizeResult r = tokenize(c.source, symbols);
    EXPECT_TRUE(r.diagnostics.empty());
    ASSERT_EQ(r.tokens.size(), 3u);
    EXPECT_EQ(r.tokens[0].kind, K::integer);
    EXPECT_EQ(r.tokens[0].span.length, std::strlen(c.source));
    EXPECT_EQ(r.tokens[0].text_id, -1);
    EXPECT_TRUE(r.tokens[0].value.is_int());
    EXPECT_EQ(r.tokens[0].value.as_int(), c.value);
  }
}

struct FloatCase {
  const char* source;
  double value;
};

// Values out of range are no error: 1e400 becomes infinity and 1e-400 becomes 0. "1_0e1_0" is 10
// times 10^10. The 2.0 given for "2.e2" is not compared, because the loop leaves that case early.
const FloatCase kFloatCases[] = {
    {"1.", 1.0},        {"1.5", 1.5},        {".5", 0.5},         {"1e5", 1e5},
    {"1E5", 1e5},       {"1e+5", 1e5},       {"1e-5", 1e-5},      {"1_0.2_5", 10.25},
    {"0.1", 0.1},       {"3.14159", 3.14159}, {"1.5e3", 1.5e3},   {"1_0e1_0", 10e10},
    {"00.5", 0.5},      {"2.e2", 2.0},       {"1e400", HUGE_VAL}, {"1e-400", 0.0},
    {"123456789012345678901234567890.0", 123456789012345678901234567890.0},
    {"4.9e-324", 4.9e-324},
};

TEST(Tokenizer, FloatLiterals) {
  for (const FloatCase& c : kFloatCases) {
    SCOPED_TRACE(c.source);
    SymbolTable symbols;
    const TokenizeResult r = tokenize(c.source, symbols);
    EXPECT_TRUE(r.diagnostics.empty());
    if (std::string_view(c.source) == "2.e2") {
      // "." then a letter: the "." is no part of the number.
      EXPECT_EQ(r.tokens[0].kind, K::integer);
      continue;
    }
    ASSERT_EQ(r.tokens.size(), 3u);
    EXPECT_EQ(r.tokens[0].kind, K::floating);
    EXPECT_EQ(r.tokens[0].span.length, std::strlen(c.source));
    EXPECT_TRUE(r.tokens[0].value.is_float());
    // Exact equality is meant: the compiler's constant and the tokenizer must round to the same
    // double.
    EXPECT_EQ(r.tokens[0].value.as_float(), c.value);
  }
}

// Number text reads the same whatever the process locale says about the
// decimal separator.
TEST(Tokenizer, NumbersIgnoreTheProcessLocale) {
  const char* chosen = nullptr;
  // Locale names differ between systems, so the first one that setlocale accepts is used. German
  // and French both write a decimal comma.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if (std::setlocale(LC_ALL, name)) {
      chosen = name;
      break;
    }
  }
  // Fails instead of skipping, so a machine without such a locale cannot give a pass that tested
  // nothing.
  if (!chosen) GTEST_FAIL() << "no locale with a decimal comma is installed";
  SymbolTable symbols;
  const TokenizeResult r = tokenize("1.5 2.25e1 0.1", symbols);
  // Goes back to "C" before the checks, because a failing ASSERT returns at once and would leave
  // the comma locale to the tests after it.
  std::setlocale(LC_ALL, "C");
  ASSERT_EQ(r.tokens.size(), 5u) << chosen;
  EXPECT_EQ(r.tokens[0].value.as_float(), 1.5);
  EXPECT_EQ(r.tokens[1].value.as_float(), 22.5);
  EXPECT_EQ(r.tokens[2].value.as_float(), 0.1);
}

// python3 reads decimal float text with correct rounding, as strtod does.
TEST(Tokenizer, FloatValuesMatchPython) {
  if (std::strlen(KELTO_PYTHON3) == 0) GTEST_FAIL() << "python3 not found";
  // Picked to make careless rounding show: 9007199254740993.0 is 2^53 + 1, halfway between two
  // doubles, and 5e-324 lies at the very bottom of the range.
  const char* texts[] = {"0.1", "2.675", "1e23", "8.98846567431158e307", "2.2250738585072011e-308",
                         "123.456e-7", "9007199254740993.0", "0.30000000000000004", "1e308",
                         "5e-324", "1.7976931348623157e308", "3.0e-5", "271828182845904523536.0"};
  // float.hex writes the value exactly, so no decimal rounding comes between Python and the
  // comparison. One line is printed per argument, in order, which the loop below relies on.
  std::string command = std::string(KELTO_PYTHON3) + " -c \"import sys\nfor t in sys.argv[1:]: print(float(t).hex())\"";
  for (const char* t : texts) command += std::string(" ") + t;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[128];
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
    const double expected = std::strtod(line, nullptr);  // hexadecimal float text
    SymbolTable symbols;
    const TokenizeResult r = tokenize(t, symbols);
    ASSERT_EQ(r.tokens[0].kind, K::floating);
    EXPECT_EQ(r.tokens[0].value.as_float(), expected);
  }
  pclose(pipe);
}

// On a valid program, token texts and positions agree with Python's own
// tokenizer (columns there count characters from 0).
TEST(Tokenizer, TokenPositionsMatchPython) {
  if (std::strlen(KELTO_PYTHON3) == 0) GTEST_FAIL() << "python3 not found";
  // Must be valid in both languages. It brings in a comment, a list over two lines, a backslash
  // join and non-ASCII strings, where positions are easiest to get wrong.
  const std::string program =
      "def move(e, dx=1.5):\n"
      "    # step the entity\n"
      "    if e.x >= 10 and not e.hidden:\n"
      "        e.x += dx * 2 ** 3\n"
      "    elif e.name != 'héros':\n"
      "        e.tags = [1, 2,\n"
      "                  3]\n"
      "    return {'a': e.x // 2, \"b\": 0x1F}\n"
      "\n"
      "x = move(None) \\\n"
      "    + 1\n"
      "lst[1:2] = f\"é{x}\"\n";
  const std::string script_path = ::testing::TempDir() + "kelto_tokenize_oracle.py";
  // Binary mode keeps the bytes as they are, so both tokenizers see the same offsets and line
  // ends.
  FILE* file = std::fopen(script_path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(program.data(), 1, program.size(), file);
  std::fclose(file);
  // Layout and comment tokens are dropped, as this tokenizer has no counterpart for some of them;
  // the loop below skips its own layout tokens to match. Columns get + 1 because Python counts
  // from 0. The text goes out in hex, so that spaces and non-ASCII bytes pass through sscanf as
  // one word.
  const std::string command =
      std::string(KELTO_PYTHON3) +
      " -c \"import sys,tokenize as t\n"
      "skip={t.NL,t.COMMENT,t.NEWLINE,t.INDENT,t.DEDENT,t.ENDMARKER,t.ENCODING}\n"
      "for k in t.tokenize(open(sys.argv[1],'rb').readline):\n"
      "  if k.type not in skip: print(k.start[0], k.start[1] + 1, k.string.encode().hex())\" " +
      script_path;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  SymbolTable symbols;
  const TokenizeResult r = tokenize(program, symbols);
  EXPECT_TRUE(r.diagnostics.empty());
  std::size_t compared = 0;
  char line[512];
  for (const Token& t : r.tokens) {
    if (t.kind == K::newline || t.kind == K::indent || t.kind == K::dedent ||
        t.kind == K::end_of_file) {
      continue;
    }
    ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr) << "python gave fewer tokens";
    unsigned py_line = 0, py_column = 0;
    char hex[400] = {};
    // The width 399 leaves room for the closing NUL in hex, which is enough for a token of 199
    // bytes.
    ASSERT_EQ(std::sscanf(line, "%u %u %399s", &py_line, &py_column, hex), 3);
    std::string text;
    // Two hex digits make one byte: "c3a9" becomes the two bytes of é.
    for (std::size_t i = 0; hex[i] && hex[i + 1]; i += 2) {
      text.push_back(static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
    }
    SCOPED_TRACE(text);
    // Cutting the span out of the program checks offset and length together.
    EXPECT_EQ(program.substr(t.span.offset, t.span.length), text);
    EXPECT_EQ(t.span.line, py_line);
    EXPECT_EQ(t.span.column, py_column);
    ++compared;
  }
  EXPECT_EQ(std::fgets(line, sizeof line, pipe), nullptr) << "python gave more tokens";
  pclose(pipe);
  // A floor on the count, so that skipping too much cannot pass for agreement.
  EXPECT_GT(compared, 60u);
}

// Arbitrary bytes never crash, always end in one "end of file", and keep
// every span inside the source.
TEST(Tokenizer, ArbitraryBytesGiveWellFormedResults) {
  // The fixed seed gives the same sources on each run, so a failing round can be repeated.
  klu::testing::Xorshift next{0x9E3779B97F4A7C15ull};
  // Favours bytes with a meaning to the tokenizer, so that quotes, escapes, brackets and line
  // breaks meet often. The end adds é and FF, a byte that valid UTF-8 does not contain.
  const char alphabet[] = "a_1.e'\"\\\n\r\t #(){}[]fr0xb+-*/=<>!:\xC3\xA9\xFF";
  for (int round = 0; round < 3000; ++round) {
    std::string source;
    const std::size_t length = next() % 64;
    for (std::size_t i = 0; i < length; ++i) {
      // Odd rounds draw from all 256 byte values and even ones from the alphabet, where sizeof - 1
      // leaves out the closing NUL.
      source.push_back(round % 2 ? static_cast<char>(next() & 0xFF)
                                 : alphabet[next() % (sizeof alphabet - 1)]);
    }
    SymbolTable symbols;
    const TokenizeResult r = tokenize(source, symbols);
    ASSERT_FALSE(r.tokens.empty());
    EXPECT_EQ(r.tokens.back().kind, K::end_of_file);
    std::size_t ends = 0;
    for (const Token& t : r.tokens) {
      ends += t.kind == K::end_of_file;
      // Adds in 64 bits, since a 32-bit sum of offset and length could wrap to a small value and
      // pass.
      ASSERT_LE(std::uint64_t{t.span.offset} + t.span.length, source.size());
      ASSERT_GE(t.span.line, 1u);
      ASSERT_GE(t.span.column, 1u);
    }
    EXPECT_EQ(ends, 1u);
    for (const Diagnostic& d : r.diagnostics) {
      ASSERT_LE(std::uint64_t{d.span.offset} + d.span.length, source.size());
    }
  }
}

TEST(Tokenizer, DeepBracketsAndIndentationStayLinear) {
  SymbolTable symbols;
  // None of the brackets is closed, so there are 200000 problems. The list stops after
  // kListedDiagnostics, and one closing entry carries the number of the rest.
  const TokenizeResult open = tokenize(std::string(200000, '('), symbols);
  // The first diagnostics are listed, then one says how many more there were.
  ASSERT_EQ(open.diagnostics.size(), kListedDiagnostics + 1);
  EXPECT_EQ(open.diagnostics.back().code, diagnostic_code::problems_not_listed);
  EXPECT_EQ(open.diagnostics.back().text, std::to_string(200000 - kListedDiagnostics));
  std::string nested;
  // The indentation grows from 0 to 1999 spaces, so each line but the first opens a block. The
  // source is about 2 MB: 1999000 spaces plus 12000 bytes of text.
  for (int depth = 0; depth < 2000; ++depth) nested += std::string(depth, ' ') + "if a:\n";
  const TokenizeResult deep = tokenize(nested, symbols);
  std::size_t dedents = 0;
  for (const Token& t : deep.tokens) dedents += t.kind == K::dedent;
  // The first line stands at width 0 and opens nothing, which leaves 1999 blocks to close at the
  // end of the source.
  EXPECT_EQ(dedents, 1999u);
}

}  // namespace
}  // namespace kelto_script
