// Which pane kind a project file opens in, row by row, and how the chrome
// routes documents into its main pane, splits one off when it must, and
// follows renamed and removed files.
#include <gtest/gtest.h>

#include <string>

#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "tests/ui/workspace/chrome_fixture.h"
#include "tests/ui/workspace/layout_text.h"
#include "ui/sprite/sprite_view.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {
namespace {

// Follows a project file from its path to the pane that shows it. The first tests check the plain
// tables: path to asset kind, asset kind to pane kind, and pane kind to name and icon. The Routing
// tests then open files in a chrome, where the main pane takes the document as a tab and changes
// kind to suit it, or a new main pane is split off when there is none or it is full. Renames and
// deletions in a session reach the tabs through syncJournal, and requests posted by views are
// served in update.
struct Route {
  const char* path;
  const char* assetKind;
  int paneKind;
};

TEST(DocumentRouting, EachFileOpensInThePaneKindOfItsAssetKind) {
  // The rows at the edges carry the rules. Endings match in any case, so "guide.MD" is a script.
  // ".font.json" needs its leading dot, so "font.json" is nothing. A dot in a folder name is no
  // ending: "v1.2/readme" counts as a name without one, which has no asset kind but still opens as
  // code.
  const Route routes[] = {
      {"main.py", "script", kPaneCode},
      {"README.md", "script", kPaneCode},
      {"docs/guide.MD", "script", kPaneCode},
      {".py", "script", kPaneCode},
      {"hero.png", "image", kPaneSprite},
      {"art/Hero.PNG", "image", kPaneSprite},
      {"photo.jpg", "image", kPaneSprite},
      {"photo.jpeg", "image", kPaneSprite},
      {"level.tilemap", "tilemap", kPaneTilemap},
      {"sfx.soundbank", "sounds", kPaneSoundBank},
      {"jump.wav", "audio", kPaneAudio},
      {"theme.ogg", "audio", kPaneAudio},
      {"theme.mp3", "audio", kPaneAudio},
      {"song.mod", "audio", kPaneAudio},
      {"song.xm", "audio", kPaneAudio},
      {"song.it", "audio", kPaneAudio},
      {"song.s3m", "audio", kPaneAudio},
      {"song.mid", "audio", kPaneAudio},
      {"song.midi", "audio", kPaneAudio},
      {"pixel.font.json", "font", kPaneFont},
      {".font.json", "font", kPaneFont},
      {"font.json", "", -1},
      {"hero.meta.json", "", -1},
      {"notes.txt", "", -1},
      {"docs/readme", "", kPaneCode},
      {"v1.2/readme", "", kPaneCode},
      {"", "", -1},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.path);
    EXPECT_STREQ(assetKindOf(r.path), r.assetKind);
    EXPECT_EQ(paneKindForPath(r.path), r.paneKind);
  }
  EXPECT_EQ(paneKindForPath(nullptr), -1);
  EXPECT_STREQ(assetKindOf(nullptr), "");
  // Here the path column is unused. "code" is the id of a pane kind and not an asset kind, so it
  // finds nothing.
  const Route kinds[] = {{"", "script", kPaneCode},   {"", "image", kPaneSprite}, {"", "tilemap", kPaneTilemap},
                         {"", "sounds", kPaneSoundBank}, {"", "sfx", kPaneSfx},  {"", "audio", kPaneAudio},
                         {"", "font", kPaneFont},     {"", "code", -1},          {"", "", -1}};
  for (const Route& r : kinds) EXPECT_EQ(paneKindForAssetKind(r.assetKind), r.paneKind) << r.assetKind;
  EXPECT_EQ(paneKindForAssetKind(nullptr), -1);
}

TEST(DocumentRouting, TheKindTableNamesEveryKindOnceAndTitlesStopAtSixteen) {
  for (unsigned k = 0; k < kPaneKindCount; ++k) {
    EXPECT_EQ(paneKindFromId(paneKindInfo(k).id), int(k));
    EXPECT_EQ(paneKindInfo(k).icon, k + 1);
    EXPECT_STREQ(paneTitle(k), paneKindInfo(k).title);
  }
  EXPECT_STREQ(paneTitle(17), "");
  // Ids are matched with their case, so the title's spelling does not find the pane.
  EXPECT_EQ(paneKindFromId("Code"), -1);
  EXPECT_EQ(paneKindFromId(nullptr), -1);
  const int sessionKinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 40, 71, 72};
  int count = 0;
  // The count over the range from -1 to 255 catches a kind too many, and the loop after it catches
  // a wrong one. Together they prove that the set is exactly the list.
  for (int v = -1; v < 256; ++v) count += takesSession(v);
  EXPECT_EQ(count, int(sizeof sessionKinds / sizeof *sessionKinds));
  for (int v : sessionKinds) EXPECT_TRUE(takesSession(v)) << v;
}

