/*
 * Runs the packs self-test over one project session and supplies the helpers that its check groups
 * share. The fixture is the Blank starter with a pack reference written into its settings, saved
 * to the run's folder and opened from the same bytes. The groups then run in a fixed order on that
 * session, each starting from what the one before left in the project. The helpers report trouble
 * as 0, false, null or an empty value, so a failed step shows up as a failed check and the run
 * continues.
 */
#include "shells/desktop/selftest/packs/packs_self_test.h"

#include <cstring>

#include "engine/core/engine_draw_command.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/desktop/packs/pack_registration.h"
#include "shells/desktop/session/core_settings_sheet_view.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/session/session_project_sheet.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "support/zip/zip_reader.h"
#include "support/zip/zip_writer.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/game/klu_packs.h"
#include "ui/c_interface/klu_views.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

// Text for the start of the settings object. Its closing comma joins it to the member that
// follows, so the object must already have one.
constexpr const char* kPackEntry =
    "\"packs\": [{\"id\": \"pixel_platformer\", \"title\": \"Pixel Platformer\", \"version\": \"1.0\", \"revision\": 1}],\n  ";

}  // namespace

// Works on the unpacked entries in memory and leaves the starter in the resources folder
// untouched. `bytes` is written on success alone.
bool starterListingPack(const std::string& starterFile, std::vector<uint8_t>* bytes) {
  std::vector<uint8_t> starter;
  std::vector<klu::ZipEntry> entries;
  if (!readWholeFile(resourcesFolder() + "/" + starterFile, starter) ||
      !klu::unzipAll(starter.data(), starter.size(), entries))
    return false;
  bool listed = false;
  for (klu::ZipEntry& e : entries) {
    if (e.name != "settings.keltoproj") continue;
    std::string text(e.bytes.begin(), e.bytes.end());
    const size_t brace = text.find('{');
    if (brace == std::string::npos) return false;
    // The first brace opens the root object, so "packs" becomes its first member: `{`, a new line,
    // the entry, and then the old members.
    text.insert(brace + 1, std::string("\n  ") + kPackEntry);
    e.bytes.assign(text.begin(), text.end());
    listed = true;
  }
  // An archive without settings.keltoproj fails here, since the result would not list the pack.
  if (!listed) return false;
  *bytes = klu::writeStoredZip(entries, 0);
  return true;
}

namespace {

// The shipped Blank starter with the one pack the checks begin from.
bool blankFixture(std::vector<uint8_t>* bytes) { return starterListingPack("StarterBlank.kelto", bytes); }

// Compares the loaded library with the files on disk. It runs before any group changes the
// project, so the starter's own pack can be checked as it came.
void libraryChecks(PacksRun& run) {
  Checks& c = run.checks;
  const unsigned files = countPackFiles(std::string());
  unsigned installed = 0, listed = 0;
  const int packs = klu_packs_count();
  for (int i = 0; i < packs; ++i) {
    const int state = klu_packs_state(klu_packs_pack_id(unsigned(i)));
    if (state == 1) ++installed;
    // A pack in a state other than 1 or 2 is counted in neither sum. The two then fall short of
    // `packs`, and the catalogue check below fails.
    if (state == 2) ++listed;
  }
  // The lower bound of 4 keeps an empty resources folder from passing as 0 of 0.
  c.check("the library holds every pack resources/ has with its manifest", files >= 4 && installed == files,
          std::to_string(installed) + " of " + std::to_string(files));
  c.check("the catalogue's others listed, to download", int(installed + listed) == packs, std::to_string(listed));
  // Expects 0 because the packs were registered before this point, so a second call has nothing to
  // add.
  c.check("and is loaded once", registerPacksOnce() == 0);
  const unsigned mechanicFiles = countPackFiles(resourcesFolder() + "/Mechanics");
  const int mechanics = klu_packs_mechanic_count();
  bool apart = true;
  for (int i = 0; i < packs; ++i)
    for (int m = 0; m < mechanics; ++m)
      if (std::strcmp(klu_packs_pack_id(unsigned(i)), klu_packs_mechanic_id(unsigned(m))) == 0) apart = false;
  c.check("the mechanics resources/Mechanics has are in the library, not among the packs",
          mechanicFiles >= 8 && unsigned(mechanics) == mechanicFiles && apart,
          std::to_string(mechanics) + " of " + std::to_string(mechanicFiles));
  c.check("the starter's pack came from it", sessionHasFile(*run.session, "pixel_platformer/tiles.png"));
}

}  // namespace

