/*
 * Runs the home screen as a loop between two views and the project files. A refresh gathers the
 * person's projects into rows, puts them in both views and records which path each row id stands
 * for. pumpEvents then collects what the views report, and perform turns a row id back into a path
 * and sends the action to the unsaved or the general handler. Those handlers do the file work,
 * hand finished sessions to the window through hooks, and mostly end in another refresh so the
 * lists match the disk. Catalogue lists are filled separately, and their covers may be made on
 * another thread and collected later.
 */
#include "shells/desktop/library/home_library.h"

#include <utility>

#include "shells/desktop/base/error_text.h"
#include "shells/desktop/base/help_docs.h"
#include "shells/desktop/library/home_catalogue_projects.h"
#include "shells/desktop/library/library_files.h"
#include "shells/desktop/library/library_listing.h"
#include "shells/desktop/library/library_marks.h"
#include "shells/desktop/base/folder_display.h"
#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/library/recent_projects.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/session/session_unsaved_store.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/home/klu_home_covers.h"
#include "ui/c_interface/home/klu_home_rows.h"
#include "ui/c_interface/home/klu_home_view.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {

namespace {

// The length must match the text: "unsaved:ab12" has its store id "ab12" from position 8 on.
constexpr size_t kUnsavedPrefix = 8;  // "unsaved:"
// Bounds one pumpEvents call to 8 passes of 64 events from each of 2 views, 1024 actions at most,
// so actions that keep causing new events can't hold the caller forever.
constexpr int kMostEventsPerView = 64, kMostPasses = 8;

// An id shorter than the prefix is compared as far as it goes and is simply unequal, so no length
// check is needed.
bool isUnsavedId(const std::string& id) { return id.compare(0, kUnsavedPrefix, "unsaved:") == 0; }

// The row flags the home reads; the listing's own "damaged" mark is not one of them.
uint32_t homeFlags(uint32_t rowFlags) { return rowFlags & ~uint32_t(kRowDamaged); }

// Gives an empty name for text that isn't JSON; startFromCatalogue then falls back to a default
// name.
std::string requestName(const std::string& request) {
  JsonValue value;
  if (!parseJson(request.data(), request.size(), value)) return std::string();
  return jsonString(value, "name", "");
}

// The rows of one list; their covers at once, or into `later` to be made on another thread.
void fillList(KLUView* view, int list, const std::vector<CatalogueEntry>& entries, bool withDetail,
              const std::string& resources, int coverList, std::vector<CoverJob>* later) {
  // The list is emptied first, so filling it again replaces the rows instead of adding to them.
  // Rows go in before their covers, which are matched to them by list and id.
  klu_home_clear_rows(view, list);
  for (const CatalogueEntry& e : entries) {
    KLUHomeRow row{e.id.c_str(), e.title.c_str(), e.description.c_str(), withDetail ? e.category.c_str() : "", 0};
    klu_home_add_row(view, list, &row);
    if (later) {
      later->push_back({list, coverList, e});
      continue;
    }
    const std::vector<uint8_t> png = coverBytes(resources, e, coverList);
    if (!png.empty()) klu_home_set_cover(view, list, e.id.c_str(), png.data(), int(png.size()));
  }
}

}  // namespace

HomeLibrary::HomeLibrary(const std::string& libraryFolder_, PrefsStore* prefs_, const KLUPlatform& platform_,
                         const std::string& resourcesFolder_, const std::string& unsavedFolder_)
    : libraryFolder(normalPath(libraryFolder_)),
      prefs(prefs_),
      unsavedFolder(unsavedFolder_),
      platform(platform_),
      resourcesFolder(resourcesFolder_),
      covers_(std::make_unique<CatalogueCovers>()) {
  // The views get the address of the member, not of the constructor's argument, which may be gone
  // once construction ends. The member outlives both views, since the destructor destroys them in
  // its body.
  homeView = klu_view_create(50, &platform);
  sheetView = klu_view_create(51, &platform);
  klu_home_set_platform(homeView, 1);
  klu_home_set_platform(sheetView, 1);
  klu_home_set_whats_new_mode(homeView, 1);
  klu_home_set_whats_new_mode(sheetView, 1);
}

