#include "shells/desktop/selftest/self_test_home.h"

#include <memory>
#include <vector>

#include "shells/desktop/base/environment.h"
#include "shells/desktop/library/home_catalogue_projects.h"
#include "shells/desktop/library/home_library.h"
#include "shells/desktop/window/inline_edit_box.h"
#include "shells/desktop/library/library_listing.h"
#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/library/recent_projects.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_moves.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// chooseCardCommand looks for these values among the rows of a card's menu, so they must match the
// values the home gives its commands; one that doesn't match counts as not offered.
constexpr int kCommandRename = 2, kCommandDelete = 4, kCommandRemoveRecent = 5;
// A Python comment with its own line break, so main.py still runs with it in front.
constexpr char kEditedMark[] = "# edited on Linux\n";

// What the test plays of the window.
struct Window {
  // Owns the open project. The hooks hand out only a plain pointer, which ends as soon as another
  // project is shown or the home is closed to.
  std::unique_ptr<ProjectSession> current;
  int mayLeaveCalls = 0;
  // Numbers the names in the trash folder and shows the Delete check that exactly one move was
  // asked for.
  int trashed = 0;
  std::vector<std::string> messages;
  std::string trashFolder;
};

// The hooks hold the Window by reference, so it must outlive the HomeLibrary they are installed
// in.
void installHooks(HomeLibrary& home, Window& w) {
  home.currentProject = [&w] { return w.current.get(); };
  // Leaving is permitted each time, so opening the next project never stops at a question about
  // unsaved work.
  home.confirmClose = [&w] {
    ++w.mayLeaveCalls;
    return true;
  };
  home.showProject = [&w](std::unique_ptr<ProjectSession> session) { w.current = std::move(session); };
  home.backToProject = [] {};
  home.closeToHome = [&w] { w.current.reset(); };
  // The Open dialog never yields a file in this run.
  home.pickProject = [](std::string& path) {
    path.clear();
    return false;
  };
  home.tell = [&w](const std::string& text) { w.messages.push_back(text); };
  // The trash is a folder of the test's: "<n> <name>.kelto", numbered by the moves so far.
  home.recycle = [&w](const std::string& path, std::string* error) {
    // Looked up before the move, because afterwards nothing is left at the old path to tell a
    // folder from a file.
    const bool folder = isDirectory(path);
    // The number keeps two projects of one name apart, as in "1 Cave.kelto" and "2 Cave.kelto". It
    // is taken before the move, so a failed move uses one up too.
    const int n = ++w.trashed;
    const std::string to =
        w.trashFolder + "/" + std::to_string(n) + " " + projectNameFromPath(path) + (folder ? "" : ".kelto");
    const bool moved = moveWithoutReplacing(path, to);
    if (!moved && error) *error = "moved nowhere";
    return moved;
  };
}

// Opens a shipped project beside the home: neither the current project nor the recents are
// touched, so its contents can be compared or copied in the middle of the run.
std::unique_ptr<ProjectSession> openResource(const std::string& path, const char* name, const KLUPlatform& platform) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes)) return nullptr;
  return ProjectSession::open(bytes, "", name, nullptr, &platform);
}

bool present(KLUView* view, const std::string& id) { return findElementNode(view, id, nullptr, false); }

// The first row with that name, or with that path; null when none.
const LibraryRow* rowNamed(const HomeLibrary& home, const std::string& name) {
  for (const LibraryRow& row : home.rows)
    if (row.title == name) return &row;
  return nullptr;
}

const LibraryRow* rowAt(const HomeLibrary& home, const std::string& path) {
  for (const LibraryRow& row : home.rows)
    if (!row.path.empty() && samePath(row.path, path)) return &row;
  return nullptr;
}

// The ids of Games.json in its order, joined with ","; empty when it can't be read.
std::string catalogueGameIds(const std::string& resources) {
  // Reads the file itself, not home.catalogues, so the check on the listed games also covers the
  // loading of the catalogue.
  std::vector<uint8_t> bytes;
  JsonValue games;
  if (!readWholeFile(resources + "/Games.json", bytes) ||
      !parseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size(), games) || games.type != JsonValue::kArray)
    return std::string();
  std::string ids;
  for (size_t i = 0; i < games.items.size(); ++i) ids += (i ? "," : "") + jsonString(games.items[i], "id", "");
  return ids;
}

