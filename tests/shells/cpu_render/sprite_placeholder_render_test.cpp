// A placeholder the art made, open in the sprite pane and drawn by the CPU
// renderer: the banner with Draw and Replace With…, kept as PNG goldens in
// the light desktop and dark touch looks.
#include <gtest/gtest.h>

#include <string>

#include "project/art/art_files.h"
#include "project/origin/origin_record.h"
#include "project/session/session.h"
#include "tests/shells/cpu_render/sprite_pane_render.h"
#include "tests/shells/test_support/picture_golden.h"

namespace klshell {
namespace {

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
    ASSERT_TRUE(art.drawFile("hero.png", klu::art::kStylePlaceholders, 0, picture));
    const std::vector<uint8_t> png = klu::art::encodePicture(picture);
    klu::game::Session session;
    session.putFile("hero.png", png);
    session.putText("settings.keltoproj", R"({"art":{"style":"placeholders","files":{"hero.png":")" +
                                              klu::contentDigest(png) + R"("}}})");
    test::SpritePane pane(look.width, look.height, look.dark, look.touch);
    pane.view.setProject(&session);
    pane.view.setFile("hero.png");
    pane.view.loadImage(png.data(), png.size(), nullptr, 0);
    pane.render(int(look.width), int(look.height));
    test::expectPictureGolden(look.name, pane.render(int(look.width), int(look.height)), int(look.width),
                              int(look.height));
  }
}

}  // namespace
}  // namespace klshell
