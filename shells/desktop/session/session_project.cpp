// Opening a project session, its defaults and place, the file accessors
// with their edit stamp and the pane list.
#include "shells/desktop/session/session_project.h"

#include <cmath>
#include <cstring>

#include "project/packages/package_opening.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/session/core_document_views.h"
#include "shells/desktop/base/help_docs.h"
#include "shells/desktop/session/cut_short_writes.h"
#include "shells/desktop/packs/pack_downloads.h"
#include "shells/desktop/packs/pack_registration.h"
#include "shells/desktop/base/folder_display.h"
#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/session/session_documents.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_soundbank.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// Bounds the loop in reloadPacks, which would otherwise run on if a pack opened and still stayed
// on the missing list.
constexpr int kMostPacksPerReload = 8;

const char* localised(const char* english) { return l10n_text(english); }

// False both when the project has no settings file and when its text does not parse, so callers
// keep their defaults in either case.
bool parsedSettings(const ProjectSession& session, JsonValue& out) {
  bool found = false;
  const std::string text = session.readFileText(klu::kSettingsFileName, &found);
  return found && parseJson(text.data(), text.size(), out);
}

// Drops the fraction toward zero, and the step through an integer avoids the decimals
// std::to_string gives a double: 320.9 becomes "320", not "320.900000".
std::string wholeNumberText(double value) { return std::to_string(int64_t(std::trunc(value))); }

}  // namespace

// "lib/enemy.py" gives "lib/enemy", and a bare ".py" gives an empty string. The size test comes
// first because size() - 3 would wrap around on a shorter path and compare would throw.
std::string moduleName(const std::string& path) {
  if (path.size() > 2 && path.compare(path.size() - 3, 3, ".py") == 0) return path.substr(0, path.size() - 3);
  return path;
}

// A dot that belongs to a folder is no extension: in "v1.2/readme" the dot at 2 lies before the
// slash at 4, so the path comes back whole. Only the last extension goes ("a.tar.gz" gives
// "a.tar"), and ".hidden" gives an empty string.
std::string stripExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// The folders go first, then the extension: "art/hero.png" gives "hero".
std::string fileStem(const std::string& path) {
  const size_t slash = path.rfind('/');
  return stripExtension(slash == std::string::npos ? path : path.substr(slash + 1));
}

// The shell's clock, which a self-test pins: the autosave's stamps and the
// window's ticks that ask whether it is due must read one clock.
double steadySeconds() { return nowSeconds(); }