// The rest of every element id beginning "home.game.", in node order, joined with ",".
std::string listedGameIds(KLUView* view) {
  klu_view_frame(view, selfTestClock += 0.05);
  const int count = klu_view_access_build(view);
  const std::string prefix = "home.game.";
  std::string ids;
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(view, unsigned(i), &node) || node.idText == nullptr) continue;
    const std::string key = node.idText;
    // "home.game.Platformer" adds "Platformer". The result is compared as one string with
    // catalogueGameIds, so a changed order or a doubled game fails as surely as a missing one.
    if (key.compare(0, prefix.size(), prefix) == 0) ids += (ids.empty() ? "" : ",") + key.substr(prefix.size());
  }
  return ids;
}

// The starter the band must show: StarterRunner; in a resources folder without it, the first
// starter other than StarterBlank (which leads New Project, not the band).
std::string bandStarter(const HomeLibrary& home) {
  for (const CatalogueEntry& e : home.catalogues.starters)
    if (e.id == "StarterRunner") return e.id;
  for (const CatalogueEntry& e : home.catalogues.starters)
    if (e.id != "StarterBlank") return e.id;
  return std::string();
}

// A report line stays one line: line breaks of a detail become blanks.
std::string oneLine(std::string text) {
  for (char& ch : text)
    if (ch == '\n' || ch == '\r') ch = ' ';
  return text;
}

}  // namespace

// Lists the folder anew and does not count library.rows, so no refresh is needed before it.
int libraryProjectCount(const HomeLibrary& library) { return int(listLibrary(library.libraryFolder).size()); }

bool saveThroughSheet(HomeLibrary& library, KLUView* sheetView, ProjectSession* current) {
  library.openSaveSheet(false);
  const bool field = findElementNode(sheetView, "home.save.name", nullptr, false);
  const bool clicked = clickElement(sheetView, "home.sheet.save", false);
  library.pumpEvents();
  // The hook is asked again after the save, since the session in view may have been replaced; the
  // caller's pointer serves only when no hook is installed. Success then needs a place for the
  // project and a closed sheet, not just a click that landed.
  ProjectSession* now = library.currentProject ? library.currentProject() : current;
  return field && clicked && now && !now->place.empty() && !library.saveSheetOpen;
}

