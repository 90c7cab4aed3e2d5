// The home library between the disk and the home view: the projects folder
// and the kept unsaved projects fill the first list, and the home's events
// open, rename, remove from recents, delete and save them.
#include "shells/desktop/home_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/desktop/paths.h"
#include "shells/desktop/prefs_store.h"
#include "shells/desktop/recent_projects.h"
#include "shells/desktop/session_unsaved_store.h"
#include "shells/platform/file_posix.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_views.h"
#include "ui/home/home_view.h"

namespace klshell {
namespace {

// Runs HomeLibrary between a scratch projects folder and a real home view, with callbacks that
// record what would be opened, trashed or revealed. The constructor makes two folder projects but
// doesn't fill the list, so a test can add kept unsaved projects before it calls fill(). Events
// are posted on the view and take effect in performEvents, after which items are looked up again
// by title because the list has been refilled. The library is released before the view it was
// given.
struct Fixture {
  klu::testing::TempDir dir;
  std::string library = dir.path() + "/library", prefsFolder = dir.path() + "/prefs";
  PrefsStore prefs{prefsFolder};
  KLUView* view = klu_view_create(50, nullptr);
  std::vector<std::string> opened, trashed, revealed;
  std::unique_ptr<HomeLibrary> home;

  Fixture() {
    makeProject("Space Rocks");
    makeProject("Moon");
    HomeActions a;
    a.openPath = [this](const std::string& p) {
      opened.push_back(p);
      return true;
    };
    a.openUnsaved = [this](const std::vector<uint8_t>&, const std::string& name) {
      opened.push_back("unsaved " + name);
      return true;
    };
    a.trash = [this](const std::string& p) {
      trashed.push_back(p);
      return true;
    };
    a.reveal = [this](const std::string& p) {
      revealed.push_back(p);
      return true;
    };
    home = std::make_unique<HomeLibrary>(view, &prefs, library, "", prefsFolder + "/Unsaved", a);
  }
  ~Fixture() {
    home.reset();
    klu_view_destroy(view);
  }
  void makeProject(const std::string& name) {
    const std::string folder = library + "/" + name;
    ensureFolder(folder);
    // The sizes 2 and 5 are the byte counts of the two texts, so text and number must be changed
    // together.
    writeFileSafely(folder + "/settings.keltoproj", "{}", 2, nullptr);
    writeFileSafely(folder + "/main.py", "pass\n", 5, nullptr);
  }
  klu::home::HomeView& view_() { return *static_cast<klu::home::HomeView*>(klu::capi::viewOf(view)); }
  const klu::home::HomeItem* item(const std::string& title) {
    for (const klu::home::HomeItem& i : view_().model.items(0))
      if (i.title == title) return &i;
    return nullptr;
  }
};

TEST(HomeLibrary, TheProjectsFolderAndTheKeptUnsavedProjectsFillTheFirstList) {
  Fixture f;
  // The two bytes are no complete package, yet the project must still be listed: its title and id
  // come from what is stored with it, not from opening the bytes.
  saveUnsavedProject(f.prefsFolder + "/Unsaved", {'P', 'K'}, "ID-1", "Draft", nullptr);
  f.home->fill();
  ASSERT_NE(f.item("Space Rocks"), nullptr);
  ASSERT_NE(f.item("Moon"), nullptr);
  ASSERT_NE(f.item("Draft"), nullptr);
  EXPECT_EQ(f.item("Draft")->key, "unsaved:ID-1");
  EXPECT_TRUE(f.item("Draft")->flags & klu::home::kItemUnsaved);
  EXPECT_TRUE(f.item("Moon")->flags & klu::home::kItemInLibrary);
  // pathOf leads from the list's key back to the disk; for a folder project that is the folder,
  // not the settings file inside.
  EXPECT_EQ(f.home->pathOf(f.item("Moon")->key), f.library + "/Moon");
}

TEST(HomeLibrary, EventsOpenRenameDeleteRevealAndSave) {
  Fixture f;
  saveUnsavedProject(f.prefsFolder + "/Unsaved", {'P', 'K'}, "ID-1", "Draft", nullptr);
  f.home->fill();
  // The keys are copied out, because performEvents refills the list they come from.
  const std::string moon = f.item("Moon")->key, rocks = f.item("Space Rocks")->key;
  klu::home::HomeView& v = f.view_();
  v.postEvent(klu::home::kEventOpen, 0, moon, "");
  v.postEvent(klu::home::kEventReveal, 0, rocks, "");
  // Open and rename share a key in one pass and run in order, so the recorded open still has the
  // old path.
  v.postEvent(klu::home::kEventRename, 0, moon, "Sun");
  f.home->performEvents();
  EXPECT_EQ(f.opened, std::vector<std::string>{f.library + "/Moon"});
  EXPECT_EQ(f.revealed, std::vector<std::string>{f.library + "/Space Rocks"});
  EXPECT_TRUE(isFolderProject(f.library + "/Sun")) << "renamed on disk";
  ASSERT_NE(f.item("Sun"), nullptr) << "and the list filled again";
  // The renamed project is looked up anew, as its item was listed again under the new title.
  v.postEvent(klu::home::kEventDelete, 0, f.item("Sun")->key, "");
  v.postEvent(klu::home::kEventSave, 0, "unsaved:ID-1", "");
  f.home->performEvents();
  EXPECT_EQ(f.trashed, std::vector<std::string>{f.library + "/Sun"});
  EXPECT_TRUE(f.home->saveSheetOpen);
  EXPECT_EQ(v.saveName, "Draft");
  v.postEvent(klu::home::kEventSave, 0, "", "Draft");  // the sheet's Save
  f.home->performEvents();
  // No folder was asked for, so the sheet writes a single package file, with the kept bytes
  // unchanged.
  const std::string savedTo = f.library + "/Draft.kelto";
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(readWholeFile(savedTo, bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{'P', 'K'}));
  ASSERT_NE(f.item("Draft"), nullptr);
  // The same title now belongs to the file in the projects folder, so its key has changed and it
  // counts as recent.
  EXPECT_NE(f.item("Draft")->key, "unsaved:ID-1") << "saved: no longer kept unsaved";
  EXPECT_TRUE(f.item("Draft")->flags & klu::home::kItemRecent);
  EXPECT_EQ(loadRecents(&f.prefs).front(), savedTo);
  // Only the recents entry goes; the file stays, so the item must remain in the list without its
  // recent flag.
  v.postEvent(klu::home::kEventRemoveRecent, 0, f.item("Draft")->key, "");
  // The size of 1 checked below is the open of Moon from the first pass.
  v.postEvent(klu::home::kEventOpen, 0, "no such key", "");
  f.home->performEvents();
  EXPECT_EQ(f.opened.size(), 1u) << "a key the library does not know opens nothing";
  ASSERT_NE(f.item("Draft"), nullptr) << "still in the projects folder";
  EXPECT_FALSE(f.item("Draft")->flags & klu::home::kItemRecent) << "removed from the recents";
}

}  // namespace
}  // namespace klshell