// Hands the fixture's bytes to `bytes`, when given, before opening the session, so they are set
// even if the open fails.
std::unique_ptr<ProjectSession> openBlankFixtureCopy(const std::string& path, const KLUPlatform* platform,
                                                     std::vector<uint8_t>* bytes) {
  std::vector<uint8_t> fixture;
  if (!blankFixture(&fixture) || !writeFileSafely(path, fixture.data(), fixture.size(), nullptr)) return nullptr;
  if (bytes) *bytes = fixture;
  return ProjectSession::open(fixture, path, "Blank", nullptr, platform);
}

// An empty folder name stands for the resources folder. Anything without a manifest of the same
// name is left out.
unsigned countPackFiles(const std::string& folder) {
  const std::string where = folder.empty() ? resourcesFolder() : folder;
  const std::string ending = ".keltopack";
  unsigned count = 0;
  for (const FolderEntry& e : listFolder(where)) {
    // The name must be longer than the ending, so a file called just ".keltopack" is skipped.
    if (e.isFolder || e.name.size() <= ending.size() ||
        e.name.compare(e.name.size() - ending.size(), ending.size(), ending) != 0)
      continue;
    // For crypt_tiles.keltopack, 21 characters less the ending's 10 leave crypt_tiles, so
    // crypt_tiles.json must lie beside it.
    if (pathExists(where + "/" + e.name.substr(0, e.name.size() - ending.size()) + ".json")) ++count;
  }
  return count;
}

// An empty file counts as absent, so a name that is listed without its content does not pass.
bool sessionHasFile(const ProjectSession& session, const char* path) {
  std::vector<uint8_t> bytes;
  return session.readFileBytes(path, bytes) && !bytes.empty();
}

// Draws a frame first so that the nodes match the view's current state. A null view gives 0, which
// lets callers pass a pane that could not be made. `label` keeps its old value when nothing
// matches.
int findElementLabel(KLUView* view, const char* id, std::string* label) {
  if (view == nullptr) return 0;
  klu_view_frame(view, 1.0);
  const int count = klu_view_access_build(view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(view, unsigned(i), &node) || !node.idText || std::strcmp(node.idText, id) != 0) continue;
    if (label) *label = node.label ? node.label : "";
    return int(node.id);
  }
  return 0;
}

// True means that the element was found and took the action. The pump's result is dropped, so a
// caller that needs to know whether the sheet is still open pumps again.
bool pressInSheet(ProjectSheet& sheet, const char* id) {
  KLUView* view = sheet.handle();
  const int node = findElementLabel(view, id, nullptr);
  if (node == 0) return false;
  if (klu_view_access_act(view, node, 1) != 1) return false;
  klu_view_frame(view, 2.0);
  sheet.pump();
  return true;
}

// Settings that can't be parsed give the same empty list as settings without packs.
std::vector<std::string> projectPackRefs(const ProjectSession& session) {
  std::vector<std::string> refs;
  const std::string text = session.readFileText("settings.keltoproj");
  JsonValue root;
  if (!parseJson(text.data(), text.size(), root)) return refs;
  const JsonValue* packs = jsonMember(root, "packs");
  if (!packs || packs->type != JsonValue::kArray) return refs;
  for (const JsonValue& entry : packs->items) {
    const std::string id = jsonString(entry, "id", ""), alias = jsonString(entry, "alias", "");
    // An entry with id crypt_tiles and alias crypt becomes "crypt_tiles@crypt".
    refs.push_back(alias.empty() ? id : id + "@" + alias);
  }
  return refs;
}

