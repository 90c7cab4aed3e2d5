/*
 * Checks what the files pane offers for files that belong to asset packs, and where each command
 * leads. A menu choice changes the project, or leaves a path or target in a process-wide slot and
 * asks the shell to open something; the tests read the slot and then the next frame's request. The
 * pack registry is process-wide too, so the fixture empties all of these when it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/assets/asset_registry.h"
#include "project/credits/credits.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "tests/ui/files/files_menu_support.h"
#include "ui/files/files_view.h"
#include "ui/project_settings/open_target.h"
#include "ui/sprite/pack_pictures.h"
#include "ui/workspace/view_factory.h"

namespace klu {
namespace {

// A project linking the registered "forest" pack under "trees/" and the
// unregistered "gone" pack under "gone/"; "art/" is a folder no pack owns.
struct PackFixture {
  game::Session session;
  FilesView view;
  std::vector<uint8_t> png;
  // Only "forest" is registered, while the settings link both packs. The folder of a pack is its
  // alias, so files of "forest" lie under "trees/".
  PackFixture() {
    packs::clear();
    packs::Pack pack;
    pack.id = "forest";
    pack.title = "Forest Pack";
    pack.provider = "Kenney";
    pack.license = "CC0";
    pack.installed = true;
    packs::insertPack(std::move(pack));
    session.putText("settings.keltoproj",
                    R"({"packs":[{"id":"forest","alias":"trees"},{"id":"gone","alias":"gone"}]})");
    const std::vector<uint32_t> pixels(16 * 16, 0x336699FF);
    png = encodePng(pixels.data(), 16, 16);
    // The same picture goes into a registered pack, an unregistered one, a plain folder and the
    // top level, so only the place can make their menus differ.
    for (const char* path : {"trees/oak.png", "gone/rock.png", "art/tree.png", "hero.png"}) session.putFile(path, png);
    session.putText("trees/wind.wav", "RIFF");
    session.putText("main.py", "x = 1\n");
    view.attach(kViewFilesPane, nullptr);
    view.setSystemDark(0);
    view.setSize(320, 800);
    view.setProject(&session);
    view.frame(0);
  }
  // takeOpenTarget is called for its side effect: reading the target also empties it.
  ~PackFixture() {
    packs::clear();
    sprite::setPendingPackPicture("");
    projectSettings::takeOpenTarget();
  }
  std::vector<std::string> menuTexts(const std::string& path) { return testing::menuTexts(view, path); }
  // Opens the menu, answers it with the number from the frame that shows it, and runs one more
  // frame so the rows catch up. It does not check that the command was offered.
  void choose(const std::string& path, int command) {
    view.openContextMenu(path, 10, 10);
    const KLUFrame* f = view.frame(1);
    view.menuDone(f->menuRequest, command);
    view.frame(2);
  }
};

TEST(FilesPackCommands, PackRowsOfferCopiesTheirPackAndCredits) {
  PackFixture f;
  using Texts = std::vector<std::string>;
  struct Case {
    const char* path;
    Texts texts;
  };
  // A file in a folder can be neither renamed nor deleted. An unregistered pack still allows a
  // copy but has nothing to show, so that row is disabled; a folder without a pack loses the copy
  // as well.
  const Case cases[] = {
      {"trees/oak.png", Texts{"Open", "Copy Name", "Edit a Copy…", "Show in Pack", "Show Credits"}},
      {"gone/rock.png", Texts{"Open", "Copy Name", "Edit a Copy…", "-Show in Pack", "Show Credits"}},
      {"art/tree.png", Texts{"Open", "Copy Name", "-Edit a Copy…", "-Show in Pack", "Show Credits"}},
      {"hero.png", Texts{"Replace With…", "-", "Open", "Rename…", "Duplicate", "-", "Delete"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(f.menuTexts(c.path), c.texts);
  }
}

TEST(FilesPackCommands, EditACopyOfAPictureHandsItToTheSpriteEditor) {
  PackFixture f;
  f.choose("trees/oak.png", kFilesEditCopy);
  EXPECT_EQ(sprite::pendingPackPicture(), "trees/oak.png");
  const KLUFrame* fr = f.view.frame(3);
  EXPECT_EQ(fr->shellRequestKind, 4);
  EXPECT_STREQ(fr->shellRequestText, "trees/oak.png");
  EXPECT_EQ(f.view.selected, "trees/oak.png");
  // Nothing is written yet: choosing the command only hands the path over, and the selection stays
  // on the pack's file.
  EXPECT_EQ(f.session.fileBytes("oak.png"), nullptr);
}

TEST(FilesPackCommands, EditACopyOfAnotherFileCopiesItAtOnceAndUndoTakesItBack) {
  PackFixture f;
  f.choose("trees/wind.wav", kFilesEditCopy);
  // A sound has no picture to edit, so the copy is made right away, at the top level under its own
  // name.
  ASSERT_NE(f.session.fileBytes("wind.wav"), nullptr);
  EXPECT_TRUE(sprite::pendingPackPicture().empty());
  const KLUFrame* fr = f.view.frame(3);
  EXPECT_EQ(fr->shellRequestKind, 4);
  EXPECT_STREQ(fr->shellRequestText, "wind.wav");
  EXPECT_EQ(f.view.selected, "wind.wav");
  // The copy's row names the pack it came from and offers the way back to it.
  const FilesRow* row = f.view.findRow("wind.wav");
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->hasCredits);
  EXPECT_EQ(row->packId, "forest");
  EXPECT_EQ(row->detail, "Forest Pack");
  // The bytes still equal the pack's file, so the copy does not count as changed.
  EXPECT_FALSE(row->changed);
  // The copy has the commands of an own file, such as Rename and Delete, together with those that
  // lead back to its pack.
  EXPECT_EQ(f.menuTexts("wind.wav"),
            (std::vector<std::string>{"Open", "Rename…", "Duplicate", "-", "Show in Pack", "Show Credits", "-",
                                      "Delete"}));
  // Written straight to the session, not through the pane, so it adds no undo step: the single
  // undo below still removes the whole file.
  f.session.putText("wind.wav", "RIFF changed");
  f.view.frame(4);
  // Looked up again, since the frame may have rebuilt the rows the old pointer led to.
  row = f.view.findRow("wind.wav");
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->changed);
  EXPECT_EQ(row->detail, "Forest Pack · Changed");
  // One undo takes the copy and its credit back.
  ASSERT_TRUE(FilesView::editAction(&f.view, 0, nullptr));
  f.view.frame(5);
  EXPECT_EQ(f.session.fileBytes("wind.wav"), nullptr);
  EXPECT_EQ(f.view.findRow("wind.wav"), nullptr);
}

TEST(FilesPackCommands, ShowInPackAndShowCreditsLeaveWhereTheViewOpens) {
  PackFixture f;
  struct Case {
    const char* path;
    int command;
    const char* target;
    const char* request;
  };
  // The target names the pack by its id "forest", not by the alias "trees" found in the path.
  const Case cases[] = {
      {"trees/oak.png", kFilesShowInPack, "pack:forest", "file.asset-packs"},
      {"trees/oak.png", kFilesShowCredits, "credits", "file.project-settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    // A shell request stays until it is cleared, so the one from the previous case must go first.
    f.view.clearShellRequest();
    f.choose(c.path, c.command);
    EXPECT_EQ(projectSettings::takeOpenTarget(), c.target);
    const KLUFrame* fr = f.view.frame(3);
    EXPECT_EQ(fr->shellRequestKind, 14);
    EXPECT_STREQ(fr->shellRequestText, c.request);
  }
  // Each target was taken once in the loop, and taking it left nothing behind.
  EXPECT_EQ(projectSettings::takeOpenTarget(), "");
}

}  // namespace
}  // namespace klu
