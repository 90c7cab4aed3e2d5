// The home's project actions against the files on disk: projects started
// from the shipped catalogue carry their origin and a fresh id and touch no
// folder, copies get a new id and leave dot-files and subfolders behind, a
// failed trash or a taken name leaves everything where it was and says so,
// and the events are taken 64 at a time.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/library/home_catalogue_projects.h"
#include "shells/desktop/library/home_library.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/session/session_unsaved_store.h"
#include "tests/shells/desktop/library/home_library_double.h"
#include "shells/desktop/library/library_listing.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/library/recent_projects.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/klu_views.h"
#include "ui/home/home_view.h"

namespace klshell {
namespace {

std::string shippedResources() {
  std::string program = test::keltoProgram();
  // The resources folder lies beside the program, so a program at /build/app gives
  // /build/resources.
  return program.substr(0, program.rfind('/')) + "/resources";
}

// A file of a package, read through the core; empty when absent.
std::string packageFile(const std::vector<uint8_t>& package, const char* name) {
  KLUGame* game = klu_game_create();
  std::string out;
  // A package that does not open and a file that is missing both give an empty string. Tests that
  // compare two results therefore check somewhere that one of them is not empty.
  if (klu_game_open(game, "", package.data(), unsigned(package.size()))) {
    int size = 0;
    if (const uint8_t* bytes = klu_game_file(game, name, &size))
      out.assign(reinterpret_cast<const char*>(bytes), size_t(size));
  }
  // The bytes were copied into out before this, as the pointer came from the game being destroyed.
  klu_game_destroy(game);
  return out;
}

// Takes a dotted path such as meta.projectID. Text that does not parse gives the same empty string
// as a missing key.
std::string jsonAt(const std::string& text, const char* path) {
  JsonValue v;
  return parseJson(text.data(), text.size(), v) ? jsonString(v, path, "") : std::string();
}

void writeText(const std::string& path, const std::string& text) {
  // The assertion leaves this helper only; the calling test is marked as failed but runs on.
  ASSERT_TRUE(writeFileSafely(path, text.data(), text.size(), nullptr)) << path;
}

TEST(HomeCatalogueProjects, OriginRecordsAndTitles) {
  Catalogues c;
  c.games = {{"Cave", "Cave\tRun", "", "", "1.2", "MIT", ""}, {"Plain", "", "", "", "", "", ""}};
  c.starters = {{"StarterBlank", "Blank", "", "", "", "CC0", ""}};
  c.snippets = {{"grid", "Grid \"moves\" \\", "", "input", "", "", ""}};
  struct Case {
    int kind;
    const char* id;
    const char* origin;
    // The origin has its keys in alphabetical order, leaves out empty fields and drops the tab
    // that the title keeps. For a game without a title the origin falls back to the id while the
    // title stays empty, and an unknown id stands for both. Kind 3 has no origin, yet its title is
    // still found among the starters.
    const char* title;
  } cases[] = {
      {1, "Cave", R"({"id":"Cave","kind":"sample","licence":"MIT","title":"CaveRun","version":"1.2"})", "Cave\tRun"},
      {1, "Plain", R"({"id":"Plain","kind":"sample","title":"Plain"})", ""},
      {0, "StarterBlank", R"({"id":"StarterBlank","kind":"starter","licence":"CC0","title":"Blank"})", "Blank"},
      {2, "grid", R"({"id":"grid","kind":"snippet","title":"Grid \"moves\" \\"})", "Grid \"moves\" \\"},
      {1, "Unknown", R"({"id":"Unknown","kind":"sample","title":"Unknown"})", "Unknown"},
      {3, "StarterBlank", "", "Blank"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    EXPECT_EQ(catalogueOrigin(c, k.kind, k.id), k.origin);
    EXPECT_EQ(catalogueTitle(c, k.kind, k.id), k.title);
  }
  // Quotes and backslashes are escaped, the newline and the 0x01 are dropped, and the two UTF-8
  // bytes of the accented letter pass unchanged.
  EXPECT_EQ(quoteJsonString("a\"b\\c\n\x01\xc3\xa9"), "\"a\\\"b\\\\c\xc3\xa9\"");
}

TEST(HomeCatalogueProjects, TheSettingsFileOfAFolderStandsForTheFolder) {
  klu::testing::TempDir dir;
  // The name is matched whatever its case, but as a whole, so "my settings.keltoproj" stays a file
  // of its own. None of these paths exists on disk, so the answer must not depend on finding them.
  EXPECT_EQ(projectPlaceOf(dir.path() + "/Cave/Settings.KeltoProj"), dir.path() + "/Cave");
  EXPECT_EQ(projectPlaceOf(dir.path() + "/Cave.kelto"), dir.path() + "/Cave.kelto");
  EXPECT_EQ(projectPlaceOf(dir.path() + "/my settings.keltoproj"), dir.path() + "/my settings.keltoproj");
}

TEST(HomeCatalogueProjects, AFolderCopyTakesItsFilesAndOriginButNoDotFilesOrSubfolders) {
  klu::testing::TempDir dir;
  const std::string source = dir.path() + "/Cave", library = dir.path() + "/library";
  // The .origin folder is the exception to both rules: it is a subfolder with a dot name and is
  // copied all the same, including the dot-file inside it.
  ASSERT_TRUE(ensureFolder(source + "/.origin"));
  ASSERT_TRUE(ensureFolder(source + "/art"));
  writeText(source + "/settings.keltoproj", R"({"meta":{"projectID":"OLD-ID","revision":7}})");
  writeText(source + "/main.py", "def update():\n    pass\n");
  writeText(source + "/.credits.json", "{}");
  writeText(source + "/art/hero.png", "png");
  writeText(source + "/.origin/main.py", "old");
  writeText(source + "/.origin/.seen", "1");
  std::string error;
  ASSERT_TRUE(duplicateProject(library, source, "Cave copy", &error)) << error;
  const std::string copy = library + "/Cave copy";
  EXPECT_EQ(test::readText(copy + "/main.py"), "def update():\n    pass\n");
  EXPECT_EQ(test::readText(copy + "/.origin/main.py"), "old");
  EXPECT_EQ(test::readText(copy + "/.origin/.seen"), "1");
  EXPECT_FALSE(pathExists(copy + "/.credits.json"));
  EXPECT_FALSE(pathExists(copy + "/art"));
  const std::string id = jsonAt(test::readText(copy + "/settings.keltoproj"), "meta.projectID");
  // 36 characters is the length of a UUID in text: 32 hex digits and 4 hyphens.
  EXPECT_EQ(id.size(), 36u);
  EXPECT_NE(id, "OLD-ID");
  // The same request again must succeed under the next free name instead of failing or
  // overwriting.
  ASSERT_TRUE(duplicateProject(library, source, "Cave copy", &error)) << error;
  EXPECT_TRUE(isDirectory(library + "/Cave copy 2")) << "never over the first copy";
}

TEST(HomeCatalogueProjects, APackageCopyGetsANewIdAndAForeignFileIsRefused) {
  klu::testing::TempDir dir;
  const std::string library = dir.path() + "/library";
  std::vector<uint8_t> blank;
  ASSERT_TRUE(readWholeFile(shippedResources() + "/StarterBlank.kelto", blank));
  ASSERT_TRUE(writeFileSafely(dir.path() + "/Moon.kelto", blank.data(), blank.size(), nullptr));
  std::string error;
  ASSERT_TRUE(duplicateProject(library, dir.path() + "/Moon.kelto", "Moon copy", &error)) << error;
  std::vector<uint8_t> copy;
  ASSERT_TRUE(readWholeFile(library + "/Moon copy.kelto", copy));
  // The id is read from the settings inside each package, since a package copy has to be changed
  // within and can't just be a copy of the bytes.
  const std::string before = jsonAt(packageFile(blank, "settings.keltoproj"), "meta.projectID");
  const std::string after = jsonAt(packageFile(copy, "settings.keltoproj"), "meta.projectID");
  EXPECT_FALSE(after.empty());
  EXPECT_NE(after, before);
  EXPECT_EQ(packageFile(copy, "main.py"), packageFile(blank, "main.py"));

  writeText(dir.path() + "/notes.kelto", "just text");
  // The three refusals below have a message each, so a person can tell a foreign file from one
  // that can't be read and from a projects folder that can't be made.
  EXPECT_FALSE(duplicateProject(library, dir.path() + "/notes.kelto", "Notes", &error));
  EXPECT_EQ(error, "That is not a Kelto project.");
  EXPECT_FALSE(duplicateProject(library, dir.path() + "/gone.kelto", "Gone", &error));
  EXPECT_EQ(error, "That project could not be read.");
  writeText(dir.path() + "/file", "x");
  // The parent of this library is a plain file, so no folder can be created under it. The project
  // itself is good, which leaves the folder as the only reason to refuse.
  EXPECT_FALSE(duplicateProject(dir.path() + "/file/library", dir.path() + "/Moon.kelto", "Moon", &error));
  EXPECT_EQ(error, "The projects folder could not be made.");
}

// The home library over the shipped catalogue, with the blank starter at hand.
struct Home : test::HomeDouble {
  std::vector<uint8_t> blank;  // the shipped blank starter

