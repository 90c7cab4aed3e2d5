// A real project session of a fixture folder: opened, edited through the
// panes' documents, flushed, saved and opened again, with every file's bytes
// compared; folder saves that write only what changed, keep both versions of
// a file another program changed, take dropped files out, and leave every
// old file whole when a write fails.
#include <gtest/gtest.h>

#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/session/session_fake_views.h"
#include "tests/shells/desktop/session/session_test_files.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

using klu::testing::TempDir;
using test::FakeViews;

using test::textOf;

// Reads the folder back through the same reader that opens projects, giving a map from relative
// path to whole text that can be compared in one step. The result is not checked, so a file that
// was not read shows up as a missing entry in the comparison.
std::map<std::string, std::string> folderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::vector<PackageFile> set;
  PackageResult result;
  readFolderProject(folder, set, result);
  for (const PackageFile& f : set) files[f.path] = std::string(f.bytes.begin(), f.bytes.end());
  return files;
}

// These values come back as the session's projectId, mainScript and sceneSizeText. The width has a
// fraction so that the shown size proves how it is cut to a whole number.
const char kSettingsText[] =
    "{\"meta\": {\"projectID\": \"fixture\"}, \"player\": {\"main\": {\"name\": \"game.py\"}},"
    " \"sceneSize\": {\"width\": 400.7, \"height\": 240}}";

// A fixture project folder: settings, two scripts, a picture with metadata, a tilemap, a provenance copy.
std::string makeFixture(const TempDir& dir) {
  const std::string folder = dir.path() + "/Fixture";
  // Made before the writes, so that both the project folder and its hidden subfolder exist when
  // the files go in.
  ensureFolder(folder + "/.origin");
  dir.write("Fixture/settings.keltoproj", kSettingsText);
  dir.write("Fixture/game.py", "import helper\nprint(helper.x)\n");
  dir.write("Fixture/helper.py", "x = 1\n");
  dir.write("Fixture/hero.png", "PNG-old");
  dir.write("Fixture/hero.meta.json", "{\"frames\": 1}");
  dir.write("Fixture/level.tilemap", "tilemap v1\n");
  dir.write("Fixture/.origin/hero.png", "origin");
  dir.write("Fixture/notes.md", "notes\n");
  return folder;
}

// Opens a folder or a package file as a session ready to edit and save. The views must be set
// before loadAssets, since that call hands the panes their documents. A null views pointer is
// allowed for tests that work on files alone. A failed open is recorded here and returns null, so
// callers assert on the result.
std::unique_ptr<ProjectSession> openFolder(const std::string& folder, FakeViews* views) {
  std::string error;
  std::unique_ptr<ProjectSession> session = ProjectSession::openPlace(folder, nullptr, nullptr, &error);
  EXPECT_TRUE(session) << error;
  if (!session) return nullptr;
  session->views = views;
  // Dropped files are deleted outright here, so a test leaves nothing in the real recycle bin.
  session->recycleFile = [](const std::string& path) { return removeFile(path); };
  // Captures the plain pointer because the local unique_ptr is gone once this returns; the hook
  // belongs to the session and so does not outlive it. The place is read at each call, so after
  // the session moves to a new file the next save goes there.
  session->save = [s = session.get()] { return s->writeTo(s->place, nullptr); };
  session->loadAssets(true);
  return session;
}