// mainPane() looks the pane up afresh on each call, because opening a file can make another pane
// the main one.
struct Routing : ChromeFixture {
  LayoutPane* mainPane() { return chrome.layout.mainPane(); }
};

TEST_F(Routing, AScriptOpensInTheMainCodePaneUnderItsModuleName) {
  EXPECT_TRUE(chrome.openFile("player.py", nullptr));
  LayoutPane* m = mainPane();
  ASSERT_NE(m, nullptr);
  // The main pane starts with one tab, so the script was added beside it and did not replace it.
  EXPECT_EQ(m->tabCount, 2u);
  EXPECT_STREQ(m->tab(m->selectedTab), "player");
  ChromeEventOut e;
  bool shown = false;
  // Reads the queue to its end, since other events may lie before or after the one sought.
  while (chrome.nextEvent(&e))
    if (e.kind == KLU_CHROME_FILE_SHOWN) {
      shown = true;
      EXPECT_EQ(uint32_t(e.value), m->id);
      EXPECT_EQ(e.value2, 1);
      EXPECT_STREQ(e.text2, "player");
    }
  EXPECT_TRUE(shown);
}

TEST_F(Routing, APictureInALayoutWithoutAMainPaneSplitsOffAMainSpritePane) {
  chrome.setWorkspace(3);  // desktop Debug: no editor pane
  ASSERT_EQ(mainPane(), nullptr);
  uint32_t focused = chrome.layout.focused;
  EXPECT_TRUE(chrome.openFile("hero.png", nullptr));
  LayoutPane* m = mainPane();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->kind, kPaneSprite);
  EXPECT_STREQ(m->tab(m->selectedTab), "hero.png");
  LayoutNode* node = chrome.layout.findNode(m->id);
  LayoutNode* parent = chrome.layout.parentOf(node);
  ASSERT_NE(parent, nullptr);
  // The pane that had the focus is the one split: it stays as first child and the new Sprite pane
  // becomes the second.
  EXPECT_EQ(parent->a->pane.id, focused);
  EXPECT_EQ(parent->b, node);
}

TEST_F(Routing, TheSpritePaneKnowsTheFileItShows) {
  EXPECT_TRUE(chrome.openFile("art/hero.png", nullptr));
  // The view learns of its file in update, so its path is checked after that and not straight
  // after openFile.
  chrome.update();
  auto* sprite = dynamic_cast<sprite::SpriteView*>(chrome.paneView(mainPane()->id));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->file, "art/hero.png");
  EXPECT_TRUE(chrome.openFile("hero.png", nullptr));
  chrome.update();
  // The view is fetched again, as nothing here promises that the pane keeps the same object for
  // another file.
  sprite = dynamic_cast<sprite::SpriteView*>(chrome.paneView(mainPane()->id));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->file, "hero.png");
}

TEST_F(Routing, AFullMainPaneSplitsOffANewMainPaneForTheNextDocument) {
  uint32_t first = mainPane()->id;
  // One tab is there from the start, and i runs from 1 to 23, which makes the 24 tabs a pane can
  // hold.
  for (int i = 1; i < 24; ++i) chrome.openFile(("s" + std::to_string(i) + ".py").c_str(), nullptr);
  ASSERT_EQ(mainPane()->tabCount, 24u);
  EXPECT_TRUE(chrome.openFile("more.py", nullptr));
  EXPECT_NE(mainPane()->id, first);
  // The old pane keeps its 24 tabs; the new main pane starts with the one document that did not
  // fit.
  EXPECT_EQ(mainPane()->tabCount, 1u);
  EXPECT_STREQ(mainPane()->tab(0), "more");
}

TEST_F(Routing, AnUnknownFileIsRefusedAndAFullLayoutShowsNothing) {
  EXPECT_FALSE(chrome.openFile("notes.txt", nullptr));
  EXPECT_EQ(drain(KLU_CHROME_FILE_SHOWN), 0);
  chrome.setWorkspace(3);
  while (chrome.layout.paneCount() < 16) chrome.layout.split(chrome.layout.focused, 0, kPanePreview);
  chrome.layoutChanged(true);
  drain();
  std::string before = layoutText(chrome.layout);
  // The result is true because the kind of file is known, even though nothing can be shown: there
  // is no main pane to take it, and 16 panes leave no room to split one off.
  EXPECT_TRUE(chrome.openFile("hero.png", nullptr));
  EXPECT_EQ(layoutText(chrome.layout), before);
  EXPECT_EQ(drain(KLU_CHROME_FILE_SHOWN), 0);
}

