/*
 * Checks how a JSON list of roles becomes a RoleList, and what is refused with which message. The
 * text goes through parseRoles, and the tests then read the roles in the order of the JSON: what
 * each takes from its house set or its kind, the size of its sheet and the place of its cells. A
 * role keeps its link to the house sprite only while its geometry is the house's. The backdrop
 * belongs to the list as a whole and is copied into each role. The last test goes the other way
 * and writes the entry of a house tileset as text.
 */
#include "project/art/art_roles.h"

#include <gtest/gtest.h>

#include <string>

namespace klu::art {
namespace {

// `error` may be null when a test doesn't look at the message.
bool parse(const std::string& text, RoleList& list, std::string* error) {
  return parseRoles(text.data(), text.size(), list, error);
}

TEST(ArtRoles, RefusedListsSayWhy) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Holds r0 to r64, 65 roles and so one above the limit. Each states a kind, so that no other
  // error comes first. The string must outlive the table below, which keeps a bare pointer into
  // it.
  std::string many = "[";
  for (int i = 0; i < 65; ++i) many += std::string(i ? "," : "") + "{\"role\":\"r" + std::to_string(i) + "\",\"kind\":\"item\"}";
  many += "]";
  // Each list breaks one rule, mostly just past its limit: 300 is above 256, 17 columns are one
  // too many, 15 frames are one short of an autotile set, and 5 sprites of 256 make a sheet 1280
  // wide, above 1024. The refused long name has 33 characters.
  const Case cases[] = {
      {"nope", "not JSON"},
      {"{}", "an art list is an array of roles"},
      {R"({"roles":3})", "an art list is an array of roles"},
      {many.c_str(), "more than 64 roles"},
      {"[3]", "a role is an object"},
      {R"([{"role":"2d"}])", "\"2d\" is not a role's name (a-z, 0-9, - and _)"},
      {R"([{"role":"abcdefghijklmnopqrstuvwxyz0123456"}])",
       "\"abcdefghijklmnopqrstuvwxyz0123456\" is not a role's name (a-z, 0-9, - and _)"},
      {R"([{"role":"rock-man"}])", "rock-man: a role that isn't the house's says its kind"},
      {R"([{"role":"hero","file":"hero.PNG"}])", "hero: \"hero.PNG\" is not an image's name"},
      {R"([{"role":"hero","file":"a/b.png"}])", "hero: \"a/b.png\" is not an image's name"},
      {R"([{"role":"hero","kind":"person"}])", "hero: an unknown kind"},
      {R"([{"role":"hero","size":[16]}])", "hero: size is [w, h]"},
      {R"([{"role":"hero","size":[16,300]}])", "hero: a size from 4 to 256"},
      {R"([{"role":"hero","size":[16,"16"]}])", "hero: a size from 4 to 256"},
      {R"([{"role":"hero","frames":0}])", "hero: frames is a count or a list"},
      {R"([{"role":"hero","sprites":[1]}])", "hero: sprites is a count or a list"},
      {R"([{"role":"hero","columns":17}])", "hero: columns"},
      {R"([{"role":"tiles","kind":"tileset","frames":15,"autotile":true}])", "tiles: an autotile set has 16 frames"},
      {R"([{"role":"big","kind":"item","size":[256,256],"sprites":5}])", "big: the sheet is larger than 1024"},
      {R"([{"role":"hero"},{"role":"other","set":"hero","file":"hero.png"}])",
       "other: listed twice, or its file is another's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    RoleList list;
    std::string error;
    EXPECT_FALSE(parse(c.json, list, &error));
    EXPECT_EQ(error, c.error);
  }
  // The roles before the failing one stay.
  RoleList list;
  // A caller that gets false must not take the list to be empty: here the first hero is in it and
  // only the second is left out.
  EXPECT_FALSE(parse(R"([{"role":"hero"},{"role":"hero"}])", list, nullptr));
  ASSERT_EQ(list.roles.size(), 1u);
  EXPECT_EQ(list.roles[0].name, "hero");
}

TEST(ArtRoles, HouseRolesKeepTheirSpriteOnlyWithTheirGeometry) {
  RoleList list;
  // The knight takes its kind, 4 frames and 9 sprites from the hero's set, but 32 by 32 isn't the
  // house sprite's size. Its house pointer is therefore null, while the counts stay. Sprites lie
  // side by side and frames below each other: 9 * 32 = 288 wide, 4 * 32 = 128 high.
  ASSERT_TRUE(parse(R"({"roles":[{"role":"hero"},{"role":"knight","set":"hero","size":[32,32]}]})", list, nullptr));
  ASSERT_EQ(list.roles.size(), 2u);
  const Role& hero = list.roles[0];
  EXPECT_EQ(hero.kind, kKindCharacter);
  EXPECT_EQ(hero.file, "hero.png");
  EXPECT_EQ(hero.frames, 4);
  EXPECT_EQ(hero.sprites, 9);
  ASSERT_NE(hero.house, nullptr);
  EXPECT_STREQ(hero.house->name, "hero");
  EXPECT_EQ(hero.spriteNames.size(), 9u);
  const Role& knight = list.roles[1];
  EXPECT_EQ(knight.kind, kKindCharacter);
  EXPECT_EQ(knight.frames, 4);
  EXPECT_EQ(knight.width, 32);
  EXPECT_EQ(knight.house, nullptr);
  EXPECT_EQ(knight.sheetWidth(), 32 * 9);
  EXPECT_EQ(knight.sheetHeight(), 32 * 4);
}

TEST(ArtRoles, OwnRolesTilesetsAndTheHouseTileset) {
  RoleList list;
  ASSERT_TRUE(parse(R"([{"role":"blob","kind":"foe"},{"role":"ground2","kind":"tileset","frames":16},
                        {"role":"tiles","set":"kelto-tiles","size":[8,8],"frames":3},
                        {"role":"row","kind":"item","frames":5,"sprites":["a","b"],"columns":2}])",
                    list, nullptr));
  const Role& blob = list.roles[0];
  EXPECT_EQ(blob.kind, kKindFoe);
  EXPECT_EQ(blob.width, 16);
  EXPECT_EQ(blob.frames, 1);
  const Role& ground = list.roles[1];
  // Nobody asked for autotile: a tileset of 16 frames gets it by itself, laid out as 4 by 4 cells
  // of 16 pixels.
  EXPECT_TRUE(ground.autotile);
  EXPECT_EQ(ground.columns, 4);
  EXPECT_EQ(ground.sheetWidth(), 64);
  EXPECT_EQ(ground.sheetHeight(), 64);
  const Role& tiles = list.roles[2];
  // The house tileset has a fixed sheet, so the size and frames in the JSON are ignored: 128 by 80
  // pixels in cells of 16 are 8 * 5 = 40 frames.
  EXPECT_TRUE(tiles.isHouseTileset);
  EXPECT_EQ(tiles.sheetWidth(), 128);
  EXPECT_EQ(tiles.sheetHeight(), 80);
  EXPECT_EQ(tiles.frames, 40);
  const Role& row = list.roles[3];
  EXPECT_EQ(row.spriteNames, (std::vector<std::string>{"a", "b"}));
  // Each sprite has a block of 2 columns, so two sprites are 4 cells or 64 pixels wide. Its 5
  // frames need 3 rows, the last one half empty.
  EXPECT_EQ(row.sheetWidth(), 16 * 2 * 2);
  EXPECT_EQ(row.sheetHeight(), 16 * 3);
  int x = 0, y = 0;
  // Sprite 1 starts after the 2 columns of sprite 0. Frame 3 is in column 1 of row 1, so the cell
  // lies at x = 3 * 16 = 48, y = 16.
  row.cellOrigin(1, 3, &x, &y);
  EXPECT_EQ(x, (1 * 2 + 1) * 16);
  EXPECT_EQ(y, 16);
  blob.cellOrigin(0, 0, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(ArtRoles, TheBackdropFollowsShipsThenFloorsAndWalls) {
  struct Case {
    const char* json;
    int backdrop;
  };
  // The ship wins although the wall comes first in the list, so the order of roles doesn't matter.
  // "ground" counts as a floor through its set and not its name.
  const Case cases[] = {
      {R"([{"role":"wall"},{"role":"ship"}])", 8},
      {R"([{"role":"wall"}])", 14},
      {R"([{"role":"ground","set":"floor"}])", 14},
      {R"([{"role":"hero"}])", 9},
      {"[]", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    RoleList list;
    ASSERT_TRUE(parse(c.json, list, nullptr));
    EXPECT_EQ(list.backdropSlot(), c.backdrop);
    for (const Role& r : list.roles) EXPECT_EQ(r.backdrop, c.backdrop);
  }
}

TEST(ArtRoles, TheHouseTilesetEntryText) {
  // The file is left out when it is the role's name with .png, as the parser fills it in by
  // itself. Otherwise it is written, with quotes escaped.
  EXPECT_EQ(tilesetRoleJson("tiles", "tiles.png"), R"({"role":"tiles","set":"kelto-tiles"})");
  EXPECT_EQ(tilesetRoleJson("kelto-tiles", "My \"tiles\".png"),
            R"({"role":"kelto-tiles","set":"kelto-tiles","file":"My \"tiles\".png"})");
}

}  // namespace
}  // namespace klu::art
