/*
 * Tests the New Asset sheet's rules for kinds, names and creating, mostly by calling its methods
 * directly. A test resets the sheet with a spec, changes the request, calls create() and then
 * takes the outcome from nextRequest(), where kind 1 means files were made and 2 means cancel.
 * Elements exist only after a frame, so the tests that look one up draw a frame first. The last
 * test goes the same way through the C functions.
 */
#include <gtest/gtest.h>

#include <string>

#include "project/session/session.h"
#include "ui/files/new_asset_sheet.h"
#include "ui/workspace/view_factory.h"

namespace klu {
namespace {

// Sets up a project but neither resets the sheet nor draws a frame, so each test does what it
// needs of these itself.
struct Sheet {
  game::Session session;
  NewAssetSheet sheet;
  Sheet() {
    session.putText("settings.keltoproj", "{}");
    sheet.attach(kViewNewAsset, nullptr);
    sheet.setSize(420, 640);
    sheet.setProject(&session);
  }
};

// A name given in the spec counts as typed and survives a change of kind, while a default name
// follows the kind, as script becomes sprite. The unknown kind "music" falls back to 0, and
// setKind(9) is out of range and leaves 3 in place.
TEST(NewAssetSheet, SpecsGiveTheKindAndName) {
  Sheet s;
  s.sheet.reset("tilemap:level");
  EXPECT_EQ(s.sheet.request.kind, 5);
  EXPECT_EQ(s.sheet.request.name, "level");
  EXPECT_TRUE(s.sheet.nameTyped);
  s.sheet.setKind(0);
  EXPECT_EQ(s.sheet.request.name, "level");
  s.sheet.reset("music");
  EXPECT_EQ(s.sheet.request.kind, 0);
  EXPECT_EQ(s.sheet.request.name, "script");
  s.sheet.setKind(3);
  EXPECT_EQ(s.sheet.request.name, "sprite");
  s.sheet.setKind(9);
  EXPECT_EQ(s.sheet.request.kind, 3);
}

// The numbering goes on at 2 after the plain name. Script2.PY blocks script2 in spite of its case,
// so the result is script3.
TEST(NewAssetSheet, DefaultNamesSkipTakenOnesWithoutCase) {
  Sheet s;
  s.session.putText("script.py", "");
  s.session.putText("Script2.PY", "");
  s.sheet.reset("");
  EXPECT_EQ(s.sheet.request.name, "script3");
}

TEST(NewAssetSheet, TypedNamesLoseTheirExtension) {
  Sheet s;
  s.sheet.reset("script");
  s.sheet.setName("Hero.PY");
  EXPECT_EQ(s.sheet.request.name, "Hero");
  s.sheet.reset("font");
  s.sheet.setName("title.font.json");
  // The double extension goes as a whole, and its first half alone, as in title.font, goes too.
  EXPECT_EQ(s.sheet.request.name, "title");
  s.sheet.setName("title.font");
  EXPECT_EQ(s.sheet.request.name, "title");
}

TEST(NewAssetSheet, ATakenNameKeepsCreateOff) {
  Sheet s;
  s.session.putText("level.tilemap", "{}");
  s.sheet.reset("tilemap");
  s.sheet.setName("Level");
  // setName() sets the message at once, while errorText is filled by the refused create().
  EXPECT_EQ(s.sheet.nameMessage, "The project already has a file with that name.");
  EXPECT_FALSE(s.sheet.create());
  EXPECT_EQ(s.sheet.errorText, "The project already has a file with that name.");
  s.sheet.frame(0);
  int i = s.sheet.elements.indexOf(elementId("newAsset.create"));
  ASSERT_GE(i, 0);
  EXPECT_NE(s.sheet.elements[uint32_t(i)].flags & kElementDisabled, 0u);
}

TEST(NewAssetSheet, CreateMakesTheFilesAndAsksToOpenThem) {
  Sheet s;
  s.sheet.reset("script:enemy");
  ASSERT_TRUE(s.sheet.create());
  const std::vector<uint8_t>* made = s.session.fileBytes("enemy.py");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(std::string(made->begin(), made->end()), "# enemy.py\n");
  EXPECT_EQ(s.sheet.madeFiles, std::vector<std::string>{"enemy.py"});
  std::pair<int, std::string> r;
  ASSERT_TRUE(s.sheet.nextRequest(r));
  EXPECT_EQ(r.first, 1);
  EXPECT_EQ(r.second, "enemy.py");
  // A request is handed out once, so the file is not opened a second time.
  EXPECT_FALSE(s.sheet.nextRequest(r));
  // The same name again is taken now.
  EXPECT_FALSE(s.sheet.create());
}

TEST(NewAssetSheet, ImagesMakeTheirMetaFile) {
  Sheet s;
  s.sheet.reset("image:hero");
  ASSERT_TRUE(s.sheet.create());
  EXPECT_NE(s.session.fileBytes("hero.png"), nullptr);
  EXPECT_NE(s.session.fileBytes("hero.meta.json"), nullptr);
}

TEST(NewAssetSheet, WithoutAProjectCreateSaysSo) {
  NewAssetSheet sheet;
  // No setProject() here, so create() has to refuse before it reaches for a session.
  sheet.reset("script");
  EXPECT_FALSE(sheet.create());
  EXPECT_EQ(sheet.errorText, "Open a project first.");
}

TEST(NewAssetSheet, FontFromAFileWantsTheFile) {
  Sheet s;
  s.sheet.reset("font");
  s.sheet.fontFromFile = true;
  // The flag is set directly instead of through its row, so the check has to be run by hand.
  s.sheet.validate();
  EXPECT_EQ(s.sheet.nameMessage, "Choose a font file first.");
}

TEST(NewAssetSheet, TilemapsOfferTheGeneratedTilesetLast) {
  Sheet s;
  s.sheet.reset("tilemap");
  ASSERT_FALSE(s.sheet.tilesets.empty());
  // The entry with an empty name is the generated tileset, and it is already chosen after a reset.
  EXPECT_TRUE(s.sheet.tilesets.back().name.empty());
  EXPECT_EQ(s.sheet.tilesets.back().tiles, 40);
  EXPECT_TRUE(s.sheet.request.generateTileset);
}

TEST(NewAssetSheet, KindRowsAndCancel) {
  Sheet s;
  s.sheet.reset("script");
  s.sheet.frame(0);
  int i = s.sheet.elements.indexOf(elementId("newAsset.type.tilemap"));
  ASSERT_GE(i, 0);
  s.sheet.onAction(s.sheet.elements[uint32_t(i)], 1);
  EXPECT_EQ(s.sheet.request.kind, 5);
  // Nobody typed a name, so the default moves from script to level with the kind.
  EXPECT_EQ(s.sheet.request.name, "level");
  i = s.sheet.elements.indexOf(elementId("newAsset.cancel"));
  ASSERT_GE(i, 0);
  s.sheet.onAction(s.sheet.elements[uint32_t(i)], 1);
  std::pair<int, std::string> r;
  ASSERT_TRUE(s.sheet.nextRequest(r));
  EXPECT_EQ(r.first, 2);
}

}  // namespace
}  // namespace klu

