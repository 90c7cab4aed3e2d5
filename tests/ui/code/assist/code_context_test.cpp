// The call around a position: callee, argument, keywords before and after,
// strings, nesting, the text a completion replaces, and where the walk stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/code/assist/assist_test_support.h"
#include "tests/ui/code/code_view_support.h"
#include "ui/code/assist/code_context.h"
#include "ui/code/text_buffer.h"

namespace klu::code {
namespace {

// The context at the "|" of a marked text.
using testing::contextOf;

using Names = std::vector<std::string>;

// The argument index counts every argument before the caret, the positional index only those
// without a keyword. The keywords given are gathered on both sides of the caret, so that a later
// `x=1` is known while an earlier argument is being typed.
TEST(ContextAt, CallsArgumentsAndKeywords) {
  struct Case {
    const char* text;
    const char* callee;
    const char* object;
    const char* name;
    int argument, positional;
    const char* keyword;
    Names given;
    bool nested;
    const char* prefix;
  };
  // In the first row the finished `sprite='hero'` moves the argument index to 1 but leaves the
  // positional one at 0. Blanks around the dot of "world . spawn(" are dropped from the callee,
  // but a blank before the '(' keeps `foo` from being a callee: in "bar(foo ('a|'))" the call
  // found is `bar`, with the caret nested in it. In "foo([1, 2|])" the comma belongs to the list,
  // so the index stays 0.
  const Case cases[] = {
      {"world.spawn(sprite='hero', |", "world.spawn", "world", "spawn", 1, 0, "", {"sprite"}, false, ""},
      {"foo(a, b, size=|", "foo", "", "foo", 2, 2, "size", {"size"}, false, ""},
      {"foo(a|, x=1, y=2)", "foo", "", "foo", 0, 0, "", {"x", "y"}, false, "a"},
      {"foo([1, 2|])", "foo", "", "foo", 0, 0, "", {}, true, ""},
      {"bar(foo ('a|'))", "bar", "", "bar", 0, 0, "", {}, true, "a"},
      {"world . spawn(|", "world.spawn", "world", "spawn", 0, 0, "", {}, false, ""},
      {"draw.rect(1, (2, 3), fill=|", "draw.rect", "draw", "rect", 2, 2, "fill", {"fill"}, false, ""},
      {"f(\"a, b\", |", "f", "", "f", 1, 1, "", {}, false, ""},
      {"Color(\n  1,\n  |", "Color", "", "Color", 1, 1, "", {}, false, ""},
      {"x = foo(a,\nif y|", "foo", "", "foo", 1, 1, "", {}, false, "y"},
      {"f(a)\ng(|", "g", "", "g", 0, 0, "", {}, false, ""},
      {"Sprite(\"hero\",\n  tile=(0, 0, 16, 16),\n  |", "Sprite", "", "Sprite", 2, 1, "", {"tile"}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CodeContext ctx = contextOf(c.text);
    // The other fields are filled only for a call, so a miss ends the test here.
    ASSERT_TRUE(ctx.inCall);
    EXPECT_EQ(ctx.callee, c.callee);
    EXPECT_EQ(ctx.calleeObject, c.object);
    EXPECT_EQ(ctx.calleeName, c.name);
    EXPECT_EQ(ctx.argumentIndex, c.argument);
    EXPECT_EQ(ctx.positionalIndex, c.positional);
    EXPECT_EQ(ctx.keyword, c.keyword);
    EXPECT_EQ(ctx.keywordsGiven, c.given);
    EXPECT_EQ(ctx.nested, c.nested);
    EXPECT_EQ(ctx.prefix, c.prefix);
  }
}

TEST(ContextAt, NoCallGivesTheEmptyContext) {
  // An open '(' is not enough: the name must touch it, it must not belong to a `def` or `class`
  // head, and the caret must not be in a comment. The finished `if y:` line between the caret and
  // `foo(` cuts the search off, while an `if y` on the caret's own line, in the test above, does
  // not.
  const char* cases[] = {
      "f(1)|",
      "x = [1, |",
      "foo ('a|')",
      "def foo(a|",
      "class Foo(Base|",
      "x = foo(a,\nif y:\n    z|",
      "f(1, # (|",
      "|foo(",
      "|",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const CodeContext ctx = contextOf(text);
    EXPECT_FALSE(ctx.inCall);
    EXPECT_TRUE(ctx.callee.empty());
    // A caret in the list of "x = [1, |" isn't nested either, since nesting is told only relative
    // to a call.
    EXPECT_FALSE(ctx.nested);
  }
}

TEST(ContextAt, AParenthesisMoreThanFortyNineLinesUpIsOutOfReach) {
  EXPECT_TRUE(contextOf("f(\n" + std::string(48, '\n') + "|").inCall);
  EXPECT_FALSE(contextOf("f(\n" + std::string(49, '\n') + "|").inCall);
}

TEST(ContextAt, AtColumnZeroTheCallIsFoundAbove) {
  // Nothing stands left of the caret on its own line, so the whole answer comes from the line
  // above, where the comma after "hero" makes this argument 1.
  const CodeContext ctx = contextOf("Sprite(\"hero\",\n|tile=(1, 2))");
  ASSERT_TRUE(ctx.inCall);
  EXPECT_EQ(ctx.argumentIndex, 1);
  EXPECT_EQ(ctx.openParen, (TextPos{0, 6}));
  EXPECT_EQ(ctx.calleeStart, (TextPos{0, 0}));
}

TEST(ContextAt, InsideAStringThePrefixAndTheRangeFollowTheLiteral) {
  struct Case {
    const char* text;
    const char* prefix;
    int32_t start, end;
  };
  // The range covers the whole literal with its quotes and any letter before them, so a quoted
  // completion can replace it without doubling them. In "load('pla|yer')" the quote is in column 5
  // and the eight characters of 'player' end at 13, though the prefix stops at the caret. For '''
  // the first quote opens the literal and the other two are part of the prefix.
  const Case cases[] = {
      {"load('pla|", "pla", 5, 9},
      {"load('pla|yer')", "pla", 5, 13},
      {"foo(f'ab|')", "ab", 4, 9},
      {"foo(\"|\")", "", 4, 6},
      {"foo('''ab|", "''ab", 4, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CodeContext ctx = contextOf(c.text);
    ASSERT_TRUE(ctx.inCall);
    EXPECT_TRUE(ctx.inString);
    EXPECT_EQ(ctx.prefix, c.prefix);
    EXPECT_EQ(ctx.replaceStart, (TextPos{0, c.start}));
    EXPECT_EQ(ctx.replaceEnd, (TextPos{0, c.end}));
  }
  const CodeContext word = contextOf("foo(abc|de)");
  EXPECT_FALSE(word.inString);
  EXPECT_EQ(word.prefix, "abc");
  EXPECT_EQ(word.replaceStart, (TextPos{0, 4}));
  // A bare word is also replaced whole: the prefix is `abc`, but the range runs to 9, over the
  // `de` behind the caret.
  EXPECT_EQ(word.replaceEnd, (TextPos{0, 9}));
}

TEST(IsInsideString, JustAfterTheLiteralOnlyWhenItIsOpen) {
  struct Case {
    const char* line;
    bool inside;
  };
  // Each line is one string span. At its end the caret is inside only if the literal is still
  // open, as in 'abc without a second quote, or '''x'' with one of three closing quotes lacking.
  const Case cases[] = {
      {"'abc'", false}, {"'abc", true}, {"'abc\\'", true}, {"''", false},
      {"'''x''", true}, {"'''x'''", false}, {"f'a'", false}, {"\"a\\\\\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string line = c.line;
    const HighlightSpan span{TokenKind::String, 0, int32_t(line.size())};
    EXPECT_EQ(isInsideString(line, span, span.end), c.inside);
    EXPECT_FALSE(isInsideString(line, span, 0));
    // Column 1 is past the first character and counts as inside in each row, even in f'a', where
    // it lies between the letter and the quote.
    EXPECT_TRUE(line.size() < 2 || isInsideString(line, span, 1));
    EXPECT_FALSE(isInsideString(line, span, span.end + 1));
  }
  EXPECT_FALSE(isInsideString("abc", HighlightSpan{TokenKind::Name, 0, 3}, 1));
}

// The call opened at the first "(" of the text, tried with the caret at the "|".
bool stillOpen(std::string marked) {
  // The marker goes out before either position is worked out, so both fit the text in the buffer.
  // In "|foo(a" the '(' would otherwise be one column too far right.
  const size_t at = marked.find('|');
  marked.erase(at, 1);
  TextBuffer buffer;
  buffer.setText(marked);
  return callStillOpen(buffer, testing::positionIn(marked, at), testing::positionIn(marked, marked.find('(')));
}

TEST(CallStillOpen, UntilItsOwnBracketClosesBeforeTheCaret) {
  struct Case {
    const char* text;
    bool open;
  };
  // Brackets within strings and comments don't count, and inner pairs cancel out. A ']' that
  // doesn't fit the '(' ends the call as well. Once closed, the call stays closed for a caret
  // further right, and it isn't open yet for a caret before its '('.
  const Case cases[] = {
      {"foo(|", true},
      {"foo(a, [1, 2], |", true},
      {"foo(a)|", false},
      {"foo(a) |+ 1", false},
      {"foo(a, ')', |", true},
      {"foo(a, # )\n|", true},
      {"foo(\n\n\n\n  x,\n  (y),\n  |", true},
      {"foo(a]|", false},
      {"|foo(a", false},
      {"f|oo(a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(stillOpen(c.text), c.open);
  }
  // Far more lines than the context reads: no limit here.
  std::string longCall = "foo(\n";
  for (int i = 0; i < 200; ++i) longCall += "  x,\n";
  EXPECT_TRUE(stillOpen(longCall + "  |"));
  TextBuffer buffer;
  buffer.setText("foo(a)");
  EXPECT_FALSE(callStillOpen(buffer, {0, 6}, {0, 1})) << "no parenthesis there";
  EXPECT_FALSE(callStillOpen(buffer, {0, 6}, {3, 3})) << "no such line";
}

}  // namespace
}  // namespace klu::code
