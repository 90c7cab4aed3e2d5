// The Another Style sheet over a picture the art made: the tiles offered,
// the style chosen, the remake as one undoable change, and its keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "project/art/art_files.h"
#include "project/assets/asset_registry.h"
#include "project/origin/origin_record.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "tests/ui/sprite/sprite_view_fixture.h"
#include "ui/sprite/pack_pictures.h"
#include "ui/view/event.h"

namespace klu::sprite::testing {
namespace {

// Sets up a project whose settings record a digest of coin.png as it was made. Comparing that
// digest with the file tells a made picture from an edited one.
class AnotherStyle : public ::testing::Test {
 protected:
  // A test that needs another width or an edited file calls open again, which replaces the pane
  // and rewrites the project files.
  void SetUp() override { open(900); }
  // Clears a request that no pane ran, since it is held outside the fixture and would carry over
  // to the next test.
  void TearDown() override { requestOtherStyle(""); }
  // A placeholders project whose coin.png is as made (or edited), open in
  // a pane of that width, with the Files pane's request run.
  void open(float width, bool edited = false) {
    // The picture is drawn first because the settings need its digest. The session files follow,
    // then the pane, and the request comes last so that the closing frame runs it on a loaded
    // picture.
    art::ArtSettings art;
    const std::string roles = R"([{"role":"coin"},{"role":"key"}])";
    // The same role text is parsed here and written into the settings below, so the session knows
    // the roles this picture was drawn from.
    art::parseRoles(roles.data(), roles.size(), art.roles, nullptr);
    art::Picture picture;
    ASSERT_TRUE(art.drawFile("coin.png", art::kStylePlaceholders, 0, picture));
    made = art::encodePicture(picture);
    session.putText("settings.keltoproj", R"({"title":"Coins","art":{"style":"placeholders","seed":4,"palette":"nes",)"
                                          R"("roles":)" + roles + R"(,"files":{"coin.png":")" + contentDigest(made) +
                                              R"("}}})");
    shown = made;
    if (edited) {
      std::vector<uint32_t> pixels = picture.rgba;
      // Changes one pixel, the second of the second row in a picture 16 wide. The settings still
      // hold the digest of the made bytes, so the file now counts as edited.
      pixels[17] = 0xFF0000FFu;
      shown = encodePng(pixels.data(), picture.width, picture.height);
    }
    session.putFile("coin.png", shown);
    pane = std::make_unique<PaneDriver>(width, 700);
    pane->view.setProject(&session);
    pane->view.setFile("coin.png");
    pane->view.loadImage(shown.data(), shown.size(), nullptr, 0);
    requestOtherStyle("coin.png");
    pane->frame();
  }
  // A missing element gives an empty text, so a comparison fails with a readable message instead
  // of following a null pointer.
  const char* label(const char* id) {
    const Element* e = elementNamed(pane->view, id);
    return e ? pane->view.elements.text(e->label) : "";
  }
  game::Session session;
  // made is what the art drew and shown is what the file holds. They differ only when open was
  // asked for an edited picture.
  std::vector<uint8_t> made, shown;
  // Placed after the session so that the pane goes first at destruction, as its view was given a
  // pointer to the session.
  std::unique_ptr<PaneDriver> pane;
};

TEST_F(AnotherStyle, TheRequestOpensTheSheetWithATileForEachStyleThatDraws) {
  const StyleSheet& s = pane->view.styleSheet;
  ASSERT_TRUE(s.open);
  EXPECT_TRUE(pendingOtherStyle().empty());
  EXPECT_EQ(s.styles, (std::vector<uint32_t>{art::kStylePixel, art::kStyleGenerated, art::kStyleOneBit,
                                             art::kStyleFlat, art::kStylePlaceholders}));
  // These are style numbers, not places in the tile list: Placeholders is 4 and Pixel is 0. The
  // sheet starts on a style other than the current one, so it can be applied at once.
  EXPECT_EQ(s.currentStyle, 4);
  EXPECT_EQ(s.chosenStyle, 0);
  EXPECT_EQ(s.seed, 4u);  // the first suggested seed: nothing here is Generated
  EXPECT_FALSE(s.hasChanges);
  EXPECT_STREQ(label("sprite.style"), "coin.png from Another Style");
  const char* names[5][2] = {{"sprite.style.pixel", "Pixel"},
                             {"sprite.style.generated", "Generated"},
                             {"sprite.style.1bit", "1-bit"},
                             {"sprite.style.flat", "Flat"},
                             {"sprite.style.placeholders", "Placeholders"}};
  for (const auto& n : names) EXPECT_STREQ(label(n[0]), n[1]) << n[0];
  EXPECT_STREQ(label("sprite.style.apply"), "Use Pixel");
  ASSERT_EQ(s.previews.size(), 5u);
  for (const auto& preview : s.previews) EXPECT_EQ(preview.size(), 16u * 16u);
  // Pixel and Flat must give different pictures, which rules out previews that repeat one drawing.
  EXPECT_NE(s.previews[0], s.previews[3]);
  // Choosing the style the file has leaves nothing to apply.
  ASSERT_TRUE(pane->click("sprite.style.placeholders"));
  pane->frame();
  EXPECT_EQ(pane->view.styleSheet.chosenStyle, 4);
  EXPECT_STREQ(label("sprite.style.apply"), "Use Placeholders");
  EXPECT_TRUE(elementNamed(pane->view, "sprite.style.apply")->flags & kElementDisabled);
}