  // The result of the read is not checked here; a failed read leaves blank empty, and putProject
  // then returns false.
  Home() : HomeDouble(shippedResources()) { readWholeFile(shippedResources() + "/StarterBlank.kelto", blank); }
  // The blank starter as a package of the projects folder.
  bool putProject(const std::string& fileName) {
    // Makes the projects folder on first use. Tests that never call this can check that the folder
    // was not created by the action itself.
    return !blank.empty() && ensureFolder(library) &&
           writeFileSafely(library + "/" + fileName, blank.data(), blank.size(), nullptr);
  }
};

TEST(HomeLibraryActions, AStarterBecomesANewUnsavedProjectWithItsOrigin) {
  Home h;
  // Three requests wait for one pump: a named project, one without a name, which becomes "My
  // Game", and an unknown game. The pump counts all three although the last is refused.
  h.post(klu::home::kEventCreate, 0, "StarterBlank", R"({"name":"Robot Run"})");
  h.post(klu::home::kEventCreate, 0, "StarterBlank", "");
  h.post(klu::home::kEventCreate, 1, "NoSuchGame", "");
  EXPECT_EQ(h.home->pumpEvents(), 3);
  ASSERT_EQ(h.shown.size(), 2u);
  EXPECT_EQ(h.shown[0], "Robot Run");
  EXPECT_EQ(h.shown[1], "My Game");
  const std::string settings = packageFile(h.shownPackages[0], "settings.keltoproj");
  EXPECT_EQ(jsonAt(settings, "meta.origin.kind"), "starter");
  EXPECT_EQ(jsonAt(settings, "meta.origin.id"), "StarterBlank");
  std::vector<uint8_t> shipped;
  ASSERT_TRUE(readWholeFile(shippedResources() + "/StarterBlank.kelto", shipped));
  const std::string id0 = jsonAt(settings, "meta.projectID");
  const std::string id1 = jsonAt(packageFile(h.shownPackages[1], "settings.keltoproj"), "meta.projectID");
  // The new id must differ from the one in the shipped package as well as from that of the next
  // project made from it, or two projects would share one identity.
  EXPECT_NE(id0, jsonAt(packageFile(shipped, "settings.keltoproj"), "meta.projectID"));
  EXPECT_NE(id0, id1);
  ASSERT_TRUE(h.current);
  // The second project took the place of the first, so the open one carries the second id.
  EXPECT_EQ(h.current->projectId, id1);
  EXPECT_TRUE(h.current->place.empty()) << "a new project has no place";
  EXPECT_FALSE(pathExists(h.library)) << "nothing is written into the projects folder";
  EXPECT_EQ(h.told, std::vector<std::string>{"\u201cNoSuchGame\u201d is not among this app's projects."});
  ASSERT_EQ(h.home->performed.size(), 3u);
  // A refused request is still recorded with its id and kind, here 1 for a game.
  EXPECT_EQ(h.home->performed[2].id, "NoSuchGame");
  EXPECT_EQ(h.home->performed[2].value, 1);
  EXPECT_FALSE(h.home->performed[2].fromSheet);
  h.home->refresh();
  ASSERT_FALSE(h.home->rows.empty());
  EXPECT_EQ(h.home->rows[0].id, "unsaved:" + id1) << "the open unsaved project leads the list";
}

TEST(HomeLibraryActions, AFailedTrashOrATakenNameLeavesEverythingAsItWas) {
  Home h;
  const std::vector<uint8_t>& blank = h.blank;
  for (const char* name : {"Space.kelto", "Moon.kelto"}) ASSERT_TRUE(h.putProject(name));
  // Put among the recents so the failed delete has an entry it could wrongly remove.
  addRecent(&h.prefs, h.library + "/Space.kelto");
  h.home->refresh();
  const std::string space = h.keyOf("Space");
  ASSERT_FALSE(space.empty());
  h.trashWorks = false;
  // Both requests use the same key in one pump, so the failed delete must leave the row usable for
  // the rename after it. The messages come in the order of the requests.
  h.post(klu::home::kEventDelete, 0, space, "");
  h.post(klu::home::kEventRename, 0, space, "Moon");
  h.home->pumpEvents();
  EXPECT_TRUE(pathExists(h.library + "/Space.kelto"));
  EXPECT_EQ(loadRecents(&h.prefs), std::vector<std::string>{h.library + "/Space.kelto"}) << "still recent";
  EXPECT_EQ(h.keyOf("Space"), space) << "still listed";
  EXPECT_EQ(h.told, (std::vector<std::string>{
                        "The project could not be moved to the trash: the trash refused it.",
                        "\u201cMoon\u201d can't be used: another project has that name, or the system refuses it."}));
  std::vector<uint8_t> moon;
  // The bytes are compared and not just the path, because an overwritten Moon would still exist.
  ASSERT_TRUE(readWholeFile(h.library + "/Moon.kelto", moon));
  EXPECT_EQ(moon, blank) << "never overwritten";

  h.trashWorks = true;
  h.post(klu::home::kEventDelete, 0, space, "");
  h.home->pumpEvents();
  // With the trash working, the same delete also takes the project out of the recents.
  EXPECT_TRUE(loadRecents(&h.prefs).empty());
}

TEST(HomeLibraryActions, TheOpenProjectFollowsARenameAndIsClosedBeforeItIsDeleted) {
  Home h;
  ASSERT_TRUE(h.putProject("Space.kelto"));
  addRecent(&h.prefs, h.library + "/Space.kelto");
  h.home->refresh();
  ASSERT_TRUE(h.openHere(h.library + "/Space.kelto"));
  // Kept to compare later: the key is tied to the path, so after the rename this one no longer
  // names the row.
  const std::string oldKey = h.keyOf("Space");
  h.post(klu::home::kEventRename, 0, oldKey, "Moon");
  h.home->pumpEvents();
  ASSERT_TRUE(pathExists(h.library + "/Moon.kelto"));
  EXPECT_FALSE(pathExists(h.library + "/Space.kelto"));
  ASSERT_TRUE(h.current) << "still open";
  // The open session has to move along with its file; with the old place its next save would bring
  // Space.kelto back.
  EXPECT_EQ(h.current->place, h.library + "/Moon.kelto");
  EXPECT_EQ(h.current->name, "Moon");
  EXPECT_EQ(loadRecents(&h.prefs), std::vector<std::string>{h.library + "/Moon.kelto"});
  EXPECT_NE(h.keyOf("Moon"), oldKey) << "the row's id follows the path";
  // Its next save goes to the new place.
  h.current->setFile("notes.md", std::string("moved"));
  std::string error;
  ASSERT_TRUE(h.current->writeTo(h.current->place, &error)) << error;
  // An entry here would mean the save took the file at the new place for someone else's change and
  // kept both versions.
  EXPECT_TRUE(h.current->keptBoth.empty()) << "the renamed file is the one it read, not another program's";
  std::vector<uint8_t> saved;
  ASSERT_TRUE(readWholeFile(h.library + "/Moon.kelto", saved));
  EXPECT_EQ(packageFile(saved, "notes.md"), "moved");
  EXPECT_FALSE(pathExists(h.library + "/Space.kelto"));

  // The key is looked up afresh, as the rename changed it.
  h.post(klu::home::kEventDelete, 0, h.keyOf("Moon"), "");
  h.home->pumpEvents();
  EXPECT_EQ(h.told, std::vector<std::string>{"closed " + h.library + "/Moon.kelto"});
  // Closing must come before the trash, so that the open session does not hold a file that is
  // being moved away.
  EXPECT_FALSE(h.trashedWhileOpen);
  EXPECT_FALSE(h.current);
  ASSERT_TRUE(h.putProject("Sun.kelto"));
  ASSERT_TRUE(h.putProject("Other.kelto"));
  ASSERT_TRUE(h.openHere(h.library + "/Other.kelto"));
  h.home->refresh();
  h.post(klu::home::kEventDelete, 0, h.keyOf("Sun"), "");
  h.home->pumpEvents();
  // Still the one message from before: deleting Sun must neither close nor ask about Other, which
  // is open.
  EXPECT_EQ(h.told.size(), 1u) << "another project stays open";
  EXPECT_TRUE(h.current);
}

TEST(HomeLibraryActions, TheOpenProjectIsAskedBeforeAnotherTakesItsPlace) {
  Home h;
  for (const char* name : {"Space.kelto", "Moon.kelto"}) ASSERT_TRUE(h.putProject(name));
  h.home->refresh();
  ASSERT_TRUE(h.openHere(h.library + "/Space.kelto"));
  // The person refuses to close, so whatever would replace the open project has to stop.
  h.mayClose = false;
  h.post(klu::home::kEventOpen, 0, h.keyOf("Space"), "");
  h.post(klu::home::kEventOpen, 0, h.keyOf("Moon"), "");
  h.post(klu::home::kEventCreate, 0, "StarterBlank", "");
  h.home->pumpEvents();
  // Opening the project that is already open only goes back to it without a question. The other
  // two requests would replace it, so each asks once.
  EXPECT_EQ(h.asked, (std::vector<std::string>{"back", "may close?", "may close?"}));
  EXPECT_TRUE(h.shown.empty()) << "the person kept the open project";
  h.mayClose = true;
  h.post(klu::home::kEventOpen, 0, h.keyOf("Moon"), "");
  h.home->pumpEvents();
  EXPECT_EQ(h.shown, std::vector<std::string>{h.library + "/Moon.kelto"});
  // Moon alone is listed: the open that was turned down added nothing, and neither did the helper
  // that opened Space.
  EXPECT_EQ(loadRecents(&h.prefs), std::vector<std::string>{h.library + "/Moon.kelto"});
}

TEST(HomeLibraryActions, OpeningAFileThatIsNoProjectSaysSoOnce) {
  Home h;
  writeText(h.dir.path() + "/notes.kelto", "just text");
  ASSERT_TRUE(h.putProject("Moon.kelto"));
  // A failed open must leave no trace but the one message: nothing shown and nothing added to the
  // recents.
  EXPECT_FALSE(h.home->open(h.dir.path() + "/notes.kelto"));
  EXPECT_EQ(h.told, std::vector<std::string>{"\u201c" + h.dir.path() +
                                              "/notes.kelto\u201d could not be opened as a Kelto project."});
  EXPECT_TRUE(h.shown.empty());
  EXPECT_TRUE(loadRecents(&h.prefs).empty());
  // A folder's settings file opens its folder.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(readWholeFile(h.library + "/Moon.kelto", bytes));
  PackageResult unpacked;
  // Unpacking the package gives a real project folder to open.
  ASSERT_TRUE(unpackPackage(bytes, h.dir.path() + "/Cave", unpacked)) << unpacked.error;
  EXPECT_TRUE(h.home->open(h.dir.path() + "/Cave/SETTINGS.keltoproj"));
  EXPECT_EQ(h.shown, std::vector<std::string>{h.dir.path() + "/Cave"});
  // The recents keep the folder, not the settings file that was picked, so opening it either way
  // leads to the same entry.
  EXPECT_EQ(loadRecents(&h.prefs), std::vector<std::string>{h.dir.path() + "/Cave"});
}

TEST(HomeLibraryActions, LocatingAMissingProjectKeepsItsPlaceAmongTheRecents) {
  Home h;
  const std::vector<uint8_t>& blank = h.blank;
  // The newest entry goes first, so the order becomes Last, Gone, Found. Gone sits in the middle,
  // where a replacement put at either end would show.
  addRecent(&h.prefs, h.dir.path() + "/Found.kelto");
  addRecent(&h.prefs, h.dir.path() + "/Gone.kelto");
  addRecent(&h.prefs, h.dir.path() + "/Last.kelto");
  h.home->refresh();
  const std::string gone = h.keyOf("Gone");
  ASSERT_FALSE(gone.empty());
  // No file is picked yet, which is how the double plays a cancelled dialog.
  h.post(klu::home::kEventLocate, 0, gone, "");
  h.home->pumpEvents();
  EXPECT_EQ(loadRecents(&h.prefs).size(), 3u) << "a cancelled dialog changes nothing";
  ASSERT_TRUE(writeFileSafely(h.dir.path() + "/Moved.kelto", blank.data(), blank.size(), nullptr));
  h.picked = h.dir.path() + "/Moved.kelto";
  h.post(klu::home::kEventLocate, 0, gone, "");
  h.home->pumpEvents();
  // Moved stands exactly where Gone was; adding it as a new recent would have put it before Last.
  EXPECT_EQ(loadRecents(&h.prefs),
            (std::vector<std::string>{h.dir.path() + "/Last.kelto", h.dir.path() + "/Moved.kelto",
                                      h.dir.path() + "/Found.kelto"}));
  EXPECT_TRUE(h.shown.empty()) << "locating opens nothing";
}

TEST(HomeLibraryActions, EventsAreTakenSixtyFourAViewAPass) {
  Home h;
  // The key belongs to no row, so these requests serve only to fill the queue past one pass.
  for (int i = 0; i < 100; ++i) h.post(klu::home::kEventRemoveRecent, 0, "unknown", "");
  h.postOnSheet(klu::home::kEventCancelSave, 0, "");
  // One call goes on until both queues are empty. The first pass takes 64 from the home, at 0 to
  // 63, and one from the sheet, at 64; the next takes the 36 left, at 65 to 100.
  EXPECT_EQ(h.home->pumpEvents(), 101);
  ASSERT_EQ(h.home->performed.size(), 101u);
  EXPECT_TRUE(h.home->performed[64].fromSheet) << "the sheet's events come after the home's 64 of the first pass";
  EXPECT_FALSE(h.home->performed[65].fromSheet);
  EXPECT_EQ(h.home->pumpEvents(), 0);
}

TEST(HomeLibraryActions, AnUnsavedProjectIsCopiedIntoTheProjectsFolder) {
  Home h;
  h.post(klu::home::kEventCreate, 0, "StarterBlank", R"({"name":"Moon"})");
  h.home->pumpEvents();
  h.home->refresh();  // as the window does when it shows the home again
  const std::string moon = h.keyOf("Moon");
  // An unsaved project has no path, so its row is keyed by its project id.
  ASSERT_EQ(moon, "unsaved:" + h.current->projectId);
  // The edit exists only in the open session, so the copy must be made from there to contain it.
  h.current->setFile("notes.md", std::string("open edit"));
  h.post(klu::home::kEventDuplicate, 0, moon, "Moon copy");
  h.home->pumpEvents();
  std::vector<uint8_t> copy;
  ASSERT_TRUE(readWholeFile(h.library + "/Moon copy.kelto", copy));
  const std::string id = jsonAt(packageFile(copy, "settings.keltoproj"), "meta.projectID");
  EXPECT_FALSE(id.empty());
  // The copy has an id of its own, or it would count as the same project as the unsaved one.
  EXPECT_NE("unsaved:" + id, moon);
  EXPECT_EQ(packageFile(copy, "notes.md"), "open edit") << "the open project's own files";
  EXPECT_EQ(h.keyOf("Moon"), moon) << "the unsaved project stays as it was";
  EXPECT_TRUE(h.told.empty()) << h.told.front();
}

TEST(HomeLibraryActions, DiscardingTheOpenUnsavedProjectClosesItAndForgetsIt) {
  Home h;
  h.post(klu::home::kEventCreate, 0, "StarterBlank", R"({"name":"Moon"})");
  h.home->pumpEvents();
  const std::string moon = "unsaved:" + h.current->projectId;
  // A new project without an edit is not in the unsaved store, so merely starting one leaves
  // nothing behind.
  EXPECT_FALSE(findUnsavedProject(h.prefsFolder + "/Unsaved", h.current->projectId, nullptr)) << "untouched";
  // The edit puts the project into the store, which gives the discard both an open session and a
  // stored copy to remove.
  h.editAndKeep();
  h.post(klu::home::kEventDiscard, 0, moon, "");
  h.home->pumpEvents();
  EXPECT_FALSE(h.current);
  EXPECT_TRUE(listUnsavedProjects(h.prefsFolder + "/Unsaved").empty());
  EXPECT_TRUE(h.keyOf("Moon").empty());
}

TEST(HomeLibraryActions, TheSaveSheetWritesTheOpenProjectIntoTheProjectsFolder) {
  Home h;
  const std::vector<uint8_t>& blank = h.blank;
  ASSERT_TRUE(h.putProject("Moon.kelto"));
  // Creating Sun replaces Moon as the open project, so from then on Moon lives in the unsaved
  // store alone.
  for (const char* name : {R"({"name":"Moon"})", R"({"name":"Sun"})"}) {
    h.post(klu::home::kEventCreate, 0, "StarterBlank", name);
    h.home->pumpEvents();
    h.editAndKeep();
  }
  h.home->refresh();
  const std::string moon = h.keyOf("Moon"), sun = h.keyOf("Sun");
  // The first 8 characters are "unsaved:". Moon.kelto in the projects folder has the same name, so
  // this makes sure the key is that of the unsaved project.
  ASSERT_EQ(moon.compare(0, 8, "unsaved:"), 0);
  ASSERT_EQ(sun, "unsaved:" + h.current->projectId);

  h.postOnSheet(klu::home::kEventSave, 0, "Nowhere");  // no sheet open: nothing
  h.home->pumpEvents();
  EXPECT_FALSE(pathExists(h.library + "/Nowhere.kelto"));
  h.post(klu::home::kEventSave, 0, moon, "");  // reopens Moon from the store first
  h.home->pumpEvents();
  ASSERT_TRUE(h.current);
  EXPECT_EQ(h.current->name, "Moon");
  EXPECT_TRUE(h.home->saveSheetOpen);
  // The sheet starts with the project's own name and with the folder choice allowed but not
  // ticked.
  EXPECT_EQ(h.sheetView().saveName, "Moon");
  EXPECT_TRUE(h.sheetView().folderAllowed);
  EXPECT_FALSE(h.sheetView().saveAsFolder);
  // Edited while the sheet is open, so the save has to take the files as they are at that moment
  // and not as they were when it opened.
  h.current->setFile("notes.md", std::string("before the save"));
  h.postOnSheet(klu::home::kEventSave, 0, "Moon");
  h.home->pumpEvents();
  EXPECT_FALSE(h.home->saveSheetOpen);
  std::vector<uint8_t> moonBytes, saved;
  // The name Moon is taken in the projects folder, so the save goes to "Moon 2" and the session
  // takes on that place and name.
  ASSERT_TRUE(readWholeFile(h.library + "/Moon.kelto", moonBytes));
  EXPECT_EQ(moonBytes, blank) << "the project there is never replaced";
  ASSERT_TRUE(readWholeFile(h.library + "/Moon 2.kelto", saved));
  EXPECT_EQ(packageFile(saved, "notes.md"), "before the save");
  EXPECT_EQ(h.current->place, h.library + "/Moon 2.kelto") << "the open project lives there now";
  EXPECT_EQ(h.current->name, "Moon 2");
  EXPECT_EQ(loadRecents(&h.prefs), std::vector<std::string>{h.library + "/Moon 2.kelto"});
  // The choice between file and folder is remembered at each save: "0" for a package here, "1"
  // after the folder save further down.
  EXPECT_EQ(h.prefs.read("saveAsFolder"), "0");
  EXPECT_TRUE(h.keyOf("Moon").compare(0, 8, "unsaved:") != 0) << "no longer kept unsaved";

  h.post(klu::home::kEventSave, 0, sun, "");
  h.postOnSheet(klu::home::kEventCancelSave, 0, "");
  // All three are taken in one pump in this order, so the cancel is already in force when this
  // save arrives and it writes nothing.
  h.postOnSheet(klu::home::kEventSave, 0, "Sun");  // after the sheet was closed
  h.home->pumpEvents();
  EXPECT_FALSE(pathExists(h.library + "/Sun.kelto"));
  EXPECT_EQ(h.keyOf("Sun"), sun);

  h.post(klu::home::kEventSave, 0, sun, "");
  // The value 4 asks for a folder where the 0 used before asked for a package.
  h.postOnSheet(klu::home::kEventSave, 4, "Sun");  // kept as a folder
  h.home->pumpEvents();
  EXPECT_TRUE(pathExists(h.library + "/Sun/settings.keltoproj"));
  EXPECT_TRUE(pathExists(h.library + "/Sun/main.py"));
  EXPECT_EQ(h.current->place, h.library + "/Sun");
  EXPECT_EQ(h.prefs.read("saveAsFolder"), "1");
  h.post(klu::home::kEventCreate, 0, "StarterBlank", R"({"name":"Star"})");
  h.home->pumpEvents();
  h.home->refresh();
  h.post(klu::home::kEventSave, 0, h.keyOf("Star"), "");
  h.home->pumpEvents();
  // A different project is being saved here, so the ticked choice comes from the stored preference
  // and not from the project.
  EXPECT_TRUE(h.sheetView().saveAsFolder) << "the folder choice comes first after a folder save";
  EXPECT_TRUE(h.told.empty()) << h.told.front();
}

// Every item's cover as the home model holds it: the item, the size and the pixels.
std::vector<std::string> coversOf(KLUView* view) {
  // The cast is not checked, so the view handed in has to be a home view.
  const klu::home::HomeModel& model = static_cast<klu::home::HomeView*>(klu::capi::viewOf(view))->model;
  std::vector<std::string> out;
  // Starts at 1, so list 0 is left out of the comparison.
  for (uint32_t list = 1; list < klu::home::kHomeListCount; ++list)
    for (const klu::home::HomeItem& item : model.items(list)) {
      // Without a cover the line ends after the key, and coversIn counts by the missing word.
      const klu::home::CoverImage* cover = model.findCover(item.coverId);
      std::string line = std::to_string(list) + " " + item.key;
      if (cover) {
        line += " cover " + std::to_string(cover->width) + "x" + std::to_string(cover->height) + " ";
        // The remainder keeps the text short. Two pixels that differ by a multiple of 9973 would
        // read the same, which is good enough to compare two decodings of the same picture.
        for (uint32_t p : cover->pixels) line += std::to_string(p % 9973) + ",";
      }
      out.push_back(line);
    }
  return out;
}

// Resources with three games and a snippet: two covers that decode, one
// file that is no picture and a game without a cover.
struct CoverResources {
  klu::testing::TempDir dir;
  CoverResources() {
    // The games are found in two steps: this names the group A, and A.json lists the games in it.
    dir.write("Games.json", R"([{"id":"A"}])");
    dir.write("A.json", R"([{"id":"one"},{"id":"two"},{"id":"three"}])");
    dir.write("Snippets.json", R"([{"id":"s","category":"draw"}])");
    ensureFolder(dir.path() + "/covers");
    write("covers/one.png", 64, 40);
    write("covers/s.png", 30, 30);
    dir.write("covers/two.png", "not a picture");
  }
  void write(const std::string& name, int w, int h) {
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    // The multiplier spreads the values so that neighbouring pixels differ, and the low byte is
    // set to 255 throughout: pixel 1 becomes 0x9E3779FF.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i * 0x9E3779B9u) | 0xFFu;
    const std::vector<uint8_t> png = klu::encodePng(pixels.data(), w, h);
    dir.write(name, std::string(png.begin(), png.end()));
  }
};

size_t coversIn(const std::vector<std::string>& lines) {
  size_t n = 0;
  // The comparison adds 1 or 0, so this counts lines with a cover and not covers within a line.
  for (const std::string& line : lines) n += line.find(" cover ") != std::string::npos;
  return n;
}

TEST(HomeLibraryCovers, CoversMadeOnTheirOwnThreadAreTheOnesMadeAtOnce) {
  CoverResources r;
  // Two homes over the same resources: one loads its covers at once and serves as the measure for
  // the one that loads them on a thread.
  test::HomeDouble now(r.dir.path()), later(r.dir.path());
  now.home->loadCatalogues();
  const std::vector<std::string> made = coversOf(now.home->homeView);
  ASSERT_EQ(made.size(), 4u);
  ASSERT_EQ(coversIn(made), 2u) << "one and s have covers; two's file is no picture, three has none";

  // Atomic because the callback is called from the thread that makes the covers while the test
  // reads the count here.
  std::atomic<int> told{0};
  later.home->coversArrived = [&] {
    ++told;
    return true;
  };
  later.home->loadCatalogues(true);
  // Only the number of rows is compared at this point, since how many covers have arrived by now
  // depends on timing.
  EXPECT_EQ(coversOf(later.home->homeView).size(), made.size()) << "every row is there at once";
  // The window takes them when told; here they are taken until none are coming.
  while (later.home->coversPending()) later.home->takeCovers();
  EXPECT_GT(told.load(), 0);
  // The lines hold order, sizes and pixels, so covers that arrive late must end up on the right
  // items.
  EXPECT_EQ(coversOf(later.home->homeView), made);
}

TEST(HomeLibraryCovers, AWordThatDoesNotGetThroughIsSentAgainWithTheNextCover) {
  CoverResources r;
  test::HomeDouble h(r.dir.path());
  std::atomic<int> told{0};
  h.home->coversArrived = [&] {
    ++told;
    // False tells the home that the word did not arrive, so it may not count on anyone coming for
    // the covers and has to send word again.
    return false;
  };
  h.home->loadCatalogues(true);
  // Called without a single takeCovers before it, so finishing alone must both wait for the thread
  // and hand over what it made.
  h.home->finishCovers();
  // The file that is no picture also gets a word, since its turn is over too; the game without a
  // cover file gets none. So there are three words but two covers.
  EXPECT_EQ(told.load(), 3) << "a word for each of the three cover files";
  EXPECT_FALSE(h.home->coversPending());
  EXPECT_EQ(coversIn(coversOf(h.home->homeView)), 2u) << "finishing gives the home every cover";
}

}  // namespace
}  // namespace klshell
