// The Blank project with its two packs exported through the Export sheet,
// for the web and for Linux, and the exported Linux player run for real,
// offscreen, capturing two frames into a folder of its own.
#include <cstdlib>

#include "shells/desktop/export/export_controller.h"
#include "shells/desktop/export/export_step.h"
#include "shells/desktop/selftest/export/export_presses.h"
#include "shells/desktop/selftest/packs/packs_self_test.h"
#include "shells/desktop/selftest/packs/tile_in_picture.h"
#include "shells/desktop/selftest/picture_files.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/program_run.h"
#include "support/picture/png_image.h"
#include "ui/c_interface/game/klu_export.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// Presses the Export sheet's buttons for a web build and then for a Linux build, and reads each
// ZIP back from the path the controller reports. The web archive is the reference: its game
// package is checked against the project, the Linux build's package must equal it, and its picture
// supplies the tile looked for in the player's frame. Both builds use one controller, so an
// archive must be read before the next press. A failed build is passed on as an empty archive,
// which makes the later checks fail instead of stopping the test.
struct Archive {
  std::vector<klu::ZipEntry> entries, game;
  bool read = false;
};

// The archive the last press wrote, and the game package inside it.
Archive readArchive(const ExportController& controller) {
  Archive a;
  // An empty path means that nothing was written; the read is then not tried.
  a.read = !controller.revealPath.empty() && readZipFile(controller.revealPath, a.entries);
  if (const klu::ZipEntry* game = entryNamed(a.entries, "game.kelto"))
    readZipBytes(game->bytes.data(), game->bytes.size(), a.game);
  return a;
}

// The desktop build's files written out and its program run capturing frames 1 and 60; its exit code, -1 when it
// did not start or end in time.
int runExportedPlayer(const Archive& desktop, const std::string& runFolder, const std::string& logPath) {
  ensureFolder(runFolder);
  for (const klu::ZipEntry& e : desktop.entries) {
    // Recognises the first entry by its address, and only that one is made executable. The caller
    // must make sure that there is a first entry.
    const bool program = &e == &desktop.entries.front();
    if (!writeFileSafely(runFolder + "/" + e.name, e.bytes.data(), e.bytes.size(), nullptr, program ? 0755 : 0644))
      return -1;
  }
  // Frames left by an earlier run would otherwise pass for this run's.
  for (const char* old : {"/capture_0001.png", "/capture_0060.png"}) removeFile(runFolder + old);
  // Hidden: the player's window is drawn offscreen, as a capture run needs no display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ProgramOptions options;
  // One minute; a player that takes longer counts as failed through the -1 below.
  options.timeoutMs = 60000;
  const ProgramRun run = runProgram(
      {runFolder + "/" + desktop.entries.front().name, "--capture", "1,60", "--capture-out", runFolder}, options);
  // Written before the outcome is judged, so a run that failed still leaves its output to read.
  writeFileSafely(logPath, run.out.data(), run.out.size(), nullptr);
  return run.started && !run.timedOut ? run.exitCode : -1;
}

// Whether the capture shows tile (0, 0, 16, 16) of the pack's picture as the game carries it.
bool showsPackTile(const Archive& web, const std::string& capture) {
  const klu::ZipEntry* picture = entryNamed(web.game, "crypt_tiles/tilemap.png");
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  // The null test comes first because the decoder reads the entry's bytes. A picture smaller than
  // 16 by 16 can't hold the tile.
  if (picture == nullptr ||
      !klu::decodePng(picture->bytes.data(), int(picture->bytes.size()), pixels, &width, &height) || width < 16 ||
      height < 16)
    return false;
  std::vector<uint8_t> bgra;
  int captureWidth = 0, captureHeight = 0;
  if (!readPng(capture, &bgra, &captureWidth, &captureHeight)) return false;
  // The picture's full width is passed along with the tile's corner and size, since the rows of
  // the tile lie that many pixels apart. One match is enough.
  return findTile(bgra, captureWidth, captureHeight, TileSource{pixels->data(), width, 0, 0, 16}) > 0;
}

