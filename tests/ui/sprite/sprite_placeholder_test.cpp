// The sprite pane over a placeholder the art made: the banner while the
// file is as made, Draw, and the Files pane's Draw request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/art/art_files.h"
#include "project/origin/origin_record.h"
#include "project/session/session.h"
#include "tests/ui/sprite/sprite_view_fixture.h"
#include "ui/sprite/pack_pictures.h"

namespace klu::sprite::testing {
namespace {

// A placeholders project whose coin.png is as the art made it.
std::vector<uint8_t> putPlaceholderProject(game::Session& session, const char* style) {
  // The same roles text is parsed for drawing and pasted into the settings, so the role the
  // picture was drawn for and the one the pane reads agree.
  art::ArtSettings art;
  const std::string roles = R"([{"role":"coin","frames":1,"size":[16,16]}])";
  art::parseRoles(roles.data(), roles.size(), art.roles, nullptr);
  art::Picture picture;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
  EXPECT_TRUE(art.drawFile("coin.png", art::kStylePlaceholders, 0, picture));
  const std::vector<uint8_t> png = art::encodePicture(picture);
  session.putFile("coin.png", png);
  // The digest recorded here is of exactly these bytes, which is how the pane can tell a file as
  // made from an edited one. The picture is drawn in the placeholders style whatever `style` says;
  // that argument changes just the settings.
  session.putText("settings.keltoproj", std::string(R"({"title":"Coins","art":{"style":")") + style +
                                            R"(","roles":)" + roles + R"(,"files":{"coin.png":")" +
                                            contentDigest(png) + R"("}}})");
  return png;
}

class Placeholder : public ::testing::Test {
 protected:
  void SetUp() override {
    png = putPlaceholderProject(session, "placeholders");
    pane.view.setProject(&session);
    pane.view.setFile("coin.png");
    pane.view.loadImage(png.data(), png.size(), nullptr, 0);
    pane.frame();
  }
  // The pending request is held outside the fixture, so it is cleared here or it would reach the
  // next test's pane.
  void TearDown() override { requestDraw(""); }
  game::Session session;
  std::vector<uint8_t> png;
  PaneDriver pane;
};

TEST_F(Placeholder, AnUntouchedPlaceholderShowsTheBanner) {
  const Element* label = elementNamed(pane.view, "sprite.placeholder");
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(pane.view.elements.text(label->label),
               "coin.png is a placeholder. Draw over it, or bring in a picture of yours.");
  EXPECT_NE(elementNamed(pane.view, "sprite.placeholder.draw"), nullptr);
  EXPECT_NE(elementNamed(pane.view, "sprite.placeholder.replace"), nullptr);
  EXPECT_TRUE(pane.view.placeholder.hasRole);
  EXPECT_EQ(pane.view.placeholder.roleWidth, 16);
  // The canvas starts below the banner.
  EXPECT_GE(pane.view.canvasArea.top, label->rect.bottom);
}

// The banner needs both conditions: bytes that match the recorded digest and the placeholders
// style in the settings. The second case breaks the first condition, the third case the second.
TEST_F(Placeholder, OnlyAPlaceholderAsMadeHasTheBanner) {
  struct Case {
    const char* what;
    const char* style;
    bool edit;
    bool banner;
  };
  const Case cases[] = {{"as made", "placeholders", false, true},
                        {"edited since", "placeholders", true, false},
                        {"another style", "flat", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = putPlaceholderProject(session, c.style);
    // The digest was recorded before this flip, so one changed bit is enough to make the file
    // count as edited.
    if (c.edit) bytes[bytes.size() / 2] ^= 1;
    session.putFile("coin.png", bytes);
    pane.frame();
    EXPECT_EQ(pane.view.placeholder.untouched, c.banner);
    EXPECT_EQ(elementNamed(pane.view, "sprite.placeholder") != nullptr, c.banner);
  }
}

TEST_F(Placeholder, DrawKeepsThePlaceholderAsAFaintLockedReference) {
  ASSERT_TRUE(pane.click("sprite.placeholder.draw"));
  const SpriteDocument& d = pane.view.document;
  ASSERT_EQ(d.layers.size(), 2u);
  EXPECT_EQ(d.layers[0].name, "Reference");
  EXPECT_TRUE(d.layers[0].locked);
  EXPECT_FLOAT_EQ(d.layers[0].opacity, 0.25f);
  EXPECT_EQ(d.layers[1].name, "Drawing");
  // Index 1 is the new Drawing layer, so the pencil paints there and not on the locked reference.
  EXPECT_EQ(d.currentLayer, 1u);
  EXPECT_EQ(pane.view.tool, kToolPencil);
  // The width comes from the role's size of 16 by 16 in the settings.
  EXPECT_EQ(d.referenceCellWidth, 16);
  pane.frame();
  EXPECT_EQ(elementNamed(pane.view, "sprite.placeholder"), nullptr);
  EXPECT_NE(elementNamed(pane.view, "sprite.reference.caption"), nullptr);
  // One undo takes all of it back, and the banner returns.
  pane.view.canvasCommand(0);
  // Elements are laid out per frame, so the banner can be looked up again once this has run.
  pane.frame();
  EXPECT_EQ(pane.view.document.layers.size(), 1u);
  EXPECT_NE(elementNamed(pane.view, "sprite.placeholder"), nullptr);
}

TEST_F(Placeholder, TheFilesPaneDrawWaitsUntilThePaneShowsTheFile) {
  requestDraw("coin.png");
  pane.view.document.selectAll();
  pane.view.document.deleteSelection();  // unsaved: the pane no longer shows the file
  pane.frame();
  // The request is kept, not dropped, and the single layer below shows that Draw has not run.
  EXPECT_EQ(pendingDraw(), "coin.png");
  EXPECT_EQ(pane.view.document.layers.size(), 1u);
  // Undoing the deletion makes the pane match the file again, and the next frame carries out the
  // waiting request, which adds the second layer.
  pane.view.canvasCommand(0);
  pane.frame();
  EXPECT_TRUE(pendingDraw().empty());
  EXPECT_EQ(pane.view.document.layers.size(), 2u);
  // A request for another file stays for the pane that shows that one.
  requestDraw("other.png");
  pane.frame();
  EXPECT_EQ(pendingDraw(), "other.png");
}

}  // namespace
}  // namespace klu::sprite::testing
