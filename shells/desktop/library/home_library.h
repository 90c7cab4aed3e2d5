// The home library: the shell's side of the home screen. It owns the two
// home views (the home itself and its sheet form, shown over an open project
// for the save sheet), fills their lists with the person's projects, the
// starters, the games and the snippets beside the program, and turns their
// events into file work: opening, starting, saving, duplicating, renaming
// and deleting projects. It reaches the window only through its hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/library/catalogue_covers.h"
#include "shells/desktop/library/library_catalogues.h"
#include "shells/desktop/library/library_rows.h"
#include "ui/c_interface/klu_handles.h"
#include "ui/view/platform_record.h"

namespace klshell {

class PrefsStore;
class ProjectSession;

// One event of a home view as the library took it.
struct HomeAction {
  int type = 0;
  int value = 0;
  std::string id;
  std::string text;
  bool fromSheet = false;  // it came from the sheet view
};

class HomeLibrary {
 public:
  HomeLibrary(const std::string& libraryFolder, PrefsStore* prefs, const KLUPlatform& platform,
              const std::string& resourcesFolder, const std::string& unsavedFolder);
  ~HomeLibrary();
  HomeLibrary(const HomeLibrary&) = delete;
  HomeLibrary& operator=(const HomeLibrary&) = delete;

  // Hooks into the window; each is checked before use.
  std::function<ProjectSession*()> currentProject;
  // True when the open project may be closed now (none, saved, or let go by the person).
  std::function<bool()> confirmClose;
  // The window takes the session and shows it in place of the home.
  std::function<void(std::unique_ptr<ProjectSession>)> showProject;
  std::function<void()> backToProject;
  // Closes the open project without asking and shows the home.
  std::function<void()> closeToHome;
  std::function<bool(std::string& path)> pickProject;
  std::function<void(const std::string& message)> tell;
  std::function<bool(const std::string& path, std::string* error)> recycle;
  std::function<void()> redraw;
  std::function<void(const std::string& path)> revealProject;
  // Called on another thread when catalogue covers made there wait for
  // takeCovers; false when the word could not be passed on.
  std::function<bool()> coversArrived;

  std::vector<LibraryRow> rows;       // of the last refresh
  std::vector<HomeAction> performed;  // every action, in order
  KLUView* homeView = nullptr;        // kind 50
  KLUView* sheetView = nullptr;       // kind 51, over an open project
  std::string libraryFolder;
  PrefsStore* prefs = nullptr;  // not owned; may be null
  std::string unsavedFolder;    // may be empty
  KLUPlatform platform{};
  std::string resourcesFolder;  // may be empty
  bool saveSheetOpen = false;   // the save sheet shows on sheetView
  Catalogues catalogues;  // the starters (with Starters.json's bytes), the games and the snippets
  CoverCache coverCache;  // project covers by absolute path
  std::map<std::string, std::string> rowPaths;  // row id to project path; entries are never removed
  // Stands in for the open unsaved project's own cover until it has one.
  std::vector<uint8_t> lastCover;

  void setLook(bool dark, bool touch);
  // Reads the catalogues and fills lists 1 to 3 of the home view; their
  // covers at once, or later on a thread of their own (see takeCovers).
  void loadCatalogues(bool coversLater = false);
  void fillCatalogueLists(KLUView* view, bool coversLater = false);
  // Gives the home view the covers made since the last call; whether there were any.
  bool takeCovers();
  // Whether covers are still being made or wait to be taken.
  bool coversPending();
  // Waits for every cover and gives them to the home view.
  void finishCovers();
  // Ends the making of covers; those not taken are dropped.
  void stopCovers();
  // Rebuilds the rows, list 0 of both views and the home view's covers.
  void refresh();
  // Collects and performs the events of both views: 64 a view a pass, 8 passes; how many.
  int pumpEvents();
  void perform(const HomeAction& action);

  // Opening, starting and saving.
  std::unique_ptr<ProjectSession> openProject(const std::string& path, std::string* error);
  bool open(const std::string& path);
  bool openUnsaved(const std::string& rowId);
  std::unique_ptr<ProjectSession> startFromCatalogue(int kind, const std::string& id, const std::string& requestJson,
                                                     std::string* error);
  // The save sheet on sheetView for the open project that has no path.
  void openSaveSheet(bool asFolder);
  // The open project written into the projects folder under a free form of the name.
  bool saveIntoLibrary(const std::string& name, std::string* error, bool asFolder);

  // Marks in the preferences store.
  bool isFirstRun() const;
  void markFirstRunDone();
  bool isReturningUser(bool force) const;
  bool hintSeen() const;
  void markHintSeen();

 private:
  std::unique_ptr<CatalogueCovers> covers_;
  KLUView* coverView_ = nullptr;  // the view the covers being made are for

  void performUnsaved(const HomeAction& action, const std::string& unsavedId, bool isOpenUnsaved);
  void performGeneral(const HomeAction& action, const std::string& path, bool isOpenUnsaved);
  void duplicateUnsaved(const std::string& unsavedId, const std::string& name, bool isOpenUnsaved);
  void say(const std::string& message);
  bool mayClose();
  // The open project's path, empty for none or one never saved.
  std::string openPath();
};

}  // namespace klshell