TEST(SessionProject, OpensEditsThroughPanesSavesAndReopensWithTheSameBytes) {
  TempDir dir;
  const std::string folder = makeFixture(dir);
  FakeViews views;
  // This pane has the focus and names no tab, so it shows the main script from the settings,
  // game.py. The second pane names the same script, which lets the test see text pass from one
  // pane to the other.
  KLUView* code = views.addPane(1, kCodeView, "", true);
  KLUView* second = views.addPane(2, kCodeView, "game");
  KLUView* sprite = views.addPane(3, kSpriteView, "hero");
  KLUView* map = views.addPane(4, kTilemapView, "level");
  std::unique_ptr<ProjectSession> session = openFolder(folder, &views);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->projectId, "fixture");
  EXPECT_EQ(session->mainScript, "game.py");
  // The width 400.7 is cut to 400, not rounded to 401. The two escaped bytes are the UTF-8
  // multiplication sign.
  EXPECT_EQ(session->sceneSizeText, "400 \xC3\x97 240");
  EXPECT_FALSE(session->edited);

  // Each pane got its document.
  EXPECT_EQ(views.docs[code].text, "import helper\nprint(helper.x)\n");
  EXPECT_EQ(views.docs[code].module, "game");
  EXPECT_EQ(views.docs[sprite].bytes, std::vector<uint8_t>({'P', 'N', 'G', '-', 'o', 'l', 'd'}));
  EXPECT_EQ(views.docs[sprite].meta, "{\"frames\": 1}");
  EXPECT_EQ(views.docs[map].text, "tilemap v1\n");

  // Typing in the focused pane reaches the file once and the other pane on the same script.
  int edits = 0;
  session->onEditedChanged = [&] { ++edits; };
  views.type(code, "print('typed')\n");
  // Set by hand, as the window would do after a key press, so that the flush takes the typed text.
  session->textChanged = true;
  session->flushEditors();
  EXPECT_EQ(session->readFileText("game.py"), "print('typed')\n");
  EXPECT_EQ(views.docs[second].text, "print('typed')\n");
  EXPECT_TRUE(session->edited);
  EXPECT_EQ(edits, 1);

  // A stroke in progress is not taken; the first flush after it is.
  views.docs[sprite].bytes = {'P', 'N', 'G', '-', 'n', 'e', 'w'};
  views.docs[sprite].meta = "";
  // The raised generation tells the session that the picture changed, while the editing flag holds
  // the change back. The number stays raised through the first flush, so the second one still
  // finds the stroke to take.
  ++views.docs[sprite].generation;
  views.docs[sprite].editing = true;
  session->flushEditors();
  EXPECT_EQ(session->readFileText("hero.png"), "PNG-old");
  views.docs[sprite].editing = false;
  session->flushEditors();
  EXPECT_EQ(session->readFileText("hero.png"), "PNG-new");
  bool found = false;
  EXPECT_EQ(session->readFileText("hero.meta.json", &found), "");
  EXPECT_TRUE(found);  // an empty metadata text still makes its file
  views.type(map, "tilemap v2\n");

  // No flush is called after typing in the tilemap, so finding "tilemap v2" on disk shows that
  // saveNow collects the panes' text itself.
  ASSERT_TRUE(session->saveNow());
  EXPECT_FALSE(session->edited);
  // The callback follows the edited flag, not each edit: one call when it went up at the first
  // flush, none for the picture and tilemap changes, and one when the save cleared it.
  EXPECT_EQ(edits, 2);
  EXPECT_EQ(session->saveState(), SaveState::saved);

  std::map<std::string, std::string> expected = {
      {".origin/hero.png", "origin"},         {"game.py", "print('typed')\n"}, {"helper.py", "x = 1\n"},
      {"hero.meta.json", ""},                 {"hero.png", "PNG-new"},         {"level.tilemap", "tilemap v2\n"},
      {"notes.md", "notes\n"},
  };
  std::map<std::string, std::string> onDisk = folderFiles(folder);
  // A save may rewrite the settings with a new stamp, so their exact text is not predicted. They
  // are taken out of the map before the comparison and checked just for the project's id.
  const std::string settings = onDisk["settings.keltoproj"];
  onDisk.erase("settings.keltoproj");
  EXPECT_EQ(onDisk, expected);
  EXPECT_NE(settings.find("fixture"), std::string::npos);

  // Opened again, the session holds exactly the bytes on disk.
  session.reset();
  // Has no panes, so the bytes compared below can come only from disk. Declared before the session
  // that points to it, so it is destroyed after that session.
  FakeViews none;
  std::unique_ptr<ProjectSession> again = openFolder(folder, &none);
  ASSERT_TRUE(again);
  for (const auto& [path, text] : expected) EXPECT_EQ(again->readFileText(path), text) << path;
  EXPECT_EQ(again->readFileText("settings.keltoproj"), settings);
  EXPECT_EQ(again->saveState(), SaveState::saved);
}

