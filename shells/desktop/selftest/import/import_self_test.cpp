// The import mode's set-up, its window and hooks, the drop and its checks,
// the helpers the later groups drive the Files pane with, and the end.
#include "shells/desktop/selftest/import/import_self_test.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/import/import_fixtures.h"
#include "shells/desktop/selftest/packs/packs_self_test.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_packs.h"
#include "ui/c_interface/klu_views.h"
#include "ui/workspace/view_factory.h"

#ifndef KELTO_FIXTURES_ROOT
#define KELTO_FIXTURES_ROOT ""
#endif

namespace klshell {
namespace {

constexpr int kRightButton = 3;

// The names expected in the project, in the order of the drop: Photo.JPG and walk.gif turn into
// PNG files, and jump.wav is expected under a numbered name. The two files to be refused are not
// listed.
const char* const kAdded[] = {"Photo.png", "badge.png", "walk.png", "jump 2.wav", "theme.ogg", "theme.mod", "tune.mid"};

// Preferences and library go inside the scratch folder, where the run removes them before the
// window is made. The project path must be the one the starter was written to.
WindowOptions importWindowOptions(const std::string& dir, bool warp) {
  WindowOptions o = hiddenSelfTestWindow(2, warp, dir + "/prefs", dir + "/library");
  o.projectPath = dir + "/import.kelto";
  // The refusals are the report's to say: no message box, no dialog of the system's.
  o.reportsByLines = true;
  return o;
}

// Each hook that answers or records holds the run by reference, so the run must outlive the
// window; the caller declares it first for that. A test sets wantedRow, importAnswer or
// pictureAnswer, then causes the request, then reads what the hook recorded.
void installHooks(ImportRun& run) {
  AppWindow& w = *run.window;
  w.quietImports = true;
  // Stands in for the system's menu: it records the labels and answers with a row's position
  // counted from 1, or 0 when the wanted row is not there.
  w.system.popupMenu = [&run](const std::vector<MenuRow>& rows, int, int) {
    run.lastMenuRows.clear();
    int chosen = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      const std::string label = rows[i].label ? rows[i].label : "";
      // Such rows can be neither recorded nor chosen, but they still count in the position: with
      // A, a skipped row and B, choosing B returns 3.
      if ((rows[i].flags & 4) != 0) continue;
      run.lastMenuRows.push_back(label);
      // The first row with the label wins; a later one of the same name is only recorded.
      if (chosen == 0 && label == run.wantedRow) chosen = int(i) + 1;
    }
    return chosen;
  };
  // Nothing is deleted here. Reading the whole file proves that it was on disk when it was to be
  // recycled; if it was not, the name is added to missing and the window gets false.
  w.recycleHook = [&run](const std::string& path) {
    std::vector<uint8_t> bytes;
    const bool read = readWholeFile(path, bytes);
    // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole path is the name.
    const std::string name = path.substr(path.rfind('/') + 1);
    run.recycled.push_back(name);
    if (!read) run.missing += " (" + name + " not on the disk)";
    return read;
  };
  w.system.setClipboardText = [&run](const std::string& text) {
    run.clipboard.push_back(text);
    return true;
  };
  // Answers as a user who picked importAnswer and confirmed; the count lets a check tell how often
  // the window asked.
  w.pickImportFilesHook = [&run](std::vector<std::string>* paths) {
    ++run.importAsked;
    *paths = run.importAnswer;
    return true;
  };
  w.pickPictureFileHook = [&run](std::string* path) {
    ++run.pictureAsked;
    *path = run.pictureAnswer;
    return true;
  };
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return writeFileSafely(path, bytes.data(), bytes.size(), nullptr);
}

// Stops at the first file that fails, so true means all seven were written. The MP3 and the ZIP
// hold only their first bytes, enough for files that are to be refused.
bool writeFixtures(const std::string& files) {
  const uint32_t orange = 0xFF8000;
  return writeSolidPicture(PictureKind::jpeg, files + "/Photo.JPG", 6, 4, orange) &&
         writeSolidPicture(PictureKind::png, files + "/badge.png", 6, 4, orange) &&
         writeSolidPicture(PictureKind::gif, files + "/walk.gif", 6, 4, orange) &&
         writeBytes(files + "/jump.wav", silentWav()) && writeBytes(files + "/tune.mid", emptyTrackMidi()) &&
         writeBytes(files + "/song.mp3", {'I', 'D', '3'}) && writeBytes(files + "/notes.zip", {'P', 'K'});
}

// Keeps a message of several lines on the single line a check prints.
std::string barred(std::string text) {
  for (char& c : text)
    if (c == '\n') c = '|';
  return text;
}

// Drops nine files in one go and compares three things with what was expected: the window's
// report, the project's file list and the decoded pictures. The last check asks whether the change
// was also marked for saving or saved.
void dropChecks(ImportRun& run, bool fixturesWritten) {
  Checks& c = run.checks;
  c.check("the files written as other apps leave them (JPG, PNG, GIF; WAV, MIDI, MP3, ZIP)", fixturesWritten);
  importFrames(run, 3);
  const std::string fixtures = KELTO_FIXTURES_ROOT;
  const std::vector<std::string> dropped = {run.files + "/Photo.JPG", run.files + "/badge.png",
                                            run.files + "/walk.gif",  run.files + "/jump.wav",
                                            fixtures + "/import/theme.ogg", fixtures + "/import/theme.mod",
                                            run.files + "/tune.mid",  run.files + "/song.mp3",
                                            run.files + "/notes.zip"};
  // As the desktop delivers a drop: one event a file, then the window's own turn imports them together.
  for (const std::string& path : dropped) {
    WindowEvent e;
    e.kind = WindowEventKind::dropFile;
    e.text = path;
    run.window->handleEvent(e);
  }
  // The report is read only after these frames, since the events alone do not import anything.
  importFrames(run, 3);
  const ImportReport& report = run.window->lastImport;
  const std::string added = joined(report.imported, ",");
  for (const char* name : kAdded) {
    bool among = false;
    // Both must hold: the report names the file and the session lists it, so a report without a
    // file behind it fails.
    for (const std::string& path : report.imported) among = among || path == name;
    c.check(("drop: imported " + std::string(name)).c_str(), among && isProjectFile(run, name), added);
  }
  // Nine were dropped and two are to be refused, which leaves seven.
  c.check("drop: seven files added, in one batch", report.imported.size() == 7, std::to_string(report.imported.size()));
  c.check("drop: the refused files reported in one dialog's words",
          report.message.find("song.mp3") != std::string::npos && report.message.find(".zip") != std::string::npos,
          barred(report.message));
  c.check("drop: the dialog's title", report.title == klu_import_error_title(), report.title);
  c.check("drop: nothing refused came in", !isProjectFile(run, "song.mp3") && !isProjectFile(run, "notes.zip"));
  int width = 0, height = 0;
  uint8_t rgb[3] = {0, 0, 0};
  ProjectSession* s = importSession(run);
  const bool photo = s && readProjectPicture(*s, "Photo.png", &width, &height, rgb);
  c.check("drop: the JPG decoded became a 6x4 PNG", photo && width == 6 && height == 4,
          std::to_string(width) + "x" + std::to_string(height));
  const bool walk = s && readProjectPicture(*s, "walk.png", &width, &height, rgb);
  // The orange 255, 128, 0 within a margin: red from 241, green from 101 to 159, blue up to 19.
  c.check("drop: the GIF too, orange",
          walk && width == 6 && rgb[0] >= 241 && rgb[1] >= 101 && rgb[1] <= 159 && rgb[2] <= 19, rgbText(rgb));
  // A session that is not dirty is no failure yet, because the autosave may have run during the
  // frames above.
  bool edited = s && s->autosave.dirty();
  if (!edited) {
    // Written already by the autosave: the package on disk holds the picture.
    std::vector<uint8_t> bytes;
    // A separate game is made just to look into the saved package. It is destroyed whether or not
    // the package opened, and the file's pointer is only compared with null before that.
    KLUGame* game = klu_game_create();
    if (game && readWholeFile(run.dir + "/import.kelto", bytes) && !bytes.empty() &&
        klu_game_open(game, "", bytes.data(), unsigned(bytes.size())) > 0) {
      int length = 0;
      edited = klu_game_file(game, "Photo.png", &length) != nullptr;
    }
    if (game) klu_game_destroy(game);
  }
  c.check("drop: the session is edited (pending, or written by the autosave)", edited);
}

}  // namespace