TEST_F(Routing, RenamingAScriptRenamesItsTabsAndRemovingItClosesThem) {
  game::Session session;
  session.putText("main.py", "x = 1\n");
  session.putText("enemy.py", "y = 2\n");
  chrome.setSession(&session);
  chrome.openFile("enemy.py", nullptr);
  chrome.setWorkspace(1);
  // Going to another workspace and back leaves a remembered copy of the Code layout, tabs
  // included, so the rename has to reach stored layouts as well as the one on screen.
  chrome.setWorkspace(0);
  drain();
  // The new name is given without its ending; the file is foe.py from here on.
  ASSERT_TRUE(session.assets()->rename("enemy.py", "foe"));
  chrome.syncJournal();
  LayoutPane* m = mainPane();
  EXPECT_STREQ(m->tab(1), "foe");
  EXPECT_EQ(layoutText(chrome.workspaceLayouts.remembered[0]).find("enemy"), std::string::npos);
  EXPECT_NE(layoutText(chrome.workspaceLayouts.remembered[0]).find("\"foe\""), std::string::npos);
  ASSERT_TRUE(session.assets()->deleteFile("foe.py"));
  chrome.syncJournal();
  EXPECT_EQ(mainPane()->tabCount, 1u);
  EXPECT_STREQ(mainPane()->tab(0), "main");
  // The session is local to the test and ends before the fixture's chrome, so it is detached
  // first.
  chrome.setSession(nullptr);
}

// A deleted sound bank's pane goes on with the tab it selects then, in that
// file's own editor, as a press on the tab would show it.
TEST_F(Routing, RemovingTheShownSoundBankShowsTheNextTabInItsOwnEditor) {
  game::Session session;
  session.putText("main.py", "x = 1\n");
  session.putText("sfx.soundbank", "{}");
  chrome.setSession(&session);
  chrome.openFile("sfx.soundbank", nullptr);
  LayoutPane* m = mainPane();
  // Opening the sound bank turned the main Code pane into a Sound Bank pane, with both documents
  // as its tabs.
  ASSERT_EQ(m->kind, unsigned(kPaneSoundBank));
  drain();
  ASSERT_TRUE(session.assets()->deleteFile("sfx.soundbank"));
  chrome.syncJournal();
  m = mainPane();
  ASSERT_EQ(m->tabCount, 1u);
  EXPECT_STREQ(m->tab(m->selectedTab), "main");
  // The remaining tab is a script. Had the pane kept its kind, it would offer a sound bank editor
  // for main.py.
  EXPECT_EQ(m->kind, unsigned(kPaneCode));
  // The switch to the remaining tab is announced like any other showing of a file, and once.
  EXPECT_EQ(drain(KLU_CHROME_FILE_SHOWN), 1);
  chrome.setSession(nullptr);
}

TEST_F(Routing, PaneRequestsTheChromeTakesAreServedBeforeTheShellSeesThem) {
  View* files = chrome.paneView(4);
  files->postRequest(3, "workspace:sound", "");
  chrome.update();
  EXPECT_EQ(chrome.workspaceLayouts.workspace, 2u);
  // The switch of workspace brought another layout, so the view to post from is looked up again.
  files = chrome.paneView(chrome.layout.paneAt(0)->id);
  files->postRequest(3, "workspace:art", "");
  chrome.update();
  // This request does not change the workspace, yet the chrome has still taken it, so the checks
  // below find nothing waiting for the shell.
  EXPECT_EQ(chrome.workspaceLayouts.workspace, 2u);
  EXPECT_FALSE(files->lastFrame().shellRequest);
  int kind;
  const char *text, *data;
  EXPECT_FALSE(files->pendingShellRequest(&kind, &text, &data));
  drain();

  // This request becomes a command event for the shell: the kind of asset travels in text2 and the
  // id of the asking pane in value.
  files->postRequest(6, "sprite", "");
  chrome.update();
  ChromeEventOut e;
  ASSERT_TRUE(chrome.nextEvent(&e));
  EXPECT_EQ(e.kind, KLU_CHROME_COMMAND);
  EXPECT_STREQ(e.text, "file.new-asset");
  EXPECT_STREQ(e.text2, "sprite");
  EXPECT_EQ(uint32_t(e.value), chrome.layout.paneAt(0)->id);

  // This one names a file and ends in the same routing as openFile, giving a main Tilemap pane.
  files->postRequest(4, "level.tilemap", "");
  chrome.update();
  ASSERT_NE(mainPane(), nullptr);
  EXPECT_EQ(mainPane()->kind, kPaneTilemap);
  drain();

  // A request the chrome does not take stays for the shell.
  View* v = chrome.panes[0].view;
  v->postRequest(99, "elsewhere", "");
  chrome.update();
  EXPECT_TRUE(v->pendingShellRequest(&kind, &text, &data));
  EXPECT_STREQ(text, "elsewhere");
}

}  // namespace
}  // namespace klu