TEST(SessionProject, AFolderSaveWritesOnlyTheChangedFiles) {
  TempDir dir;
  const std::string folder = makeFixture(dir);
  std::unique_ptr<ProjectSession> session = openFolder(folder, nullptr);
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->writeFolder(folder, nullptr));  // the first write brings the settings' stamp up to date
  std::map<std::string, FolderEntry> before;
  for (const FolderEntry& e : listFolder(folder)) before[e.name] = e;
  // A save with nothing changed, placed between the recorded times and the edit. If it rewrote
  // files, their times would differ in the loop below.
  ASSERT_TRUE(session->writeFolder(folder, nullptr));
  session->setFile("helper.py", std::string("x = 2\n"));
  ASSERT_TRUE(session->writeFolder(folder, nullptr));
  for (const FolderEntry& e : listFolder(folder)) {
    // A folder's own time moves when a file inside it is replaced, so folders say nothing about
    // which files were written.
    if (e.isFolder) continue;
    // Seconds alone would hide a rewrite, since the whole test can run within one second. The
    // times must match for each file except helper.py, where they must differ.
    const bool same = e.modifiedSeconds == before[e.name].modifiedSeconds &&
                      e.modifiedNanoseconds == before[e.name].modifiedNanoseconds;
    EXPECT_EQ(same, e.name != "helper.py") << e.name;
  }
  EXPECT_EQ(textOf(folder + "/helper.py"), "x = 2\n");
}

TEST(SessionProject, AFileAnotherProgramChangedIsKeptBesideTheSessionsOwn) {
  TempDir dir;
  const std::string folder = makeFixture(dir);
  std::unique_ptr<ProjectSession> session = openFolder(folder, nullptr);
  ASSERT_TRUE(session);
  // Changed after the session read the folder, so the save finds bytes on disk that are neither
  // what it read nor what it is about to write.
  dir.write("Fixture/helper.py", "x = 'from the other program'\n");
  session->setFile("helper.py", std::string("x = 'typed in Kelto'\n"));
  ASSERT_TRUE(session->saveNow());
  EXPECT_EQ(textOf(folder + "/helper.py"), "x = 'from the other program'\n");
  EXPECT_EQ(textOf(folder + "/helper 2.py"), "x = 'typed in Kelto'\n");
  ASSERT_EQ(session->keptBoth.size(), 1u);
  EXPECT_EQ(session->keptBoth[0].writtenAs, "helper 2.py");
  // The session takes both versions in: the old name now holds the other program's text and the
  // new name its own. Without this the next save would meet the same conflict again.
  EXPECT_EQ(session->readFileText("helper.py"), "x = 'from the other program'\n");
  EXPECT_EQ(session->readFileText("helper 2.py"), "x = 'typed in Kelto'\n");
  // Both stay in the folder on the next saves.
  ASSERT_TRUE(session->saveNow());
  ASSERT_TRUE(session->writeFolder(folder, nullptr));
  EXPECT_TRUE(pathExists(folder + "/helper.py"));
  EXPECT_TRUE(pathExists(folder + "/helper 2.py"));
}

