// The home library: fills the window's home view with the person's projects,
// the starters, the games and the snippets beside the program, and performs
// what the person asked the home for (open, create, rename, delete, show in
// the file manager ...), through the window's own operations.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shells/desktop/library_catalogues.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class PrefsStore;

struct HomeActions {
  // Opens a project folder or .kelto file; false when it did not open.
  std::function<bool(const std::string& path)> openPath;
  // Opens package bytes as a project that was never saved, named `name`.
  std::function<bool(const std::vector<uint8_t>& package, const std::string& name)> openUnsaved;
  std::function<bool(std::string* path)> pickProject;
  // The place of the project open in the window (empty for none or a never-saved one), and closing it.
  std::function<std::string()> openPlace;
  std::function<void()> closeOpen;
  // True when the open project may make way for another (saved, or the person let it go).
  std::function<bool()> confirmClose;
  // Shows the open project again in place of the home.
  std::function<void()> backToProject;
  std::function<bool(const std::string& path)> reveal;
  std::function<bool(const std::string& url)> openLink;
  std::function<bool(const std::string& path)> trash;
  std::function<void(const std::string& text)> tell;
};

// One event of the home as the library took it: the event's kind, value, id and text.
struct HomeAction {
  int type = 0;
  int value = 0;
  std::string id;
  std::string text;
};

class HomeLibrary {
 public:
  HomeLibrary(KLUView* home, PrefsStore* prefs, std::string libraryFolder, std::string resources,
              std::string unsavedFolder, HomeActions actions);

  // The home's four lists read again; covers only of rows that are new or changed.
  void fill();
  // Every event the home queued, performed in order, up to 64 a pass and 8
  // passes; the lists are filled again after a change. The number performed.
  int performEvents();
  // One action carried out; true when what the lists show may have changed.
  bool perform(const HomeAction& action);

  // Every action performed, in order.
  std::vector<HomeAction> performed;
  // The save sheet shows on the home for the kept project of `saveKey_`.
  bool saveSheetOpen = false;
  // The path a projects-list key stands for; empty when none.
  std::string pathOf(const std::string& key) const;

 private:
  void fillCatalogue(int list, int kind, const std::vector<CatalogueEntry>& entries);
  void create(int value, const std::string& key, const std::string& request);
  void open(const std::string& key);
  void openAt(const std::string& path);
  bool mayLeaveOpen();
  void duplicate(const std::string& key, const std::string& name);
  void closeIfOpen(const std::string& path);
  // The save sheet on the home for a kept project that was never saved.
  void openSaveSheet(const std::string& key);
  // That project written into the projects folder under a free form of the name; no longer kept.
  bool saveIntoLibrary(const std::string& name, bool asFolder, std::string* error);

  KLUView* home_;
  PrefsStore* prefs_;
  std::string libraryFolder_, resources_, unsavedFolder_;
  HomeActions actions_;
  Catalogues catalogues_;
  bool cataloguesRead_ = false;
  CoverCache covers_;
  std::map<std::string, std::string> rowPaths_;
  std::map<std::string, const void*> shownCovers_;
  std::string saveKey_;
};

}  // namespace klshell