// Builds the session in dependent steps: the game and its files first, then the packs those files
// ask for, then the workspace with its stored layouts, and last the panes' documents. A null
// return needs no cleanup by the caller, since the destructor releases a session that has a game
// but no workspace yet.
std::unique_ptr<ProjectSession> ProjectSession::open(const std::vector<uint8_t>& package, const std::string& place,
                                                     const std::string& name, PrefsStore* prefs,
                                                     const KLUPlatform* platform) {
  loadHelpOnce();
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<ProjectSession> s(new ProjectSession());
  s->game = klu_game_create();
  // The size goes to the core as an unsigned int; a larger package would be cut to its low bits by
  // the cast, so it is refused before that.
  if (!s->game || package.empty() || package.size() > UINT32_MAX ||
      klu_game_open(s->game, "", package.data(), unsigned(package.size())) <= 0)
    return nullptr;
  s->place = place;
  s->noteUnreadEntries(package);
  s->reloadPacks();
  klu_game_set_file_reader(s->game, resourceFileSource, nullptr);
  // A folder is remembered file by file, a package by one stamp of the whole file. Both are what
  // later saves compare with to notice another program's writes.
  if (!place.empty() && isDirectory(place))
    s->readBaseline(place);
  else if (!place.empty())
    s->notePlaceStamp();
  s->name = name;
  s->prefs = prefs;
  s->workspace = klu_chrome_create(platform);
  klu_chrome_set_platform(s->workspace, 1);
  // The panes' editors load from and flush into this session.
  s->views = &coreDocumentViews();
  JsonValue settings;
  if (parsedSettings(*s, settings)) s->projectId = jsonString(settings, "meta.projectID", "");
  s->readProjectDefaults();
  // The layout is looked up under this id, so a project whose settings carry none is known by its
  // name, and two such projects of one name share a stored layout.
  if (s->projectId.empty()) s->projectId = s->name;
  s->rememberScripts();
  if (prefs) {
    const std::string workspaces = prefs->read("workspaces");
    if (!workspaces.empty())
      klu_chrome_load_workspaces(s->workspace, reinterpret_cast<const uint8_t*>(workspaces.data()),
                                 int(workspaces.size()));
    const std::string layouts = prefs->read("layout." + s->projectId);
    if (!layouts.empty())
      klu_chrome_load_layouts(s->workspace, reinterpret_cast<const uint8_t*>(layouts.data()), int(layouts.size()));
  }
  klu_chrome_set_game(s->workspace, s->game);
  s->refreshPlace();
  KLULayout* layout = klu_chrome_layout(s->workspace);
  for (int i = 0, n = klu_layout_pane_count(layout); i < n; ++i) {
    KLUPaneInfo pane{};
    if (!klu_layout_pane(layout, i, &pane) || !pane.main) continue;
    // A main pane that the stored layout already filled with tabs is left as it was; only an empty
    // one gets the main script. The loop ends at the first main pane either way.
    if (pane.tabCount == 0) klu_chrome_open_file(s->workspace, moduleName(s->mainScript).c_str(), kCodePaneKind);
    break;
  }
  s->pollEvents();
  s->loadAssets(true);
  return s;
}

namespace {

// The sentence that says a place could not be opened, with the reason after it as a sentence of its own.
std::string refusalOf(const std::string& place, std::string reason) {
  std::string text = "\u201c" + absolutePath(place) + "\u201d could not be opened as a Kelto project.";
  if (reason.empty()) return text;
  // Only a plain ASCII letter is raised. "the file cannot be read" becomes "The file cannot be
  // read.", while a reason starting with any other byte is kept as it is.
  if (reason[0] >= 'a' && reason[0] <= 'z') reason[0] = char(reason[0] - 'a' + 'A');
  return text + " " + reason + (reason.back() == '.' ? "" : ".");
}

}  // namespace

// A folder is first packed in memory, so a folder and a package file both go through open() and
// fail in the same way. `error` may be null, and it is written only when null is returned.
std::unique_ptr<ProjectSession> ProjectSession::openPlace(const std::string& place, PrefsStore* prefs,
                                                          const KLUPlatform* platform, std::string* error) {
  // What a write cut short left beside the project (Kelto killed while saving) is settled first.
  settleCutShortWritesOf(place);
  std::vector<uint8_t> package;
  PackageResult result;
  if (isDirectory(place)) {
    // The qualifier is needed: inside this class the plain name finds the member without
    // parameters.
    if (!klshell::isFolderProject(place)) {
      if (error) *error = refusalOf(place, "");
      return nullptr;
    }
    if (!makePackage(place, package, result)) {
      if (error) *error = refusalOf(place, result.error);
      return nullptr;
    }
  } else if (!readWholeFile(place, package)) {
    if (error) *error = refusalOf(place, "the file cannot be read");
    return nullptr;
  }
  std::unique_ptr<ProjectSession> session = open(package, place, projectNameFromPath(place), prefs, platform);
  // Stays empty for a package file, as only makePackage fills the result.
  if (session) session->leftOutLinks = result.links;
  // open() tells failure only by null, so the same bytes are read a second time to get the reason.
  // Should that reading give no reason, refusalOf leaves the sentence without one.
  if (!session && error) {
    // The package reader's own words, which `kelto --export` gives too.
    klu::game::Session reader;
    *error = refusalOf(place, klu::game::openProjectPackage(reader, package));
  }
  return session;
}