// Failed checks are counted in the record and the run goes on. The result is 1 only when the
// folders are refused, so a caller must look at the record for the verdict.
int homeSelfTest(Checks& c, const std::string& folder, const KLUPlatform& platform) {
  const std::string libraryFolder = folder + "/home-library", trash = folder + "/home-trash";
  const std::string prefsFolder = folder + "/home-prefs", elsewhere = folder + "/home-elsewhere";
  const std::string resources = resourcesFolder();
  bool safe = true;
  // All four folders are judged before the first is emptied, so one refused folder leaves the
  // others untouched as well.
  for (const std::string* f : {&libraryFolder, &trash, &prefsFolder, &elsewhere}) safe = safe && isSafeTestFolder(*f);
  c.check("home: the test's folders are not Documents/Kelto", safe, libraryFolder);
  if (!safe) return 1;
  for (const std::string* f : {&libraryFolder, &trash, &prefsFolder, &elsewhere}) removeTree(*f);

  // The home is given a plain pointer to the preferences, so they are made first and released
  // last.
  auto prefs = std::make_unique<PrefsStore>(prefsFolder);
  Window w;
  w.trashFolder = trash;
  auto home = std::make_unique<HomeLibrary>(libraryFolder, prefs.get(), platform, resources, std::string());
  installHooks(*home, w);
  KLUView* view = home->homeView;
  KLUView* sheet = home->sheetView;
  klu_view_resize(view, 1280, 860);
  klu_view_resize(sheet, 1280, 860);
  home->loadCatalogues();
  home->refresh();
  // Exact wording is compared only in these two languages; in others the checks hold the texts
  // against klu_tr alone.
  const bool english = std::string(klu_language()) == "en", french = std::string(klu_language()) == "fr";

  c.check("home: the first run is due (nothing in the folder, never run)", home->isFirstRun());
  const std::string starter = bandStarter(*home);
  c.check("home: nothing to continue leads with Start from a game",
          present(view, "home.band.starters") && !starter.empty() && present(view, "home.starter." + starter) &&
              !present(view, "home.continue.new") && !present(view, "home.starter.StarterBlank"),
          starter);
  const std::string expected = catalogueGameIds(resources), listed = listedGameIds(view);
  const size_t games = home->catalogues.games.size();
  // With one game in the catalogue there is no second to look for, so this part starts out true
  // and a skip line says so in the report.
  bool second = games < 2;
  for (const CatalogueEntry& g : home->catalogues.games)
    if (g.id != "Platformer") second = second || present(view, "home.game." + g.id);
  c.check("home: Play and read lists the bundled games", present(view, "home.game.Platformer") && second);
  if (games < 2) c.line("skip  home: a second bundled game  -- Games.json lists one game");
  c.check("home: Play and read lists Games.json's games in its order", !expected.empty() && expected == listed,
          "Games.json " + expected + ", listed " + listed);

  const bool setup = clickElement(view, "home.new", false);
  bool starters = setup;
  std::string missing;
  for (const char* id : {"StarterBlank", "StarterPlatformer", "StarterShooter", "StarterTopDown"}) {
    // A starter that isn't among the resources doesn't fail the check; its id goes into the skip
    // line. One that is shipped must be offered.
    const bool shipped = pathExists(resources + "/" + id + ".kelto");
    if (shipped) starters = starters && present(view, std::string("home.setup.starter.") + id);
    if (!shipped) missing += (missing.empty() ? "" : ", ") + std::string(id);
  }
  c.check("home: New Project opens the setup with the four starters", starters);
  if (!missing.empty()) c.line("skip  home: the setup's %s  -- not among the shipped starters", missing.c_str());

  clickElement(view, "home.setup.starter.StarterPlatformer", false);
  FoundNode nameField;
  // Read while the setup is still open, to be compared with the name of the session that Create
  // makes.
  const std::string setupName = findElementNode(view, "home.setup.name", &nameField, false) ? nameField.value : "";
  const bool created = clickElement(view, "home.sheet.create", false);
  home->pumpEvents();
  c.check("home: Create opens the project, unsaved, named as the setup said",
          created && w.current && w.current->place.empty() && !setupName.empty() && setupName == w.current->name &&
              (!english || setupName == "My Game"),
          setupName);

  std::string starterId;
  // The starter is opened separately for its own id: the new project must not share it, or the two
  // would count as the same project.
  if (auto s = openResource(resources + "/StarterPlatformer.kelto", "starter", platform)) starterId = s->projectId;
  c.check("home: with a projectID of its own, the starter's main.py in it",
          w.current && !w.current->projectId.empty() && w.current->projectId != starterId &&
              w.current->readFileText("main.py").size() > 20,
          w.current ? w.current->projectId : "");
  c.check("home: nothing written into the folder yet", listLibrary(libraryFolder).empty());
  home->refresh();

  const std::string place = placeLabel(libraryFolder + "/Game.kelto", libraryFolder, processEnvironment());
  // Asked before the first save, while the folder is empty, so the name is free and comes back
  // without anything added to it.
  const std::string freeName = projectNameFromPath(freeProjectPath(normalPath(libraryFolder), "", false));
  c.check("home: a card's place and a new project's free name are the catalogue's (C10)",
          place == klu_tr("On This Computer") && freeName == klu_tr("My Game") &&
              (!french || (place == "Sur cet ordinateur" && freeName == "Mon jeu")),
          place + ", " + freeName);

  std::string titleState;
  if (w.current) {
    klu_chrome_resize(w.current->workspace, 1920, 1080);
    FoundNode title;
    titleState = findChromeElement(*w.current, "chrome.title", &title) ? title.value : "(no chrome.title)";
  }
  // The bytes C3 A9 are the letter é in UTF-8, written out so that the comparison doesn't depend
  // on the encoding of the source.
  c.check("home: the unsaved project's title state is the catalogue's Not saved (C10)",
          titleState == klu_tr("Not saved") && (!french || (titleState == "Non enregistr\xC3\xA9" && setupName == "Mon jeu")),
          titleState + ", " + setupName);

  c.check("home: Save\xE2\x80\xA6 names it and writes it into the folder",
          saveThroughSheet(*home, sheet, w.current.get()) && libraryProjectCount(*home) == 1);
  // Kept as a copy, because the later steps reopen and rename this file after other projects have
  // taken the place of the current one.
  const std::string firstSaved = w.current ? w.current->place : std::string();
  const std::string shown = projectNameFromPath(firstSaved);
  c.check(("home: as " + setupName + ".kelto, a recent").c_str(),
          !firstSaved.empty() && shown == setupName && isLibraryProject(libraryFolder, firstSaved) &&
              loadRecents(prefs.get()).size() == 1,
          shown);
  std::string error;
  // This gives a second session of the same file and leaves the first one current, so the two ids
  // can be compared; it is closed again before the next step.
  std::unique_ptr<ProjectSession> back = home->openProject(firstSaved, &error);
  c.check("home: and reads back as the same project", back && w.current && back->projectId == w.current->projectId,
          error);
  back.reset();

  const bool game = clickElement(view, "home.game.Platformer", false);
  home->pumpEvents();
  const std::string gameTitle = catalogueTitle(home->catalogues, kCatalogueGame, "Platformer");
  c.check("home: a game opens unsaved under its title",
          game && w.current && w.current->place.empty() && w.current->name == gameTitle,
          w.current ? w.current->name : "");
  // The result isn't checked here, but the save has to work: Delete below looks for this project
  // by its title.
  saveThroughSheet(*home, sheet, w.current.get());

  // The prefix takes the first snippet group that offers an action, whatever its name, and the
  // next click the first entry in the browser it opens.
  const bool group = clickElement(view, "home.snippets.", true);
  const bool entry = group && clickElement(view, "home.browser.", true);
  home->pumpEvents();
  c.check("home: a snippet opens unsaved from its subject", group && entry && w.current && w.current->place.empty(),
          w.current ? w.current->name : "");
  saveThroughSheet(*home, sheet, w.current.get());

  const LibraryRow* played = rowNamed(*home, gameTitle);
  // Copied out of the row, since deleting changes the rows and the pointer can't be used after
  // that.
  const std::string playedId = played ? played->id : "", playedPath = played ? played->path : "";
  bool deleted = false;
  if (!playedId.empty()) {
    const int chosen = chooseCardCommand(view, playedId, kCommandDelete);
    home->pumpEvents();
    // The new project, the game and the snippet make three saved files, so one moved to the trash
    // leaves 2.
    deleted = chosen != 0 && libraryProjectCount(*home) == 2 && w.trashed == 1 && !pathExists(playedPath) &&
              rowAt(*home, playedPath) == nullptr;
  }
  c.check("home: Delete moves it out of the folder and the recents", deleted);

  home->refresh();
  // The snippet was current until now; the first project is opened again so that the rename
  // happens to the open project and its place has to follow.
  home->open(firstSaved);
  const std::string renamed = libraryFolder + "/Cave Jump.kelto";
  bool followed = false;
  if (const LibraryRow* first = rowAt(*home, firstSaved)) {
    const int editor = chooseCardCommand(view, first->id, kCommandRename);
    // Only a result above 1 is a text field's request that can be answered; 1 would mean that
    // Rename opened no field.
    if (editor > 1) klu_view_text_input_done(view, editor, "Cave Jump", kEditCommit);
    home->pumpEvents();
    const LibraryRow* now = rowAt(*home, renamed);
    followed = editor > 1 && pathExists(renamed) && !pathExists(firstSaved) && w.current &&
               samePath(w.current->place, renamed) && now && (now->flags & kRowRecent) != 0;
  } else {
    home->pumpEvents();
  }
  c.check("home: Rename renames the file; the open project and the recents follow", followed);

  // Lies outside the library folder, so after its file is gone only the recents can still list it.
  const std::string blaster = elsewhere + "/Bug Blaster.kelto";
  const std::string shooter = pathExists(resources + "/StarterShooter.kelto") ? "/StarterShooter.kelto"
                                                                              : "/StarterPlatformer.kelto";
  copyFileOver(resources + shooter, blaster);
  home->open(blaster);
  home->refresh();
  // Opening it has put the file among the recents; another project is opened before the file is
  // removed, so the missing one isn't the current project.
  home->open(renamed);
  removeFile(blaster);
  home->refresh();
  const LibraryRow* gone = rowAt(*home, blaster);
  c.check("home: its file gone, it stays listed, dimmed", gone && (gone->flags & kRowMissing) != 0);
  const std::string goneId = gone ? gone->id : "";
  bool dropped = false;
  if (!goneId.empty()) {
    const int chosen = chooseCardCommand(view, goneId, kCommandRemoveRecent);
    home->pumpEvents();
    dropped = chosen != 0 && rowAt(*home, blaster) == nullptr;
  }
  c.check("home: Remove from Recents drops it", dropped);

  const std::string folderGame = libraryFolder + "/Folder Game";
  ensureFolder(folderGame);
  if (auto blank = openResource(resources + "/StarterBlank.kelto", "blank", platform)) {
    for (const std::string& file : blank->fileNames()) {
      std::vector<uint8_t> bytes;
      // Only files at the top level are copied: a name such as "art/a.png" is left out, because no
      // subfolder is made here.
      if (file.find('/') == std::string::npos && blank->readFileBytes(file, bytes))
        writeFileSafely(folderGame + "/" + file, bytes.data(), bytes.size(), nullptr);
    }
  }
  home->refresh();
  const bool opened = home->open(folderGame) && w.current && samePath(w.current->place, folderGame);
  std::string main, saveError;
  bool savedBack = false;
  if (opened) {
    main = w.current->readFileText("main.py");
    // The mark goes in front of the text read before, so the start of the file on disk shows
    // whether the edit arrived. The check also wants that text not to be empty, as a project
    // without its main.py would prove little.
    w.current->setFile("main.py", kEditedMark + main);
    savedBack = w.current->saveAs(w.current->place, &saveError);
  }
  std::vector<uint8_t> onDisk;
  readWholeFile(folderGame + "/main.py", onDisk);
  const std::string mark = kEditedMark;
  c.check("home: it opens, and saves back into its folder",
          opened && !main.empty() && savedBack && std::string(onDisk.begin(), onDisk.end()).compare(0, mark.size(), mark) == 0,
          saveError);
  std::vector<uint8_t> settingsBytes;
  readWholeFile(folderGame + "/settings.keltoproj", settingsBytes);
  const std::string settings(settingsBytes.begin(), settingsBytes.end());
  // A plain text search, so it depends on one blank after each colon. The detail is cut to 120
  // bytes and put on one line to keep the report readable.
  c.check("home: its settings written back with this Kelto's stamp",
          settings.size() >= 16 && settings.find("\"wrote\": \"26.7\"") != std::string::npos &&
              settings.find("\"needs\": \"26.7\"") != std::string::npos,
          oneLine(settings.substr(0, 120)));

  home->markHintSeen();
  home->markFirstRunDone();
  // The counterpart of the first check of the run, which wanted the first run still due.
  c.check("home: the first run and its hint, once per install", home->hintSeen() && !home->isFirstRun());
  // The tell hook has gathered messages since the start, so one from any earlier step fails here;
  // the first is shown as the detail.
  c.check("home: nothing said that shouldn't be", w.messages.empty(), w.messages.empty() ? "" : w.messages.front());
  // The session goes first, while the library is still there, then the library and last the
  // preferences it points to.
  w.current.reset();
  home.reset();
  prefs.reset();
  return 0;
}

}  // namespace klshell
