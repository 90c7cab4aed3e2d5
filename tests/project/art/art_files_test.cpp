// Making a picture again in another style, following renames and recording
// new tilesets, against a small project whose art settings list made files.
#include "project/art/art_files.h"

#include <gtest/gtest.h>

#include <string>

#include "project/art/picture_replacement.h"
#include "project/assets/new_asset.h"
#include "project/assets/new_tileset.h"
#include "project/assets/asset_registry.h"
#include "project/origin/origin_record.h"
#include "project/session/session.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"

namespace klu::art {
namespace {

// Null bytes, which stand for a file that isn't there, become an empty string, so a test that
// parses the result fails on its own assertion instead of following a null pointer.
std::string textOf(const std::vector<uint8_t>* bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A pixel project with a hero and a coin made as placeholders (hero by the
// project's own style, coin "from" placeholders), and a hand-drawn key.
class ArtProject : public ::testing::Test {
 protected:
  // Draws both pictures with the real style code and records their digests, so the files count as
  // unchanged until a test touches them. The assertions come before the pictures are indexed,
  // because a failed draw would leave nothing at 0 and 1. The order in the JSON decides that 0 is
  // the hero and 1 the coin.
  void SetUp() override {
    RoleList roles;
    const std::string json = R"([{"role":"hero"},{"role":"coin"}])";
    ASSERT_TRUE(parseRoles(json.data(), json.size(), roles, nullptr));
    std::vector<Picture> pictures;
    ASSERT_TRUE(roles.draw(kStylePlaceholders, "kelto16", 4, pictures));
    hero = encodePicture(pictures[0]);
    coin = encodePicture(pictures[1]);
    s.putFile("hero.png", hero);
    s.putFile("coin.png", coin);
    // The key holds the very bytes of the hero but has no entry under "files". A test that finds
    // it not made therefore proves that the record goes by file name and not by content.
    s.putFile("key.png", std::vector<uint8_t>(hero.begin(), hero.end()));
    settingsWith("placeholders", R"("from":{"coin.png":{"style":"placeholders","seed":4}},)");
  }
  // Replaces the whole settings file. The text in `more` is spliced in as it is, so it must be
  // empty or end with a comma. The digests come from the fixture's own hero and coin and not from
  // the files now in the session: calling this after an edit leaves that file edited.
  void settingsWith(const char* style, const char* more) {
    s.putText("settings.keltoproj", std::string(R"({"title":"Art","art":{"style":")") + style + R"(","seed":4,)" +
                                        more + R"("files":{"coin.png":")" + contentDigest(coin) +
                                        R"(","hero.png":")" + contentDigest(hero) + R"("}}})");
  }
  // Reads the settings afresh on each call, so a copy taken earlier doesn't follow later commits.
  // It uses EXPECT because the ASSERT macros can't be used in a function that returns a value.
  ArtSettings art() {
    ArtSettings a;
    EXPECT_TRUE(s.artSettings(a));
    return a;
  }
  game::Session s;
  std::vector<uint8_t> hero, coin;
};

TEST_F(ArtProject, FileStatesFollowEditsAndRemovals) {
  EXPECT_EQ(art().fileState("hero.png", s.fileBytes("hero.png")), kUnchanged);
  EXPECT_TRUE(art().isUntouchedPlaceholder("hero.png", s.fileBytes("hero.png")));
  EXPECT_EQ(art().fileState("key.png", s.fileBytes("key.png")), kNotMade);
  std::vector<uint8_t> edited = hero;
  // Flipping one bit in the middle keeps the length the same, so only a comparison of content can
  // notice the edit.
  edited[edited.size() / 2] ^= 1;
  s.putFile("hero.png", edited);
  EXPECT_EQ(art().fileState("hero.png", s.fileBytes("hero.png")), kEdited);
  EXPECT_FALSE(art().isUntouchedPlaceholder("hero.png", s.fileBytes("hero.png")));
  // Null bytes of length 0 take the picture away while its entry stays under "files", which is
  // what tells missing from not made.
  s.putFile("coin.png", nullptr, 0);
  EXPECT_EQ(art().fileState("coin.png", s.fileBytes("coin.png")), kMissing);
}

TEST_F(ArtProject, EveryStyleCanDrawAHouseRolesFile) {
  const ArtSettings a = art();
  // The five styles are numbered 0 to 4; 5 and -1 are the nearest numbers outside on either side.
  for (int style : {0, 1, 2, 3, 4}) EXPECT_TRUE(a.canDrawFile("hero.png", style)) << style;
  for (int style : {5, -1}) EXPECT_FALSE(a.canDrawFile("hero.png", style)) << style;
  // The settings have no "roles" here, so the roles come from the names under "files". The key
  // isn't listed there and so has no role to be drawn from.
  EXPECT_FALSE(a.canDrawFile("key.png", kStylePlaceholders));
  Picture p;
  // Seed 0 is given although the fixture drew with seed 4, and the bytes still match: the
  // placeholders style doesn't depend on the seed.
  ASSERT_TRUE(a.drawFile("hero.png", kStylePlaceholders, 0, p));
  EXPECT_EQ(encodePicture(p), hero);
  EXPECT_FALSE(a.drawFile("hero.png", 5, 0, p));
  EXPECT_FALSE(a.drawFile("key.png", kStylePlaceholders, 0, p));
}

TEST_F(ArtProject, RemakingAnEditedPictureIsOneUndoGroup) {
  std::vector<uint8_t> edited = hero;
  edited[edited.size() / 2] ^= 1;
  s.putFile("hero.png", edited);
  // Kept to show that undo restores the recorded digests as well as the picture's bytes.
  const auto filesBefore = art().files;
  game::AssetRegistry* registry = s.assets();
  const size_t groups = registry->undoGroupCount();
  ASSERT_TRUE(s.remakeArtFile("hero.png", kStylePlaceholders, 0));
  // The picture and the settings that record it must go into the same group. In two groups, a
  // single undo would leave a digest that doesn't belong to the bytes.
  EXPECT_EQ(registry->undoGroupCount(), groups + 1);
  EXPECT_EQ(*s.fileBytes("hero.png"), hero);
  EXPECT_TRUE(art().isUntouchedPlaceholder("hero.png", s.fileBytes("hero.png")));
  // Nothing changes a second time.
  EXPECT_FALSE(s.remakeArtFile("hero.png", kStylePlaceholders, 0));
  EXPECT_EQ(registry->undoGroupCount(), groups + 1);
  ASSERT_TRUE(registry->undo());
  EXPECT_EQ(*s.fileBytes("hero.png"), edited);
  EXPECT_EQ(art().fileState("hero.png", s.fileBytes("hero.png")), kEdited);
  EXPECT_EQ(art().files, filesBefore);
}

TEST_F(ArtProject, ARemakeRecordsTheNewDigestAndOwnStyle) {
  // In a pixel project, the placeholder picture keeps an override of its own.
  settingsWith("pixel", "");
  // The coin is edited first because a remake that gives the same bytes in the same style is
  // refused, as the tests for the hero show.
  std::vector<uint8_t> edited = coin;
  edited[edited.size() / 2] ^= 1;
  s.putFile("coin.png", edited);
  ASSERT_TRUE(s.remakeArtFile("coin.png", kStylePlaceholders, 9));
  ArtSettings a = art();
  ASSERT_EQ(a.overrides.size(), 1u);
  EXPECT_EQ(a.overrides[0].file, "coin.png");
  // 4 is the number of the placeholders style. The seed given to the remake is stored beside it,
  // although this style draws the same picture from any seed.
  EXPECT_EQ(a.overrides[0].style, 4);
  EXPECT_EQ(a.overrides[0].seed, 9u);
  EXPECT_EQ(a.fileState("coin.png", s.fileBytes("coin.png")), kUnchanged);
  // In a placeholders project the same remake drops the override.
  settingsWith("placeholders", R"("from":{"coin.png":{"style":"flat","seed":4}},)");
  s.putFile("coin.png", edited);
  // Seed 9 differs from the project's 4, yet no override is left. For a style that ignores the
  // seed, the style alone decides whether a file differs from its project.
  ASSERT_TRUE(s.remakeArtFile("coin.png", kStylePlaceholders, 9));
  a = art();
  EXPECT_TRUE(a.overrides.empty());
  // Looks at the raw text because reading it into ArtSettings would hide the difference between an
  // empty "from" and none. The key must be gone altogether, and the title, which lies outside
  // "art", must survive the rewrite.
  JsonValue root;
  const std::string text = textOf(s.fileBytes("settings.keltoproj"));
  ASSERT_TRUE(parseJson(text.data(), text.size(), root));
  EXPECT_EQ(jsonMember(*jsonMember(root, "art"), "from"), nullptr);
  EXPECT_EQ(jsonString(root, "title", ""), "Art");
}

TEST_F(ArtProject, RemakesThatCannotBeDoneChangeNothing) {
  // Taken once and compared after the refusals below. The direct puts in between add no undo
  // group, so a changed count could only come from a remake.
  const size_t groups = s.assets()->undoGroupCount();
  EXPECT_FALSE(s.remakeArtFile("key.png", kStylePlaceholders, 0));       // no role makes it
  EXPECT_FALSE(s.remakeArtFile("hero.png", kStylePlaceholders, 0));      // the same bytes
  // The house hero has 4 frames. Asking for 1 breaks its geometry, so the role loses the house's
  // sprite, and the pixel style has nothing to draw it from.
  settingsWith("placeholders", R"("roles":[{"role":"hero","frames":1},{"role":"coin"}],)");
  EXPECT_FALSE(s.remakeArtFile("hero.png", kStylePixel, 0));             // a hero of its own: no house art
  s.putFile("coin.png", nullptr, 0);
  EXPECT_FALSE(s.remakeArtFile("coin.png", kStylePlaceholders, 0));      // missing
  EXPECT_EQ(s.assets()->undoGroupCount(), groups);
  game::Session bare;
  bare.putFile("hero.png", hero);
  EXPECT_FALSE(bare.remakeArtFile("hero.png", kStylePlaceholders, 0));   // no art
}

TEST_F(ArtProject, ARenameIsFollowedThroughTheRecord) {
  // renameArtFile only fills in a change; the settings stay as they are until the change is
  // committed. The key is refused because the art has no record of it.
  game::AssetChange change;
  EXPECT_FALSE(renameArtFile(s, "key.png", "door.png", change));
  ASSERT_TRUE(renameArtFile(s, "hero.png", "knight.png", change));
  ASSERT_TRUE(s.assets()->commit({change}, ""));
  const ArtSettings a = art();
  ASSERT_EQ(a.files.size(), 2u);
  // The entries are sorted by file name, so coin.png is at 0 and the renamed knight.png at 1.
  EXPECT_EQ(a.files[1].first, "knight.png");
  ASSERT_NE(a.findRole("knight.png"), nullptr);
  EXPECT_EQ(a.findRole("knight.png")->name, "hero");
  EXPECT_EQ(a.findRole("hero.png"), nullptr);
  EXPECT_EQ(a.fileStyle("coin.png"), 4);
  // The roles are kept as a list now, no longer derived from file names.
  const JsonValue* roles = jsonMember(a.art, "roles");
  ASSERT_NE(roles, nullptr);
  ASSERT_EQ(roles->items.size(), 2u);
  // The entry needs its "file" because knight.png isn't the role's name with .png added. Had the
  // roles still been derived from file names, the hero would have been lost with the rename.
  EXPECT_EQ(toJsonText(roles->items[1]), R"({"file":"knight.png","role":"hero"})");
}

TEST_F(ArtProject, NewTilesetsGetARoleNamedAfterTheirFile) {
  struct Case {
    const char* file;
    const char* role;
  };
  // The cases build on each other in one session. "tiles" is a valid role name and is taken as it
  // is. "Tiles" has a capital, which role names don't allow, so kelto-tiles is used. "my tiles"
  // has a space, and as kelto-tiles is now taken it gets a 2.
  const Case cases[] = {{"tiles.png", "tiles"}, {"Tiles.png", "kelto-tiles"}, {"my tiles.png", "kelto-tiles2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    game::AssetChange change;
    ASSERT_TRUE(addTileset(s, c.file, "sha256:1", 3, 4, "", change));
    ASSERT_TRUE(s.assets()->commit({change}, ""));
    const ArtSettings a = art();
    const Role* role = a.findRole(c.file);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->name, c.role);
    EXPECT_TRUE(role->isHouseTileset);
    EXPECT_EQ(a.style, 4);  // an art project keeps its own style
  }
  game::AssetChange change;
  EXPECT_FALSE(addTileset(s, "2.png", "sha256:2", 3, 4, "", change));
}

TEST(ArtTilesets, AProjectWithoutArtStartsItsRecord) {
  game::Session s;
  s.putText("settings.keltoproj", R"({"title":"T"})");
  game::AssetChange change;
  // 7 is beyond the last style, 4, and the new record reads back as style 0, pixel. The seed 10 is
  // kept, and the empty palette name ends up as kelto16.
  ASSERT_TRUE(addTileset(s, "tiles.png", "sha256:1", 7, 10, "", change));
  ASSERT_TRUE(s.assets()->commit({change}, ""));
  ArtSettings a;
  ASSERT_TRUE(s.artSettings(a));
  EXPECT_EQ(a.style, 0);
  EXPECT_EQ(a.seed, 10u);
  EXPECT_EQ(a.palette, "kelto16");
  // The state is missing and not kNotMade, which shows that the tileset was entered under "files"
  // even though no bytes are given here.
  EXPECT_EQ(a.fileState("tiles.png", nullptr), kMissing);
}

TEST_F(ArtProject, CellsOfAMadePictureComeFromItsRole) {
  // The metadata lists no animations, so the answer can only come from the coin's role with its 4
  // frames.
  s.putText("coin.meta.json", R"({"animations":[]})");
  EXPECT_TRUE(hasSeveralCells(s, "coin.png"));   // 4 frames
  s.putText("settings.keltoproj", R"({"title":"T","art":{"style":"pixel","roles":[{"role":"star"}]}})");
  // The grid switched on in the metadata must not count: the star has a role, and the role's
  // single frame and sprite decide.
  s.putText("star.meta.json", R"({"gridEnabled":true})");
  EXPECT_FALSE(hasSeveralCells(s, "star.png"));  // one frame, one sprite
  // hero.png is still in the session, but the new settings name only the star as a role, and no
  // metadata was put for the hero.
  EXPECT_FALSE(hasSeveralCells(s, "hero.png"));     // no role, no metadata
}

TEST_F(ArtProject, ANewTilemapsTilesetIsDrawnInTheArtsStyleAndRecorded) {
  // The plan is made before the tilemap and takes its style, seed and palette from the project's
  // art. Its name is used below to find the picture that createNewAsset really stored, so both
  // must arrive at the same name.
  const TilesetPlan plan = generatedTilesetPlan(&s);
  EXPECT_EQ(plan.style, kStylePlaceholders);
  EXPECT_EQ(plan.seed, 4u);
  EXPECT_EQ(plan.palette, "kelto16");
  // The drawing has one element per pixel, so its size is width times height and not a number of
  // bytes.
  EXPECT_EQ(drawGeneratedTileset(plan).size(), size_t(kGeneratedTilesetWidth) * kGeneratedTilesetHeight);
  NewAssetRequest request;
  request.kind = 5;
  request.name = "level";
  request.generateTileset = true;
  ASSERT_EQ(createNewAsset(&s, request, nullptr), "level.tilemap");
  const std::vector<uint8_t>* tiles = s.fileBytes(plan.name + ".png");
  ASSERT_NE(tiles, nullptr);
  const ArtSettings a = art();
  ASSERT_NE(a.findRole(plan.name + ".png"), nullptr);
  EXPECT_TRUE(a.findRole(plan.name + ".png")->isHouseTileset);
  // True only if the recorded digest fits the stored bytes and the file's style is placeholders,
  // so this checks the picture and its record together.
  EXPECT_TRUE(a.isUntouchedPlaceholder(plan.name + ".png", tiles));
  // A project without art takes the pixel style: its tileset is the house's own pixel art.
  game::Session bare;
  bare.putText("settings.keltoproj", R"({"title":"T"})");
  const TilesetPlan pixel = generatedTilesetPlan(&bare);
  EXPECT_EQ(pixel.style, kStylePixel);
  EXPECT_EQ(drawGeneratedTileset(pixel).size(), size_t(kGeneratedTilesetWidth) * kGeneratedTilesetHeight);
}

}  // namespace
}  // namespace klu::art