// The code pane typed in goes on with the session's own text under the name
// it was kept as, so the next saves never write it over the other program's.
TEST(SessionProject, TypingOnAfterAFileWasKeptBesideNeverWritesOverTheOtherProgramsVersion) {
  TempDir dir;
  ensureFolder(dir.path() + "/Game");
  dir.write("Game/settings.keltoproj", "{\"meta\": {\"projectID\": \"kept-both\"}}");
  dir.write("Game/main.py", "def update():\n    pass\n");
  const std::string folder = dir.path() + "/Game";
  std::string error;
  // Opened without openFolder, because this test types into the session's own workspace views and
  // not into fakes.
  std::unique_ptr<ProjectSession> session = ProjectSession::openPlace(folder, nullptr, nullptr, &error);
  ASSERT_TRUE(session) << error;
  session->save = [s = session.get()] { return s->writeTo(s->place, nullptr); };
  // The workspace gets a size and one tick before its panes are asked for, as the window would
  // give it.
  klu_chrome_resize(session->workspace, 1200, 800);
  session->tick(0);
  KLUView* code = nullptr;
  for (const PaneInfo& pane : session->panes())
    if (pane.viewKind == kCodeView && session->layoutTabs()[pane.paneId] == "main") code = pane.view;
  ASSERT_NE(code, nullptr);
  // The person types at the top of the pane; the window marks the text changed.
  double now = steadySeconds();
  auto typeAndWait = [&](const std::string& typed) {
    // Typing at position 0 puts each new line above the earlier ones, so the order of lines in the
    // file shows which edits reached it. After "# one" and "# two" the file starts with "# two".
    klu_view_set_selection(code, 0, 0);
    klu_view_insert_text(code, typed.data(), unsigned(typed.size()));
    session->textChanged = true;
    // The first tick notices the change and the second, 2.5 seconds later on the test's clock,
    // finds it settled and writes it. One tick alone would not show the wait.
    session->autosaveTick(now);
    now += 2.5;
    session->autosaveTick(now);
    session->pollEvents();
  };
  typeAndWait("# one\n");
  ASSERT_EQ(textOf(folder + "/main.py"), "# one\ndef update():\n    pass\n");

  // Starts from the text just saved and adds a line, so the file differs from what the session
  // last wrote there.
  const std::string theirs = "# the other program's line\n# one\ndef update():\n    pass\n";
  dir.write("Game/main.py", theirs);
  typeAndWait("# two\n");
  EXPECT_EQ(textOf(folder + "/main.py"), theirs);
  EXPECT_EQ(textOf(folder + "/main 2.py"), "# two\n# one\ndef update():\n    pass\n");

  // This is the step that matters: had the pane stayed on main.py, this text would now be aimed at
  // the other program's version.
  typeAndWait("# three\n");
  EXPECT_EQ(textOf(folder + "/main.py"), theirs);
  EXPECT_EQ(textOf(folder + "/main 2.py"), "# three\n# two\n# one\ndef update():\n    pass\n");
  // The pane shows the file its text went to.
  bool shown = false;
  for (const auto& [id, tab] : session->layoutTabs()) shown = shown || tab == "main 2";
  EXPECT_TRUE(shown);
  EXPECT_EQ(session->readFileText("main.py"), theirs);
}

TEST(SessionProject, APackageAnotherProgramChangedIsKeptBesideTheNewOne) {
  TempDir dir;
  const std::string folder = makeFixture(dir);
  PackageResult packed;
  ASSERT_TRUE(packageBeside(folder, packed));
  std::unique_ptr<ProjectSession> session = openFolder(packed.path, nullptr);
  ASSERT_TRUE(session);
  // Lands on the package the session was opened from. The bytes are not a package at all, so the
  // save has to keep them without being able to read them.
  dir.write("Fixture.kelto", "another program's bytes");
  session->setFile("helper.py", std::string("x = 3\n"));
  ASSERT_TRUE(session->saveNow());
  EXPECT_EQ(textOf(packed.path), "another program's bytes");
  // The session moves to the file it wrote, and the save hook reads that place on its next call.
  // The second save below therefore stays at "Fixture 2.kelto" and does not go on to a third name.
  EXPECT_EQ(session->place, dir.path() + "/Fixture 2.kelto");
  std::unique_ptr<ProjectSession> reopened = openFolder(session->place, nullptr);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->readFileText("helper.py"), "x = 3\n");
  // Saving again writes the new place in place.
  session->setFile("helper.py", std::string("x = 4\n"));
  ASSERT_TRUE(session->saveNow());
  EXPECT_EQ(session->place, dir.path() + "/Fixture 2.kelto");
}