// Null while any link is absent: the window, its project or the project's session. Callers test
// for it instead of relying on the set-up.
ProjectSession* importSession(ImportRun& run) {
  return run.window && run.window->project() ? run.window->project()->projectSession() : nullptr;
}

// Needs run.window to be set. The handle is tested before each frame because an event just handled
// may have closed the window.
void importFrames(ImportRun& run, int frames) {
  AppWindow* w = run.window;
  for (int i = 0; i < frames && w->hasHandle(); ++i) {
    while (w->pumpEvent(0)) {
    }
    // As the program's loop turns: the views are asked whether they want a frame, then it is drawn.
    w->wantsFrame();
    // The answer of wantsFrame is dropped and a frame is requested regardless, so the number of
    // frames drawn does not depend on the views.
    w->requestFrame();
    w->renderFrame();
  }
  // Drawing may have queued more events; they are handled here so that the caller sees their
  // effect.
  while (w->hasHandle() && w->pumpEvent(0)) {
  }
}

bool isProjectFile(ImportRun& run, const std::string& path) {
  ProjectSession* s = importSession(run);
  if (s == nullptr) return false;
  for (const std::string& name : s->fileNames())
    if (name == path) return true;
  return false;
}

// Skips a pane that is hidden or has no width, as a click could not land there. The result is a
// copy of the pane's place at this moment, so each click fetches it again; out is untouched on
// false.
bool filesPane(ImportRun& run, PaneInfo* out) {
  ProjectSession* s = importSession(run);
  if (s == nullptr) return false;
  for (const PaneInfo& pane : s->panes()) {
    if (pane.viewKind != klu::kViewFilesPane || !pane.view || !pane.shown || pane.width <= 0) continue;
    *out = pane;
    return true;
  }
  return false;
}

