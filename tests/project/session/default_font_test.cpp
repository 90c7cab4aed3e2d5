// The built-in default font: its description's metrics and glyph table, and
// its atlas's pixels where the glyphs say they are.
#include "project/session/default_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"
#include "support/picture/png_image.h"

namespace {

// A decoded picture with one 0xRRGGBBAA word per pixel, row after row. Ink means any alpha above
// 0, the lowest byte. The position is not checked, so callers must stay inside width and height.
struct Atlas {
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  bool inked(int x, int y) const { return ((*pixels)[size_t(y) * size_t(width) + size_t(x)] & 0xFF) != 0; }
};

FontFile description() {
  const char* json = nullptr;
  int size = 0;
  // The null pointers leave out the atlas half, just as atlas() leaves out the description.
  klu::game::defaultFontFiles(&json, &size, nullptr, nullptr);
  return Engine::readFontJson(json, json + size);
}

Atlas atlas() {
  const uint8_t* png = nullptr;
  int size = 0;
  klu::game::defaultFontFiles(nullptr, nullptr, &png, &size);
  Atlas a;
  // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
  // returns an Atlas.
  EXPECT_TRUE(klu::decodePng(png, size, a.pixels, &a.width, &a.height));
  return a;
}

// The glyph's rows as text, "#" for ink, top row first.
std::vector<std::string> rowsOf(const Atlas& a, const FontGlyph& g) {
  std::vector<std::string> rows;
  for (int y = 0; y < g.h; ++y) {
    std::string row;
    // The glyph's x and y are the corner of its box in the atlas, so positions inside the box are
    // added to them.
    for (int x = 0; x < g.w; ++x) row += a.inked(g.x + x, g.y + y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(DefaultFont, TheDescriptionIsJsonWithTheMetrics) {
  const char* json = nullptr;
  int size = 0;
  klu::game::defaultFontFiles(&json, &size, nullptr, nullptr);
  JsonValue root;
  // The plain JSON reader must accept the whole text, apart from what the engine's font reader
  // makes of it.
  ASSERT_TRUE(klu::parseJsonWhole(json, size_t(size), root));
  EXPECT_EQ(klu::jsonString(root, "name", ""), "_default");
  EXPECT_EQ(klu::jsonString(root, "source", ""), "builtin");
  const FontFile font = description();
  EXPECT_EQ(font.size, 8);
  EXPECT_EQ(font.lineHeight, 10);
  EXPECT_EQ(font.baseline, 8);
  EXPECT_EQ(font.atlasWidth, 128);
  EXPECT_EQ(font.atlasHeight, 128);
  // Codes 32 to 126 are 126 - 32 + 1 = 95, so with each of them found below there is no room for
  // another glyph.
  ASSERT_EQ(font.glyphs.size(), 95u);
  for (uint32_t code = 32; code <= 126; ++code) EXPECT_EQ(font.glyphs.count(code), 1u) << code;
}

TEST(DefaultFont, EveryGlyphIsDistinctInkInsideItsBox) {
  const FontFile font = description();
  const Atlas a = atlas();
  // The table and the index sums below take 128 as the row length, so the size must be settled
  // first.
  ASSERT_EQ(a.width, 128);
  ASSERT_EQ(a.height, 128);
  // Marks the pixels that lie in some glyph's box, so that the last loop can find ink outside all
  // of them.
  std::vector<bool> covered(128 * 128, false);
  std::set<std::vector<std::string>> shapes;
  for (const auto& [code, g] : font.glyphs) {
    SCOPED_TRACE(code);
    ASSERT_GE(g.x, 0);
    ASSERT_GE(g.y, 0);
    ASSERT_LE(g.x + g.w, 128);
    ASSERT_LE(g.y + g.h, 128);
    EXPECT_GT(g.advance, g.w);  // a gap between letters
    EXPECT_LE(g.h, font.lineHeight);
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) covered[size_t(g.y + y) * 128 + size_t(g.x + x)] = true;
    int ink = 0;
    for (const std::string& row : rowsOf(a, g)) ink += int(std::count(row.begin(), row.end(), '#'));
    // Holds both ways: the space must be blank, and no other glyph may be.
    EXPECT_EQ(ink == 0, code == 32);
    // insert reports false when the same rows are already in the set, which means two codes share
    // a drawing.
    EXPECT_TRUE(shapes.insert(rowsOf(a, g)).second) << "drawn like another glyph";
  }
  // The index runs row by row: 300, for example, is column 300 % 128 = 44 in row 300 / 128 = 2.
  for (int i = 0; i < 128 * 128; ++i) EXPECT_TRUE(covered[size_t(i)] || !a.inked(i % 128, i / 128)) << i;
}

TEST(DefaultFont, CapitalsSitOnTheBaselineAndDescendersGoBelowIt) {
  const FontFile font = description();
  const Atlas a = atlas();
  auto rows = [&](char c) { return rowsOf(a, font.glyphs.at(uint32_t(c))); };
  const std::vector<std::string> letterA = rows('A');
  EXPECT_EQ(letterA[1], ".###.");
  EXPECT_EQ(letterA[4], "#####");
  EXPECT_EQ(letterA[7], "#...#");
  // With the baseline at 8, row 7 is the last one above it, and rows 8 and 9 of the ten-row line
  // must stay blank for letters without a descender.
  for (char c : {'A', 'H', 'Z', '0', 'a', 'x'}) {
    SCOPED_TRACE(c);
    const std::vector<std::string> r = rows(c);
    EXPECT_NE(r[7].find('#'), std::string::npos);  // touches the baseline
    EXPECT_EQ(r[8], ".....");
    EXPECT_EQ(r[9], ".....");
  }
  // Descenders must have ink in row 8, the first row below the baseline.
  for (char c : {'g', 'j', 'p', 'q', 'y'}) {
    SCOPED_TRACE(c);
    EXPECT_NE(rows(c)[8].find('#'), std::string::npos);
  }
  // Lower case stands lower than capitals.
  EXPECT_EQ(rows('a')[1], ".....");
  // The bar fills rows 1 to 7, from the top row of the capitals down to the baseline, and leaves
  // the rows above and below blank.
  EXPECT_EQ(rows('|'), std::vector<std::string>({".....", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..",
                                                 "..#..", ".....", "....."}));
}

}  // namespace
