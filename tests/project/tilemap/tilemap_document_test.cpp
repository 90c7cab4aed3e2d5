/*
 * Checks loading a map from JSON and writing it again, mostly by running text through load and
 * toJson and comparing the results. Loading brings sizes, tags and tiles into range, drops what it
 * can't use and keeps members it doesn't know, so that writing gives a stable text that reads back
 * the same. Several tests load that text into a second document, because a fault in the writer may
 * only appear on the next read. The remaining tests cover renaming sprites, the decoded tileset
 * picture, which is held apart from the map's content, and the tag colours.
 */
#include "project/tilemap/tilemap_document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/picture/png_image.h"
#include "tests/support/tilemap_written.h"

namespace {

using klu::tilemap::TilemapDocument;

bool loadText(TilemapDocument& map, const std::string& text) { return map.load(text.data(), unsigned(text.size())); }


TEST(TilemapDocument, TheWrittenLayoutReadsBackByteForByte) {
  TilemapDocument map;
  ASSERT_TRUE(loadText(map, std::string(kTilemapWritten)));
  EXPECT_EQ(map.rows, 2);
  EXPECT_EQ(map.columns, 3);
  ASSERT_EQ(map.things.size(), 1u);
  EXPECT_EQ(map.kinds[0].sprite, "coin.png");
  // Compared as a whole, so any change in spacing, member order or escaping fails here.
  EXPECT_EQ(map.toJson(), kTilemapWritten);
}

TEST(TilemapDocument, ABlankMapWritesAnEmptyCellList) {
  TilemapDocument map;
  map.reset(2, 3, 8);
  map.image = "former/tiles";
  // Only cells that are present are listed, and empty lists of things and kinds are left out
  // altogether. The slash in the image name is written escaped and must come back plain.
  EXPECT_EQ(map.toJson(),
            "{\n  \"cell\" : [\n    8,\n    8\n  ],\n  \"cells\" : [\n\n  ],\n  \"columns\" : 3,\n"
            "  \"image\" : \"former\\/tiles\",\n  \"rows\" : 2,\n  \"version\" : 1\n}");
  TilemapDocument again;
  ASSERT_TRUE(loadText(again, map.toJson()));
  EXPECT_EQ(again.image, "former/tiles");
  EXPECT_EQ(again.cellWidth, 8);
}

TEST(TilemapDocument, TextThatIsNoMapGivesTheBlankMap) {
  for (const char* text : {"", "[]", "{\"rows\":0,\"columns\":4}", "{\"rows\":3}"}) {
    SCOPED_TRACE(text);
    TilemapDocument map;
    // Stands for an earlier map, to show that a failed load puts the blank map in its place and
    // doesn't keep the old content.
    map.image = "old";
    EXPECT_FALSE(loadText(map, text));
    EXPECT_EQ(map.rows, 16);
    EXPECT_EQ(map.columns, 16);
    EXPECT_EQ(map.cellWidth, 16);
    EXPECT_EQ(map.image, "");
    EXPECT_EQ(map.cells.size(), 256u);
  }
}

// Values out of range are corrected here, not refused. A size of 300 is cut to 256, and -1 also
// ends at 256, although 0 rows make the whole text unusable. A cell width of 0 falls back to 16,
// unlike in setMapSize, which raises it to 1. Tag 200 becomes 15 and tile column -5 becomes -1.
// The cell at row 999 does not stop the load.
TEST(TilemapDocument, SizesAndCellsAreBounded) {
  TilemapDocument map;
  ASSERT_TRUE(loadText(map,
                       "{\"rows\":300,\"columns\":-1,\"cell\":[0,8],\"cells\":[{\"r\":0,\"c\":0,\"tag\":200,"
                       "\"tile\":[-5,3]},{\"r\":0,\"c\":1},{\"r\":999,\"c\":0}]}"));
  EXPECT_EQ(map.rows, 256);
  EXPECT_EQ(map.columns, 256);
  EXPECT_EQ(map.cellWidth, 16);
  EXPECT_EQ(map.cellHeight, 8);
  EXPECT_EQ(map.cells[0].tag, 15);
  EXPECT_EQ(map.cells[0].tileColumn, -1);
  EXPECT_EQ(map.cells[0].tileRow, 3);
  // Index 1 is row 0, column 1. Its entry names no tile, and the cell is still present, with tile
  // column 0.
  EXPECT_EQ(map.cells[1].tileColumn, 0);
  EXPECT_EQ(map.cells[1].present, 1);
}

TEST(TilemapDocument, ThingsAndUnknownMembers) {
  TilemapDocument map;
  ASSERT_TRUE(loadText(map,
                       "{\"rows\":2,\"columns\":2,\"Zeta\":1,\"comment\":\"c\",\"author\" : {\"x\" : [1, 2]},"
                       "\"things\":[{\"name\":\"a\",\"row\":2,\"column\":3,\"props\":{\"hp\":5}},"
                       "{\"name\":\"b\",\"row\":2,\"column\":3},{\"name\":\"\",\"row\":0},{\"row\":1},"
                       "{\"name\":\"far\",\"row\":500,\"column\":0}],\"kinds\":5}"));
  // Five entries give two things: the second one at (2, 3) and those without a usable name are
  // left out. Positions are not held to the map's size, so row 500 survives in a map of two rows.
  ASSERT_EQ(map.things.size(), 2u);
  EXPECT_EQ(map.things[0].kind, "a");  // the first at (2, 3) stays
  EXPECT_EQ(map.things[1].row, 500);
  EXPECT_TRUE(map.kinds.empty());
  const std::string text = map.toJson();
  // A member the loader doesn't know is written back with its value's own spacing.
  EXPECT_NE(text.find("\"author\" : {\"x\" : [1, 2]}"), std::string::npos);
  EXPECT_EQ(text.find("\"kinds\""), std::string::npos);  // no list: dropped
  // Properties are rewritten in the one layout, each value's own text kept.
  EXPECT_NE(text.find("\"props\" : {\n        \"hp\" : 5\n      },\n      \"row\" : 2"), std::string::npos) << text;
  // Keys in byte order: "Zeta" before "cell", "comment" between "columns" and "image".
  EXPECT_LT(text.find("\"Zeta\""), text.find("\"cell\""));
  EXPECT_LT(text.find("\"columns\""), text.find("\"comment\""));
  EXPECT_LT(text.find("\"comment\""), text.find("\"image\""));
}

TEST(TilemapDocument, ADamagedUnknownMemberIsNotWrittenBack) {
  TilemapDocument map;
  // The value of "author" is no JSON value; written back it would swallow
  // the members after it on the next read.
  ASSERT_TRUE(loadText(map, "{\"ok\":[1],\"rows\":2,\"columns\":2,\"author\" : {\"x\"\":{\"hp\":5}},\"z\":1}"));
  // Keeping unknown members ends at the damage: "ok" comes before it and stays, while "z" after it
  // is dropped along with "author". The sizes were read, so the load itself succeeds.
  ASSERT_EQ(map.extra.size(), 1u);
  EXPECT_EQ(map.extra[0].key, "ok");
  const std::string text = map.toJson();
  TilemapDocument again;
  ASSERT_TRUE(loadText(again, text));
  // Writing, reading and writing again must give the same text, which shows that the first write
  // left nothing a reader would take differently.
  EXPECT_EQ(again.toJson(), text);
}

TEST(TilemapDocument, AThingsMemberThatIsNoListIsDropped) {
  TilemapDocument map;
  ASSERT_TRUE(loadText(map, "{\"rows\":2,\"columns\":2,\"things\":\"version\"}"));
  const std::string text = map.toJson();
  // The bare word is searched for, so the key must be gone and not just its value.
  EXPECT_EQ(text.find("things"), std::string::npos);
  TilemapDocument again;
  ASSERT_TRUE(loadText(again, text));
  EXPECT_EQ(again.rows, 2);
}

TEST(TilemapDocument, MembersOfOneKeyKeepTheirOrder) {
  TilemapDocument map;
  ASSERT_TRUE(loadText(map, "{\"rows\":2,\"columns\":2,\"\":1,\"\":2,\"rows\":3,\"image\":\"x\"}"));
  const std::string text = map.toJson();
  // Members are sorted by key when written, and two with the same key must not trade places, or
  // the order could change from one save to the next.
  EXPECT_LT(text.find("\"\" : 1"), text.find("\"\" : 2"));
  TilemapDocument again;
  ASSERT_TRUE(loadText(again, text));
  EXPECT_EQ(again.toJson(), text);
}

TEST(TilemapDocument, SpriteReferences) {
  TilemapDocument map;
  ASSERT_TRUE(loadText(map,
                       "{\"rows\":4,\"columns\":4,\"kinds\":[{\"name\":\"ogre\",\"sprite\":\"hero\"}],"
                       "\"things\":[{\"name\":\"hero\",\"row\":0},{\"name\":\"ogre\",\"row\":1},"
                       "{\"name\":\"hero\",\"row\":2}]}"));
  // Counts things by their own name only. The "ogre" also uses the sprite, but through its kind,
  // and is not counted.
  EXPECT_EQ(map.countThingsNamed("hero"), 2);
  EXPECT_FALSE(map.renameSpriteReferences("hero", "hero"));
  EXPECT_FALSE(map.renameSpriteReferences("nobody", "x"));
  EXPECT_TRUE(map.renameSpriteReferences("hero", "player"));
  EXPECT_EQ(map.countThingsNamed("player"), 2);
  EXPECT_EQ(map.kinds[0].sprite, "player");
  // Only the kind's sprite changes. Its name has to stay, because the thing called "ogre" refers
  // to it.
  EXPECT_EQ(map.kinds[0].name, "ogre");
}

}  // namespace

