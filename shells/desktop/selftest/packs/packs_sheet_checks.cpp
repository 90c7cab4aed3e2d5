// The asset packs browser and the project settings sheet adding Crypt Tiles
// and Pixel Cursors as a person does: the settings entry written, the files
// in and out of the project, the Files pane's section, one undo step.
#include <algorithm>

#include "shells/desktop/base/shell_json.h"
#include "shells/desktop/selftest/packs/packs_self_test.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/session/session_project_sheet.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/workspace/klu_project_settings.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// Matches the whole reference, so "crypt_tiles" does not find "crypt_tiles@crypt".
bool hasRef(const ProjectSession& s, const char* ref) {
  const std::vector<std::string> refs = projectPackRefs(s);
  return std::find(refs.begin(), refs.end(), ref) != refs.end();
}

// Expects exactly two packs, the starter's first and the added one second, so an entry put in
// front or written twice fails.
bool cryptEntryWritten(const ProjectSession& s) {
  const std::string text = s.readFileText("settings.keltoproj");
  JsonValue root;
  if (!parseJson(text.data(), text.size(), root)) return false;
  const JsonValue* packs = jsonMember(root, "packs");
  if (!packs || packs->type != JsonValue::kArray || packs->items.size() != 2) return false;
  const JsonValue& added = packs->items[1];
  const JsonValue* revision = jsonMember(added, "revision");
  // The revision's type is tested apart from its value, so a revision written as the string "1"
  // does not pass.
  return jsonString(packs->items[0], "id", "") == "pixel_platformer" && jsonString(added, "id", "") == "crypt_tiles" &&
         jsonString(added, "title", "") == "Crypt Tiles" && jsonString(added, "version", "") == "1.0" &&
         revision && revision->type == JsonValue::kNumber && jsonNumber(added, "revision", 0) == 1;
}

// Adds Crypt Tiles, undoes it and redoes it. The pack stays in the project, and
// settingsSheetChecks and packsGameChecks count on finding it there.
void browserChecks(PacksRun& run) {
  Checks& c = run.checks;
  ProjectSession& s = *run.session;
  std::unique_ptr<ProjectSheet> browser = makeSheet(42, s, run.platform);
  std::string card;
  c.check("the browser lists Crypt Tiles", findElementLabel(browser->handle(), "packs.crypt_tiles", &card) != 0, card);
  c.check("Add Crypt Tiles", pressInSheet(*browser, "packs.crypt_tiles.toggle"));
  c.check("settings.keltoproj names it after the starter's, as a project pack reference", cryptEntryWritten(s),
          std::to_string(projectPackRefs(s).size()) + " packs");
  c.check("its file is in the session", sessionHasFile(s, "crypt_tiles/tilemap.png"));
  c.check("the project is edited", s.edited);
  KLUView* files = makeFilesPane(s.game, run.platform);
  std::string section, row;
  // The section's id carries the pack's id, while its label must show the title. That is why the
  // label is fetched and searched for "Crypt Tiles" below.
  const bool listed = findElementLabel(files, "files.section.pack:crypt_tiles", &section) != 0 &&
                      findElementLabel(files, "files.row.crypt_tiles/tilemap.png", &row) != 0;
  c.check("Files lists the pack's section and its file", listed && section.find("Crypt Tiles") != std::string::npos,
          section + " / " + row);
  if (files) klu_view_destroy(files);
  KLUView* view = browser->handle();
  // The chain stops at the first step that fails. Finding the toggle at the end shows that Back
  // returned to the list.
  const bool page = pressInSheet(*browser, "packs.crypt_tiles") && findElementLabel(view, "packs.back", nullptr) != 0 &&
                    pressInSheet(*browser, "packs.back") &&
                    findElementLabel(view, "packs.crypt_tiles.toggle", nullptr) != 0;
  c.check("its page, and Back", page);
  // The pack's page was opened and left since the Add, so this also shows that moving between
  // pages adds no undo step of its own.
  c.check("Undo is one step", klu_view_edit_action(view, 0) == 1);
  // Pumped before the session is looked at, so that the undo has reached the project's files.
  browser->pump();
  // Entry and files must both be gone after the single undo. Checking one alone would miss a
  // half-reverted Add.
  c.check("\xE2\x80\xA6" "and its files go", !sessionHasFile(s, "crypt_tiles/tilemap.png") && !hasRef(s, "crypt_tiles"));
  const bool redo = klu_view_edit_action(view, 1) == 1;
  c.check("Redo brings them back", redo && browser->pump() && sessionHasFile(s, "crypt_tiles/tilemap.png"));
  // The press pumps the sheet once itself. The second pump must return false, which is how a
  // closed sheet is told from an open one.
  c.check("Done closes it", pressInSheet(*browser, "settings.done") && !browser->pump());
}