TEST(SessionProject, DroppedFilesLeaveTheFolderAndRenamesAreNotRecycled) {
  TempDir dir;
  const std::string folder = makeFixture(dir);
  std::unique_ptr<ProjectSession> session = openFolder(folder, nullptr);
  ASSERT_TRUE(session);
  std::vector<std::string> recycled;
  // Replaces the hook from openFolder to note each path handed over, while still removing the file
  // so that the save can go on.
  session->recycleFile = [&](const std::string& path) {
    recycled.push_back(path);
    return removeFile(path);
  };
  // Null data removes the file from the session only; the file on disk goes at the next save.
  klu_game_set_file(session->game, "notes.md", nullptr, 0);  // deleted
  session->setFile("readme.md", std::string("x = 1\n"));
  std::vector<uint8_t> helper;
  session->readFileBytes("helper.py", helper);
  klu_game_set_file(session->game, "helper.py", nullptr, 0);
  // The session is never told of a rename. It sees helper.py dropped and a new name holding the
  // same bytes, so the old file can go without being recycled, as its content lives on.
  session->setFile("helpers.py", helper.data(), helper.size());  // renamed
  // Differs from what the session read, so dropping the file from the project must not take the
  // other program's text off the disk.
  dir.write("Fixture/level.tilemap", "changed on disk\n");
  klu_game_set_file(session->game, "level.tilemap", nullptr, 0);  // dropped, but changed outside
  ASSERT_TRUE(session->saveNow());
  EXPECT_EQ(recycled, std::vector<std::string>{folder + "/notes.md"});
  EXPECT_FALSE(pathExists(folder + "/helper.py"));
  EXPECT_FALSE(pathExists(folder + "/notes.md"));
  EXPECT_EQ(textOf(folder + "/helpers.py"), "x = 1\n");
  EXPECT_EQ(textOf(folder + "/level.tilemap"), "changed on disk\n");
  EXPECT_EQ(textOf(folder + "/.origin/hero.png"), "origin");
}

TEST(SessionProject, AFailedSaveLeavesEveryOldFileWholeAndRetriesLater) {
  TempDir dir;
  const std::string folder = makeFixture(dir);
  std::unique_ptr<ProjectSession> session = openFolder(folder, nullptr);
  ASSERT_TRUE(session);
  // Brings the settings up to date first, so the save that fails below has only the three edited
  // scripts to write.
  ASSERT_TRUE(session->writeFolder(folder, nullptr));
  const std::map<std::string, std::string> before = folderFiles(folder);
  int failures = 0;
  session->onSaveFailed = [&] { ++failures; };
  // Read-only files do not stop a rename on Linux (and tests may run as root):
  // a folder where the ".saving" file goes does.
  ensureFolder(folder + "/helper.py.saving");
  // The names are chosen for their order: game.py is written before the blocked helper.py, and
  // zzz.py comes after it. One save thus shows a finished, a failed and an untried file.
  session->setFile("game.py", std::string("print('a')\n"));
  session->setFile("helper.py", std::string("x = 9\n"));
  session->setFile("zzz.py", std::string("z\n"));
  EXPECT_FALSE(session->saveNow());
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(session->edited);
  std::map<std::string, std::string> after = folderFiles(folder);
  EXPECT_EQ(after["helper.py"], before.at("helper.py"));
  EXPECT_EQ(after["game.py"], "print('a')\n");  // written whole before the failure
  EXPECT_EQ(after.count("zzz.py"), 0u);        // later files wait for the next save
  // Not retried by the autosave for 5 s; saveNow does not wait.
  const double now = steadySeconds();
  EXPECT_FALSE(session->autosave.due(now + 1));
  EXPECT_TRUE(session->autosave.due(now + 5.1));
  removeEmptyFolder(folder + "/helper.py.saving");
  EXPECT_TRUE(session->saveNow());
  EXPECT_FALSE(session->edited);
  EXPECT_EQ(textOf(folder + "/helper.py"), "x = 9\n");
  EXPECT_EQ(textOf(folder + "/zzz.py"), "z\n");
}

