// The home's project actions against the files on disk: projects started
// from the shipped catalogue carry their origin and a fresh id and touch no
// folder, copies get a new id and leave dot-files and subfolders behind, a
// failed trash or a taken name leaves everything where it was and says so,
// and the events are taken 64 at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/home_catalogue_projects.h"
#include "shells/desktop/home_library.h"
#include "shells/desktop/library_listing.h"
#include "shells/desktop/prefs_store.h"
#include "shells/desktop/recent_projects.h"
#include "shells/desktop/shell_json.h"
#include "shells/platform/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_game_files.h"
#include "ui/c_interface/klu_views.h"
#include "ui/home/home_view.h"

namespace klshell {
namespace {

// Drives HomeLibrary the way the home view does: a test posts events, performEvents carries them
// out, and the files, the recents and the calls recorded by the Home fixture show what happened.
// The catalogue and copying functions under it are tested directly first. Items are addressed by
// key, and the keys come from the list that fill() builds, so a test that puts files on disk
// itself has to call fill() before it looks one up. The shipped blank starter serves as the real
// package throughout.
std::string shippedResources() {
  std::string program = test::keltoProgram();
  return program.substr(0, program.rfind('/')) + "/resources";
}

// A file of a package, read through the core; empty when absent.
std::string packageFile(const std::vector<uint8_t>& package, const char* name) {
  // The package is opened by the core itself, so a copy or a new project is only readable here if
  // the core accepts it.
  KLUGame* game = klu_game_create();
  std::string out;
  if (klu_game_open(game, "", package.data(), unsigned(package.size()))) {
    int size = 0;
    if (const uint8_t* bytes = klu_game_file(game, name, &size))
      out.assign(reinterpret_cast<const char*>(bytes), size_t(size));
  }
  // The game is destroyed only after the bytes are copied into out, because the pointer comes from
  // the game.
  klu_game_destroy(game);
  return out;
}

// The path is dotted, as in "meta.projectID". Text that doesn't parse and a value that isn't there
// both give an empty string, so tests that need a value check that it isn't empty.
std::string jsonAt(const std::string& text, const char* path) {
  JsonValue v;
  return parseJson(text.data(), text.size(), v) ? jsonString(v, path, "") : std::string();
}

std::string fileText(const std::string& path) {
  std::vector<uint8_t> bytes;
  // The result is not checked here; a file that can't be read shows up in the caller's comparison
  // of the text.
  readWholeFile(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

// A failed ASSERT returns from this helper only: the test is marked as failed but its remaining
// lines still run.
void writeText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(writeFileSafely(path, text.data(), text.size(), nullptr)) << path;
}

TEST(HomeCatalogueProjects, OriginRecordsAndTitles) {
  Catalogues c;
  // Of an entry's fields, the first is the id, the second the title, the fifth the version and the
  // sixth the licence. Empty ones are left out of the origin record.
  c.games = {{"Cave", "Cave\tRun", "", "", "1.2", "MIT", ""}, {"Plain", "", "", "", "", "", ""}};
  c.starters = {{"StarterBlank", "Blank", "", "", "", "CC0", ""}};
  c.snippets = {{"grid", "Grid \"moves\" \\", "", "input", "", "", ""}};
  // The kind picks the catalogue: 0 starters, 1 games, 2 snippets. Kind 3 yields no origin, though
  // the title is still found. "Plain" has no title, so its origin falls back to the id while
  // catalogueTitle stays empty; "Unknown" is in no catalogue and gets its id for both. The tab in
  // "Cave\tRun" is dropped from the origin but kept in the title.
  struct Case {
    int kind;
    const char* id;
    const char* origin;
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
  // Quotes and backslashes are escaped, the newline and the control byte are dropped, and the two
  // bytes of the UTF-8 letter pass through unchanged.
  EXPECT_EQ(quoteJsonString("a\"b\\c\n\x01\xc3\xa9"), "\"a\\\"b\\\\c\xc3\xa9\"");
}

TEST(HomeCatalogueProjects, TheSettingsFileOfAFolderStandsForTheFolder) {
  // The folder stays empty, so the answer must come from the path alone. The file name is compared
  // whole and without regard to case, which is why "my settings.keltoproj" still stands for
  // itself.
  klu::testing::TempDir dir;
  EXPECT_EQ(projectPlaceOf(dir.path() + "/Cave/Settings.KeltoProj"), dir.path() + "/Cave");
  EXPECT_EQ(projectPlaceOf(dir.path() + "/Cave.kelto"), dir.path() + "/Cave.kelto");
  EXPECT_EQ(projectPlaceOf(dir.path() + "/my settings.keltoproj"), dir.path() + "/my settings.keltoproj");
}

TEST(HomeCatalogueProjects, AFolderCopyTakesItsFilesAndOriginButNoDotFilesOrSubfolders) {
  klu::testing::TempDir dir;
  const std::string source = dir.path() + "/Cave", library = dir.path() + "/library";
  ASSERT_TRUE(ensureFolder(source + "/.origin"));
  ASSERT_TRUE(ensureFolder(source + "/art"));
  writeText(source + "/settings.keltoproj", R"({"meta":{"projectID":"OLD-ID","revision":7}})");
  writeText(source + "/main.py", "def update():\n    pass\n");
  writeText(source + "/.credits.json", "{}");
  writeText(source + "/art/hero.png", "png");
  writeText(source + "/.origin/main.py", "old");
  // A dot-file inside .origin is copied, unlike .credits.json beside main.py: the rule against
  // dot-files holds for the project's top level, not within its origin.
  writeText(source + "/.origin/.seen", "1");
  std::string error;
  ASSERT_TRUE(duplicateProject(library, source, "Cave copy", &error)) << error;
  const std::string copy = library + "/Cave copy";
  EXPECT_EQ(fileText(copy + "/main.py"), "def update():\n    pass\n");
  EXPECT_EQ(fileText(copy + "/.origin/main.py"), "old");
  EXPECT_EQ(fileText(copy + "/.origin/.seen"), "1");
  EXPECT_FALSE(pathExists(copy + "/.credits.json"));
  EXPECT_FALSE(pathExists(copy + "/art"));
  const std::string id = jsonAt(fileText(copy + "/settings.keltoproj"), "meta.projectID");
  // An id in the usual UUID text form has 36 characters: 32 hex digits and 4 hyphens.
  EXPECT_EQ(id.size(), 36u);
  EXPECT_NE(id, "OLD-ID");
  // The same name again is no error: the copy succeeds under the next free name.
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
  const std::string before = jsonAt(packageFile(blank, "settings.keltoproj"), "meta.projectID");
  const std::string after = jsonAt(packageFile(copy, "settings.keltoproj"), "meta.projectID");
  EXPECT_FALSE(after.empty());
  EXPECT_NE(after, before);
  // The id lives in the settings file, so the game's code must come through the copy byte for
  // byte.
  EXPECT_EQ(packageFile(copy, "main.py"), packageFile(blank, "main.py"));

  // The extension alone doesn't make a project; the content is checked, and the message differs
  // from that for a file that can't be read.
  writeText(dir.path() + "/notes.kelto", "just text");
  EXPECT_FALSE(duplicateProject(library, dir.path() + "/notes.kelto", "Notes", &error));
  EXPECT_EQ(error, "That is not a Kelto project.");
  EXPECT_FALSE(duplicateProject(library, dir.path() + "/gone.kelto", "Gone", &error));
  EXPECT_EQ(error, "That project could not be read.");
  // A plain file stands where a parent folder would be needed, so the library folder below it
  // can't be created.
  writeText(dir.path() + "/file", "x");
  EXPECT_FALSE(duplicateProject(dir.path() + "/file/library", dir.path() + "/Moon.kelto", "Moon", &error));
  EXPECT_EQ(error, "The projects folder could not be made.");
}

// A home library over a scratch folder, with the window's side replaced by callbacks that record
// what they are asked. Members are initialised in the order they are declared, so dir must stay
// first and prefsFolder ahead of prefs, which is built from it.
struct Home {
  klu::testing::TempDir dir;
  std::string library = dir.path() + "/library", prefsFolder = dir.path() + "/prefs";
  PrefsStore prefs{prefsFolder};
  KLUView* view = klu_view_create(50, nullptr);
  std::vector<std::string> told, opened, asked;
  std::vector<std::vector<uint8_t>> packages;
  bool trashWorks = true, trashedWhileOpen = false;
  std::string openPlace;
  bool mayClose = true;
  std::string picked;
  std::unique_ptr<HomeLibrary> home;
  std::vector<uint8_t> blank;  // the shipped blank starter

  Home() {
    readWholeFile(shippedResources() + "/StarterBlank.kelto", blank);
    // The callbacks capture this, so a Home must stay where it was constructed and not be copied
    // or moved.
    HomeActions a;
    a.tell = [this](const std::string& t) { told.push_back(t); };
    a.openUnsaved = [this](const std::vector<uint8_t>& package, const std::string& name) {
      packages.push_back(package);
      opened.push_back(name);
      return true;
    };
    a.openPath = [this](const std::string& p) {
      opened.push_back(p);
      return true;
    };
    a.trash = [this](const std::string& p) {
      // Latches once a project is trashed while it is still the open one; a later, correct call
      // can't hide it.
      trashedWhileOpen = trashedWhileOpen || p == openPlace;
      return trashWorks;
    };
    a.openPlace = [this] { return openPlace; };
    a.confirmClose = [this] {
      asked.push_back("may close?");
      return mayClose;
    };
    a.backToProject = [this] { asked.push_back("back"); };
    a.closeOpen = [this] {
      // The path is recorded before it is cleared, otherwise the tests couldn't tell which project
      // was closed.
      told.push_back("closed " + openPlace);
      openPlace.clear();
    };
    a.pickProject = [this](std::string* path) {
      *path = picked;
      // An empty pick acts as a cancelled dialog.
      return !picked.empty();
    };
    home = std::make_unique<HomeLibrary>(view, &prefs, library, shippedResources(), prefsFolder + "/Unsaved", a);
    // The list is filled once here, so projects a test adds later are missing from it until fill()
    // runs again.
    home->fill();
  }
  ~Home() {
    // The library was given the view, so it goes before the view is destroyed.
    home.reset();
    klu_view_destroy(view);
  }
  // The blank starter as a package of the projects folder.
  bool putProject(const std::string& fileName) {
    // A starter that couldn't be read gives false here, so a bad setup stops at the test's ASSERT
    // and not in a later check.
    return !blank.empty() && ensureFolder(library) &&
           writeFileSafely(library + "/" + fileName, blank.data(), blank.size(), nullptr);
  }
  // The cast is unchecked and holds only while the view created above is a home view.
  klu::home::HomeView& homeView() { return *static_cast<klu::home::HomeView*>(klu::capi::viewOf(view)); }
  // This only queues the event; nothing happens until performEvents runs, so several posts can be
  // tested in one go.
  void post(int kind, int value, const std::string& text, const std::string& text2) {
    homeView().postEvent(kind, value, text, text2);
  }
  std::string keyOf(const std::string& title) {
    // The first item with the title wins, and an unknown title gives an empty key. Titles can
    // repeat, for example when a kept and a saved project are both called Moon.
    for (const klu::home::HomeItem& i : homeView().model.items(0))
      if (i.title == title) return i.key;
    return std::string();
  }
};

TEST(HomeLibraryActions, AStarterBecomesANewUnsavedProjectWithItsOrigin) {
  Home h;
  h.post(klu::home::kEventCreate, 0, "StarterBlank", R"({"name":"Robot Run"})");
  // Without a name in the second text the project is called "My Game".
  h.post(klu::home::kEventCreate, 0, "StarterBlank", "");
  h.post(klu::home::kEventCreate, 1, "NoSuchGame", "");
  // The count covers the events taken, including the one that names an unknown game and ends in a
  // message.
  EXPECT_EQ(h.home->performEvents(), 3);
  ASSERT_EQ(h.opened.size(), 2u);
  EXPECT_EQ(h.opened[0], "Robot Run");
  EXPECT_EQ(h.opened[1], "My Game");
  const std::string settings = packageFile(h.packages[0], "settings.keltoproj");
  EXPECT_EQ(jsonAt(settings, "meta.origin.kind"), "starter");
  EXPECT_EQ(jsonAt(settings, "meta.origin.id"), "StarterBlank");
  std::vector<uint8_t> shipped;
  ASSERT_TRUE(readWholeFile(shippedResources() + "/StarterBlank.kelto", shipped));
  const std::string id0 = jsonAt(settings, "meta.projectID");
  const std::string id1 = jsonAt(packageFile(h.packages[1], "settings.keltoproj"), "meta.projectID");
  EXPECT_NE(id0, jsonAt(packageFile(shipped, "settings.keltoproj"), "meta.projectID"));
  // Two projects from one starter must differ from each other as well as from the starter, or they
  // would count as the same project.
  EXPECT_NE(id0, id1);
  EXPECT_FALSE(pathExists(h.library)) << "nothing is written into the projects folder";
  EXPECT_EQ(h.told, std::vector<std::string>{"\u201cNoSuchGame\u201d is not among this app's projects."});
  ASSERT_EQ(h.home->performed.size(), 3u);
  EXPECT_EQ(h.home->performed[2].id, "NoSuchGame");
  // The event's value is kept along with the id: 1 means the sample games were asked, 0 the
  // starters.
  EXPECT_EQ(h.home->performed[2].value, 1);
}

TEST(HomeLibraryActions, AFailedTrashOrATakenNameLeavesEverythingAsItWas) {
  Home h;
  const std::vector<uint8_t>& blank = h.blank;
  for (const char* name : {"Space.kelto", "Moon.kelto"}) ASSERT_TRUE(h.putProject(name));
  // Listed as recent as well, so the test can see that a failed delete doesn't drop the entry
  // before the trash has succeeded.
  addRecent(&h.prefs, h.library + "/Space.kelto");
  h.home->fill();
  const std::string space = h.keyOf("Space");
  ASSERT_FALSE(space.empty());
  h.trashWorks = false;
  // Both events use the same key in one pass: the delete fails first, then the rename meets the
  // existing Moon.kelto. The messages below must come in that order.
  h.post(klu::home::kEventDelete, 0, space, "");
  h.post(klu::home::kEventRename, 0, space, "Moon");
  h.home->performEvents();
  EXPECT_TRUE(pathExists(h.library + "/Space.kelto"));
  EXPECT_EQ(loadRecents(&h.prefs), std::vector<std::string>{h.library + "/Space.kelto"}) << "still recent";
  EXPECT_EQ(h.keyOf("Space"), space) << "still listed";
  EXPECT_EQ(h.told, (std::vector<std::string>{
                        "The project could not be moved to the trash.",
                        "\u201cMoon\u201d can't be used: another project has that name, or the system refuses it."}));
  std::vector<uint8_t> moon;
  ASSERT_TRUE(readWholeFile(h.library + "/Moon.kelto", moon));
  EXPECT_EQ(moon, blank) << "never overwritten";

  h.trashWorks = true;
  // The old key still works, since nothing changed. The trash callback only reports success and
  // leaves the file, so the recents are what is checked here.
  h.post(klu::home::kEventDelete, 0, space, "");
  h.home->performEvents();
  EXPECT_TRUE(loadRecents(&h.prefs).empty());
}

TEST(HomeLibraryActions, TheWindowsProjectIsClosedBeforeItIsRenamedOrDeleted) {
  Home h;
  ASSERT_TRUE(h.putProject("Space.kelto"));
  h.home->fill();
  // The paths match, so the library must close this project before it touches the file.
  h.openPlace = h.library + "/Space.kelto";
  h.post(klu::home::kEventRename, 0, h.keyOf("Space"), "Moon");
  h.home->performEvents();
  EXPECT_EQ(h.told, std::vector<std::string>{"closed " + h.library + "/Space.kelto"});
  ASSERT_TRUE(pathExists(h.library + "/Moon.kelto"));
  h.openPlace = h.library + "/Moon.kelto";
  h.post(klu::home::kEventDelete, 0, h.keyOf("Moon"), "");
  h.home->performEvents();
  EXPECT_EQ(h.told.back(), "closed " + h.library + "/Moon.kelto");
  // When the trash ran, closeOpen had already cleared openPlace; in the opposite order this would
  // be true.
  EXPECT_FALSE(h.trashedWhileOpen);
  // A different project is open now, so deleting Sun must not close anything.
  h.openPlace = h.dir.path() + "/Other.kelto";
  ASSERT_TRUE(h.putProject("Sun.kelto"));
  h.home->fill();
  h.post(klu::home::kEventDelete, 0, h.keyOf("Sun"), "");
  h.home->performEvents();
  EXPECT_EQ(h.told.size(), 2u) << "another project stays open";
}

TEST(HomeLibraryActions, TheOpenProjectIsAskedBeforeAnotherTakesItsPlace) {
  Home h;
  for (const char* name : {"Space.kelto", "Moon.kelto"}) ASSERT_TRUE(h.putProject(name));
  h.home->fill();
  h.openPlace = h.library + "/Space.kelto";
  h.mayClose = false;
  // This is the project already open: the library just goes back to it, with no question. The next
  // two would replace it, so each has to ask first and, being refused, opens nothing.
  h.post(klu::home::kEventOpen, 0, h.keyOf("Space"), "");
  h.post(klu::home::kEventOpen, 0, h.keyOf("Moon"), "");
  h.post(klu::home::kEventCreate, 0, "StarterBlank", "");
  h.home->performEvents();
  EXPECT_EQ(h.asked, (std::vector<std::string>{"back", "may close?", "may close?"}));
  EXPECT_TRUE(h.opened.empty()) << "the person kept the open project";
  h.mayClose = true;
  h.post(klu::home::kEventOpen, 0, h.keyOf("Moon"), "");
  h.home->performEvents();
  EXPECT_EQ(h.opened, std::vector<std::string>{h.library + "/Moon.kelto"});
}

TEST(HomeLibraryActions, LocatingAMissingProjectKeepsItsPlaceAmongTheRecents) {
  Home h;
  const std::vector<uint8_t>& blank = h.blank;
  // The latest addition comes first, so the recents read Last, Gone, Found and the missing project
  // sits in the middle.
  addRecent(&h.prefs, h.dir.path() + "/Found.kelto");
  addRecent(&h.prefs, h.dir.path() + "/Gone.kelto");
  addRecent(&h.prefs, h.dir.path() + "/Last.kelto");
  h.home->fill();
  const std::string gone = h.keyOf("Gone");
  ASSERT_FALSE(gone.empty());
  // Nothing is picked yet, so this is the cancelled dialog.
  h.post(klu::home::kEventLocate, 0, gone, "");
  h.home->performEvents();
  EXPECT_EQ(loadRecents(&h.prefs).size(), 3u) << "a cancelled dialog changes nothing";
  ASSERT_TRUE(writeFileSafely(h.dir.path() + "/Moved.kelto", blank.data(), blank.size(), nullptr));
  h.picked = h.dir.path() + "/Moved.kelto";
  h.post(klu::home::kEventLocate, 0, gone, "");
  h.home->performEvents();
  // Moved takes the slot Gone had. Removing the old entry and adding the new one as a fresh recent
  // would have put it at the front.
  EXPECT_EQ(loadRecents(&h.prefs),
            (std::vector<std::string>{h.dir.path() + "/Last.kelto", h.dir.path() + "/Moved.kelto",
                                      h.dir.path() + "/Found.kelto"}));
  EXPECT_TRUE(h.opened.empty()) << "locating opens nothing";
}

TEST(HomeLibraryActions, EventsAreTakenSixtyFourAPass) {
  Home h;
  for (int i = 0; i < 100; ++i) h.post(klu::home::kEventRemoveRecent, 0, "unknown", "");
  // One call goes on until the queue is empty, here 64 events and then 36, and returns the total.
  // Stopping after the first batch would give 64. An unknown key has no effect but still counts.
  EXPECT_EQ(h.home->performEvents(), 100);
  EXPECT_EQ(h.home->performed.size(), 100u);
  EXPECT_EQ(h.home->performEvents(), 0);
}

TEST(HomeLibraryActions, AKeptUnsavedProjectIsCopiedIntoTheProjectsFolder) {
  Home h;
  h.post(klu::home::kEventCreate, 0, "StarterBlank", R"({"name":"Moon"})");
  h.home->performEvents();
  h.home->fill();  // as the window does when it shows the home again
  const std::string moon = h.keyOf("Moon");
  // A kept project's key is "unsaved:", 8 characters, followed by its project id.
  ASSERT_EQ(moon.compare(0, 8, "unsaved:"), 0);
  h.post(klu::home::kEventDuplicate, 0, moon, "Moon copy");
  h.home->performEvents();
  std::vector<uint8_t> copy;
  ASSERT_TRUE(readWholeFile(h.library + "/Moon copy.kelto", copy));
  const std::string id = jsonAt(packageFile(copy, "settings.keltoproj"), "meta.projectID");
  EXPECT_FALSE(id.empty());
  // The copy has its own id, so it can't be mistaken for the kept project.
  EXPECT_NE("unsaved:" + id, moon);
  EXPECT_FALSE(h.keyOf("Moon").empty()) << "the kept project stays kept";
}

TEST(HomeLibraryActions, TheSaveSheetWritesAKeptProjectIntoTheProjectsFolder) {
  Home h;
  const std::vector<uint8_t>& blank = h.blank;
  // This takes the name Moon in the projects folder, so saving the kept project of that name must
  // find another.
  ASSERT_TRUE(h.putProject("Moon.kelto"));
  for (const char* name : {R"({"name":"Moon"})", R"({"name":"Sun"})"})
    h.post(klu::home::kEventCreate, 0, "StarterBlank", name);
  h.home->performEvents();
  h.home->fill();
  const std::string moon = h.keyOf("Moon"), sun = h.keyOf("Sun");
  // Two items are now titled Moon, and keyOf returns the first. This makes sure it is the kept
  // one, as the rest of the test relies on it.
  ASSERT_EQ(moon.compare(0, 8, "unsaved:"), 0);

  h.post(klu::home::kEventSave, 0, "", "Nowhere");  // no sheet open: nothing
  // With a key the event opens the sheet for that project; with an empty key, as further down, it
  // is the sheet's own Save, with the chosen name as the second text.
  h.post(klu::home::kEventSave, 0, moon, "");
  h.home->performEvents();
  EXPECT_TRUE(h.home->saveSheetOpen);
  EXPECT_EQ(h.homeView().saveName, "Moon");
  EXPECT_TRUE(h.homeView().folderAllowed);
  EXPECT_FALSE(h.homeView().saveAsFolder);
  EXPECT_FALSE(pathExists(h.library + "/Nowhere.kelto"));
  h.post(klu::home::kEventSave, 0, "", "Moon");
  h.home->performEvents();
  EXPECT_FALSE(h.home->saveSheetOpen);
  std::vector<uint8_t> moonBytes;
  ASSERT_TRUE(readWholeFile(h.library + "/Moon.kelto", moonBytes));
  EXPECT_EQ(moonBytes, blank) << "the project there is never replaced";
  // The taken name gets the next number, and that path, not the one asked for, is what goes into
  // the recents.
  ASSERT_TRUE(pathExists(h.library + "/Moon 2.kelto"));
  EXPECT_EQ(loadRecents(&h.prefs), std::vector<std::string>{h.library + "/Moon 2.kelto"});
  EXPECT_EQ(h.prefs.read("saveAsFolder"), "0");
  EXPECT_TRUE(h.keyOf("Moon").compare(0, 8, "unsaved:") != 0) << "no longer kept unsaved";

  // All three are handled in order in one pass: the sheet opens, closes, and the late Save finds
  // no sheet, so Sun stays kept under the same key.
  h.post(klu::home::kEventSave, 0, sun, "");
  h.post(klu::home::kEventCancelSave, 0, "", "");
  h.post(klu::home::kEventSave, 0, "", "Sun");  // after the sheet was closed
  h.home->performEvents();
  EXPECT_FALSE(pathExists(h.library + "/Sun.kelto"));
  EXPECT_EQ(h.keyOf("Sun"), sun);

  h.post(klu::home::kEventSave, 0, sun, "");
  h.post(klu::home::kEventSave, 4, "", "Sun");  // kept as a folder
  h.home->performEvents();
  EXPECT_TRUE(pathExists(h.library + "/Sun/settings.keltoproj"));
  EXPECT_TRUE(pathExists(h.library + "/Sun/main.py"));
  EXPECT_EQ(h.prefs.read("saveAsFolder"), "1");
  // A further project is needed, because Sun has been saved by now and only a kept project opens
  // the sheet.
  h.post(klu::home::kEventCreate, 0, "StarterBlank", R"({"name":"Star"})");
  h.home->performEvents();
  h.home->fill();
  h.post(klu::home::kEventSave, 0, h.keyOf("Star"), "");
  h.home->performEvents();
  EXPECT_TRUE(h.homeView().saveAsFolder) << "the folder choice comes first after a folder save";
  // The message is only evaluated if the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(h.told.empty()) << h.told.front();
}

}  // namespace
}  // namespace klshell
