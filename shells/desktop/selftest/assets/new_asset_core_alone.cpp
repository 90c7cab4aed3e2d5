// The New Asset self-test's third group: the same seven assets made by the
// core alone on a second copy of the project, with no window, keys or field,
// compared file for file with the window's; then what some new files hold.
#include <memory>

#include "shells/desktop/base/shell_json.h"
#include "shells/desktop/selftest/assets/new_asset_self_test.h"
#include "shells/desktop/session/core_new_asset_view.h"
#include "shells/desktop/session/session_new_asset_sheet.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {

// Turns a package into text that can be compared: for each entry its path, a newline, its bytes
// and a newline, so an entry "a" holding "xy" gives "a\nxy\n". Entries stay in the core's order,
// so the same entries in another order give another text. An empty result means that the package
// was empty, did not open or has no entries.
void coreListing(std::string& out, const std::vector<uint8_t>& package) {
  out.clear();
  KLUGame* game = klu_game_create();
  if (game == nullptr) return;
  if (!package.empty() && klu_game_open(game, "", package.data(), unsigned(package.size()))) {
    const int count = klu_game_file_count(game);
    for (int i = 0; i < count; ++i) {
      const char* path = klu_game_file_path(game, unsigned(i));
      out += path ? path : "";
      out += '\n';
      int length = 0;
      const uint8_t* bytes = path ? klu_game_file(game, path, &length) : nullptr;
      if (bytes && length > 0) out.append(reinterpret_cast<const char*>(bytes), size_t(length));
      out += '\n';
    }
  }
  klu_game_destroy(game);
}

namespace {

// Repeats each row of newAssetRows() on the reference session, calling the view directly and
// drawing its frames by hand where the window's run sends keys and pumps frames.
void makeByTheCore(NewAssetDriver& driver, ProjectSession& reference, const std::vector<uint8_t>& font) {
  klu_chrome_resize(reference.workspace, 1280, 800);
  std::unique_ptr<CoreNewAssetView> made = CoreNewAssetView::make(driver.window->platformRecord(), &reference);
  // The handle is taken before the move below, which leaves made empty.
  KLUView* view = made ? made->handle() : nullptr;
  NewAssetSheet sheet(std::move(made), &reference, "");
  if (view) klu_view_resize(view, 480, 900);
  // A made-up clock, one second further for each frame: seven rows and one extra frame for the
  // font from a file draw at 1.0 to 8.0.
  double clock = 1.0;
  // Runs parallel to newAssetRows() by index, so a row added or moved there needs the same change
  // here. The sound bank is spelled "sound-bank" for start(), but "soundBank" in the row.
  const char* kinds[] = {"script", "page", "font", "font", "image", "sound-bank", "tilemap"};
  const std::vector<NewAssetRow>& rows = newAssetRows();
  for (size_t r = 0; r < rows.size(); ++r) {
    const NewAssetRow& row = rows[r];
    sheet.start(kinds[r]);
    if (view) klu_view_frame(view, clock);
    clock += 1.0;
    if (row.fromFile) {
      actOnNode(view, "newAsset.font.file", 1);
      if (view) klu_view_frame(view, clock);
      clock += 1.0;
      // The font's bytes are handed over directly, so no file dialog takes part; the frame before
      // it lets the view take in the choice of a font from a file.
      sheet.takeFont("Edwin-Roman.otf", font);
    }
    bool ok = false;
    // A refused name skips creation, and the row then fails with the paths the sheet reports as
    // its detail.
    if (view && klu_view_new_asset_set_name(view, row.name) == 1) {
      const bool created = klu_view_new_asset_create(view) == 1;
      sheet.pump();
      ok = created && sheet.createdPaths() == row.files;
    } else {
      sheet.pump();
    }
    driver.check("the core alone: " + joinWithComma(row.files), ok, joinWithComma(sheet.createdPaths()));
  }
}

// Needs both sessions to have made their assets already, since it reads each row's files from
// both.
void compareFiles(NewAssetDriver& driver, ProjectSession& window, ProjectSession& reference) {
  for (const NewAssetRow& row : newAssetRows()) {
    for (const std::string& file : row.files) {
      std::vector<uint8_t> mine, core;
      const bool a = window.readFileBytes(file, mine), b = reference.readFileBytes(file, core);
      // The suffix is 10 characters long: "sfx.soundbank" has 13, so the comparison starts at 3. A
      // sound bank is itself a package and is compared by its listing, so differences in the
      // container around equal entries do not count.
      const bool bank = file.size() > 10 && file.compare(file.size() - 10, 10, ".soundbank") == 0;
      bool same = false;
      if (bank) {
        std::string left, right;
        coreListing(left, mine);
        coreListing(right, core);
        // The non-empty test keeps two banks that both fail to open from passing as equal.
        same = a && b && !left.empty() && left == right;
      } else {
        // Both reads must succeed, otherwise a file absent from both sessions would match as two
        // empty buffers.
        same = a && b && mine == core;
      }
      driver.check("the window's " + file + " is the core's, " + (bank ? "entry for entry" : "byte for byte"), same,
                   std::to_string(a ? mine.size() : 0) + " / " + std::to_string(b ? core.size() : 0) + " bytes");
    }
  }
}

}  // namespace