// `image` is the path without its extension, such as crypt_tiles/tilemap. The inserted line is
// indented by four spaces, which the body of start must share for the Python to stay valid.
std::string withPackTile(const std::string& main, const std::string& image) {
  const std::string header = "def start():\n";
  const size_t at = main.find(header);
  if (at == std::string::npos) return std::string();
  const std::string line = "    world.spawn(name=\"pack-tile\", x=40, y=140, layer=6, sprite=Sprite(\"" + image +
                           "\", tile=(0, 0, 16, 16)))\n";
  std::string text = main;
  text.insert(at + header.size(), line);
  return text;
}

bool runGameForPackImage(KLUGame* game, std::string* detail) {
  klu_game_run(game);
  // Times run from 100 to about 101.33 in steps of a thirtieth of a second, which gives the game
  // time to load and draw.
  for (int k = 0; k <= 40; ++k) klu_game_update(game, 100.0 + k / 30.0);
  const int state = klu_game_state(game);
  const KLUGamePicture* picture = klu_game_picture(game);
  bool found = false;
  for (uint32_t b = 0; picture && b < picture->batchCount && !found; ++b) {
    const KLUImage* image = klu_game_image(game, int(picture->batches[b].imageId));
    found = image && image->width == 192 && image->height == 176;
  }
  *detail = "state " + std::to_string(state) + ", frame " + std::to_string(picture ? picture->frame : 0) + ", " +
            std::to_string(picture ? picture->batchCount : 0) + " batches";
  // Stopped after the state, picture and batch counts have been read, so `detail` describes the
  // running game.
  klu_game_stop(game);
  // State 3 fails the check even if the image was found.
  return state != 3 && found;
}

KLUView* makeFilesPane(KLUGame* game, const KLUPlatform* platform) {
  KLUView* view = klu_view_create(klu::kViewFilesPane, platform);
  if (!view) return nullptr;
  klu_view_resize(view, 280, 2000);
  klu_view_set_game(view, game);
  return view;
}

// The sheet is returned even when it has no view, so the resize is guarded.
std::unique_ptr<ProjectSheet> makeSheet(int kind, ProjectSession& session, const KLUPlatform* platform, float height) {
  auto sheet = std::make_unique<ProjectSheet>(CoreSettingsSheetView::make(platform, kind), &session);
  if (sheet->handle()) klu_view_resize(sheet->handle(), 1280, height);
  return sheet;
}

int runPacksSelfTest(const std::string& folderArgument, FILE* out) {
  Checks checks{out};
  const KLUPlatform platform{};
  // `run` refers to `checks` and `platform` and later holds a bare pointer to the session. All
  // three are locals here, so nothing may keep `run` beyond this function.
  PacksRun run{checks, absolutePath(folderArgument), &platform, nullptr, {}, {}};
  // The folder has to exist before the fixture is written into it.
  ensureFolder(run.folder);
  std::unique_ptr<ProjectSession> session = openBlankFixtureCopy(run.folder + "/Blank.kelto", &platform, nullptr);
  checks.check("the Blank starter opened", session != nullptr, resourcesFolder());
  // The groups use run.session without testing it, so the run stops here when it is null.
  if (!session) {
    std::fprintf(out, "FAIL: %d failures\n", checks.failures);
    return 1;
  }
  run.session = session.get();
  libraryChecks(run);
  // The order matters. The sheet checks install the command callback and leave Crypt Tiles in the
  // project. The mechanics checks need that callback, and the game checks need that pack.
  packsSheetChecks(run);
  packsMechanicsChecks(run);
  packsGameChecks(run);
  packsExportChecks(run);
  std::fprintf(out, "%s: %d failures\n", checks.failures == 0 ? "PASS" : "FAIL", checks.failures);
  std::fflush(out);
  return checks.exitCode();
}

int runPacksSelfTestEntry(const ModeCall& call) { return runPacksSelfTest(call.argv[2], call.out); }

}  // namespace klshell
