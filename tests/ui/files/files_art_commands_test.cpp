// The files pane over a project whose art made some of its pictures: the
// "Placeholder" mark, and Draw and Use From Another Style… offered by the
// made picture's state and handed to the sprite editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/art/art_files.h"
#include "project/origin/origin_record.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "tests/ui/files/files_menu_support.h"
#include "ui/files/files_view.h"
#include "ui/sprite/pack_pictures.h"
#include "ui/workspace/view_factory.h"

namespace klu {
namespace {

// coin.png and key.png made as placeholders, gem.png made and then removed,
// hero.png and shot.jpg the person's own.
struct ArtFixture {
  // Declared before the view, so it is destroyed after the view that was given its address.
  game::Session session;
  FilesView view;
  // The bytes as first made, kept so that a test can alter them and store the result.
  std::vector<uint8_t> coin, key;
  ArtFixture() {
    art::RoleList roles;
    const std::string list = R"([{"role":"coin"},{"role":"key"},{"role":"gem"}])";
    art::parseRoles(list.data(), list.size(), roles, nullptr);
    std::vector<art::Picture> pictures;
    // The pictures come back in the order of the role list: 0 is coin and 1 is key. The third,
    // gem, is never stored as a file.
    roles.draw(art::kStylePlaceholders, "kelto16", 4, pictures);
    coin = art::encodePicture(pictures[0]);
    key = art::encodePicture(pictures[1]);
    session.putFile("coin.png", coin);
    session.putFile("key.png", key);
    const std::vector<uint32_t> pixels(16 * 16, 0x336699FF);
    session.putFile("hero.png", encodePng(pixels.data(), 16, 16));
    session.putText("shot.jpg", "not really");
    // Each made picture is recorded with the digest of its bytes. While file and digest agree the
    // picture counts as untouched; gem.png has a record but no file.
    session.putText("settings.keltoproj",
                    R"({"title":"Art","art":{"style":"placeholders","files":{"coin.png":")" + contentDigest(coin) +
                        R"(","key.png":")" + contentDigest(key) + R"(","gem.png":"sha256:00"}}})");
    view.attach(kViewFilesPane, nullptr);
    view.setSystemDark(0);
    view.setSize(320, 800);
    view.setProject(&session);
    // The first frame builds the rows that the menus and findRow work from.
    view.frame(0);
  }
  // Both requests live outside the fixture, so they are emptied here, or the next fixture would
  // start with an old path pending.
  ~ArtFixture() {
    sprite::requestDraw("");
    sprite::requestOtherStyle("");
  }
};

TEST(FilesArtCommands, MadePicturesOfferWhatTheirStateAllows) {
  ArtFixture f;
  std::vector<uint8_t> edited = f.key;
  // One flipped bit is enough to part the file from its recorded digest, which turns key.png from
  // made to edited.
  edited[edited.size() / 2] ^= 1;
  f.session.putFile("key.png", edited);
  // The view picks up the changed file on its next frame.
  f.view.frame(1);
  using Texts = std::vector<std::string>;
  struct Case {
    const char* path;
    Texts texts;
  };
  const Texts ownRows = {"Open", "Rename…", "Duplicate", "-", "Delete"};
  // Takes the head by value and appends the shared rows, so each case spells out only what its
  // picture adds.
  auto with = [&](Texts head) {
    head.insert(head.end(), ownRows.begin(), ownRows.end());
    return head;
  };
  // Draw is for the untouched placeholder alone. An edited picture can still be replaced or taken
  // from another style, a PNG with no record only replaced, and the .jpg gets just the common
  // rows.
  const Case cases[] = {
      {"coin.png", with({"Draw", "Replace With…", "Use From Another Style…", "-"})},
      {"key.png", with({"Replace With…", "Use From Another Style…", "-"})},
      {"hero.png", with({"Replace With…", "-"})},
      {"shot.jpg", ownRows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(testing::menuTexts(f.view, c.path), c.texts);
  }
  ASSERT_NE(f.view.findRow("coin.png"), nullptr);
  EXPECT_TRUE(f.view.findRow("coin.png")->placeholder);
  EXPECT_EQ(f.view.findRow("coin.png")->detail, "Placeholder");
  // Editing takes away the mark and its detail text, but the row still knows the picture was made.
  EXPECT_EQ(f.view.findRow("key.png")->artState, art::kEdited);
  EXPECT_FALSE(f.view.findRow("key.png")->placeholder);
  EXPECT_EQ(f.view.findRow("key.png")->detail, "");
  EXPECT_EQ(f.view.findRow("hero.png")->artState, art::kNotMade);
}

TEST(FilesArtCommands, DrawAndAnotherStyleOpenThePictureWithTheirRequest) {
  struct Case {
    int command;
    const std::string& (*pending)();
  };
  for (const Case& c : {Case{kFilesDraw, sprite::pendingDraw}, Case{kFilesOtherStyle, sprite::pendingOtherStyle}}) {
    SCOPED_TRACE(c.command);
    // A new fixture for each case: the old one's destructor empties the requests, so the second
    // case cannot pass on what the first left.
    ArtFixture f;
    f.view.openContextMenu("coin.png", 10, 10);
    const KLUFrame* fr = f.view.frame(1);
    // The answer must carry the request number of the frame that showed the menu.
    f.view.menuDone(fr->menuRequest, c.command);
    // The path is pending as soon as the menu is answered, before the next frame asks the shell to
    // open the picture, so the editor can find it on opening.
    EXPECT_EQ(c.pending(), "coin.png");
    fr = f.view.frame(2);
    EXPECT_EQ(fr->shellRequestKind, 4);
    EXPECT_STREQ(fr->shellRequestText, "coin.png");
  }
}

}  // namespace
}  // namespace klu