HomeLibrary::~HomeLibrary() {
  // Members are destroyed only after this body has run, so without the reset the covers object
  // would outlive the views its covers are meant for.
  covers_.reset();
  klu_view_destroy(homeView);
  klu_view_destroy(sheetView);
}

void HomeLibrary::setLook(bool dark, bool touch) {
  for (KLUView* view : {homeView, sheetView}) {
    klu_view_set_system_dark(view, dark ? 1 : 0);
    klu_view_set_touch(view, touch ? 1 : 0);
  }
}

void HomeLibrary::loadCatalogues(bool coversLater) {
  // The member function hides the free function of the same name, hence the klshell:: prefix. With
  // no resources folder the catalogues are emptied, and the lists filled from them become empty
  // too.
  catalogues = resourcesFolder.empty() ? Catalogues{} : klshell::loadCatalogues(resourcesFolder);
  fillCatalogueLists(homeView, coversLater);
}

// Starters go to list 3, games to 1 and snippets to 2. Starter covers are looked up as game
// covers, and only snippets pass their category on as the row's detail.
void HomeLibrary::fillCatalogueLists(KLUView* view, bool coversLater) {
  if (!view) return;
  std::vector<CoverJob> jobs;
  std::vector<CoverJob>* later = coversLater ? &jobs : nullptr;
  fillList(view, 3, catalogues.starters, false, resourcesFolder, kCatalogueGame, later);
  const std::vector<uint8_t>& json = catalogues.startersJson;
  // The starters' file also goes to the view whole, beside the rows made from it; a missing or
  // empty file leaves the view's starters as they were.
  if (!json.empty()) klu_home_set_starters(view, reinterpret_cast<const char*>(json.data()), unsigned(json.size()));
  fillList(view, 1, catalogues.games, false, resourcesFolder, kCatalogueGame, later);
  fillList(view, 2, catalogues.snippets, true, resourcesFolder, kCatalogueSnippet, later);
  if (!coversLater) return;
  // Set before the work starts, because covers may arrive at once and takeCovers needs to know
  // their view. The coversArrived hook is passed on here, so it has to be set before a load with
  // later covers.
  coverView_ = view;
  covers_->start(resourcesFolder, std::move(jobs), coversArrived);
}

bool HomeLibrary::takeCovers() {
  std::vector<MadeCover> made = covers_->take();
  // A cover that was not cut is passed as null rather than skipped, so the view hears about that
  // row as well.
  for (MadeCover& c : made) klu::capi::takeHomeCover(coverView_, c.list, c.id.c_str(), c.cut ? &c.image : nullptr);
  return !made.empty();
}

bool HomeLibrary::coversPending() { return covers_->pending(); }

void HomeLibrary::finishCovers() {
  // Waiting comes first; taking before the work is done would leave the last covers behind.
  covers_->finish();
  takeCovers();
}

void HomeLibrary::stopCovers() { covers_->stop(); }

// Run this after anything that changes projects on disk or in the recents. An open project without
// a place isn't in the library folder, so it is described in a local record that libraryRows reads
// during the call.
void HomeLibrary::refresh() {
  ProjectSession* current = currentProject ? currentProject() : nullptr;
  OpenUnsavedProject unsaved;
  RowSources sources;
  sources.libraryFolder = libraryFolder;
  sources.unsavedFolder = unsavedFolder;
  sources.prefs = prefs;
  if (current && current->place.empty()) {
    unsaved.projectId = current->projectId;
    unsaved.name = current->name;
    unsaved.changed = current->edited;
    auto cover = std::make_shared<std::vector<uint8_t>>();
    // The project's own cover.png wins; when it is missing or empty, the picture remembered from
    // the start or opening of the project is shown instead.
    if (!current->readFileBytes("cover.png", *cover) || cover->empty()) *cover = lastCover;
    unsaved.cover = std::move(cover);
    sources.open = &unsaved;
  }
  // Also fills rowPaths, which perform uses to find the path behind a row id. Old entries stay
  // there, so an event sent for a row of an earlier refresh still finds its path.
  rows = libraryRows(sources, coverCache, rowPaths);
  for (KLUView* view : {homeView, sheetView}) {
    klu_home_clear_rows(view, 0);
    for (const LibraryRow& row : rows) {
      KLUHomeRow r{row.id.c_str(), row.title.c_str(), row.subtitle.c_str(), "", homeFlags(row.flags)};
      klu_home_add_row(view, 0, &r);
    }
  }
  for (const LibraryRow& row : rows) {
    // Only the home view gets project covers; the sheet view shows the same rows without them.
    if (row.cover && !row.cover->empty())
      klu_home_set_cover(homeView, 0, row.id.c_str(), row.cover->data(), int(row.cover->size()));
  }
  if (redraw) redraw();
}

