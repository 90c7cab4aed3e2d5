// Colour literals as text: reading tuples, writing them back, hex codes,
// palette names and the colours counted in a script.
#include <gtest/gtest.h>

#include "ui/code/pickers/colour_literals.h"
#include "ui/code/pickers/paren_end.h"

namespace klu::code {
namespace {

// Checks the text side of colours: parsing a tuple, writing one from a packed colour, counting
// colours in a script, naming palette entries and finding the end of a bracketed argument. The
// functions are called directly on strings and numbers, with no view or project. Packed colours
// hold red, green, blue and alpha from the highest byte down, so (1, 0.5, 0) becomes 0xFF8000FF.
TEST(ColourLiterals, ReadsTuplesOfThreeOrFourPlainDecimals) {
  const ColourTuple a = parseColourTuple("  (1, 0.5, 0)  ");
  ASSERT_TRUE(a.ok);
  EXPECT_FALSE(a.empty);
  EXPECT_EQ(a.count, 3);
  EXPECT_FLOAT_EQ(a.green, 0.5f);
  EXPECT_FLOAT_EQ(a.alpha, 1.0f);
  EXPECT_EQ(a.alphaText, "");
  EXPECT_EQ(a.packed(), 0xFF8000FFu);
  const ColourTuple b = parseColourTuple("(0, 0, 0,  0.25 )");
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(b.count, 4);
  EXPECT_EQ(b.alphaText, "0.25");

  struct Case {
    const char* text;
    // An opened tuple without any number counts as empty but valid, while one begun and left
    // unfinished does not. A trailing comma is accepted after four numbers, not after three.
    // Signs, exponents, values above 1 and overlong decimals are refused.
    bool ok, empty;
  } cases[] = {
      {"()", true, true},          {"(", true, true},
      {"(   ", true, true},        {"(1, 0", false, false},
      {"(1, 0)", false, false},    {"(1, 0, 0, 0, 0)", false, false},
      {"(1, , 0)", false, false},  {"(1, 0, 0,)", false, false},
      {"(1, 2, 0)", false, false}, {"(-0, 0, 0)", false, false},
      {"(1e0, 0, 0)", false, false}, {"(1, 0, 0, 1,)", true, false},
      {"(.5, 1., 0)", true, false}, {"(0.98989898989898989898989, 0, 0)", false, false},
      {"(., 0, 0)", false, false}, {"(1.2.3, 0, 0)", false, false},
      {"", false, false},          {"Color(1, 0, 0)", false, false},
  };
  for (const Case& c : cases) {
    const ColourTuple t = parseColourTuple(c.text);
    EXPECT_EQ(t.ok, c.ok) << c.text;
    EXPECT_EQ(t.empty, c.empty) << c.text;
  }
  EXPECT_EQ(parseColourTuple("(1, 0, 0, 1,)").count, 4);
}

TEST(ColourLiterals, WritesComponentsAndKeepsTheFourthAsGiven) {
  EXPECT_EQ(formatColourTuple(0xFF8000FFu, ""), "(1, 0.502, 0)");
  EXPECT_EQ(formatColourTuple(0xFF8000FFu, "0.5"), "(1, 0.502, 0, 0.5)");
  EXPECT_EQ(formatColourTuple(0x000000FFu, ""), "(0, 0, 0)");
  // The fourth number comes from the string, not from the packed alpha, which is 0 here.
  EXPECT_EQ(formatColourTuple(0xFFFFFF00u, "1"), "(1, 1, 1, 1)");
  EXPECT_EQ(colourHex(0xFF8000FFu), "#FF8000");
  // 0.5 * 255 is 127.5 and rounds up; written back, 128 / 255 gives 0.502 at three decimals.
  EXPECT_EQ(colourByte(0.5f), 128);
  EXPECT_EQ(colourByte(-3), 0);
  EXPECT_EQ(colourByte(7), 255);
  EXPECT_EQ(formatColourComponent(1), "1");
  EXPECT_EQ(formatColourComponent(0), "0");
  EXPECT_EQ(formatColourComponent(0.5f), "0.5");
  EXPECT_EQ(formatColourComponent(128.0f / 255.0f), "0.502");
  EXPECT_EQ(formatColourComponent(2), "1");
  EXPECT_EQ(trimBlanks(" \t a \n"), "a \n");
}

TEST(ColourLiterals, CountsTheLiteralsOfAScriptByColour) {
  std::vector<ColourUse> uses;
  collectColourUses("a = Color(1,0,0)\nb.color = (1, 0, 0, 0.5)\nfill = (0,0,1)\nx == (1,1,1)\nmy_Color(1,0,0)\n", uses);
  // The translucent red counts with the opaque one, since alpha is left out of the key. The
  // comparison and my_Color add nothing.
  ASSERT_EQ(uses.size(), 2u);
  EXPECT_EQ(uses[0].colour, 0xFF0000FFu);
  EXPECT_EQ(uses[0].count, 2u);
  EXPECT_EQ(uses[1].colour, 0x0000FFFFu);
  EXPECT_EQ(uses[1].count, 1u);
  uses.clear();
  collectColourUses("fill = (1, 0,\n 0)\nColor (1, 0, 0)\nColor(min(1, a), 0, 0)\nx.fill = (1, 1, 1)\n", uses);
  EXPECT_TRUE(uses.empty());
  // Each pair is a colour and its count. Higher counts come first, and equal counts keep their
  // order, giving 2, 4, 1, 3.
  uses = {{1, 1}, {2, 3}, {3, 1}, {4, 3}};
  sortColourUses(uses);
  EXPECT_EQ(uses[0].colour, 2u);
  EXPECT_EQ(uses[1].colour, 4u);
  EXPECT_EQ(uses[2].colour, 1u);
  EXPECT_EQ(uses[3].colour, 3u);
}

TEST(ColourLiterals, NamesTheColoursOfTheKeltoPaletteOnly) {
  EXPECT_EQ(paletteColourName("kelto16", 12), "ember");
  EXPECT_EQ(paletteColourName("kelto16", 0), "ink");
  EXPECT_EQ(paletteColourName("pico8", 0), "");
  EXPECT_EQ(paletteColourName("kelto16", 16), "");
}

TEST(ColourLiterals, FindsTheEndOfAParenthesisedArgument) {
  // The result is the index after the matching parenthesis: it sits at 11, so 12. Unclosed text
  // gives its length, a wrong bracket gives that bracket's index, and a start that is not on a
  // parenthesis comes back unchanged.
  EXPECT_EQ(closingParenEnd("f(a, (b), c) + 1", 1), 12);
  EXPECT_EQ(closingParenEnd("tile=(1, 2", 5), 10);
  EXPECT_EQ(closingParenEnd("(1, 2] + x", 0), 5);
  EXPECT_EQ(closingParenEnd("abc", 1), 1);
  EXPECT_EQ(closingParenEnd("abc", 7), 7);
}

}  // namespace
}  // namespace klu::code
