// The numbers behind tile arguments: integer constants and expressions of a
// script, tile tuples read into parts, rectangles from cells, the tuples
// written back and the labels of tiles.
#include <gtest/gtest.h>

#include "ui/code/pickers/tile_picker.h"

namespace klu::code {
namespace {

// Feeds script text, cells and pixel rectangles to the tile helpers and compares the results,
// without opening a view. linesOf turns text into the TextLines that collectIntConstants reads
// into a map from name to value; evalIntExpression and parseTileTuple look names up in such a map.
// The last test goes the other way, from rectangles to tuple texts, labels and scales.
TextLines linesOf(const char* text) {
  TextLines lines;
  lines.setText(text);
  return lines;
}

TEST(IntConstants, EvaluatesTheNarrowGrammarAndNothingElse) {
  // Division rounds down, so -7 // 2 is -4 and not -3, and / is refused even where it divides
  // evenly. The bound of 1000000000 holds for results too: 999999999 + 2 fails though both
  // operands are within it.
  const IntConstants constants{{"TILE", 16}};
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {" 3 + 4*2 ", true, 11},   {"(1 + 2) * 3", true, 9}, {"7 // 2", true, 3},
      {"-7 // 2", true, -4},     {"1 // 0", false, 0},     {"2 ** 3", false, 0},
      {"6 / 2", false, 0},       {"1_000_000_000", true, 1000000000},
      {"1_000_000_001", false, 0}, {"999999999 + 2", false, 0}, {"-", false, 0},
      {"", false, 0},            {"   ", false, 0},       {"--5", true, 5},
      {"TILE * 2", true, 32},    {"SIZE", false, 0},     {"12px", false, 0},
      {"0x10", false, 0},        {"1.5", false, 0},      {"(1 + 2", false, 0},
  };
  for (const Case& c : cases) {
    // No case expects -99, so finding it afterwards shows that a failed evaluation left out
    // untouched.
    int32_t out = -99;
    EXPECT_EQ(evalIntExpression(c.text, constants, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.value : -99) << c.text;
  }
}

TEST(IntConstants, CollectsTopLevelAssignmentsOnce) {
  IntConstants c = collectIntConstants(linesOf("TILE = 16\nBIG = TILE * 2\nSIZE = 16  # px\nF = 16.0\nS = \"16\"\n"
                                               "def f():\n    INNER = 3\nx += 1\nx == 3\na.b = 2\n"));
  EXPECT_EQ(c.at("TILE"), 16);
  EXPECT_EQ(c.at("BIG"), 32);
  EXPECT_EQ(c.at("SIZE"), 16);
  EXPECT_EQ(c.count("F") + c.count("S") + c.count("INNER") + c.count("x") + c.count("a"), 0u);
  // Order counts: TILE is not known yet when BIG is read, so BIG gets no entry.
  c = collectIntConstants(linesOf("BIG = TILE * 2\nTILE = 16\n"));
  EXPECT_EQ(c.count("BIG"), 0u);
  // A second assignment drops the name altogether; neither 16 nor 8 is kept.
  c = collectIntConstants(linesOf("TILE = 16\nTILE = 8\n"));
  EXPECT_EQ(c.count("TILE"), 0u);
}

TEST(TileTuples, ReadPartsOfTheKindsArity) {
  const IntConstants none;
  EXPECT_TRUE(parseTileTuple("()", kTileCell, none).empty);
  EXPECT_TRUE(parseTileTuple("( )", kTileRect, none).ok);
  const TileTuple cell = parseTileTuple("(1, 2,)", kTileCell, none);
  ASSERT_TRUE(cell.ok);
  ASSERT_EQ(cell.parts.size(), 2u);
  EXPECT_EQ(cell.parts[1].value, 2);
  EXPECT_FALSE(parseTileTuple("(1, 2, 3)", kTileCell, none).ok);
  EXPECT_FALSE(parseTileTuple("(1, 2, 3)", kTileRect, none).ok);
  EXPECT_FALSE(parseTileTuple("(1, , 3, 4)", kTileRect, none).ok);
  EXPECT_EQ(parseTileTuple("(a[0], b)", kTileCell, none).parts.size(), 2u);
  EXPECT_TRUE(parseTileTuple("(3, 4", kTileCell, none).allLiteral());
  // A minus can belong to a literal, but +3 is known without being one, which makes it the first
  // computed part. TILE stays unknown because the map is empty.
  const TileTuple signs = parseTileTuple("(-3, +3, - 3, TILE)", kTileRect, none);
  ASSERT_TRUE(signs.ok);
  EXPECT_TRUE(signs.parts[0].literal);
  EXPECT_FALSE(signs.parts[1].literal);
  EXPECT_TRUE(signs.parts[1].known);
  EXPECT_EQ(signs.parts[2].value, -3);
  EXPECT_FALSE(signs.parts[3].known);
  EXPECT_EQ(signs.firstComputedPart(), 1);
}

TEST(TileTuples, MakeRectanglesAndTextsOfThem) {
  EXPECT_EQ(tileRectFromCells(5, 1, 2, 3, 16, 64, 64), (TileRect{32, 16, 32, 48}));
  EXPECT_EQ(formatTileTuple({32, 48, 16, 16}, kTileCell, 16), "(2, 3)");
  EXPECT_EQ(formatTileTuple({32, 48, 16, 16}, kTileRect, 16), "(32, 48, 16, 16)");
  EXPECT_EQ(tileLabel({16, 32, 16, 16}, 16), "Column 1, row 2");
  EXPECT_EQ(tileLabel({0, 0, 32, 16}, 16), "2 \xC3\x97 1 tiles");
  EXPECT_EQ(tileLabel({0, 0, 20, 16}, 16), "20 \xC3\x97 16");
  // A tile size of 0 gives the size in pixels, as a rectangle that is not whole tiles does.
  EXPECT_EQ(tileLabel({16, 32, 16, 16}, 0), "16 \xC3\x97 16");
  EXPECT_EQ(tileChipLabel("hero", {16, 0, 16, 16}, 16), "hero, column 1, row 0");
  EXPECT_EQ(tileChipLabel("hero", {0, 0, 32, 16}, 16), "hero, 2 \xC3\x97 1 tiles");
  EXPECT_EQ(tileChipLabel("", {0, 0, 32, 16}, 16), "2 \xC3\x97 1 tiles");
  const TileRect square{0, 0, 8, 8};
  EXPECT_EQ(tileSizeOr16(0, &square), 8);
  EXPECT_EQ(tileSizeOr16(12, &square), 12);
  EXPECT_EQ(tileSizeOr16(0, nullptr), 16);
  // The smaller ratio rules: 300 / 16 is 18.75 but stops at 8, 300 / 48 is 6.25 and drops to 6,
  // and 424 / 1024, being below 1, stays a fraction.
  EXPECT_EQ(fitTileScale(16, 16, 424, 300), 8);
  EXPECT_EQ(fitTileScale(48, 48, 424, 300), 6);
  EXPECT_FLOAT_EQ(fitTileScale(1024, 512, 424, 300), 424.0f / 1024.0f);
}

}  // namespace
}  // namespace klu::code
