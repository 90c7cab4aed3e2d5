// A placeholder the art made, open in the sprite pane and drawn by the CPU
// renderer: the banner with Draw and Replace With…, and the Another Style
// sheet, kept as PNG goldens in the light desktop and dark touch looks.
#include <gtest/gtest.h>

#include <string>

#include "project/art/art_files.h"
#include "project/origin/origin_record.h"
#include "project/session/session.h"
#include "tests/shells/cpu_render/sprite_pane_render.h"
#include "tests/shells/test_support/picture_golden.h"

namespace klshell {
namespace {

// A placeholders project whose hero.png is as made, or edited since.
struct HeroProject {
  klu::game::Session session;
  std::vector<uint8_t> png;
  explicit HeroProject(bool edited = false) {
    klu::art::ArtSettings art;
    const std::string roles = R"([{"role":"hero"}])";
    // The roles are read into art before drawFile runs on that same object.
    klu::art::parseRoles(roles.data(), roles.size(), art.roles, nullptr);
    klu::art::Picture picture;
    art.drawFile("hero.png", klu::art::kStylePlaceholders, 0, picture);
    png = klu::art::encodePicture(picture);
    // The digest is taken from the picture as first made, before any edit. For an edited project
    // the recorded digest therefore no longer matches hero.png, and that mismatch is all that
    // tells the two cases apart.
    session.putText("settings.keltoproj", R"({"art":{"style":"placeholders","palette":"sweetie16","files":{"hero.png":")" +
                                              klu::contentDigest(png) + R"("}}})");
    if (edited) {
      // One changed pixel is enough to give the encoded file another digest. The settings above
      // are already written and keep the old one.
      picture.rgba[17] = 0xFF0000FFu;
      png = klu::art::encodePicture(picture);
    }
    session.putFile("hero.png", png);
  }
};

TEST(SpritePlaceholderRender, TheAnotherStyleSheet) {
  struct Look {
    const char* name;
    bool dark, touch, edited;
    float width, height;
  };
  for (const Look& look : {Look{"sprite_style_sheet.png", false, false, false, 760, 560},
                           Look{"sprite_style_sheet_edited_touch_dark.png", true, true, true, 420, 720}}) {
    SCOPED_TRACE(look.name);
    // Built before the pane, so the session outlives the view that points to it.
    HeroProject project(look.edited);
    test::SpritePane pane(look.width, look.height, look.dark, look.touch);
    pane.view.setProject(&project.session);
    pane.view.setFile("hero.png");
    // The pane is given the same bytes the session holds under hero.png, edited or not, so the
    // picture shown and the file in the project agree.
    pane.view.loadImage(project.png.data(), project.png.size(), nullptr, 0);
    pane.view.openStyleSheet();
    // If the sheet did not open, the test stops here instead of comparing a golden with the bare
    // pane.
    ASSERT_TRUE(pane.view.styleSheet.open);
    // This frame is not compared; it lets the view lay out the open sheet before the golden's
    // frame.
    pane.render(int(look.width), int(look.height));
    test::expectPictureGolden(look.name, pane.render(int(look.width), int(look.height)), int(look.width),
                              int(look.height));
  }
}

TEST(SpritePlaceholderRender, TheBannerOverAnUntouchedPlaceholder) {
  struct Look {
    const char* name;
    bool dark, touch;
    float width, height;
  };
  for (const Look& look : {Look{"sprite_placeholder_banner.png", false, false, 760, 560},
                           Look{"sprite_placeholder_banner_touch_dark.png", true, true, 560, 720}}) {
    SCOPED_TRACE(look.name);
    klu::art::ArtSettings art;
    const std::string roles = R"([{"role":"hero"}])";
    klu::art::parseRoles(roles.data(), roles.size(), art.roles, nullptr);
    klu::art::Picture picture;
    // Checked before the picture is encoded, since both the file and its recorded digest come from
    // it.
    ASSERT_TRUE(art.drawFile("hero.png", klu::art::kStylePlaceholders, 0, picture));
    const std::vector<uint8_t> png = klu::art::encodePicture(picture);
    klu::game::Session session;
    session.putFile("hero.png", png);
    // The digest is that of the very bytes stored as hero.png, so the file counts as untouched.
    // The settings can only be written after the picture is encoded.
    session.putText("settings.keltoproj", R"({"art":{"style":"placeholders","files":{"hero.png":")" +
                                              klu::contentDigest(png) + R"("}}})");
    test::SpritePane pane(look.width, look.height, look.dark, look.touch);
    pane.view.setProject(&session);
    pane.view.setFile("hero.png");
    pane.view.loadImage(png.data(), png.size(), nullptr, 0);
    // As in the test above, only the second frame is compared with the golden.
    pane.render(int(look.width), int(look.height));
    test::expectPictureGolden(look.name, pane.render(int(look.width), int(look.height)), int(look.width),
                              int(look.height));
  }
}

}  // namespace
}  // namespace klshell
