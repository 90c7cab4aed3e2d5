// File › Import and the Files pane: its Import Files…, and a row's Rename…
// (the window's own field), Delete (to the trash, then Edit › Undo) and Copy Name.
#include <cmath>

#include "shells/desktop/input/key_codes.h"
#include "shells/desktop/selftest/import/import_self_test.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

std::string rowsText(const ImportRun& run) { return joined(run.lastMenuRows, ", "); }

// The 14 is the length of "Kelto Deleted " with its closing blank, so the comparison covers the
// whole prefix.
bool leftDeletedFolder() {
  for (const FolderEntry& entry : listFolder(temporaryFolder()))
    if (entry.isFolder && entry.name.compare(0, 14, "Kelto Deleted ") == 0) return true;
  return false;
}

// Folds (or opens again) every section of the Files pane through its own node,
// so that a long project's rows leave the pane's empty part free.
void foldSections(ImportRun& run, const PaneInfo& files, bool fold) {
  // The bit in a node's flags that says its section is open.
  constexpr uint32_t kExpanded = 0x10;
  const int count = klu_view_access_build(files.view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(files.view, unsigned(i), &node) || !node.idText) continue;
    // The same action opens and closes a section, so only those in the wrong state are touched.
    // With fold true the open ones are acted on and closed; with fold false the closed ones are
    // opened.
    if (std::string(node.idText).rfind("files.section.", 0) != 0 || ((node.flags & kExpanded) != 0) != fold) continue;
    klu_view_access_act(files.view, int(node.id), 1);
  }
  importFrames(run, 3);
}

// Looks for the first PNG inside a pack, meaning a name with a slash. For "pack/tree.png" the
// section is "files.section.pack" and the copied text must be "pack/tree". A project without such
// a file gives an information line, not a failure.
void copyNameChecks(ImportRun& run, const PaneInfo& files) {
  Checks& c = run.checks;
  ProjectSession* s = importSession(run);
  std::string picture;
  for (const std::string& name : s->fileNames()) {
    if (name.find('/') != std::string::npos && name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
      picture = name;
      break;
    }
  }
  if (picture.empty()) {
    c.line("info Copy Name: this starter names no pack (the core's files tests cover the row)");
    return;
  }
  // A folded pack section opens through its own node first.
  const std::string section = "files.section." + picture.substr(0, picture.find('/'));
  const int count = klu_view_access_build(files.view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (klu_view_access_node(files.view, unsigned(i), &node) && node.idText && section == node.idText)
      klu_view_access_act(files.view, int(node.id), 1);
  }
  importFrames(run, 3);
  const bool chosen = chooseFromRowMenu(run, picture, "Copy Name");
  c.check("a pack's row menu: Copy Name", chosen, picture + ": " + rowsText(run));
  const std::string code = picture.substr(0, picture.size() - 4);
  c.check("Copy Name: the file as code names it, to the clipboard",
          !run.clipboard.empty() && run.clipboard.back() == code && run.window->lastCopiedText == code,
          joined(run.clipboard, ","));
}

}  // namespace

// The steps build on each other: the badge.png renamed here becomes the medal.png that is deleted
// and then restored. A failed check is recorded and the run goes on; only a Files pane that isn't
// shown ends it early with false, since the later steps work through that pane.
bool filesPaneChecks(ImportRun& run) {
  Checks& c = run.checks;
  AppWindow& w = *run.window;
  // The answer must be set before the command, because the import's dialog takes its files from
  // it. The project already has a badge.png, so the new file becomes "badge 2.png" and the old one
  // stays.
  run.importAnswer = {run.files + "/badge.png"};
  w.runCommand("file.import", 0, "");
  importFrames(run, 3);
  c.check("File > Import: the dialog asked once", run.importAsked == 1);
  std::string added = joined(w.lastImport.imported, ",");
  c.check("File > Import: a name taken keeps both", added == "badge 2.png" && isProjectFile(run, "badge 2.png"), added);
  if (ProjectSession* s = importSession(run)) s->runWorkspaceCommand("view.show-files");
  importFrames(run, 3);
  PaneInfo files;
  const bool shown = filesPane(run, &files);
  c.check("Files is shown", shown);
  if (!shown) return false;
  c.line("info Files: %dx%d points", int(files.width), int(files.height));

  run.importAnswer = {run.files + "/jump.wav"};
  // Folding clears the rows away from the spot clicked next, 6 points above the pane's bottom edge
  // at half its width. A row there would bring up its own menu instead of the pane's.
  foldSections(run, files, true);
  const bool empty = chooseFromFilesMenu(run, files.width / 2, files.height - 6, "Import Files\xE2\x80\xA6");
  // The row menus used below need their rows visible, so the sections are opened again.
  foldSections(run, files, false);
  c.check("Files' empty part: Import Files\xE2\x80\xA6 chosen from the window's menu", empty, rowsText(run));
  added = joined(w.lastImport.imported, ",");
  c.check("Files' Import Files\xE2\x80\xA6: the window's import, the dialog again",
          run.importAsked == 2 && added == "jump 3.wav" && isProjectFile(run, "jump 3.wav"), added);

  // Gives badge.png a metadata file, so that the rename, the delete and the undo can each be seen
  // to carry both files.
  if (ProjectSession* s = importSession(run)) s->setFile("badge.meta.json", "{}");
  importFrames(run, 3);
  const bool rename = chooseFromRowMenu(run, "badge.png", "Rename\xE2\x80\xA6");
  c.check("badge.png's row menu: Rename\xE2\x80\xA6", rename, rowsText(run));
  const bool field = w.editBox() != nullptr;
  c.check("Rename\xE2\x80\xA6: the window's own field", field);
  // Without the field there is nothing to type into; the rename checks below then fail by
  // themselves. The text is "medal" without an extension, and the file must still end up as
  // medal.png.
  if (field) {
    w.setEditText("medal");
    w.sendKeyToEditBox(kVirtualReturn);
    importFrames(run, 3);
  }
  c.check("Rename: badge.png is medal.png", isProjectFile(run, "medal.png") && !isProjectFile(run, "badge.png"));
  c.check("Rename: the metadata went with it",
          isProjectFile(run, "medal.meta.json") && !isProjectFile(run, "badge.meta.json"));
  const bool remove = chooseFromRowMenu(run, "medal.png", "Delete");
  c.check("medal.png's row menu: Delete", remove, rowsText(run));
  importFrames(run, 3);
  c.check("Delete: gone from the project", !isProjectFile(run, "medal.png") && !isProjectFile(run, "medal.meta.json"));
  // The order is part of the check: the picture first, then its metadata. Any name in run.missing
  // fails it too and is added to the text shown.
  const std::string recycled = joined(run.recycled, ",");
  c.check("Delete: both files on the disk, handed to the trash",
          recycled == "medal.png,medal.meta.json" && run.missing.empty(), recycled + run.missing);
  c.check("Delete: the folder they were written to is gone", !leftDeletedFolder());
  // Fetches the pane's details afresh, because the undo is sent to the pane by its id.
  filesPane(run, &files);
  w.runCommand("edit.undo", files.paneId, "");
  importFrames(run, 3);
  c.check("Edit > Undo with Files: they are back", isProjectFile(run, "medal.png") && isProjectFile(run, "medal.meta.json"));
  copyNameChecks(run, files);
  return true;
}

}  // namespace klshell
