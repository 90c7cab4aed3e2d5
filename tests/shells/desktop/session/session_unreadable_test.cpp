// A pane's document whose file its editor could not read: a picture, a
// tilemap, a font's description or atlas, a sound bank. The stand-in the
// editor shows may be edited, but no flush or save writes anything of it
// over its files, and the pane says why.
#include <gtest/gtest.h>

#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_documents.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/session/session_fake_views.h"
#include "tests/shells/desktop/session/session_test_files.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_soundbank.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

using klu::testing::TempDir;
using test::textOf;

// A PNG signature followed by bytes that are no PNG chunks.
const std::string kBrokenPng = std::string("\x89PNG\r\n\x1a\n", 8) + "not a picture at all";
const char kBrokenMeta[] = "{\"gridSize\":8,\"animations\":[{\"name\":\"x\",\"fps\":5,\"tiles\":[0]}]}";

std::string makeGame(const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& files) {
  ensureFolder(dir.path() + "/Game");
  dir.write("Game/settings.keltoproj", "{\"meta\": {\"projectID\": \"unreadable\"}}");
  dir.write("Game/main.py", "def update():\n    pass\n");
  for (const auto& [name, bytes] : files) dir.write("Game/" + name, bytes);
  return dir.path() + "/Game";
}

TEST(SessionUnreadable, APictureThatCannotBeReadKeepsBothItsFilesThroughAStrokeAndCtrlS) {
  TempDir dir;
  const std::string folder = makeGame(dir, {{"broken.png", kBrokenPng}, {"broken.meta.json", kBrokenMeta}});
  std::string error;
  std::unique_ptr<ProjectSession> session = ProjectSession::openPlace(folder, nullptr, nullptr, &error);
  ASSERT_TRUE(session) << error;
  session->save = [s = session.get()] { return s->writeTo(s->place, nullptr); };
  klu_chrome_resize(session->workspace, 1200, 800);
  tickSession(*session, 1);
  klu_chrome_open_file(session->workspace, "broken.png", 5);
  session->pollEvents();
  tickSession(*session, 2);
  const PaneInfo* shown = shownPane(*session, kSpriteView);
  ASSERT_NE(shown, nullptr);
  const PaneInfo pane = *shown;

  // The person is told, above the blank picture that stands in for it.
  FoundNode banner;
  ASSERT_TRUE(findElementNode(pane.view, "sprite.unreadable", &banner, false));
  EXPECT_EQ(banner.label,
            "broken.png could not be read as a picture. Kelto leaves the file as it is, so what you draw here is not "
            "saved.");

  const int before = klu_view_generation(pane.view);
  ASSERT_TRUE(focusPane(*session, pane.paneId));
  strokeAcross(*session, pane, "sprite.canvas");
  EXPECT_NE(klu_view_generation(pane.view), before) << "the stroke changed the blank picture";
  pressKey(*session, klu::kKeyCharacter, 's', klu::kModPrimary);
  session->flushEditors();
  EXPECT_TRUE(session->saveNow());
  EXPECT_EQ(textOf(folder + "/broken.png"), kBrokenPng);
  EXPECT_EQ(textOf(folder + "/broken.meta.json"), kBrokenMeta);
  EXPECT_EQ(session->readFileText("broken.meta.json"), kBrokenMeta);
}

// The tilemap and the font through editors that cannot read their text,
// each edited (its generation moved), flushed and saved.
TEST(SessionUnreadable, ATilemapOrAFontTheEditorCannotReadIsNeverWrittenBack) {
  struct Case {
    int viewKind;
    const char* tab;
    std::vector<std::pair<std::string, std::string>> files;
  };
  const Case cases[] = {
      {kTilemapView, "level", {{"level.tilemap", "junk that is no tilemap"}}},
      {kFontView, "title.font.json", {{"title.font.json", "junk that is no font"}, {"title.font.png", "PNG atlas"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    TempDir dir;
    const std::string folder = makeGame(dir, c.files);
    std::string error;
    std::unique_ptr<ProjectSession> session = ProjectSession::openPlace(folder, nullptr, nullptr, &error);
    ASSERT_TRUE(session) << error;
    test::FakeViews views;
    views.unreadable.push_back(c.files[0].second);
    KLUView* view = views.addPane(1, c.viewKind, c.tab, true);
    session->views = &views;
    session->save = [s = session.get()] { return s->writeTo(s->place, nullptr); };
    session->loadAssets(true);
    ASSERT_EQ(views.docs[view].loads, 1);
    views.type(view, "the editor's stand-in, edited");
    session->flushEditors();
    session->setFile("main.py", std::string("# a change of its own\n"));
    ASSERT_TRUE(session->saveNow());
    for (const auto& [name, bytes] : c.files) EXPECT_EQ(textOf(folder + "/" + name), bytes) << name;
    EXPECT_EQ(textOf(folder + "/main.py"), "# a change of its own\n");
  }
}

TEST(SessionUnreadable, ASoundBankThatCannotBeReadGetsNoSoundWrittenOverIt) {
  TempDir dir;
  const std::string folder = makeGame(dir, {{"sounds.soundbank", "junk that is no bank"}});
  std::string error;
  std::unique_ptr<ProjectSession> session = ProjectSession::openPlace(folder, nullptr, nullptr, &error);
  ASSERT_TRUE(session) << error;
  session->save = [s = session.get()] { return s->writeTo(s->place, nullptr); };
  KLUSoundBank* bank = session->soundBank("sounds.soundbank");
  ASSERT_NE(bank, nullptr);
  const float samples[64] = {0.5f};
  ASSERT_EQ(klu_soundbank_add_recording(bank, "beep", samples, 64, 1, 44100), 1);
  session->flushEditors();
  session->setFile("main.py", std::string("# a change of its own\n"));
  ASSERT_TRUE(session->saveNow());
  EXPECT_EQ(textOf(folder + "/sounds.soundbank"), "junk that is no bank");
  // A bank whose file does not exist yet is written after its first change.
  KLUSoundBank* fresh = session->soundBank("new.soundbank");
  ASSERT_EQ(klu_soundbank_add_recording(fresh, "beep", samples, 64, 1, 44100), 1);
  ASSERT_TRUE(session->saveNow());
  EXPECT_NE(textOf(folder + "/new.soundbank"), "<missing>");
}

}  // namespace
}  // namespace klshell