void HomeLibrary::say(const std::string& message) {
  if (tell) tell(message);
}

// With no confirmClose hook there is nobody to ask, and the answer is yes.
bool HomeLibrary::mayClose() { return !confirmClose || confirmClose(); }

std::string HomeLibrary::openPath() {
  ProjectSession* current = currentProject ? currentProject() : nullptr;
  return current ? current->place : std::string();
}

std::unique_ptr<ProjectSession> HomeLibrary::openProject(const std::string& path, std::string* error) {
  // Made absolute first, then reduced to its folder if it names a settings file, so both ways of
  // naming a folder project open the same place.
  const std::string p = projectPlaceOf(absolutePath(path));
  std::unique_ptr<ProjectSession> session = ProjectSession::openPlace(p, prefs, &platform, nullptr);
  if (!session) setError(error, "\u201c" + p + "\u201d could not be opened as a Kelto project.");
  return session;
}

// True means the project is now shown, whether newly opened or already there. The person is asked
// about the current project before the new one is read; if reading fails, the current one has not
// been replaced.
bool HomeLibrary::open(const std::string& path) {
  const std::string current = openPath();
  // The project open in the window is only shown again: never a second session on its files.
  if (!current.empty() && samePath(current, projectPlaceOf(absolutePath(path)))) {
    if (backToProject) backToProject();
    return true;
  }
  if (!mayClose()) return false;
  std::string error;
  std::unique_ptr<ProjectSession> session = openProject(path, &error);
  if (!session) {
    say(error);
    refresh();
    return false;
  }
  // The session's own place is recorded, not the path given, and it is read before the session is
  // moved to the window.
  addRecent(prefs, session->place);
  if (showProject) showProject(std::move(session));
  return true;
}

// Takes a full row id with its prefix. The project already open is only shown again; otherwise the
// kept copy is looked up in the unsaved store, and a row whose copy is gone leads to a refresh
// that brings the list up to date. Unlike open, nothing is added to the recents.
bool HomeLibrary::openUnsaved(const std::string& rowId) {
  ProjectSession* current = currentProject ? currentProject() : nullptr;
  if (current && current->place.empty() && rowId == "unsaved:" + current->projectId) {
    if (backToProject) backToProject();
    return true;
  }
  UnsavedProject kept;
  if (!isUnsavedId(rowId) || !findUnsavedProject(unsavedFolder, rowId.substr(kUnsavedPrefix), &kept)) {
    refresh();
    return false;
  }
  if (!mayClose()) return false;
  std::vector<uint8_t> bytes;
  std::unique_ptr<ProjectSession> session;
  if (readWholeFile(kept.path, bytes) && !bytes.empty())
    session = ProjectSession::open(bytes, "", kept.name, prefs, &platform);
  if (!session) {
    say("\u201c" + kept.name + "\u201d could not be opened.");
    refresh();
    return false;
  }
  // Remembered so that refresh has a picture for this project while it has no cover of its own.
  CoverCache::Bytes cover = coverCache.coverFor(kept.path);
  lastCover = cover ? *cover : std::vector<uint8_t>();
  if (showProject) showProject(std::move(session));
  return true;
}