void desktopChecks(PacksRun& run, ExportController& controller, const Archive& web, const std::string& player) {
  Checks& c = run.checks;
  // The mode is set before the build is pressed, as the same sheet has just made the web build.
  const int node = findElementLabel(controller.view, "export.mode.windows", nullptr);
  klu_view_access_act(controller.view, node, 1);
  const bool built = pressExportSheet(controller, "export.build", 3.0);
  Archive desktop = built ? readArchive(controller) : Archive{};
  std::vector<uint8_t> playerBytes;
  readWholeFile(player, playerBytes);
  // The entry list is tested for emptiness before its front is read. The first file must equal,
  // byte for byte, the player found beside the program.
  c.check("Export for Linux: the ZIP written, the player first",
          built && desktop.read && entryNamed(desktop.entries, "game.kelto") && !desktop.entries.empty() &&
              desktop.entries.front().bytes == playerBytes,
          controller.revealPath);
  c.check("the same game.kelto as the web build (its files, in order)",
          desktop.read && sameEntries(web.game, desktop.game));
  const std::string runFolder = run.folder + "/linux-run", log = run.folder + "/linux-run.log";
  // runExportedPlayer() takes the first entry without a test, so an unread or empty archive goes
  // straight to -1, which the check below reports as a failure.
  const int exit = desktop.read && !desktop.entries.empty() ? runExportedPlayer(desktop, runFolder, log) : -1;
  c.check("the game's program run from its folder, offscreen: exit 0, frames 1 and 60",
          exit == 0 && pathExists(runFolder + "/capture_0001.png") && pathExists(runFolder + "/capture_0060.png"),
          "exit " + std::to_string(exit));
  std::vector<uint8_t> logBytes;
  readWholeFile(log, logBytes);
  const std::string text(logBytes.begin(), logBytes.end());
  // Searching for "rror" finds both "Error" and "error". An empty log would pass this test, but
  // not the two "written" lines asked for below.
  const bool clean = text.find("rror") == std::string::npos && text.find("not found") == std::string::npos &&
                     text.find("Traceback") == std::string::npos;
  // The player draws the pack's tile as the game asks: its picture holds the pack's pixels.
  const std::string frame60 = runFolder + "/capture_0060.png";
  // Worked out ahead of the check because its result also picks the detail shown: the log's path,
  // or the frame that lacks the tile.
  const bool tileShown = showsPackTile(web, frame60);
  c.check("its log: both frames written, no error; frame 60 shows the pack's tile (crypt_tiles/tilemap.png)",
          clean && tileShown && text.find("frame 60 written") != std::string::npos &&
              text.find("frame 1 written") != std::string::npos,
          tileShown ? log : frame60 + " lacks the tile");
}

}  // namespace

// Needs the project's session in `run` and its folder to write to. The hooks hold `run` by
// reference, which holds good because the controller ends with this function.
void packsExportChecks(PacksRun& run) {
  Checks& c = run.checks;
  ExportHooks hooks;
  hooks.packProject = [&run](std::vector<uint8_t>& out) { return run.session->packageBytes(out); };
  // Answers at once with the suggested name in the run's folder, so no file dialog is needed.
  hooks.askSavePath = [&run](const std::string& suggested, std::string& path) {
    path = run.folder + "/" + suggested;
    return true;
  };
  // Does nothing, so that the test opens no file manager; the path is still read from the
  // controller.
  hooks.revealFile = [](const std::string&) {};
  // The hooks are moved into the controller, so they must all be set before this line.
  ExportController controller(run.platform, std::move(hooks), 0);
  klu_view_resize(controller.view, 1280, 800);
  const bool built = pressExportSheet(controller, "export.build", 2.0);
  const Archive web = built ? readArchive(controller) : Archive{};
  c.check("Export for the Web: the ZIP written",
          built && web.read && entryNamed(web.entries, "game.kelto") && entryNamed(web.entries, "kelto.wasm"),
          controller.revealPath);
  // May be null when the build failed; the check below tests it before comparing its text with the
  // new main.py.
  const klu::ZipEntry* main = entryNamed(web.game, "main.py");
  c.check("its game.kelto carries both packs' files and the new main.py",
          entryNamed(web.game, "crypt_tiles/tilemap.png") && entryNamed(web.game, "pixel_platformer/tiles.png") && main &&
              std::string(main->bytes.begin(), main->bytes.end()) == run.newMain,
          std::to_string(web.game.size()) + " files");
  KLUExportNeed need{0, 1, 0, "Linux/KeltoPlayer"};
  // An empty path means that the player isn't there. The Linux part is then skipped with a line in
  // the report, not counted as a failure.
  const std::string player = findExportFile(need);
  if (player.empty())
    c.line("skip the Linux build: no runtimes/Linux/KeltoPlayer beside the program (build KeltoPlayer)");
  else
    desktopChecks(run, controller, web, player);
  // Pressed last, since both builds need the sheet still open.
  c.check("Done finishes the export sheet", pressExportSheet(controller, "export.done", 9.0) && controller.done);
}

}  // namespace klshell