#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_views.h"

namespace klu {
namespace {

TEST(NewAssetSheet, TheCInterfaceNamesCreatesAndReports) {
  game::Session session;
  session.putText("settings.keltoproj", "{}");
  KLUView* view = klu_view_create(kViewNewAsset, nullptr);
  ASSERT_NE(view, nullptr);
  capi::viewOf(view)->setProject(&session);
  klu_view_new_asset_reset(view, "image");
  // An empty name is refused with 0. "coin.png" is accepted and loses its extension, since the
  // file made is coin.png and not coin.png.png.
  EXPECT_EQ(klu_view_new_asset_set_name(view, ""), 0);
  EXPECT_EQ(klu_view_new_asset_set_name(view, "coin.png"), 1);
  EXPECT_EQ(klu_view_new_asset_create(view), 1);
  KLUNewAssetEvent e{};
  ASSERT_EQ(klu_view_new_asset_next_request(view, &e), 1);
  EXPECT_EQ(e.kind, 1);
  EXPECT_STREQ(e.text, "coin.png");
  EXPECT_EQ(e.madeCount, 2);
  EXPECT_STREQ(klu_view_new_asset_made_file(view, 0), "coin.png");
  EXPECT_STREQ(klu_view_new_asset_made_file(view, 1), "coin.meta.json");
  // Two files were made, so index 2 is one past the end and gives null instead of a string.
  EXPECT_EQ(klu_view_new_asset_made_file(view, 2), nullptr);
  EXPECT_EQ(klu_view_new_asset_next_request(view, &e), 0);
  KLUView* other = klu_view_create(kViewCodeEditor, nullptr);
  // A view of another kind and a null view both give 0, the same as "nothing made" or "no
  // request".
  EXPECT_EQ(klu_view_new_asset_create(other), 0);
  EXPECT_EQ(klu_view_new_asset_next_request(nullptr, &e), 0);
  klu_view_destroy(other);
  klu_view_destroy(view);
}

}  // namespace
}  // namespace klu