// Builds a session from a project beside the program but doesn't show it or ask about the open
// one; the caller does both. Null comes back with error set.
std::unique_ptr<ProjectSession> HomeLibrary::startFromCatalogue(int kind, const std::string& id,
                                                                const std::string& requestJson, std::string* error) {
  std::vector<uint8_t> bytes;
  if (resourcesFolder.empty() || !readWholeFile(catalogueProjectPath(resourcesFolder, kind, id), bytes) ||
      bytes.empty()) {
    setError(error, "\u201c" + id + "\u201d is not among this app's projects.");
    return nullptr;
  }
  const std::string origin = catalogueOrigin(catalogues, kind, id);
  // Only starters take the person's choices; for games and snippets the request is dropped.
  const std::string request = kind == kCatalogueStarter ? requestJson : std::string();
  std::vector<uint8_t> package = newProjectPackage(bytes, request, nullptr, origin);
  std::string name;
  if (kind == kCatalogueStarter) {
    name = requestName(request);
    if (name.empty()) name = klu_tr("My Game");
  } else {
    name = catalogueTitle(catalogues, kind, id);
    if (name.empty()) name = id;  // a project is never nameless
  }
  std::unique_ptr<ProjectSession> session;
  if (!package.empty()) session = ProjectSession::open(package, "", name, prefs, &platform);
  if (!session) {
    setError(error, "That project could not be made.");
    return nullptr;
  }
  lastCover.clear();
  const std::vector<CatalogueEntry>& list = kind == kCatalogueGame      ? catalogues.games
                                            : kind == kCatalogueSnippet ? catalogues.snippets
                                                                        : catalogues.starters;
  // The loop runs to the end, so if an id is repeated the last entry's cover stays.
  for (const CatalogueEntry& e : list)
    if (e.id == id) lastCover = coverBytes(resourcesFolder, e, kind == kCatalogueSnippet ? 2 : 1);
  return session;
}

// Does nothing for a project that already has a place. The folder choice is set beforehand when
// the caller asks for it or when the last save into the library chose it.
void HomeLibrary::openSaveSheet(bool asFolder) {
  ProjectSession* current = currentProject ? currentProject() : nullptr;
  if (!current || !current->place.empty()) return;
  refresh();
  const bool folderFirst = asFolder || (prefs && prefs->read("saveAsFolder") == "1");
  klu_home_set_save_choice(sheetView, 1, folderFirst ? 1 : 0);
  klu_home_open_save_sheet(sheetView, current->name.c_str(), folderDisplayName(libraryFolder).c_str());
  saveSheetOpen = true;
  if (redraw) redraw();
}

// Saves the open project at a free path, so a name already in use doesn't overwrite another
// project.
bool HomeLibrary::saveIntoLibrary(const std::string& name, std::string* error, bool asFolder) {
  // Cleared before anything can fail, so the sheet counts as closed whatever the result, and a
  // second save event from it is ignored.
  saveSheetOpen = false;
  ProjectSession* current = currentProject ? currentProject() : nullptr;
  if (!current) return false;
  // The choice is remembered even if the save then fails; openSaveSheet reads it back as "1" for a
  // folder.
  if (prefs) prefs->write("saveAsFolder", asFolder ? "1" : "0");
  if (!ensureFolder(libraryFolder)) {
    setError(error, "The projects folder could not be made.");
    return false;
  }
  const std::string target = freeProjectPath(libraryFolder, name, asFolder);
  if (asFolder) {
    std::vector<uint8_t> bytes;
    PackageResult unpacked;
    if (!current->packageBytes(bytes) || !unpackPackage(bytes, target, unpacked)) {
      setError(error, unpacked.error.empty() ? "the project could not be packed" : unpacked.error);
      return false;
    }
    // What was just unpacked there is what the session writes over.
    current->readBaseline(target);
  }
  if (!current->saveAs(target, error)) return false;
  // The kept unsaved copy is dropped only once saveAs has succeeded; before that it may be the
  // only copy on disk.
  discardUnsavedProject(unsavedFolder, current->projectId);
  // The name is taken from the path actually used, which can differ from the one typed.
  current->setName(projectNameFromPath(target));
  addRecent(prefs, target);
  refresh();
  return true;
}