TEST_F(AnotherStyle, ApplyingRemakesTheFileAndTheNoteUndoesIt) {
  for (const auto& [id, style, name] : {std::tuple{"sprite.style.pixel", 0, "Pixel"},
                                        std::tuple{"sprite.style.1bit", 2, "1-bit"},
                                        std::tuple{"sprite.style.flat", 3, "Flat"}}) {
    SCOPED_TRACE(name);
    // Each pass starts again from the made placeholder, with its digest in the settings and a new
    // pane.
    open(900);
    ASSERT_TRUE(pane->click(id));
    pane->frame();
    ASSERT_TRUE(pane->click("sprite.style.apply"));
    EXPECT_FALSE(pane->view.styleSheet.open);
    EXPECT_EQ(pane->view.note.text, std::string("coin.png made in ") + name);
    art::ArtSettings art;
    ASSERT_TRUE(session.artSettings(art));
    EXPECT_EQ(art.fileStyle("coin.png"), style);
    // The remake has to record the digest of its new bytes along with the style. With the old
    // digest the fresh file would count as edited.
    EXPECT_EQ(art.fileState("coin.png", session.fileBytes("coin.png")), art::kUnchanged);
    art::Picture drawn;
    // Draws the coin again from the settings the session now holds. Equal bytes show that the file
    // can be made again from those settings alone.
    ASSERT_TRUE(art.drawFile("coin.png", unsigned(style), 0, drawn));
    EXPECT_EQ(*session.fileBytes("coin.png"), art::encodePicture(drawn));
    // The document takes over the new file bytes during a frame, so its pixels are read after one.
    pane->frame();
    EXPECT_EQ(pane->view.document.flattened(), drawn.rgba);
    EXPECT_EQ(elementNamed(pane->view, "sprite.placeholder"), nullptr);  // no placeholder now
    // One undo restores the file, and the banner returns with it because the picture is a
    // placeholder again.
    ASSERT_TRUE(pane->click("sprite.swap.undo"));
    pane->frame();
    EXPECT_EQ(*session.fileBytes("coin.png"), made);
    EXPECT_NE(elementNamed(pane->view, "sprite.placeholder"), nullptr);  // the banner is back
  }
}

TEST_F(AnotherStyle, ARequestForThePictureAlreadyOpenAsksForTheFrameThatRunsIt) {
  ASSERT_TRUE(pane->click("sprite.style.cancel"));
  pane->frame();
  ASSERT_FALSE(pane->view.styleSheet.open);
  // The baseline: with the sheet closed and drawn, the pane is idle.
  EXPECT_FALSE(pane->view.needsFrame());
  // The Files pane's "Use From Another Style…" on the picture this pane shows.
  requestOtherStyle("coin.png");
  // The request is set by a free function that gets no view, so the pane has to notice it when
  // asked whether it needs a frame. Otherwise an idle pane would leave the request waiting.
  EXPECT_TRUE(pane->view.needsFrame());
  pane->frame();
  EXPECT_TRUE(pane->view.styleSheet.open);
  EXPECT_TRUE(pendingOtherStyle().empty());
  EXPECT_FALSE(pane->view.needsFrame());
}