TEST(SessionProject, SaveAsTakesThePlaceOnlyOnSuccess) {
  TempDir dir;
  const std::string folder = makeFixture(dir);
  std::vector<uint8_t> package;
  PackageResult result;
  ASSERT_TRUE(makePackage(folder, package, result));
  std::unique_ptr<ProjectSession> session = ProjectSession::open(package, "", "New Game", nullptr, nullptr);
  ASSERT_TRUE(session);
  // Opened from bytes with an empty place, so there is nowhere to save to. The state stays noPlace
  // after an edit too.
  EXPECT_EQ(session->saveState(), SaveState::noPlace);
  session->setFile("helper.py", std::string("x = 5\n"));
  EXPECT_EQ(session->saveState(), SaveState::noPlace);
  std::string error;
  // The parent folder does not exist and is not created, so the write fails. The place stays empty
  // and the edits stay pending for another try.
  EXPECT_FALSE(session->saveAs(dir.path() + "/missing/Game.kelto", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(session->place, "");
  EXPECT_TRUE(session->edited);
  ASSERT_TRUE(session->saveAs(dir.path() + "/Game.kelto", &error)) << error;
  EXPECT_EQ(session->place, dir.path() + "/Game.kelto");
  EXPECT_FALSE(session->edited);
  EXPECT_EQ(session->saveState(), SaveState::saved);
  std::unique_ptr<ProjectSession> reopened = openFolder(session->place, nullptr);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->readFileText("helper.py"), "x = 5\n");
  // No bytes, or bytes that are no package, give a null session.
  EXPECT_FALSE(ProjectSession::open({}, "", "x", nullptr, nullptr));
  EXPECT_FALSE(ProjectSession::open({'n', 'o'}, "", "x", nullptr, nullptr));
}

TEST(SessionProject, PathsAndFileServices) {
  EXPECT_EQ(moduleName("main.py"), "main");
  // Only a full ".py" ending is cut, so ".pyc" stays.
  EXPECT_EQ(moduleName("a.pyc"), "a.pyc");
  // The dot belongs to the folder name, not to the last part of the path, so nothing is stripped.
  EXPECT_EQ(stripExtension("a.b/c"), "a.b/c");
  EXPECT_EQ(stripExtension("sprites/hero.png"), "sprites/hero");
  EXPECT_EQ(fileStem("sprites/hero.png"), "hero");
  TempDir dir;
  std::unique_ptr<ProjectSession> session = openFolder(makeFixture(dir), nullptr);
  ASSERT_TRUE(session);
  session->setFile("sub/deep.py", std::string("d"));
  // Scripts in subfolders are left out: sub/deep.py was just added and does not appear.
  EXPECT_EQ(session->scriptList(), "game.py\nhelper.py");
  EXPECT_EQ(session->resolveFilePath("helper"), "helper.py");
  EXPECT_EQ(session->resolveFilePath("hero"), "hero.png");  // hero.meta.json strips to hero.meta
  EXPECT_EQ(session->resolveFilePath("level"), "level.tilemap");
  // A name that matches no file is taken as a script's.
  EXPECT_EQ(session->resolveFilePath("nothing"), "nothing.py");
  EXPECT_EQ(session->topLevelFiles().count("sub/deep.py"), 0u);
  // The settings text replaced only when it differs.
  const bool was = session->edited;
  session->setSettingsText(session->readFileText("settings.keltoproj"));
  EXPECT_EQ(session->edited, was);
  EXPECT_FALSE(session->runWorkspaceCommand("no.such-command"));
}

}  // namespace
}  // namespace klshell

namespace klshell {
namespace {

TEST(SessionProject, WritingIntoAnotherFolderTakesOutNothingThatWasThere) {
  TempDir dir;
  const std::string folder = makeFixture(dir);
  std::unique_ptr<ProjectSession> session = openFolder(folder, nullptr);
  ASSERT_TRUE(session);
  const std::string other = dir.path() + "/Other";
  ensureFolder(other);
  dir.write("Other/keep.txt", "someone's file\n");
  dir.write("Other/helper.py", "their helper\n");
  int recycled = 0;
  // Counts the calls and returns false through the comma operator, so no file would be reported as
  // recycled even if the hook were called.
  session->recycleFile = [&](const std::string&) { return ++recycled, false; };
  ASSERT_TRUE(session->writeFolder(other, nullptr));
  EXPECT_EQ(recycled, 0);
  EXPECT_EQ(textOf(other + "/keep.txt"), "someone's file\n");
  // The target folder already has a different helper.py that this session never read, so the
  // session's copy goes beside it under a numbered name.
  EXPECT_EQ(textOf(other + "/helper.py"), "their helper\n");
  EXPECT_EQ(textOf(other + "/helper 2.py"), "x = 1\n");
  EXPECT_EQ(textOf(other + "/game.py"), "import helper\nprint(helper.x)\n");
}

}  // namespace
}  // namespace klshell
