// The home library between the disk and the home view: the projects folder
// and the kept unsaved projects fill the first list, and the home's events
// open, rename, remove from recents, delete and save them.
#include "shells/desktop/library/home_library.h"
#include "shells/desktop/library/library_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/library/recent_projects.h"
#include "shells/desktop/session/session_unsaved_store.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "tests/shells/desktop/library/home_library_double.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_views.h"
#include "ui/home/home_view.h"

namespace klshell {
namespace {

// Takes the program's path up to its last slash and reads the starter from the resources folder
// there: /a/b/kelto leads to /a/b/resources/StarterBlank.kelto.
std::vector<uint8_t> shippedBlank() {
  std::string program = test::keltoProgram();
  std::vector<uint8_t> bytes;
  readWholeFile(program.substr(0, program.rfind('/')) + "/resources/StarterBlank.kelto", bytes);
  return bytes;
}

// Two folder projects in the projects folder, no catalogue.
struct Fixture : test::HomeDouble {
  // The base constructor has already refreshed the library by the time these folders are made, so
  // a test that looks for their rows must call refresh itself.
  Fixture() : HomeDouble("") {
    makeProject("Space Rocks");
    makeProject("Moon");
  }
  void makeProject(const std::string& name) {
    const std::string folder = library + "/" + name;
    ensureFolder(folder);
    // The 2 here and the 5 below are the byte lengths of the texts; change them together with the
    // text.
    writeFileSafely(folder + "/settings.keltoproj", "{}", 2, nullptr);
    writeFileSafely(folder + "/main.py", "pass\n", 5, nullptr);
  }
};

TEST(HomeLibrary, MakesAndOwnsItsTwoViews) {
  Fixture f;
  // These must stop the test on null, because homeView() and sheetView() below follow the two
  // pointers.
  ASSERT_NE(f.home->homeView, nullptr);
  ASSERT_NE(f.home->sheetView, nullptr);
  EXPECT_FALSE(f.homeView().saveMode);
  EXPECT_TRUE(f.sheetView().saveMode) << "the sheet form shows only the save sheet";
  EXPECT_EQ(f.home->libraryFolder, f.library);
  EXPECT_FALSE(f.home->saveSheetOpen);
}

TEST(HomeLibrary, TheProjectsFolderAndTheKeptUnsavedProjectsFillTheFirstListOfBothViews) {
  Fixture f;
  // Two bytes are no whole package. The row is still expected, with its title and key taken from
  // the name and id given here.
  saveUnsavedProject(f.prefsFolder + "/Unsaved", {'P', 'K'}, "ID-1", "Draft", nullptr);
  int redraws = 0;
  // Hooked up after the constructor's own refresh, so the count covers just the one below.
  f.home->redraw = [&redraws] { ++redraws; };
  f.home->refresh();
  EXPECT_EQ(redraws, 1);
  ASSERT_NE(f.item("Space Rocks"), nullptr);
  ASSERT_NE(f.item("Moon"), nullptr);
  ASSERT_NE(f.item("Draft"), nullptr);
  EXPECT_EQ(f.item("Draft")->key, "unsaved:ID-1");
  EXPECT_TRUE(f.item("Draft")->flags & klu::home::kItemUnsaved);
  EXPECT_TRUE(f.item("Moon")->flags & klu::home::kItemInLibrary);
  EXPECT_EQ(f.home->rowPaths[f.item("Moon")->key], f.library + "/Moon");
  ASSERT_EQ(f.home->rows.size(), 3u);
  EXPECT_EQ(f.home->rows[0].id, "unsaved:ID-1");
  EXPECT_EQ(f.sheetView().model.items(0).size(), 3u) << "the sheet view has the rows too";
}

TEST(HomeLibrary, EventsOpenRenameDeleteRevealAndSave) {
  Fixture f;
  std::string id;
  // A real package this time, because the library has to reopen it for its save. The id it is
  // given is also the one it is kept under, which the row key and the projectId check rely on.
  const std::vector<uint8_t> draft = newProjectPackage(shippedBlank(), "", &id, "");
  ASSERT_FALSE(draft.empty());
  saveUnsavedProject(f.prefsFolder + "/Unsaved", draft, id, "Draft", nullptr);
  f.home->refresh();
  // Copied now, since the rename fills the list again and no row titled Moon is left to ask.
  const std::string moon = f.item("Moon")->key, rocks = f.item("Space Rocks")->key;
  f.post(klu::home::kEventOpen, 0, moon, "");
  f.post(klu::home::kEventReveal, 0, rocks, "");
  f.post(klu::home::kEventRename, 0, moon, "Sun");
  // One pump handles all three in the order posted: Moon is already the open session when its
  // rename arrives, so the session's place has to move too.
  f.home->pumpEvents();
  // Still the old name, because the double notes the place at the moment of opening, before the
  // rename.
  EXPECT_EQ(f.shown, std::vector<std::string>{f.library + "/Moon"});
  EXPECT_EQ(f.revealed, std::vector<std::string>{f.library + "/Space Rocks"});
  EXPECT_TRUE(isFolderProject(f.library + "/Sun")) << "renamed on disk";
  ASSERT_TRUE(f.current);
  EXPECT_EQ(f.current->place, f.library + "/Sun") << "the open folder project went with it";
  ASSERT_NE(f.item("Sun"), nullptr) << "and the list filled again";
  // Sun is the open project, so deleting it goes through closeToHome, which empties current; the
  // save after it then has to open the draft by itself.
  f.post(klu::home::kEventDelete, 0, f.item("Sun")->key, "");
  f.post(klu::home::kEventSave, 0, "unsaved:" + id, "");
  f.home->pumpEvents();
  EXPECT_EQ(f.trashed, std::vector<std::string>{f.library + "/Sun"});
  ASSERT_TRUE(f.current) << "the kept project reopened for its save";
  EXPECT_EQ(f.current->projectId, id);
  EXPECT_TRUE(f.home->saveSheetOpen);
  EXPECT_EQ(f.sheetView().saveName, "Draft");
  // The same event kind as the row's Save, but posted on the sheet view with no id: its text is
  // the name to save under, giving Draft.kelto.
  f.postOnSheet(klu::home::kEventSave, 0, "Draft");  // the sheet's Save
  f.home->pumpEvents();
  const std::string savedTo = f.library + "/Draft.kelto";
  EXPECT_TRUE(pathExists(savedTo));
  EXPECT_EQ(f.current->place, savedTo);
  ASSERT_NE(f.item("Draft"), nullptr);
  EXPECT_NE(f.item("Draft")->key, "unsaved:" + id) << "saved: no longer kept unsaved";
  EXPECT_FALSE(findUnsavedProject(f.prefsFolder + "/Unsaved", id, nullptr));
  EXPECT_TRUE(f.item("Draft")->flags & klu::home::kItemRecent);
  EXPECT_EQ(loadRecents(&f.prefs).front(), savedTo);
  // The key is looked up afresh, as saving gave the Draft row a new one.
  f.post(klu::home::kEventRemoveRecent, 0, f.item("Draft")->key, "");
  f.post(klu::home::kEventOpen, 0, "no such key", "");
  f.home->pumpEvents();
  // The two are Moon and the draft reopened for its save.
  EXPECT_EQ(f.shown.size(), 2u) << "a key the library does not know opens nothing";
  ASSERT_NE(f.item("Draft"), nullptr) << "still in the projects folder";
  EXPECT_FALSE(f.item("Draft")->flags & klu::home::kItemRecent) << "removed from the recents";
  // The whole list is compared, so an extra message from the rename, the save or the removal would
  // fail here. The first entry comes from deleting the open project, the second from the unknown
  // key, which is reported as a path.
  EXPECT_EQ(f.told, (std::vector<std::string>{"closed " + f.library + "/Sun",
                                              "\u201c" + absolutePath("no such key") +
                                                  "\u201d could not be opened as a Kelto project."}));
}

TEST(HomeLibrary, ShowInTheFileManagerOfAProjectThatIsGoneSaysSo) {
  Fixture f;
  // Only the recents entry is made, never the file, so the row titled Gone leads to nothing on
  // disk.
  addRecent(&f.prefs, f.dir.path() + "/Gone.kelto");
  f.home->refresh();
  f.post(klu::home::kEventReveal, 0, f.keyOf("Gone"), "");
  f.home->pumpEvents();
  EXPECT_TRUE(f.revealed.empty());
  EXPECT_EQ(f.told, std::vector<std::string>{"That project isn't there any more."});
}

}  // namespace
}  // namespace klshell
