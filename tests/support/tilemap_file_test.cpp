// The .tilemap reader: the writer's own layout read back, the tolerant rules
// for odd values, files that python3 generates, and damaged or oversized
// files refused with their reason.
#include "support/tilemap_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "outside_oracle.h"
#include "tilemap_written.h"

namespace {

using klu::tilemap::TilemapFile;

// Parses a heap copy without a terminating zero, so that the sanitizers
// catch any read past the text.
TilemapFile parseTilemap(std::string_view text) {
  std::unique_ptr<char[]> bytes(new char[text.size() + 1]);
  text.copy(bytes.get(), text.size());
  // The copy is freed when this function returns, so the result must own the strings that the
  // tests read afterwards.
  klu::JsonScanner scanner{bytes.get(), bytes.get() + text.size()};
  return klu::tilemap::parseTilemapFile(scanner);
}


TEST(TilemapFile, ReadsTheWritersLayout) {
  const TilemapFile f = parseTilemap(kTilemapWritten);
  EXPECT_TRUE(f.refusal.empty()) << f.refusal;
  EXPECT_EQ(f.version, 1);
  EXPECT_EQ(f.image, "tiles.png");
  EXPECT_EQ(f.cellWidth, 16);
  EXPECT_EQ(f.cellHeight, 16);
  EXPECT_EQ(f.rows, 2);
  EXPECT_EQ(f.columns, 3);
  ASSERT_EQ(f.cells.size(), 2u);
  EXPECT_EQ(f.cells[0].row, 0);
  EXPECT_EQ(f.cells[0].column, 1);
  EXPECT_EQ(f.cells[0].tileColumn, 2);
  EXPECT_EQ(f.cells[0].tileRow, 0);
  // This cell has no "tag" in the text, and a missing tag reads as 0.
  EXPECT_EQ(f.cells[0].tag, 0);
  EXPECT_EQ(f.cells[1].tag, 3);
  // A cell that carries only a tag is written with the tile -1, -1, and the reader keeps those
  // numbers as they are.
  EXPECT_EQ(f.cells[1].tileColumn, -1);
  EXPECT_EQ(f.cells[1].tileRow, -1);
  ASSERT_EQ(f.kinds.size(), 1u);
  EXPECT_EQ(f.kinds[0].name, "coin");
  EXPECT_EQ(f.kinds[0].sprite, "coin.png");
  ASSERT_EQ(f.things.size(), 1u);
  const auto& t = f.things[0];
  EXPECT_EQ(t.kind, "coin");
  EXPECT_EQ(t.row, 1);
  EXPECT_EQ(t.column, 0);
  ASSERT_EQ(t.props.size(), 5u);
  EXPECT_EQ(t.props[0].key, "gold");
  // The type tells which fields of a property count: 0 is text, 1 a number, 2 a yes or no, and 3 a
  // link to a row and column. The integer flag separates 5 from 1.5, both of which are held in
  // number.
  EXPECT_EQ(t.props[0].type, 1);
  EXPECT_EQ(t.props[0].number, 5);
  EXPECT_EQ(t.props[0].integer, 1);
  EXPECT_EQ(t.props[1].type, 0);
  EXPECT_EQ(t.props[1].text, "a/b \xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_EQ(t.props[2].type, 2);
  EXPECT_EQ(t.props[2].yes, 1);
  EXPECT_EQ(t.props[3].type, 3);
  EXPECT_EQ(t.props[3].linkRow, 4);
  EXPECT_EQ(t.props[3].linkColumn, 2);
  EXPECT_EQ(t.props[4].number, 1.5);
  EXPECT_EQ(t.props[4].integer, 0);
}

// Without a "cell" member the size stays 16 x 16, while the version and the row count fall back to
// 0.
TEST(TilemapFile, MissingMembersKeepTheirDefaults) {
  const TilemapFile f = parseTilemap("{}");
  EXPECT_EQ(f.version, 0);
  EXPECT_EQ(f.cellWidth, 16);
  EXPECT_EQ(f.cellHeight, 16);
  EXPECT_EQ(f.rows, 0);
  EXPECT_TRUE(f.cells.empty() && f.kinds.empty() && f.things.empty() && f.refusal.empty());
}

TEST(TilemapFile, OddValuesReadByTheTolerantRules) {
  struct Case {
    const char* text;
    int cellWidth, cellHeight, rows, columns;
  };
  // A "cell" member that is present drops both defaults, so [24] gives 24 and 0, and a bare 8
  // gives 0 and 0. Fractions are cut off, and counts keep their low 16 bits: 65537 - 65536 = 1.
  // The 1e400 results match a value clamped to the integer range and then cut the same way: the
  // largest ends in all ones, which is -1, the smallest in zeros. Braces and commas may be
  // missing.
  const Case cases[] = {
      {R"({"cell" : [24]})", 24, 0, 0, 0},
      {R"({"cell" : 8, "rows" : 3})", 0, 0, 3, 0},
      {R"({"rows" : 2.9, "columns" : -1})", 16, 16, 2, -1},
      {R"({"rows" : 65537})", 16, 16, 1, 0},
      {R"("rows" : 4 "columns" : 5)", 16, 16, 4, 5},
      {R"({"rows" : 1e400, "columns" : -1e400})", 16, 16, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TilemapFile f = parseTilemap(c.text);
    EXPECT_EQ(f.cellWidth, c.cellWidth);
    EXPECT_EQ(f.cellHeight, c.cellHeight);
    EXPECT_EQ(f.rows, c.rows);
    EXPECT_EQ(f.columns, c.columns);
  }
}

TEST(TilemapFile, CellsThingsAndKindsFollowTheListRules) {
  // The lists mix good and bad items to show what is dropped: a kind that is no object or has no
  // name, a thing without a name, and a second thing on a cell already taken. Among properties the
  // first of two equal keys wins, and an empty key, null, a list, a link without two numeric
  // coordinates and an unknown word are left out.
  const TilemapFile f = parseTilemap(R"({"rows" : 4, "columns" : 4,
    "cells" : [{"r" : 1, "c" : 2, "tag" : 300}, {"r" : 3}],
    "kinds" : [1, {"name" : "a"}, {"sprite" : "x.png"}],
    "things" : [{"name" : "k", "row" : 1, "column" : 0}, {"name" : "second", "row" : 1, "column" : 0},
                {"row" : 2, "column" : 2}, {"name" : "p", "row" : 0, "column" : 0,
                 "props" : {"a" : 1, "a" : 2, "" : 3, "b" : null, "c" : [1], "n" : 1e3,
                            "l1" : {"row" : 4}, "l2" : {"column" : "2", "row" : 4}, "w" : maybe}}]})");
  ASSERT_EQ(f.cells.size(), 2u);
  // The tag keeps its low eight bits: 300 - 256 = 44.
  EXPECT_EQ(f.cells[0].tag, 44);
  EXPECT_EQ(f.cells[1].row, 3);
  // A cell without a "tile" member reads as tile 0, 0, which differs from the -1, -1 that the
  // writer puts down for no tile.
  EXPECT_EQ(f.cells[1].tileColumn, 0);
  ASSERT_EQ(f.kinds.size(), 1u);
  EXPECT_EQ(f.kinds[0].name, "a");
  ASSERT_EQ(f.things.size(), 2u);
  EXPECT_EQ(f.things[0].kind, "k");
  EXPECT_EQ(f.things[1].kind, "p");
  ASSERT_EQ(f.things[1].props.size(), 2u);
  EXPECT_EQ(f.things[1].props[0].key, "a");
  EXPECT_EQ(f.things[1].props[0].number, 1);
  EXPECT_EQ(f.things[1].props[1].key, "n");
  EXPECT_EQ(f.things[1].props[1].number, 1000);
  // A number written with an exponent does not count as an integer, even though 1e3 is whole.
  EXPECT_EQ(f.things[1].props[1].integer, 0);
}

// A list's opening bracket is punctuation like any other: it may be missing.
TEST(TilemapFile, ListsReadWithoutTheirOpeningBracket) {
  struct Case {
    const char* text;
    size_t cells, kinds, things;
  };
  // The last case also lacks its colons and commas, so items are told apart by their braces alone.
  // Its two things stand on different rows; on one cell the second would be dropped and the count
  // would be 1.
  const Case cases[] = {
      {R"({"kinds":{"name":"a"}})", 0, 1, 0},
      {R"({"kinds" : {"name" : "a"}, {"name" : "b"}], "rows" : 2})", 0, 2, 0},
      {R"({"rows":2,"columns":2,"cells":{"r":1,"c":1,"tile":[3,4]}})", 1, 0, 0},
      {R"({"things":{"name":"k","row":1,"column":0}})", 0, 0, 1},
      {R"({"things" {"name" "k" "row" 1 "column" 0} {"name" "j" "row" 2}})", 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TilemapFile f = parseTilemap(c.text);
    EXPECT_EQ(f.cells.size(), c.cells);
    EXPECT_EQ(f.kinds.size(), c.kinds);
    EXPECT_EQ(f.things.size(), c.things);
  }
  // Here the stray closing bracket must end only the list of kinds, so that the members after it
  // are still read as members of the file.
  const TilemapFile f = parseTilemap(R"({"kinds" : {"name" : "coin", "sprite" : "coin.png", "frame" : 2}],
                                 "rows":2,"columns":2,"cells":{"r":1,"c":1,"tile":[3,4]}})");
  ASSERT_EQ(f.cells.size(), 1u);
  EXPECT_EQ(f.cells[0].row, 1);
  EXPECT_EQ(f.cells[0].tileColumn, 3);
  EXPECT_EQ(f.cells[0].tileRow, 4);
  ASSERT_EQ(f.kinds.size(), 1u);
  EXPECT_EQ(f.kinds[0].sprite, "coin.png");
  EXPECT_EQ(f.kinds[0].frame, 2);
}

TEST(TilemapFile, BrokenEscapesGiveTheReplacementCharacter) {
  const TilemapFile f = parseTilemap(R"({"image" : "a\u12x\udc00\ud800b\q"})");
  // The literal is split because a C++ hex escape runs on over following hex digits and would
  // swallow the "12" and the "b".
  EXPECT_EQ(f.image, "a\xEF\xBF\xBD" "12x\xEF\xBF\xBD\xEF\xBF\xBD" "bq");
}

TEST(TilemapFile, EveryCutOfAFileReadsWithoutFault) {
  // The loop includes the full length, and only there must the refusal be empty. A cut after the
  // cells but before "rows" leaves more cells than the declared size allows, so a refusal is a
  // proper answer for a shorter text.
  for (size_t n = 0; n <= kTilemapWritten.size(); ++n) {
    const TilemapFile f = parseTilemap(kTilemapWritten.substr(0, n));
    EXPECT_LE(f.cells.size(), 2u);
    EXPECT_TRUE(f.refusal.empty() || n < kTilemapWritten.size());
  }
}

TEST(TilemapFile, DeclaredSizesThatDisagreeWithTheCellsAreRefused) {
  struct Case {
    const char* text;
    const char* refusal;
  };
  // The number of cells is held against rows times columns after the 16-bit cut, so 65536 rows
  // count as 0. The writer puts "cells" before "columns" and "rows", so the comparison has to wait
  // until those are read.
  const Case cases[] = {
      {R"({"rows" : 1, "columns" : 1, "cells" : [{"r" : 0}, {"r" : 0, "c" : 1}]})",
       "the file declares 1 x 1 cells but holds 2"},
      {R"({"cells" : [{"r" : 0, "c" : 0}]})", "the file declares 0 x 0 cells but holds 1"},
      {R"({"rows" : 65536, "columns" : 9, "cells" : [{}]})", "the file declares 0 x 9 cells but holds 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseTilemap(c.text).refusal, c.refusal);
  }
}

TEST(TilemapFile, ListsPastTheirBoundsAreRefused) {
  std::string kinds = "{\"kinds\" : [";
  // The loop runs to the bound inclusive, giving one kind too many. Kinds of the same name are not
  // merged, so one name will do.
  for (size_t i = 0; i <= klu::tilemap::kTilemapMaxKinds; ++i) kinds += "{\"name\":\"k\"},";
  kinds += "]}";
  EXPECT_EQ(parseTilemap(kinds).refusal, "more than 4096 kinds");
  std::string props = "{\"things\" : [{\"name\":\"t\",\"props\":{";
  // Property names must differ here, because a repeated key is dropped and the list might not grow
  // past its bound.
  for (size_t i = 0; i <= klu::tilemap::kTilemapMaxProperties; ++i) props += "\"p" + std::to_string(i) + "\":1,";
  props += "}}]}";
  const TilemapFile f = parseTilemap(props);
  EXPECT_EQ(f.refusal, "more than 256 properties in one thing");
  // The thing whose properties overflow is not kept in part.
  EXPECT_TRUE(f.things.empty());
}

// python3 writes random maps with its own JSON writer and lists the cells
// and things it wrote; the reader must find exactly those.
TEST(TilemapFile, ReadsMapsThatPythonWrites) {
  klu::testing::TempDir dir;
  // The fixed seed "7" makes the script draw the same map on each run. Things get separate
  // columns, so none is dropped for sharing a cell. The "zone" member is unknown to the reader and
  // hides a bracket inside a string, which must be skipped without ending anything early.
  const auto listing = klu::testing::runPython(dir, R"(
import json, random, sys
random.seed(int(sys.argv[1]))
rows, cols = random.randint(1, 30), random.randint(1, 30)
cells, expect, things = [], [], []
for r in range(rows):
    for c in range(cols):
        if random.random() < 0.3:
            tile = [random.randint(-1, 20), random.randint(-1, 20)]
            cell = {"c": c, "r": r, "tile": tile}
            tag = random.randint(0, 255)
            if tag: cell["tag"] = tag
            cells.append(cell)
            expect.append("cell %d %d %d %d %d" % (r, c, tile[0], tile[1], tag))
for i in range(random.randint(0, 5)):
    props = {"hp": random.randint(-9, 99), "name": "t\u00e9%d\n" % i, "on": bool(i % 2)}
    things.append({"column": i, "name": "kind%d" % i, "props": props, "row": i % rows})
    expect.append("thing kind%d %d %d %d %d" % (i, i % rows, i, props["hp"], i % 2))
doc = {"cell": [16, 8], "cells": cells, "columns": cols, "image": "sheet/tiles.png",
       "rows": rows, "version": 1, "zone": {"nested": [1, {"x": "]"}]}}
if things: doc["things"] = things
open(sys.argv[2], "w").write(json.dumps(doc, indent=2, sort_keys=True, separators=(",", " : ")))
print("size %d %d" % (rows, cols))
print("\n".join(expect))
)", {"7", dir.path() + "/a.tilemap"});
  if (!listing) GTEST_FAIL() << "python3 is not available";
  std::ifstream in(dir.path() + "/a.tilemap");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const TilemapFile f = parseTilemap(text);
  EXPECT_TRUE(f.refusal.empty());
  EXPECT_EQ(f.image, "sheet/tiles.png");
  EXPECT_EQ(f.cellHeight, 8);
  std::ostringstream got;
  got << "size " << f.rows << ' ' << f.columns << '\n';
  // The listing is rebuilt in Python's format and in file order. The tag is widened to int so that
  // it prints as digits and not as a character.
  for (const auto& c : f.cells)
    got << "cell " << c.row << ' ' << c.column << ' ' << c.tileColumn << ' ' << c.tileRow << ' ' << int{c.tag} << '\n';
  for (const auto& t : f.things) {
    // Sorted keys fix the order of the properties: "hp" is 0, "name" is 1 and "on" is 2.
    ASSERT_EQ(t.props.size(), 3u);
    EXPECT_EQ(t.props[1].text.substr(0, 3), "t\xC3\xA9");
    got << "thing " << t.kind << ' ' << t.row << ' ' << t.column << ' ' << t.props[0].number << ' '
        << int{t.props[2].yes} << '\n';
  }
  EXPECT_EQ(got.str(), *listing);
}

}  // namespace