// Events of both views are collected before any is performed, so an action can't disturb the
// collecting.
int HomeLibrary::pumpEvents() {
  int count = 0;
  // What the actions themselves cause waits for the next pass; a few passes at most.
  for (int pass = 0; pass < kMostPasses; ++pass) {
    std::vector<HomeAction> taken;
    for (KLUView* view : {homeView, sheetView}) {
      KLUHomeEvent e{};
      // The event's first text becomes the action's id and the second its text. Both are copied
      // into strings here, as the same event record is filled again for the next one.
      for (int n = 0; n < kMostEventsPerView && klu_home_next_event(view, &e); ++n)
        taken.push_back({e.kind, e.value, e.text ? e.text : "", e.text2 ? e.text2 : "", view == sheetView});
    }
    if (taken.empty()) break;
    for (const HomeAction& action : taken) {
      performed.push_back(action);
      perform(action);
      ++count;
    }
  }
  return count;
}

void HomeLibrary::perform(const HomeAction& action) {
  ProjectSession* current = currentProject ? currentProject() : nullptr;
  auto known = rowPaths.find(action.id);
  // An id with no known row, such as a catalogue id or a link, passes through as it is. This is a
  // copy, because a refresh during the action may change the map.
  const std::string path = known != rowPaths.end() ? known->second : action.id;
  const bool isOpenUnsaved = current && current->place.empty() && action.id == "unsaved:" + current->projectId;
  // Only home view events of these five types have a form of their own for unsaved projects;
  // anything else, including all sheet events, takes the general route.
  if (!action.fromSheet && isUnsavedId(action.id)) {
    const int t = action.type;
    if (t == 1 || t == 6 || t == 7 || t == 10 || t == 11) {
      performUnsaved(action, action.id.substr(kUnsavedPrefix), isOpenUnsaved);
      return;
    }
  }
  performGeneral(action, path, isOpenUnsaved);
}

// The copy becomes an ordinary package in the projects folder under a new id, not another unsaved
// project.
void HomeLibrary::duplicateUnsaved(const std::string& unsavedId, const std::string& name, bool isOpenUnsaved) {
  std::vector<uint8_t> bytes, copy;
  std::string error;
  ProjectSession* current = currentProject ? currentProject() : nullptr;
  UnsavedProject kept;
  bool had = false;
  // The open project is packed from its session, any other is read from the unsaved store.
  if (isOpenUnsaved && current) {
    had = current->packageBytes(bytes);
  } else if (findUnsavedProject(unsavedFolder, unsavedId, &kept)) {
    had = readWholeFile(kept.path, bytes);
  }
  if (had) copy = newProjectPackage(bytes, std::string(), nullptr, std::string());
  // Each step runs only if the one before it worked. Just the write reports an error text, so the
  // other failures get the general message.
  const bool written = !copy.empty() && ensureFolder(libraryFolder) &&
                       writeFileSafely(freeProjectPath(libraryFolder, name, false), copy.data(), copy.size(), &error);
  if (!written) say(error.empty() ? "The project could not be duplicated." : error);
}

void HomeLibrary::performUnsaved(const HomeAction& action, const std::string& unsavedId, bool isOpenUnsaved) {
  switch (action.type) {
    case 1:
      openUnsaved(action.id);
      break;
    case 6:
      duplicateUnsaved(unsavedId, action.text, isOpenUnsaved);
      refresh();
      break;
    case 7:
    case 11:
      // Closed before its kept copy is discarded, so the window no longer holds the project when
      // its data goes. closeToHome doesn't ask.
      if (isOpenUnsaved && closeToHome) closeToHome();
      discardUnsavedProject(unsavedFolder, unsavedId);
      refresh();
      break;
    case 10:
      // openSaveSheet works on whatever currentProject returns, so this relies on showProject
      // having made the session current before it returns.
      if (openUnsaved(action.id)) openSaveSheet(false);
      break;
    default:
      break;
  }
}