bool chooseFromFilesMenu(ImportRun& run, float x, float y, const std::string& row) {
  PaneInfo pane;
  if (!filesPane(run, &pane)) return false;
  // Both are set before the click, because the menu hook uses them when the menu opens. Rows left
  // from an earlier menu could otherwise pass for this one's.
  run.wantedRow = row;
  run.lastMenuRows.clear();
  const float scale = run.window->scale();
  WindowEvent e;
  // The pane's place and the offset are in layout units, the event in window pixels: at scale 2, a
  // pane at 100 and an offset of 20 give 240.
  e.x = int((pane.x + x) * scale);
  e.y = int((pane.y + y) * scale);
  // One event is reused, so the move, the press and the release share their position, and the
  // release keeps the button set for the press.
  e.kind = WindowEventKind::pointerMove;
  run.window->handleEvent(e);
  e.kind = WindowEventKind::pointerDown;
  e.button = kRightButton;
  run.window->handleEvent(e);
  e.kind = WindowEventKind::pointerUp;
  run.window->handleEvent(e);
  importFrames(run, 3);
  // Tells whether the row was offered, not whether its command succeeded; callers check the
  // outcome themselves.
  for (const std::string& label : run.lastMenuRows)
    if (label == row) return true;
  return false;
}

// Finds the row by its accessibility key, such as files.row.Photo.png, and clicks its middle: a
// row at 10 with a width of 200 is clicked at 110. False without a click when the row is not among
// the nodes.
bool chooseFromRowMenu(ImportRun& run, const std::string& path, const std::string& row) {
  PaneInfo pane;
  if (!filesPane(run, &pane)) return false;
  const std::string key = "files.row." + path;
  const int count = klu_view_access_build(pane.view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(pane.view, unsigned(i), &node) || !node.idText || key != node.idText) continue;
    return chooseFromFilesMenu(run, node.x + node.width * 0.5f, node.y + node.height * 0.5f, row);
  }
  return false;
}

// The separator goes before every text but the first: a and b with a comma give "a,b", and an
// empty list gives an empty string.
std::string joined(const std::vector<std::string>& texts, const char* separator) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) out += (i ? separator : "") + texts[i];
  return out;
}

// Sets up the folder, the project and the window, in that order since the window opens the project
// file, then runs the groups. A failed set-up returns 1 after its own FAIL line, without the
// summary.
int runImportSelfTest(const std::string& folder, bool warp, FILE* out) {
  ImportRun run;
  run.checks.out = out;
  run.dir = absolutePath(folder);
  run.files = run.dir + "/files";
  ensureFolder(run.dir);
  const std::string project = run.dir + "/import.kelto";
  // The Platformer starter listing a pack, so that the Files pane has a pack's row for Copy Name.
  std::vector<uint8_t> starter;
  if (!starterListingPack("StarterPlatformer.kelto", &starter) ||
      !writeFileSafely(project, starter.data(), starter.size(), nullptr)) {
    run.checks.line("FAIL the Platformer starter copied to %s", project.c_str());
    return 1;
  }
  // The window's preferences start empty each run: a layout kept from an earlier one would change what the panes show.
  removeTree(run.dir + "/prefs");
  removeTree(run.dir + "/library");
  ensureFolder(run.files);
  const bool written = writeFixtures(run.files);
  auto window = std::make_unique<AppWindow>(importWindowOptions(run.dir, warp));
  std::string error;
  if (!window->create(&error) || !window->project() || !window->project()->projectSession()) {
    run.checks.line("FAIL the window made (hidden)");
    return 1;
  }
  // A borrowed pointer: the unique_ptr keeps the window, which must stay alive until the last
  // group is done.
  run.window = window.get();
  run.checks.check("the window is never shown", !window->shownOnScreen());
  installHooks(run);
  dropChecks(run, written);
  // The replace group works on the Files pane's rows, so it is skipped without the pane; the
  // summary is printed either way.
  if (filesPaneChecks(run)) replaceWithChecks(run);
  // The session is reached through the window, so its files are counted before the window closes.
  ProjectSession* s = importSession(run);
  run.checks.line("info %u files in the project at the end", s ? unsigned(s->fileNames().size()) : 0u);
  window->close();
  window.reset();
  const Checks& c = run.checks;
  std::fprintf(out, "%s %d checks, %d failed\n", c.failures == 0 ? "PASS" : "FAIL", c.count, c.failures);
  std::fflush(out);
  return c.exitCode();
}

// The folder is argv[2], which must be present; options are looked for from argv[3] on, and
// unknown ones are ignored.
int runImportSelfTestEntry(const ModeCall& call) {
  bool warp = false;
  for (int i = 3; i < call.argc; ++i) warp = warp || std::strcmp(call.argv[i], "--warp") == 0;
  // The window is made and never shown: no display is needed.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  return runImportSelfTest(call.argv[2], warp, call.out);
}

}  // namespace klshell