// The order matters: the workspace lets go of the game and is destroyed first, then the banks its
// panes showed, and the game last.
ProjectSession::~ProjectSession() {
  if (workspace) {
    klu_chrome_set_game(workspace, nullptr);
    klu_chrome_destroy(workspace);
  }
  // The panes that showed the banks went with the workspace.
  for (auto& [path, open] : soundBanks) klu_soundbank_destroy(open.bank);
  if (game) klu_game_destroy(game);
}

// Without readable settings the main script falls back to "main.py". The scene size text is
// replaced only when both sides are above zero, and otherwise keeps what it held.
void ProjectSession::readProjectDefaults() {
  mainScript = "main.py";
  JsonValue settings;
  if (!parsedSettings(*this, settings)) return;
  mainScript = jsonString(settings, "player.main.name", "main.py");
  const double width = jsonNumber(settings, "sceneSize.width", 0), height = jsonNumber(settings, "sceneSize.height", 0);
  if (width > 0 && height > 0) sceneSizeText = wholeNumberText(width) + " \xC3\x97 " + wholeNumberText(height);
}

// Asks the disk what the place is now, so it must run again after the name or place changes for
// the title to follow.
void ProjectSession::refreshPlace() {
  unsigned kind = 0;
  const char* label = localised("Not saved");
  if (!place.empty() && isDirectory(place)) {
    kind = 2;
    label = localised("Folder");
  } else if (!place.empty()) {
    kind = 1;
    label = "";
  }
  klu_chrome_set_project_title(workspace, name.c_str(), label);
  // The title menu's first line: "Folder · ann › Kelto › Pong" for a folder, "Pong.kelto · ann › Kelto" for a package.
  const std::string location = place.empty() ? std::string() : locationText(place, kind == 2, label);
  klu_chrome_set_project_location(workspace, kind, location.c_str());
}

// Changes the shown name only: the place stays, and so does projectId, even when open() took it
// from the old name.
void ProjectSession::setName(const std::string& newName) {
  name = newName;
  refreshPlace();
}

// Installs the registered packs first, then looks for files for those still missing, and returns
// how much both steps brought in. It needs the project's files in the game already, as these name
// the packs.
int ProjectSession::reloadPacks() {
  registerPacksOnce();
  int brought = klu_game_install_packs(game);
  const std::string resources = resourcesFolder();
  // Asks for the first missing pack anew each round, because opening one can change the list. For
  // the same reason a pack that cannot be found or opened ends the loop: it would still be first
  // in the next round.
  for (int round = 0; round < kMostPacksPerReload && klu_game_missing_pack_count(game) > 0; ++round) {
    const char* id = klu_game_missing_pack_id(game, 0);
    const char* alias = klu_game_missing_pack_alias(game, 0);
    // The id comes from the project's settings: it names a file of the folders, never a path.
    if (!id || !*id || std::strchr(id, '/')) break;
    std::vector<uint8_t> bytes;
    // An empty file counts as not shipped, so the downloaded copy gets its turn.
    const bool shipped =
        !resources.empty() && readWholeFile(resources + "/" + id + ".keltopack", bytes) && !bytes.empty();
    if (!shipped && !readDownloadedPack(id, bytes)) break;
    // The pack's files live under its alias, apart from the project's own at the top: alias "art"
    // gives the prefix "art/".
    const std::string prefix = std::string(alias ? alias : id) + "/";
    const int count = klu_game_open(game, prefix.c_str(), bytes.data(), unsigned(bytes.size()));
    if (count <= 0) break;
    brought += count;
  }
  return brought;
}

// An empty file and a missing one both give an empty string; only `found` tells them apart.
std::string ProjectSession::readFileText(const std::string& path, bool* found) const {
  int length = 0;
  const uint8_t* bytes = klu_game_file(game, path.c_str(), &length);
  if (found) *found = bytes != nullptr;
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), size_t(length)) : std::string();
}

// Appends to `out` without clearing it, so a vector used again must be emptied by the caller.
bool ProjectSession::readFileBytes(const std::string& path, std::vector<uint8_t>& out) const {
  int length = 0;
  const uint8_t* bytes = klu_game_file(game, path.c_str(), &length);
  if (!bytes) return false;
  out.insert(out.end(), bytes, bytes + length);
  return true;
}

