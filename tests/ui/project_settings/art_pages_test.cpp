// The art of a project in the project settings view: the Art section's
// style, palette and picture summary, the change-style page with its five
// preview tiles, its lists of what is made again and kept, "Another",
// Cancel, and Change as one step that the note bar's Undo takes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "project/art/art_settings.h"
#include "project/assets/asset_registry.h"
#include "project/setup/new_project_art.h"
#include "tests/ui/project_settings/settings_view_fixture.h"
#include "ui/draw/command_buffer.h"
#include "ui/paint/painter.h"

namespace klu::test {
namespace {

struct ArtPages : SettingsViewTest {
  // Gives the session three pictures, hero, coin and star, with seed 4. The history is cleared
  // afterwards, so undo in a test cannot reach back into this setup.
  void makeArt(const char* style) {
    const std::string request = std::string(R"({"art": {"style": ")") + style +
                                R"(", "seed": 4, "roles": [{"role": "hero"}, {"role": "coin"}, {"role": "star"}]}})";
    ASSERT_TRUE(game::applyNewProjectArtRequest(&session, request.c_str(), "2025-01-02T03:04:05Z"));
    session.assets()->clearHistory();
  }
  // Reads the settings from the session on each call, so a test sees what was stored and not what
  // the page shows.
  art::ArtSettings art() {
    art::ArtSettings a;
    EXPECT_TRUE(session.artSettings(a));
    return a;
  }
  // Joins the items with spaces, so a long sentence can be searched for and printed when it is not
  // found.
  std::string pageText() const {
    std::string all;
    for (const PageItem& i : view->items) all += i.text + " ";
    return all;
  }
  // Changes one bit in the middle of the file. The length stays the same, yet the picture no
  // longer matches what was made and counts as the user's own. The file must exist, as its bytes
  // are copied first.
  void drawOver(const std::string& file) {
    std::vector<uint8_t> bytes = *session.fileBytes(file);
    bytes[bytes.size() / 2] ^= 1;
    session.putFile(file, bytes);
  }
};

TEST_F(ArtPages, TheSectionSaysHowThePicturesWereMade) {
  makeArt("flat");
  open(41);
  EXPECT_TRUE(shows("Art"));
  EXPECT_TRUE(shows("Flat"));
  EXPECT_TRUE(shows("Kelto 16"));
  // The seed is shown for the generated style; a flat project leaves it out.
  EXPECT_FALSE(shows("Seed"));
  EXPECT_TRUE(shows("3 still the style\xE2\x80\x99s"));
  EXPECT_NE(element("settings.art.change"), nullptr);
  drawOver("coin.png");
  // Null with no bytes takes the file out of the project. The three pictures now fall into three
  // groups: hero unchanged, coin drawn over, star gone.
  session.putFile("star.png", nullptr, 0);
  frame();
  EXPECT_NE(pageText().find("1 still the style\xE2\x80\x99s \xC2\xB7 1 you made (coin.png) \xC2\xB7 Not in the "
                            "project: star.png"),
            std::string::npos)
      << pageText();
}

TEST_F(ArtPages, WithoutArtThereIsNoSection) {
  open(41);
  EXPECT_FALSE(shows("Art"));
  EXPECT_EQ(element("settings.art.change"), nullptr);
}

TEST_F(ArtPages, ChangingFlatToPixelIsOneStepThatUndoTakesBack) {
  makeArt("flat");
  // A copy, because the session's bytes are replaced by Change and must be compared again after
  // Undo.
  const std::vector<uint8_t> flatHero = *session.fileBytes("hero.png");
  open(41);
  click("settings.art.change");
  ASSERT_EQ(view->page, ProjectSettingsView::ChangeArtStyle);
  EXPECT_EQ(view->headerTitle(), "Change the Art Style");
  // The page opens on another style, so there is something to change at once, but it keeps the
  // project's seed of 4.
  EXPECT_EQ(view->chosenStyle, art::kStylePlaceholders) << "never the project's own style";
  EXPECT_EQ(view->chosenSeed, 4u);
  for (const char* id : {"pixel", "generated", "1bit", "flat", "placeholders"})
    EXPECT_NE(element(std::string("settings.art.style.") + id), nullptr) << id;
  EXPECT_STREQ(view->elements.text(element("settings.art.style.flat")->valueText), "Now");
  // The tiles' pictures: the pixel style's scene is drawn.
  const KLUImage* tile = view->texture(uint32_t(ProjectSettingsView::kFirstPictureId));
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->width, 320);
  EXPECT_EQ(tile->height, 180);
  click("settings.art.style.pixel");
  EXPECT_EQ(view->chosenStyle, art::kStylePixel);
  EXPECT_TRUE(element("settings.art.style.pixel")->flags & kElementSelected);
  // None of the three pictures was drawn over, so all three are made again.
  EXPECT_TRUE(shows("Made again in Pixel \xC2\xB7 3"));
  EXPECT_TRUE(shows("hero.png"));
  EXPECT_FALSE(element("settings.art.apply")->flags & kElementDisabled);
  click("settings.art.apply");
  EXPECT_EQ(view->page, ProjectSettingsView::General);
  EXPECT_EQ(art().style, int(art::kStylePixel));
  // The settings and the picture files must both have changed, since Undo is checked on both
  // below.
  EXPECT_NE(*session.fileBytes("hero.png"), flatHero);
  EXPECT_EQ(view->noteText, "Art changed to Pixel \xC2\xB7 3 pictures made again");
  EXPECT_STREQ(view->elements.text(element("mechanics.note.undo")->label), "Undo Changing the Art to Pixel");
  EXPECT_TRUE(shows("Pixel"));
  click("mechanics.note.undo");
  // One click brings back the style and the picture together, which shows that Change was stored
  // as a single step. The note goes with it.
  EXPECT_EQ(art().style, int(art::kStyleFlat));
  EXPECT_EQ(*session.fileBytes("hero.png"), flatHero);
  EXPECT_EQ(view->noteText, "");
}

