// A pack's files are the project's assets and stay the library's: the game
// draws the pack's picture, the saved package names the pack without its
// files, and a pack linked under an alias shows, runs and exports so.
#include "shells/desktop/export/export_step.h"
#include "shells/desktop/selftest/packs/packs_self_test.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/game/klu_export.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// Goes in right after the `[` of an existing "packs" array. The comma at its end joins it to the
// entry that follows, so the array must already hold one, as the fixture's does with
// pixel_platformer.
constexpr const char* kAliased =
    "{\"id\": \"crypt_tiles\", \"alias\": \"crypt\", \"title\": \"Crypt Tiles\", \"version\": \"1.0\", \"revision\": 1},";

// Saves the shared session, so it relies on packsSheetChecks having left Crypt Tiles in the
// project.
void savedChecks(PacksRun& run) {
  Checks& c = run.checks;
  const std::string path = run.folder + "/Blank.kelto";
  std::string error;
  c.check("saved", run.session->saveAs(path, &error), error);
  std::vector<uint8_t> bytes;
  std::vector<klu::ZipEntry> entries;
  const bool zip = readWholeFile(path, bytes) && readZipBytes(bytes.data(), bytes.size(), entries);
  const klu::ZipEntry* settings = zip ? entryNamed(entries, "settings.keltoproj") : nullptr;
  c.check("the .kelto names the pack and does not carry it",
          settings &&
              std::string(settings->bytes.begin(), settings->bytes.end()).find("crypt_tiles") != std::string::npos &&
              !entryNamed(entries, "crypt_tiles/tilemap.png"));
  // Opened from the bytes just read back. Those were checked to lack tilemap.png, so finding the
  // file here shows that it was supplied from outside the package.
  std::unique_ptr<ProjectSession> back = ProjectSession::open(bytes, path, "Blank", nullptr, run.platform);
  c.check("read back, its file comes from the library again", back && sessionHasFile(*back, "crypt_tiles/tilemap.png"));
}

// Works on a second copy of the fixture, which leaves the shared session's settings and main.py as
// they were.
void aliasedChecks(PacksRun& run) {
  Checks& c = run.checks;
  std::unique_ptr<ProjectSession> aliased = openBlankFixtureCopy(run.folder + "/Aliased.kelto", run.platform, nullptr);
  if (aliased) {
    std::string settings = aliased->readFileText("settings.keltoproj");
    const size_t packs = settings.find("\"packs\"");
    // A missing "packs" key passes npos on to `bracket`, and the settings are then left alone. The
    // checks below fail in that case instead of the insert going to a wrong place.
    const size_t bracket = packs == std::string::npos ? packs : settings.find('[', packs);
    if (bracket != std::string::npos) {
      settings.insert(bracket + 1, kAliased);
      aliased->setSettingsText(settings);
    }
  }
  // Both sides matter: the file must answer to crypt/ and no longer to crypt_tiles/, with no pack
  // counted as missing.
  c.check("an aliased pack's files are under its alias",
          aliased && sessionHasFile(*aliased, "crypt/tilemap.png") &&
              !sessionHasFile(*aliased, "crypt_tiles/tilemap.png") && klu_game_missing_pack_count(aliased->game) == 0);
  if (aliased) {
    KLUView* files = makeFilesPane(aliased->game, run.platform);
    std::string section;
    const bool listed = findElementLabel(files, "files.section.pack:crypt", &section) != 0 &&
                        findElementLabel(files, "files.row.crypt/tilemap.png", nullptr) != 0;
    c.check("Files lists the aliased pack's file under its alias", listed, section);
    if (files) klu_view_destroy(files);
  }
  std::string detail;
  bool ran = false;
  if (aliased) {
    aliased->setFile("main.py", withPackTile(aliased->readFileText("main.py"), "crypt/tilemap"));
    ran = runGameForPackImage(aliased->game, &detail);
  }
  c.check("the game finds crypt/tilemap", ran, detail);
  std::vector<uint8_t> package;
  std::vector<klu::ZipEntry> entries;
  if (aliased && aliased->packageBytes(package)) {
    KLUExportJob* job = startExport(0, package, 0, "");
    unsigned size = 0;
    const uint8_t* game = job ? klu_export_package(job, &size) : nullptr;
    // The package is read before klu_export_free, because `game` was obtained from the job.
    if (game) readZipBytes(game, size, entries);
    if (job) klu_export_free(job);
  }
  c.check("its export carries crypt/tilemap.png", entryNamed(entries, "crypt/tilemap.png"),
          std::to_string(entries.size()) + " files");
}

}  // namespace

void packsGameChecks(PacksRun& run) {
  Checks& c = run.checks;
  // Kept in `run` and not in a local, so it outlives this group. An empty string means that
  // main.py had no "def start():" line to insert after.
  run.newMain = withPackTile(run.session->readFileText("main.py"), "crypt_tiles/tilemap");
  c.check("main.py draws a tile of the pack", !run.newMain.empty());
  run.session->setFile("main.py", run.newMain);
  std::string detail;
  // The picture is recognised by its size alone, so no other image the game draws may be 192 by
  // 176.
  c.check("the game run in the session draws crypt_tiles/tilemap.png (192 \xC3\x97 176)",
          runGameForPackImage(run.session->game, &detail), detail);
  savedChecks(run);
  aliasedChecks(run);
}

}  // namespace klshell