TEST_F(AnotherStyle, ARoleWithoutHouseArtIsOfferedTheStylesThatDrawIt) {
  // A coin given a kind and two frames has no house art, so Pixel and 1-bit drop out and three of
  // the five styles remain.
  const std::string roles = R"([{"role":"coin","kind":"item","frames":2}])";
  art::ArtSettings art;
  art::parseRoles(roles.data(), roles.size(), art.roles, nullptr);
  art::Picture picture;
  ASSERT_TRUE(art.drawFile("coin.png", art::kStylePlaceholders, 0, picture));
  // The new roles give a new picture, so the digest in the settings and the file are both taken
  // from it. The pane from SetUp is reused, as its project and file name stay the same.
  made = art::encodePicture(picture);
  session.putText("settings.keltoproj", R"({"title":"Coins","art":{"style":"placeholders","seed":4,)"
                                        R"("roles":)" + roles + R"(,"files":{"coin.png":")" + contentDigest(made) +
                                            R"("}}})");
  session.putFile("coin.png", made);
  pane->view.loadImage(made.data(), made.size(), nullptr, 0);
  requestOtherStyle("coin.png");
  pane->frame();
  EXPECT_EQ(pane->view.styleSheet.styles,
            (std::vector<uint32_t>{art::kStyleGenerated, art::kStyleFlat, art::kStylePlaceholders}));
  EXPECT_EQ(elementNamed(pane->view, "sprite.style.pixel"), nullptr);
}

TEST_F(AnotherStyle, AnEditedFileIsWarnedAboutAndGetsItsEditsBackOnUndo) {
  open(900, true);
  ASSERT_TRUE(pane->view.styleSheet.open);
  EXPECT_TRUE(pane->view.styleSheet.hasChanges);
  // A baseline above 0 shows that the warning was given a place in the layout, beyond the flag
  // being set.
  EXPECT_GT(pane->view.styleSheet.warningBaseline, 0);
  ASSERT_TRUE(pane->click("sprite.style.apply"));
  EXPECT_NE(*session.fileBytes("coin.png"), shown);
  // The undo must return the edited bytes. Falling back to the picture as made would lose the
  // user's changed pixel.
  ASSERT_TRUE(session.assets()->undo());
  EXPECT_EQ(*session.fileBytes("coin.png"), shown);
}

TEST_F(AnotherStyle, KeysApplyUnlessCancelHasTheFocus) {
  struct Case {
    const char* what;
    int key;
    bool focusCancel;
    bool applied;
  };
  for (const Case& c : {Case{"escape", kKeyEscape, false, false}, Case{"return on cancel", kKeyReturn, true, false},
                        Case{"return", kKeyReturn, false, true}}) {
    SCOPED_TRACE(c.what);
    // A return that applies changes the file, so each case opens a new project state and a new
    // pane.
    open(900);
    ASSERT_TRUE(pane->view.styleSheet.open);
    if (c.focusCancel) pane->view.focusId = elementNamed(pane->view, "sprite.style.cancel")->id;
    pane->key(c.key);
    EXPECT_FALSE(pane->view.styleSheet.open);
    EXPECT_EQ(*session.fileBytes("coin.png") != made, c.applied);
  }
}

TEST_F(AnotherStyle, ANarrowPaneStacksTheButtons) {
  // At 180 wide the tiles go into one column and the two buttons stack with equal edges, Use above
  // Cancel and at least 8 apart.
  open(180);
  ASSERT_TRUE(pane->view.styleSheet.open);
  // Too narrow for two tiles side by side: one column.
  const Element* flat = elementNamed(pane->view, "sprite.style.flat");
  const Element* boxes = elementNamed(pane->view, "sprite.style.placeholders");
  ASSERT_NE(flat, nullptr);
  ASSERT_NE(boxes, nullptr);
  EXPECT_FLOAT_EQ(flat->rect.left, boxes->rect.left);
  EXPECT_GT(boxes->rect.top, flat->rect.bottom);
  const Element* apply = elementNamed(pane->view, "sprite.style.apply");
  const Element* cancel = elementNamed(pane->view, "sprite.style.cancel");
  ASSERT_NE(apply, nullptr);
  ASSERT_NE(cancel, nullptr);
  EXPECT_FLOAT_EQ(apply->rect.left, cancel->rect.left);
  EXPECT_FLOAT_EQ(apply->rect.right, cancel->rect.right);
  EXPECT_GE(cancel->rect.top, apply->rect.bottom + 8);
}

TEST_F(AnotherStyle, AFileNoRoleMakesOpensNoSheetAndUsesTheRequestUp) {
  // SetUp already opened the sheet, so it is closed first to make sure that an open sheet at the
  // end could only come from this request.
  pane->view.closeStyleSheet();
  // The roles name a key and no coin, so nothing can draw coin.png. The request is still used up,
  // or it would be tried again on later frames.
  session.putText("settings.keltoproj", R"({"art":{"style":"placeholders","roles":[{"role":"key"}]}})");
  requestOtherStyle("coin.png");
  pane->frame();
  EXPECT_FALSE(pane->view.styleSheet.open);
  EXPECT_TRUE(pendingOtherStyle().empty());
}

}  // namespace
}  // namespace klu::sprite::testing