// Adds Pixel Cursors and removes it again in one sheet, so the project ends with the packs it had
// at the start: pixel_platformer and Crypt Tiles.
void settingsSheetChecks(PacksRun& run) {
  Checks& c = run.checks;
  ProjectSession& s = *run.session;
  std::unique_ptr<ProjectSheet> sheet = makeSheet(41, s, run.platform);
  KLUView* view = sheet->handle();
  klu_view_frame(view, 1.0);
  c.check("Project Settings lists the pack", findElementLabel(view, "settings.pack.crypt_tiles.remove", nullptr) != 0);
  // The browser's own element ids are looked up in the settings sheet's view, which shows that it
  // opened there and not as a second sheet.
  const bool inside = pressInSheet(*sheet, "settings.addPacks") &&
                      findElementLabel(view, "packs.pixel_cursors.toggle", nullptr) != 0 &&
                      findElementLabel(view, "packs.back", nullptr) != 0;
  c.check("Add More Packs\xE2\x80\xA6 opens the browser inside the sheet", inside);
  // The file is checked between adding and removing. Without that, an Add that did nothing could
  // look the same at the end as one properly taken back.
  const bool chain = pressInSheet(*sheet, "packs.pixel_cursors.toggle") && sessionHasFile(s, "pixel_cursors/tiles.png") &&
                     pressInSheet(*sheet, "packs.back") && pressInSheet(*sheet, "settings.pack.pixel_cursors.remove");
  c.check("Add Pixel Cursors there, Back, Remove it from the list",
          chain && !hasRef(s, "pixel_cursors") && !sessionHasFile(s, "pixel_cursors/tiles.png"));
  // A request of 0 means that nothing is waiting, so adding and removing were handled without the
  // shell.
  c.check("the sheet asked nothing of the shell", klu_view_settings_next_request(view) == 0);
}

}  // namespace

// Comes before the mechanics and game groups because it prepares the session's callback and the
// project's packs for them.
void packsSheetChecks(PacksRun& run) {
  ProjectSession& s = *run.session;
  // Captures `run` by reference and stays installed after this function returns, so `run` must
  // outlive every later poll of the session.
  s.onCommand = [&run](const std::string& id, int) { run.commands.push_back(id); };
  klu_chrome_resize(s.workspace, 1280, 800);
  klu_chrome_frame(s.workspace, 1.0);
  const bool taken = s.runWorkspaceCommand("file.asset-packs");
  // The command is recorded by the callback, so events are polled before the list is compared.
  s.pollEvents();
  run.checks.check("\xE2\x8B\xAF \xE2\x80\xBA Asset Packs\xE2\x80\xA6 reaches the shell",
                   taken && run.commands == std::vector<std::string>{"file.asset-packs"});
  browserChecks(run);
  settingsSheetChecks(run);
  // packsMechanicsChecks compares the whole list with its single command, so the one recorded here
  // must not remain.
  run.commands.clear();
}

}  // namespace klshell