namespace {

TEST(TilemapDocument, TheTilesetPictureIsDecodedBesideTheContent) {
  TilemapDocument map;
  // Only the difference is checked, so the test does not depend on the values the counters start
  // from.
  const int version = map.tilesetVersion, generation = map.generation;
  // Passing no picture reports false but still counts as a change: the size goes to zero and both
  // counters go up by one.
  EXPECT_FALSE(map.setTilesetImage(nullptr, 0));
  EXPECT_EQ(map.tilesetWidth, 0);
  EXPECT_EQ(map.tilesetVersion, version + 1);
  EXPECT_EQ(map.generation, generation + 1);
  const uint32_t pixels[2] = {0x11223344u, 0xff0000ffu};
  const std::vector<uint8_t> png = klu::encodePng(pixels, 2, 1);
  ASSERT_TRUE(map.setTilesetImage(png.data(), int(png.size())));
  EXPECT_EQ(map.tilesetWidth, 2);
  EXPECT_EQ(map.tilesetHeight, 1);
  // Has to stop the test when null, since the next line reads through the pointer.
  ASSERT_NE(map.tilesetImage, nullptr);
  EXPECT_EQ((*map.tilesetImage)[1], 0xff0000ffu);
  // Loading another map keeps the picture and the tools until the pane decodes a new one.
  map.tool = 3;
  const std::string other = "{\"rows\":2,\"columns\":2,\"image\":\"other\"}";
  ASSERT_TRUE(map.load(other.data(), unsigned(other.size())));
  EXPECT_EQ(map.tilesetWidth, 2);
  EXPECT_EQ(map.tool, 3);
  // The load leaves nothing to undo and nothing selected, although the tool and the picture stay.
  EXPECT_FALSE(map.undo());
  EXPECT_TRUE(map.selection().empty());
}

// Tag 0 means no tag and has no colour at all. 15 is the highest tag a load lets through; 16 lies
// beyond it and still gets a colour.
TEST(TilemapDocument, TagColours) {
  EXPECT_EQ(klu::tilemap::tagColour(0), 0u);
  EXPECT_EQ(klu::tilemap::tagColour(1), 0xc93d45ffu);
  EXPECT_EQ(klu::tilemap::tagColour(15), 0xfcfcadffu);
  EXPECT_EQ(klu::tilemap::tagColour(16), 0x808080ffu);
}

}  // namespace