// Runs after newAssetThroughWindow, whose files it compares, and expects reference.kelto to be in
// the folder already. The second session is left in reference, so it lives on with the caller.
void newAssetCoreAlone(NewAssetDriver& driver, const std::string& folder, const std::vector<uint8_t>& font,
                       std::unique_ptr<ProjectSession>& reference) {
  std::vector<uint8_t> bytes;
  readWholeFile(folder + "/reference.kelto", bytes);
  reference = ProjectSession::open(bytes, folder + "/reference.kelto", "Reference", nullptr,
                                   driver.window->platformRecord());
  driver.check("a second session on another copy", reference != nullptr && !font.empty());
  ProjectSession* window = windowSession(driver.window);
  if (reference && window) {
    makeByTheCore(driver, *reference, font);
    compareFiles(driver, *window, *reference);
  }
  // The checks below read only the window's session, so they run even when the reference did not
  // open.
  if (window == nullptr) return;

  const std::string script = window->readFileText("enemy.py");
  driver.check("enemy.py: one comment line", script == "# enemy.py\n", script);
  driver.check("notes.md: the starting page", window->readFileText("notes.md") == "# New page\n\nWelcome to **Kelto**.");
  const std::string map = window->readFileText("level.tilemap");
  // The pack's own tiles are 16 pixels a side.
  JsonValue root;
  // The image name is tested both parsed and as raw text: JSON reads "\/" and "/" as the same
  // character, so only the raw text shows how the slash was written.
  const JsonValue* image = parseJson(map.data(), map.size(), root) ? jsonMember(root, "image") : nullptr;
  const JsonValue* cell = image ? jsonMember(root, "cell") : nullptr;
  // Written as the tilemap's one layout writes it: spaced colon, the slash escaped.
  const bool names = image && image->type == JsonValue::kString && image->text == "pixel_platformer/tiles" &&
                     map.find("\"image\" : \"pixel_platformer\\/tiles\"") != std::string::npos;
  const bool cells = cell && cell->type == JsonValue::kArray && cell->items.size() == 2 &&
                     cell->items[0].number == 16 && cell->items[1].number == 16;
  driver.check("level.tilemap names the pack's tiles, 16-pixel cells", names && cells, map.substr(0, 120));
  std::vector<uint8_t> kept;
  driver.check("title.otf is the file chosen", window->readFileBytes("title.otf", kept) && kept == font);
  driver.check("title.font.json is made from it",
               window->readFileText("title.font.json").find("\"custom\"") != std::string::npos);
}

}  // namespace klshell
