// Changing a project's art style: the plan of what is made again, kept and
// missing, the overrides that follow, and the change as one undo group.
#include <gtest/gtest.h>

#include <string>

#include "project/art/art_files.h"
#include "project/assets/asset_registry.h"
#include "project/origin/origin_record.h"
#include "project/session/session.h"

namespace klu::art {
namespace {

// A project whose roles hero, coin and star were made in `style`, and a
// note.png the art did not make.
class Restyle : public ::testing::Test {
 protected:
  // Draws the roles, stores each picture and writes settings that hold the same role list and the
  // digests, so a test starts with all of them unchanged. `more` goes in before "roles" and must
  // be empty or end with a comma. A second call in the same test overwrites the pictures and the
  // whole settings, and with them any overrides.
  void make(unsigned style, const std::string& rolesJson = R"([{"role":"hero"},{"role":"coin"},{"role":"star"}])",
            const std::string& more = "") {
    RoleList roles;
    ASSERT_TRUE(parseRoles(rolesJson.data(), rolesJson.size(), roles, nullptr));
    std::vector<Picture> pictures;
    ASSERT_TRUE(roles.draw(style, "kelto16", 4, pictures));
    std::string files;
    for (const Picture& p : pictures) {
      const std::vector<uint8_t> png = encodePicture(p);
      s.putFile(p.file, png);
      // The comma goes before each entry but the first, since JSON allows none at the end.
      files += (files.empty() ? "" : ",") + ("\"" + p.file + "\":\"" + contentDigest(png) + "\"");
    }
    // It has bytes but no entry under "files", so a restyle has to leave it alone.
    s.putText("note.png", "not a picture");
    s.putText("settings.keltoproj", std::string(R"({"title":"R","art":{"style":")") + styleId(style) +
                                        R"(","seed":4,"palette":"kelto16",)" + more + R"("roles":)" + rolesJson +
                                        R"(,"files":{)" + files + "}}}");
    // The files were put straight into the session, so the registry is refreshed before a test
    // commits through it.
    s.assets()->refresh();
  }
  ArtSettings art() {
    ArtSettings a;
    EXPECT_TRUE(s.artSettings(a));
    return a;
  }
  // Works on a copy and puts it back. The one flipped bit keeps the length but changes the digest.
  void edit(const std::string& file) {
    std::vector<uint8_t> bytes = *s.fileBytes(file);
    bytes[bytes.size() / 2] ^= 1;
    s.putFile(file, bytes);
  }
  game::Session s;
};

TEST_F(Restyle, UnchangedPicturesAreMadeAgainEditedOnesKeptMissingOnesListed) {
  make(kStylePixel);
  edit("coin.png");
  const std::vector<uint8_t> editedCoin = *s.fileBytes("coin.png");
  s.putFile("star.png", nullptr, 0);
  const std::vector<uint8_t> pixelHero = *s.fileBytes("hero.png");
  // Planning changes nothing; changeStyle below does the work. The three pictures are an
  // unchanged, an edited and a missing one, so each of the plan's lists gets exactly one.
  const RestylePlan plan = planRestyle(s, art(), kStyleOneBit, 4);
  ASSERT_EQ(plan.remake.size(), 1u);
  EXPECT_EQ(plan.remake[0].file, "hero.png");
  // This is the style the picture has now, pixel (0), and not the one it is about to get.
  EXPECT_EQ(plan.remake[0].style, 0);
  EXPECT_FALSE(plan.remake[0].ownStyle);
  EXPECT_FALSE(plan.remake[0].ownFile);
  EXPECT_EQ(plan.remake[0].role, "hero");
  EXPECT_EQ(plan.kept, std::vector<std::string>{"coin.png"});
  EXPECT_EQ(plan.missing, std::vector<std::string>{"star.png"});

  const size_t groups = s.assets()->undoGroupCount();
  ASSERT_TRUE(changeStyle(s, kStyleOneBit, 4));
  EXPECT_EQ(s.assets()->undoGroupCount(), groups + 1);
  const ArtSettings a = art();
  EXPECT_EQ(a.style, int(kStyleOneBit));
  EXPECT_NE(*s.fileBytes("hero.png"), pixelHero);
  // Unchanged although the bytes are new, so the new digest was recorded in the same change. With
  // the former one the hero would now count as edited, and the next restyle would keep it.
  EXPECT_EQ(a.fileState("hero.png", s.fileBytes("hero.png")), kUnchanged);
  EXPECT_EQ(*s.fileBytes("coin.png"), editedCoin);
  // The edited coin keeps its former digest. Recording the digest of the edited bytes would make
  // the user's work look like the art's own, and a later restyle could overwrite it.
  EXPECT_EQ(a.fileState("coin.png", s.fileBytes("coin.png")), kEdited);
  EXPECT_EQ(a.fileState("star.png", nullptr), kMissing);
  EXPECT_EQ(a.fileState("note.png", s.fileBytes("note.png")), kNotMade);
  // One undo brings the former style and bytes back.
  ASSERT_TRUE(s.assets()->undo());
  EXPECT_EQ(art().style, int(kStylePixel));
  EXPECT_EQ(*s.fileBytes("hero.png"), pixelHero);
}

TEST_F(Restyle, APictureThePixelStyleCannotDrawStaysInTheFormerStyle) {
  // The blob is a role of its own with only a kind, so it has no house sprite. The flat style can
  // draw it from the kind, the pixel style can't.
  make(kStyleFlat, R"([{"role":"hero"},{"role":"blob","kind":"foe"}])");
  const std::vector<uint8_t> blob = *s.fileBytes("blob.png");
  ASSERT_TRUE(changeStyle(s, kStylePixel, 4));
  ArtSettings a = art();
  EXPECT_EQ(*s.fileBytes("blob.png"), blob);
  // Without this entry the blob would count as pixel art, as the project's style now says, though
  // its bytes are still flat.
  ASSERT_EQ(a.overrides.size(), 1u);
  EXPECT_EQ(a.overrides[0].file, "blob.png");
  EXPECT_EQ(a.overrides[0].style, int(kStyleFlat));
  EXPECT_EQ(a.overrides[0].seed, 4u);
  EXPECT_EQ(a.fileStyle("hero.png"), int(kStylePixel));
  // Back to flat: the override says no more than the project and goes.
  ASSERT_TRUE(changeStyle(s, kStyleFlat, 4));
  a = art();
  EXPECT_TRUE(a.overrides.empty());
  EXPECT_EQ(*s.fileBytes("blob.png"), blob);
}

TEST_F(Restyle, APictureAlreadyInTheTargetStyleIsPassedOver) {
  make(kStylePixel);
  // Gives the coin an override, since its style now differs from the pixel project.
  ASSERT_TRUE(s.remakeArtFile("coin.png", kStylePlaceholders, 0));
  const std::vector<uint8_t> coin = *s.fileBytes("coin.png");
  ASSERT_EQ(art().overrides.size(), 1u);
  // The coin was remade with seed 0 and the target seed is 9, but placeholders don't depend on the
  // seed, so it is already what the change would make. Only the hero and the star remain.
  const RestylePlan plan = planRestyle(s, art(), kStylePlaceholders, 9);
  ASSERT_EQ(plan.remake.size(), 2u);
  EXPECT_EQ(plan.remake[0].file, "hero.png");
  EXPECT_EQ(plan.remake[1].file, "star.png");
  ASSERT_TRUE(changeStyle(s, kStylePlaceholders, 9));
  // The project itself is now in the placeholders style, so the coin's override adds nothing and
  // is dropped.
  EXPECT_TRUE(art().overrides.empty());
  EXPECT_EQ(*s.fileBytes("coin.png"), coin);
  // In the generated style a picture of another seed is made again.
  make(kStyleGenerated);
  ASSERT_TRUE(s.remakeArtFile("coin.png", kStyleGenerated, 10));
  // The coin was made from seed 10 and the others from 4. With 10 as the target the coin is passed
  // over; with 15, below, all three differ, and the coin comes first by file name.
  const RestylePlan seeds = planRestyle(s, art(), kStyleGenerated, 10);
  ASSERT_EQ(seeds.remake.size(), 2u);
  EXPECT_EQ(seeds.remake[0].file, "hero.png");
  EXPECT_EQ(seeds.remake[1].file, "star.png");
  EXPECT_EQ(planRestyle(s, art(), kStyleGenerated, 15).remake.size(), 3u);
  EXPECT_TRUE(planRestyle(s, art(), kStyleGenerated, 15).remake[0].file == "coin.png");
  // The coin does have an override, but only its seed differs. Its style is the project's, and
  // that is what this flag goes by.
  EXPECT_TRUE(planRestyle(s, art(), kStyleGenerated, 15).remake[0].ownStyle == false);
}

TEST_F(Restyle, NothingToChangeCommitsNothingAndANewSeedIsRecorded) {
  make(kStyleFlat);
  const size_t groups = s.assets()->undoGroupCount();
  // Same style and same seed: nothing to record. The 5 below is one past the last style.
  EXPECT_FALSE(changeStyle(s, kStyleFlat, 4));
  EXPECT_FALSE(changeStyle(s, 5, 4));
  EXPECT_EQ(s.assets()->undoGroupCount(), groups);
  const std::vector<uint8_t> hero = *s.fileBytes("hero.png");
  // The flat style draws the same from any seed, so no picture changes. The new seed must be
  // recorded all the same, which is enough for an undo group.
  ASSERT_TRUE(changeStyle(s, kStyleFlat, 10));
  EXPECT_EQ(art().seed, 10u);
  EXPECT_EQ(*s.fileBytes("hero.png"), hero);
  EXPECT_EQ(s.assets()->undoGroupCount(), groups + 1);
  game::Session bare;
  bare.putText("settings.keltoproj", R"({"title":"T"})");
  EXPECT_FALSE(changeStyle(bare, kStyleFlat, 4));
}

TEST_F(Restyle, AFileOfItsOwnNameIsMarkedInThePlan) {
  make(kStyleFlat, R"([{"role":"hero","file":"knight.png"}])");
  const RestylePlan plan = planRestyle(s, art(), kStylePixel, 4);
  ASSERT_EQ(plan.remake.size(), 1u);
  EXPECT_EQ(plan.remake[0].file, "knight.png");
  // Set because the file isn't named after its role: hero would give hero.png.
  EXPECT_TRUE(plan.remake[0].ownFile);
  EXPECT_EQ(plan.remake[0].role, "hero");
}

}  // namespace
}  // namespace klu::art