void HomeLibrary::performGeneral(const HomeAction& action, const std::string& path, bool isOpenUnsaved) {
  ProjectSession* current = currentProject ? currentProject() : nullptr;
  // Worked out before the switch, while current still points to the open session. Cases that close
  // or replace the project must not use current afterwards.
  const bool isOpenProject = current && !current->place.empty() && samePath(current->place, path);
  switch (action.type) {
    case 1:
      // Reached for events from the sheet view, since the home view's go through performUnsaved.
      if (isOpenUnsaved) {
        if (backToProject) backToProject();
      } else {
        open(path);
      }
      break;
    case 2: {
      // Asked before the new project is built, so a refusal costs nothing and leaves the open
      // project in place. Here value is the catalogue kind, id the entry and text the request.
      if (!mayClose()) break;
      std::string error;
      std::unique_ptr<ProjectSession> made = startFromCatalogue(action.value, action.id, action.text, &error);
      if (!made) {
        if (!error.empty()) say(error);
        break;
      }
      if (showProject) showProject(std::move(made));
      break;
    }
    case 3: {
      std::string chosen;
      if (pickProject && pickProject(chosen) && !chosen.empty()) open(chosen);
      break;
    }
    case 4: {
      // The missing project's row keeps its place among the recents, at the chosen path.
      std::string chosen;
      if (pickProject && pickProject(chosen) && !chosen.empty()) {
        renameRecent(prefs, path, projectPlaceOf(chosen));
        refresh();
      }
      break;
    }
    case 5: {
      const std::string moved = renameProject(libraryFolder, path, action.text);
      if (moved.empty()) {
        say("\u201c" + action.text + "\u201d can't be used: another project has that name, or the system refuses it.");
      } else {
        // The recents, the open session and the cover cache all know the project by its path, so
        // each has to follow the rename; the cover is then read afresh under the new path.
        renameRecent(prefs, path, moved);
        // The open project goes with its files.
        if (isOpenProject) {
          current->setPath(moved);
          current->setName(projectNameFromPath(moved));
        }
        coverCache.forget(path);
      }
      refresh();
      break;
    }
    case 6: {
      std::string error;
      if (!duplicateProject(libraryFolder, path, action.text, &error))
        say(error.empty() ? "The project could not be duplicated." : error);
      refresh();
      break;
    }
    case 7: {
      // The open project is closed before its files move, so no session is left pointing at a path
      // that is gone.
      if (isOpenProject && closeToHome) closeToHome();
      std::string error;
      // A project the trash did not take stays where it is, and listed.
      const bool moved = recycle ? recycle(path, &error) : moveToRecycleBin(path, &error);
      if (moved) {
        forgetRecent(prefs, path);
        coverCache.forget(path);
      } else {
        say(error.empty() ? "The project could not be moved to the trash."
                          : "The project could not be moved to the trash: " + error + ".");
      }
      refresh();
      break;
    }
    // Takes the project off the recents only; its files are left alone.
    case 8:
      forgetRecent(prefs, path);
      refresh();
      break;
    case 10:
      // From the home this means "show the save sheet", from the sheet "save now", with value 4
      // asking for a folder. The sheet's event counts only while the sheet is open.
      if (!action.fromSheet) {
        if (backToProject) backToProject();
        openSaveSheet(false);
      } else if (saveSheetOpen) {
        std::string error;
        if (!saveIntoLibrary(action.text, &error, action.value == 4))
          say("The project could not be saved: " + error);
        if (redraw) redraw();
      }
      break;
    case 11:
      refresh();
      break;
    case 12:
      saveSheetOpen = false;
      if (redraw) redraw();
      break;
    case 15:
      // Checked first, so a project that is gone gets its own message rather than a failure of the
      // file manager. The window's hook, when set, replaces the built-in way.
      if (!pathExists(path)) {
        say("That project isn't there any more.");
      } else if (revealProject) {
        revealProject(path);
      } else if (!revealInFileManager(path, true)) {
        say("The file manager could not be opened.");
      }
      break;
    case 16:
      // For this action the id itself is the link, not a row.
      openLink(action.id.c_str());
      break;
    default:
      break;
  }
}

// The klshell:: prefix picks the free functions; inside the class the bare names would mean these
// members.
bool HomeLibrary::isFirstRun() const { return klshell::isFirstRun(prefs, libraryFolder); }
void HomeLibrary::markFirstRunDone() { klshell::markFirstRunDone(prefs); }
bool HomeLibrary::isReturningUser(bool force) const { return klshell::isReturningUser(prefs, libraryFolder, force); }
bool HomeLibrary::hintSeen() const { return klshell::hintSeen(prefs); }
void HomeLibrary::markHintSeen() { klshell::markHintSeen(prefs); }

}  // namespace klshell
