/*
 * Carries out what the person does in the home view and keeps its lists in step. Events are
 * drained by performEvents, dispatched by kind in perform, and followed by a fill when something
 * changed. The fill also passes on the map from row keys to paths, which later events are resolved
 * through. Keys starting with "unsaved:" stand for projects kept in the unsaved folder. Saving one
 * takes two events joined by saveKey_: the first opens the sheet and records the key, the second
 * writes the project and clears it.
 */
#include "shells/desktop/home_library.h"

#include <utility>

#include "shells/desktop/home_catalogue_projects.h"
#include "shells/desktop/library_files.h"
#include "shells/desktop/library_listing.h"
#include "shells/desktop/library_rows.h"
#include "shells/desktop/paths.h"
#include "shells/desktop/prefs_store.h"
#include "shells/desktop/recent_projects.h"
#include "shells/desktop/session_package_disk.h"
#include "shells/desktop/session_unsaved_store.h"
#include "shells/desktop/shell_json.h"
#include "shells/platform/file_posix.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/klu_home_rows.h"
#include "ui/c_interface/klu_home_view.h"

namespace klshell {

namespace {

// Cut from the front of such a key to leave the kept project's id: "unsaved:ab12" gives "ab12".
constexpr uint32_t kUnsavedPrefix = 8;  // "unsaved:"

// The item flags the home reads; the listing's own "damaged" mark is not one of them.
uint32_t homeFlags(uint32_t rowFlags) { return rowFlags & ~uint32_t(kRowDamaged); }

// A request that doesn't parse gives an empty name, which create replaces with its default.
std::string requestName(const std::string& request) {
  JsonValue value;
  if (!parseJson(request.data(), request.size(), value)) return std::string();
  return jsonString(value, "name", "");
}

}  // namespace

HomeLibrary::HomeLibrary(KLUView* home, PrefsStore* prefs, std::string libraryFolder, std::string resources,
                         std::string unsavedFolder, HomeActions actions)
    : home_(home),
      prefs_(prefs),
      libraryFolder_(std::move(libraryFolder)),
      resources_(std::move(resources)),
      unsavedFolder_(std::move(unsavedFolder)),
      actions_(std::move(actions)) {}

// Empty for an unknown key, so callers test for empty before touching any file.
std::string HomeLibrary::pathOf(const std::string& key) const {
  auto found = rowPaths_.find(key);
  return found == rowPaths_.end() ? std::string() : found->second;
}

void HomeLibrary::fillCatalogue(int list, int kind, const std::vector<CatalogueEntry>& entries) {
  klu_home_clear_list(home_, list);
  for (const CatalogueEntry& e : entries) {
    // The item only points into the entry's strings and owns nothing, so it must not outlive the
    // entry.
    KLUHomeItem item{e.id.c_str(), e.title.c_str(), e.description.c_str(), e.category.c_str(), 0};
    klu_home_put_item(home_, list, &item);
    // The picture is addressed by the item's id and therefore set after the item is put; an entry
    // without a cover simply keeps none.
    std::vector<uint8_t> png = coverBytes(resources_, e, kind);
    if (!png.empty()) klu_home_set_item_picture(home_, list, e.id.c_str(), png.data(), unsigned(png.size()));
  }
}

void HomeLibrary::fill() {
  if (!home_) return;
  // The catalogues are loaded and lists 1 to 3 filled on the first call only; later calls rebuild
  // just list 0, the projects. The flag is set before loading, so a load that finds nothing is not
  // repeated at each refill.
  if (!cataloguesRead_) {
    cataloguesRead_ = true;
    if (!resources_.empty()) catalogues_ = loadCatalogues(resources_);
    const std::vector<uint8_t>& json = catalogues_.startersJson;
    if (!json.empty()) klu_home_set_starters(home_, reinterpret_cast<const char*>(json.data()), unsigned(json.size()));
    fillCatalogue(3, kCatalogueStarter, catalogues_.starters);
    fillCatalogue(1, kCatalogueGame, catalogues_.games);
    fillCatalogue(2, kCatalogueSnippet, catalogues_.snippets);
  }
  RowSources sources;
  sources.libraryFolder = libraryFolder_;
  sources.unsavedFolder = unsavedFolder_;
  sources.prefs = prefs_;
  // The cover cache and the key map are members handed in here, so both last from one fill to the
  // next event.
  std::vector<LibraryRow> rows = libraryRows(sources, covers_, rowPaths_);
  klu_home_clear_list(home_, 0);
  for (const LibraryRow& row : rows) {
    KLUHomeItem item{row.id.c_str(), row.title.c_str(), row.subtitle.c_str(), "", int32_t(homeFlags(row.flags))};
    klu_home_put_item(home_, 0, &item);
    if (row.cover && !row.cover->empty())
      klu_home_set_item_picture(home_, 0, row.id.c_str(), row.cover->data(), unsigned(row.cover->size()));
  }
}

void HomeLibrary::open(const std::string& key) {
  // A key with no known path is ignored, even one with the unsaved prefix.
  const std::string path = pathOf(key);
  if (path.empty()) return;
  if (key.compare(0, kUnsavedPrefix, "unsaved:") == 0) {
    UnsavedProject kept;
    std::vector<uint8_t> bytes;
    // The kept project is looked up before the person is asked about leaving the open one, so a
    // project that is gone causes no pointless question.
    if (!findUnsavedProject(unsavedFolder_, key.substr(kUnsavedPrefix), &kept) || !mayLeaveOpen()) return;
    if (readWholeFile(kept.path, bytes) && actions_.openUnsaved) actions_.openUnsaved(bytes, kept.name);
    return;
  }
  openAt(path);
}

void HomeLibrary::openAt(const std::string& path) {
  // Mapped first, so that the comparison with the open project and the opening itself use the same
  // value.
  const std::string place = projectPlaceOf(path);
  // The project open in the window is only shown again: never a second session on its files.
  if (actions_.openPlace && actions_.backToProject) {
    const std::string open = actions_.openPlace();
    if (!open.empty() && samePath(open, place)) {
      actions_.backToProject();
      return;
    }
  }
  // Asked only when another project is about to replace the open one; going back to the same
  // project skips the question.
  if (mayLeaveOpen() && actions_.openPath) actions_.openPath(place);
}

// Without a confirmClose callback leaving is always allowed.
bool HomeLibrary::mayLeaveOpen() { return !actions_.confirmClose || actions_.confirmClose(); }

// Renaming and trashing call this before they touch the files. An empty open place, meaning no
// project or a never-saved one, matches nothing and is left alone.
void HomeLibrary::closeIfOpen(const std::string& path) {
  if (!actions_.openPlace || !actions_.closeOpen) return;
  const std::string open = actions_.openPlace();
  if (!open.empty() && samePath(open, path)) actions_.closeOpen();
}

void HomeLibrary::openSaveSheet(const std::string& key) {
  UnsavedProject kept;
  if (key.compare(0, kUnsavedPrefix, "unsaved:") != 0 ||
      !findUnsavedProject(unsavedFolder_, key.substr(kUnsavedPrefix), &kept))
    return;
  // The sheet's Save event comes with an empty id, so this key is the only link from it back to
  // the project.
  saveKey_ = key;
  // Preselects the form chosen at the last save; with no preferences, or any value but "1", the
  // single file is chosen.
  klu_home_set_save_choice(home_, 1, prefs_ && prefs_->read("saveAsFolder") == "1" ? 1 : 0);
  klu_home_open_save_sheet(home_, kept.name.c_str(), folderCaption(libraryFolder_).c_str());
  saveSheetOpen = true;
}

bool HomeLibrary::saveIntoLibrary(const std::string& name, bool asFolder, std::string* error) {
  // Cleared before anything can fail, so after an error a further Save event does nothing until
  // the sheet is opened again.
  saveSheetOpen = false;
  UnsavedProject kept;
  std::vector<uint8_t> bytes;
  // A key no longer than the prefix has no id part and becomes an empty id.
  const std::string id = saveKey_.size() > kUnsavedPrefix ? saveKey_.substr(kUnsavedPrefix) : std::string();
  if (!findUnsavedProject(unsavedFolder_, id, &kept) || !readWholeFile(kept.path, bytes) || bytes.empty()) {
    if (error) *error = "the project is no longer kept";
    return false;
  }
  // Remembered before the write, so the choice sticks even when saving then fails.
  if (prefs_) prefs_->write("saveAsFolder", asFolder ? "1" : "0");
  if (!ensureFolder(libraryFolder_)) {
    if (error) *error = "The projects folder could not be made.";
    return false;
  }
  const std::string target = freeProjectPath(libraryFolder_, name, asFolder);
  if (asFolder) {
    PackageResult unpacked;
    if (!unpackPackage(bytes, target, unpacked)) {
      if (error) *error = unpacked.error.empty() ? "the project could not be packed" : unpacked.error;
      return false;
    }
  } else if (!writeFileSafely(target, bytes.data(), bytes.size(), error)) {
    return false;
  }
  // The kept copy is dropped only after the new one has been written; every failure above returns
  // earlier and leaves the project still kept.
  discardUnsavedProject(unsavedFolder_, kept.id);
  addRecent(prefs_, target);
  saveKey_.clear();
  return true;
}

void HomeLibrary::create(int value, const std::string& key, const std::string& request) {
  if (!mayLeaveOpen()) return;
  // Value 0 is a starter and 1 a game; any other value is taken as a snippet.
  const int kind = value == 0 ? kCatalogueStarter : value == 1 ? kCatalogueGame : kCatalogueSnippet;
  std::vector<uint8_t> bytes;
  if (resources_.empty() || !readWholeFile(catalogueProjectPath(resources_, kind, key), bytes) || bytes.empty()) {
    if (actions_.tell) actions_.tell("\u201c" + key + "\u201d is not among this app's projects.");
    return;
  }
  std::string id;
  const std::string origin = catalogueOrigin(catalogues_, kind, key);
  // Only a starter gets the person's request; games and snippets are made with an empty one. The
  // id filled in here is the one the kept copy is stored under below.
  std::vector<uint8_t> package =
      newProjectPackage(bytes, kind == kCatalogueStarter ? request : std::string(), &id, origin);
  if (package.empty()) {
    if (actions_.tell) actions_.tell("That project could not be made.");
    return;
  }
  std::string name;
  if (kind == kCatalogueStarter) {
    name = requestName(request);
    if (name.empty()) name = klu_tr("My Game");
  } else {
    name = catalogueTitle(catalogues_, kind, key);
    if (name.empty()) name = key;  // a project is never nameless
  }
  // Kept from the start, so that it is under Continue even when the person quits before changing it.
  if (!unsavedFolder_.empty()) saveUnsavedProject(unsavedFolder_, package, id, name, nullptr);
  // Opened from the bytes in memory, so the project still opens when keeping the copy did not
  // work.
  if (actions_.openUnsaved) actions_.openUnsaved(package, name);
}

void HomeLibrary::duplicate(const std::string& key, const std::string& name) {
  std::string error;
  bool written = false;
  // A kept project is rebuilt as a new package from its bytes and written to the projects folder
  // as a single file; a listed one is copied from its path.
  if (key.compare(0, kUnsavedPrefix, "unsaved:") == 0) {
    UnsavedProject kept;
    std::vector<uint8_t> bytes, copy;
    if (findUnsavedProject(unsavedFolder_, key.substr(kUnsavedPrefix), &kept) && readWholeFile(kept.path, bytes))
      copy = newProjectPackage(bytes, std::string(), nullptr, std::string());
    if (!copy.empty() && ensureFolder(libraryFolder_))
      written = writeFileSafely(freeProjectPath(libraryFolder_, name, false), copy.data(), copy.size(), &error);
  } else if (!pathOf(key).empty()) {
    written = duplicateProject(libraryFolder_, pathOf(key), name, &error);
  }
  // Steps that fail before the write, such as a kept project that can't be found, leave the error
  // empty and get the general sentence.
  if (!written && actions_.tell) actions_.tell(error.empty() ? "The project could not be duplicated." : error);
}

int HomeLibrary::performEvents() {
  if (!home_) return 0;
  int count = 0;
  // What the actions themselves cause waits for the next pass; a few passes at most.
  for (int pass = 0; pass < 8; ++pass) {
    // The batch is copied out in full before any of it is performed, so the event's text pointers
    // are not needed once actions run.
    std::vector<HomeAction> taken;
    KLUHomeEvent e{};
    // The size is tested first, so no event is taken from the queue and then dropped. One call
    // performs at most 8 x 64 = 512 events; the rest stay queued for the next call.
    while (taken.size() < 64 && klu_home_next_event(home_, &e))
      taken.push_back({e.kind, e.value, e.text ? e.text : "", e.text2 ? e.text2 : ""});
    if (taken.empty()) break;
    bool changed = false;
    for (const HomeAction& action : taken) {
      performed.push_back(action);
      // perform stands on the left of the ||, or it would be skipped once an earlier action had
      // changed something.
      changed = perform(action) || changed;
      ++count;
    }
    // One refill serves the whole pass, and comes before the next one so that its keys meet the
    // fresh rows.
    if (changed) fill();
  }
  return count;
}

bool HomeLibrary::perform(const HomeAction& action) {
  bool changed = false;
  const std::string& text = action.id;
  const std::string& text2 = action.text;
  // Looked up once for all cases; those that work on a project's files or its recents entry test
  // it for empty.
  const std::string path = pathOf(text);
  switch (action.type) {
    case 1:
      open(text);
      break;
    case 2:
      create(action.value, text, text2);
      break;
    case 3: {
      std::string chosen;
      // A cancelled picker changes nothing. A chosen path counts as a change whatever comes of it,
      // since openAt reports no result.
      if (actions_.pickProject && actions_.pickProject(&chosen) && !chosen.empty()) {
        openAt(chosen);
        changed = true;
      }
      break;
    }
    case 4: {
      // The missing project's row keeps its place among the recents, at the chosen path.
      std::string chosen;
      if (!path.empty() && actions_.pickProject && actions_.pickProject(&chosen) && !chosen.empty()) {
        renameRecent(prefs_, path, projectPlaceOf(chosen));
        changed = true;
      }
      break;
    }
    case 5:
      if (!path.empty()) {
        // The window's project is saved and closed first, so nothing writes to the old place after.
        closeIfOpen(path);
        std::string moved = renameProject(libraryFolder_, path, text2);
        if (moved.empty()) {
          if (actions_.tell)
            actions_.tell("\u201c" + text2 +
                          "\u201d can't be used: another project has that name, or the system refuses it.");
        } else {
          renameRecent(prefs_, path, moved);
          // The cover was cached under the old path, which no longer names this project.
          covers_.forget(path);
        }
        // Set after a refusal too, so the list is rebuilt either way.
        changed = true;
      }
      break;
    case 6:
      duplicate(text, text2);
      changed = true;
      break;
    case 7:
      if (!path.empty() && actions_.trash) {
        closeIfOpen(path);
        // A project the trash did not take stays where it is, and listed.
        if (actions_.trash(path)) {
          forgetRecent(prefs_, path);
          covers_.forget(path);
        } else if (actions_.tell) {
          actions_.tell("The project could not be moved to the trash.");
        }
        changed = true;
      }
      break;
    case 8:
      if (!path.empty()) {
        // Only the recents entry goes; the project's files are not touched.
        forgetRecent(prefs_, path);
        changed = true;
      }
      break;
    case 10:
      // An event with an id asks for the sheet; one without is the sheet's own Save, taken only
      // while the sheet shows.
      if (!text.empty()) {
        openSaveSheet(text);
      } else if (saveSheetOpen) {
        // The sheet's Save: the typed name, and 4 when kept as a folder.
        std::string error;
        if (!saveIntoLibrary(text2, action.value == 4, &error) && actions_.tell)
          actions_.tell("The project could not be saved: " + error);
        changed = true;
      }
      break;
    case 12:
      saveSheetOpen = false;
      // With the key gone, no later Save can reach the project whose sheet was dismissed.
      saveKey_.clear();
      break;
    case 11:
      // Only kept projects can be discarded this way; any other key is ignored.
      if (text.compare(0, kUnsavedPrefix, "unsaved:") == 0) {
        discardUnsavedProject(unsavedFolder_, text.substr(kUnsavedPrefix));
        changed = true;
      }
      break;
    case 15:
      if (!path.empty() && actions_.reveal) actions_.reveal(path);
      break;
    case 16:
      // Here the id field holds the link itself, not a row's key.
      if (actions_.openLink) actions_.openLink(text);
      break;
    default:
      break;
  }
  return changed;
}

}  // namespace klshell
