// Every argument of a call read from the highlight spans, and the argument
// that binds a parameter of the callee.
#include <gtest/gtest.h>

#include <string>

#include "ui/code/assist/call_arguments.h"
#include "ui/code/text_buffer.h"

namespace klu::code {
namespace {

// The arguments of the call whose '(' is the first of the text.
std::vector<CallArgument> argumentsOf(const std::string& text) {
  TextBuffer buffer;
  buffer.setText(text);
  TextPos paren;
  // This is a plain search of the characters, so a '(' in a string or a comment would be taken as
  // well. The texts passed in must have the call's own parenthesis first.
  for (int32_t l = 0; l < buffer.lines.lineCount(); ++l) {
    const size_t at = buffer.lines.lines()[size_t(l)].find('(');
    if (at != std::string::npos) {
      paren = {l, int32_t(at)};
      // Leaving at the first hit keeps a nested or later call from replacing the outer one.
      break;
    }
  }
  return callArguments(buffer, paren);
}

// A positional argument carries its place and an empty keyword, a keyword argument its name and
// position -1.
TEST(CallArguments, KeywordsPositionsTextsAndStrings) {
  const std::vector<CallArgument> a = argumentsOf("Sprite('hero', tile=(0, 16, 16, 16), flip=True)");
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0].position, 0);
  EXPECT_TRUE(a[0].isString);
  // The string value is without quotes, while the text is the source as written, quotes included.
  EXPECT_EQ(a[0].stringValue, "hero");
  EXPECT_EQ(a[0].text, "'hero'");
  EXPECT_EQ(a[1].keyword, "tile");
  EXPECT_EQ(a[1].position, -1);
  EXPECT_EQ(a[1].text, "(0, 16, 16, 16)");
  // Start and end cover the value only, not `tile=`: the '(' stands in column 20, and its 15
  // characters put the exclusive end at 35.
  EXPECT_EQ(a[1].start, (TextPos{0, 20}));
  EXPECT_EQ(a[1].end, (TextPos{0, 35}));
  EXPECT_FALSE(a[1].isString);
  EXPECT_EQ(a[2].keyword, "flip");
  EXPECT_EQ(a[2].text, "True");
}

TEST(CallArguments, TheAwkwardCases) {
  struct Case {
    const char* text;
    size_t count;
    int last;  // position of the last argument
    const char* lastText;
    const char* lastKeyword;
  };
  // A line break inside a value is read as one blank, so "(1,\n2)" becomes "(1, 2)". The empty
  // slot in "f(a, , b)" yields no argument and takes no position, which leaves `b` at 1. Commas
  // within nested brackets don't split, and comments are dropped.
  const Case cases[] = {
      {"f((1,\n2))", 1, 0, "(1, 2)", ""},
      {"f(name=)", 1, -1, "", "name"},
      {"f(a, , b)", 2, 1, "b", ""},
      {"f(x == 1)", 1, -1, "= 1", "x"},
      {"f()", 0, 0, "", ""},
      {"f(a,  # note\n   b)", 2, 1, "b", ""},
      {"f(g(1, 2), [3, 4])", 2, 1, "[3, 4]", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<CallArgument> a = argumentsOf(c.text);
    ASSERT_EQ(a.size(), c.count);
    // Without arguments there is no last one to look at, so the other columns of the "f()" row are
    // not read.
    if (a.empty()) continue;
    EXPECT_EQ(a.back().position, c.last);
    EXPECT_EQ(a.back().text, c.lastText);
    EXPECT_EQ(a.back().keyword, c.lastKeyword);
  }
  const std::vector<CallArgument> empty = argumentsOf("f(name=)");
  // A keyword without a value still counts as an argument. Its range is empty and sits in column
  // 7, right behind the '=' in column 6.
  EXPECT_EQ(empty[0].start, (TextPos{0, 7})) << "at the end of the '='";
  EXPECT_EQ(empty[0].end, (TextPos{0, 7}));
  EXPECT_FALSE(argumentsOf("f(f'a{b}')")[0].isString) << "a prefixed literal is no plain string";
  // One quote is taken off each end, so a triple-quoted literal keeps the other two on both sides.
  EXPECT_EQ(argumentsOf("f('''x''')")[0].stringValue, "''x''");
}

TEST(CallArguments, ACallThatNeverClosesGivesWhatFiftyLinesHold) {
  std::string text = "f(\n";
  for (int i = 0; i < 80; ++i) text += "  a" + std::to_string(i) + ",\n";
  const std::vector<CallArgument> a = argumentsOf(text);
  // Fifty lines are read in all. The first holds only the '(', which leaves 49 lines with one
  // argument each, `a0` to `a48`.
  ASSERT_EQ(a.size(), 49u) << "the '(' line and 49 more";
  EXPECT_EQ(a.back().text, "a48");
  TextBuffer buffer;
  buffer.setText("f(a)");
  EXPECT_TRUE(callArguments(buffer, {0, 0}).empty()) << "no parenthesis there";
  EXPECT_TRUE(callArguments(buffer, {4, 1}).empty()) << "outside the text";
}

TEST(ArgumentForParameter, TheFirstArgumentThatBindsIt) {
  ApiDoc plain, open;
  ASSERT_TRUE(parseSignature("f(a, b)", plain));
  ASSERT_TRUE(parseSignature("f(a, b, **rest)", open));
  // Gives the bound argument's text, or "(none)" for a null result. The pointer leads into the
  // local vector, so the text is copied out before the vector goes.
  auto bound = [](const char* call, const ApiDoc& doc, int parameter) {
    const std::vector<CallArgument> a = argumentsOf(call);
    const CallArgument* found = argumentForParameter(a, doc, parameter);
    return found ? found->text : std::string("(none)");
  };
  EXPECT_EQ(bound("f(1, b=2)", plain, 1), "2");
  // Both the second position and the keyword bind `b`, and the one that comes first in the call is
  // taken.
  EXPECT_EQ(bound("f(1, 2, b=3)", plain, 1), "2");
  EXPECT_EQ(bound("f(1, c=2)", plain, 1), "(none)");
  // Index 2 is `**rest`. It binds a keyword that matches no named parameter, where the signature
  // without it left `c` unbound.
  EXPECT_EQ(bound("f(1, c=2)", open, 2), "2") << "the keywords parameter takes c";
  EXPECT_EQ(bound("f(1)", plain, -1), "(none)");
}

}  // namespace
}  // namespace klu::code