TEST_F(ArtPages, TheChoiceAnotherSeedCancelAndNothingToMake) {
  makeArt("flat");
  drawOver("coin.png");
  open(41);
  act("settings.art.change");
  act("settings.art.another");
  // "Another" does two things: it chooses the generated style and moves the seed on, from 4 to 10.
  EXPECT_EQ(view->chosenStyle, art::kStyleGenerated);
  EXPECT_EQ(view->chosenSeed, 10u);
  // The picture that was drawn over is kept, with the reason beside it.
  EXPECT_TRUE(shows("Kept as you made them \xC2\xB7 1"));
  EXPECT_TRUE(shows("changed since it was made"));
  // The same choice and project: the pictures stay as they were made.
  const int32_t serial = view->pictures.at(0).serial;
  // A new size lays the page out again but must not make the pictures again; an unchanged serial
  // shows that they were reused.
  view->setSize(1000, 700);
  frame();
  EXPECT_EQ(view->pictures.at(0).serial, serial);
  // The file has nothing to do with art, so a change anywhere in the project is enough.
  session.putText("other.txt", "x");
  frame();
  EXPECT_NE(view->pictures.at(0).serial, serial) << "a project change makes them again";
  // The project's own style has nothing to make again.
  act("settings.art.style.flat");
  EXPECT_TRUE(shows("Nothing to make again in Flat."));
  EXPECT_TRUE(element("settings.art.apply")->flags & kElementDisabled);
  // Taken after styles were tried on the page, to compare across Cancel: the choices live in the
  // view until Change is pressed.
  const std::vector<uint8_t> hero = *session.fileBytes("hero.png");
  act("settings.art.cancel");
  EXPECT_EQ(view->page, ProjectSettingsView::General);
  EXPECT_EQ(*session.fileBytes("hero.png"), hero);
  EXPECT_EQ(art().style, int(art::kStyleFlat));
}

TEST_F(ArtPages, AGeneratedProjectShowsItsSeedAndOpensOnPixel) {
  makeArt("generated");
  open(41);
  EXPECT_TRUE(shows("Seed"));
  EXPECT_TRUE(shows("4"));
  act("settings.art.change");
  EXPECT_EQ(view->chosenStyle, art::kStylePixel);
  // The project's seed is 4, so a generated project is offered a new one without a click on
  // "Another".
  EXPECT_EQ(view->chosenSeed, 10u);
  // The generated tile's label and its "Now" stay clear of its Another button,
  // however narrow the tile: without the room, "Now" is left out.
  for (float width : {1000.0f, 700.0f, 560.0f}) {
    view->setSize(width, 700);
    frame();
    const Element* tile = element("settings.art.style.generated");
    const Element* another = element("settings.art.another");
    ASSERT_TRUE(tile && another);
    // A list of its own holds just this tile's commands, so texts from the rest of the page cannot
    // get in.
    CommandBuffer list;
    Painter p(&list, view->theme, view->measure, false);
    view->drawArtControl(p, *tile);
    for (uint32_t i = 0; i < list.count(); ++i) {
      const DrawCommand& c = list.commands()[i];
      if (c.kind != kDrawText) continue;
      // Texts share one pool, so a command's text is found by its offset and length.
      const std::string text(list.textPool() + c.textOffset, c.textLength);
      // For a text command radius and style carry the font's size and style, so measuring with
      // them gives the width as drawn.
      const float end = c.x0 + p.measureString(makeFont(c.radius, c.style), text.c_str()).width;
      EXPECT_LE(end, another->rect.left) << text << " at a width of " << width;
      if (text == "Now") {
        // The badge is the command just before its text, so there must be one. Where "Now" is left
        // out this part does not run, and the check on the label still does.
        ASSERT_GT(i, 0u);
        EXPECT_LE(list.commands()[i - 1].x1, another->rect.left - 4) << "the badge, at a width of " << width;
      }
    }
  }
}

}  // namespace
}  // namespace klu::test