std::vector<std::string> ProjectSession::fileNames() const {
  std::vector<std::string> names;
  for (int i = 0, n = klu_game_file_count(game); i < n; ++i)
    if (const char* path = klu_game_file_path(game, unsigned(i))) names.push_back(path);
  return names;
}

// The way an edit enters the project: it stores the bytes, keeps the script records in step and
// stamps the edit for the autosave.
void ProjectSession::setFile(const std::string& path, const void* bytes, size_t size) {
  static const uint8_t kEmpty = 0;
  // An empty string or vector may have no usable pointer, so an empty file is passed as a real
  // address with length 0.
  klu_game_set_file(game, path.c_str(), size == 0 ? &kEmpty : static_cast<const uint8_t*>(bytes), int(size));
  // For a script being tracked, the new text becomes the known one, so this write is not later
  // taken for an unseen change. A pending unseen change is dropped, as its "after" text is no
  // longer what the script holds.
  if (knownScripts.count(path) || unseenChanges.count(path)) {
    knownScripts[path].assign(static_cast<const char*>(bytes), size);
    unseenChanges.erase(path);
  }
  stampEdit();
}

// The time is stamped on every edit, while the window hears only of the first one after a save.
void ProjectSession::stampEdit() {
  autosave.changed(steadySeconds());
  setEdited(true);
}

// The callback runs only when the flag flips, and after it is set, so a listener reads the new
// value.
void ProjectSession::setEdited(bool now) {
  if (edited == now) return;
  edited = now;
  if (onEditedChanged) onEditedChanged();
}

// Asked from the disk on each call: a folder deleted while open makes this false.
bool ProjectSession::isFolderProject() const { return !place.empty() && isDirectory(place); }

// Refills the one shared list, so references and PaneInfo pointers from an earlier call, or from
// focusedPane and findPane, do not outlive the next call.
const std::vector<PaneInfo>& ProjectSession::panes() {
  paneList.clear();
  if (views && views->listPanes(paneList)) return paneList;
  for (int i = 0, n = klu_chrome_pane_count(workspace); i < n; ++i) {
    KLUPaneFrame frame{};
    if (!klu_chrome_pane(workspace, unsigned(i), &frame)) continue;
    KLUView* view = klu_chrome_pane_handle(workspace, unsigned(i));
    if (!view) continue;
    paneList.push_back({i, frame.id, frame.kind, frame.viewKind, frame.focused != 0, frame.shown != 0,
                        frame.main != 0, frame.x, frame.y, frame.width, frame.height, view});
  }
  return paneList;
}

void ProjectSession::tick(double now) {
  if (workspace == nullptr) return;
  // The second pass frames what the first pass's events changed.
  for (int pass = 0; pass < 2; ++pass) {
    klu_chrome_frame(workspace, now);
    // Loops over a copy, because anything that calls panes() during a view's frame would empty the
    // list being walked.
    for (const PaneInfo& pane : std::vector<PaneInfo>(panes())) {
      if (pane.shown && pane.width > 0 && pane.height > 0 && pane.view) klu_view_frame(pane.view, now);
    }
    klu_chrome_overlay_frame(workspace);
    pollEvents();
  }
}

// Searches the list as panes() last left it and does not refresh it; findPane does the same.
const PaneInfo* ProjectSession::focusedPane() const {
  for (const PaneInfo& pane : paneList)
    if (pane.focused) return &pane;
  return nullptr;
}

const PaneInfo* ProjectSession::findPane(int paneId) const {
  for (const PaneInfo& pane : paneList)
    if (pane.paneId == paneId) return &pane;
  return nullptr;
}

// The id alone is not enough, since a pane can get a new view under its old id, and the old view's
// text must not be taken for the new one's.
PaneDocument* ProjectSession::recordOf(const PaneInfo& pane) {
  auto at = documents.find(pane.paneId);
  return at != documents.end() && at->second.view == pane.view ? &at->second : nullptr;
}

}  // namespace klshell
