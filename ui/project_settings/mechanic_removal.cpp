// How a mechanic leaves the project from the settings view: asked for from
// the Mechanics section, the mechanic's page or the shell's command,
// confirmed on the page, and reported with an addition in the note bar,
// whose Undo takes the edit back; plus the undo mark of the pages' other
// project edits.
#include <cmath>

#include "project/mechanics/add_remove.h"
#include "project/packs/pack_registry.h"
#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

namespace {

// The pattern goes through viewText while it still holds its {names} placeholder, and the names
// are filled in afterwards, so one text serves whatever is named.
std::string filled(const char* pattern, const std::string& names) {
  const L10nArg args[] = {{"names", false, names.c_str(), 0}};
  char buffer[1024];
  l10n_format(buffer, sizeof buffer, viewText(pattern), args, 1);
  return buffer;
}

}  // namespace

// Both texts are built from the same joined names, so the note and its Undo button speak of the
// same mechanics. Undo stays on offer until noteProjectEdit withdraws it.
void ProjectSettingsView::setNote(const char* pattern, const char* undoPattern, const std::vector<std::string>& names) {
  const std::string joined = joinNames(names);
  noteText = filled(pattern, joined);
  noteUndoLabel = filled(undoPattern, joined);
  noteCanUndo = true;
}

// A null text counts as empty. The "remove:" prefix is tried first and what follows it is the id,
// so "remove:jump" asks about "jump". A bare id opens its page only if the registry knows it;
// other text, or none, shows the Mechanics page unless that is already up.
void ProjectSettingsView::mechanicCommand(const char* text) {
  const std::string command = text ? text : "";
  if (command.compare(0, 7, "remove:") == 0) {
    requestRemoveMechanic(command.substr(7));
  } else if (!command.empty() && packs::findMechanic(command)) {
    openMechanicPage(command);
  } else if (page != Mechanics) {
    showPage(Mechanics, "");
  }
  relayout = redraw = 1;
}

// Only raises the question on the mechanic's page; removeMechanic makes the edit. Syncing first
// means the id is looked up in current settings, and an id that isn't in the project changes no
// page.
void ProjectSettingsView::requestRemoveMechanic(const std::string& id) {
  syncFromProject();
  if (!session || settings.mechanicIndex(id) < 0) return;
  if (!(page == MechanicDetail && mechanicId == id)) openMechanicPage(id);
  confirmRemove = 1;
  refusalText.clear();
  relayout = redraw = 1;
}

void ProjectSettingsView::removeMechanic(const std::string& id, bool withDependents) {
  syncFromProject();
  confirmRemove = 0;
  if (!session) return;
  // The names are gathered before the removal, because the dependents are looked up in the session
  // that the removal then changes.
  std::vector<std::string> names{mechanicDisplayName(id)};
  if (withDependents)
    for (const std::string& other : mechanics::dependents(*session, id)) names.push_back(mechanicDisplayName(other));
  if (!mechanics::remove(*session, id, withDependents)) return;
  // The same bookkeeping as in noteProjectEdit, except that the note set below keeps its Undo. It
  // runs only once the removal has succeeded.
  undoMarks.push_back(2);
  redoMarks.clear();
  syncFromProject();
  setNote("Removed {names}", "Undo Removing {names}", names);
  relayout = redraw = 1;
}

// To be called after an edit has been made, as stepTune does. The note loses its Undo because the
// newest undo step is now this edit and no longer the one the note names.
void ProjectSettingsView::noteProjectEdit() {
  undoMarks.push_back(2);
  redoMarks.clear();
  noteCanUndo = false;
  syncFromProject();
  relayout = redraw = 1;
}

Rect ProjectSettingsView::noteBarRect() const {
  const float inset = touch ? 24 : 20;
  const float control = uiMetrics(touch)[1];
  Rect r;
  r.right = width - inset;
  r.bottom = height - 14;
  r.top = r.bottom - (control + 12);
  const Painter p = measurer();
  const float undo = noteCanUndo ? std::ceil(p.buttonWidth(2, viewText("Undo"), false, false)) + 6 : 0;
  const float text = std::ceil(p.measureString(uiFont(4, touch), noteText.c_str()).width);
  // The bar grows leftwards from the right inset to fit its text, and stops at the left inset.
  // With width 800, inset 20, text 200 and undo 60, right is 780 and left is 780 - 60 - 200 - 26 =
  // 494.
  r.left = std::max(r.right - undo - text - 26, inset);
  return r;
}

void ProjectSettingsView::layoutNoteUndo() {
  if (noteText.empty() || !noteCanUndo) return;
  const Rect bar = noteBarRect();
  // Measured with the same arguments as in noteBarRect, so the button fits the room reserved
  // there.
  const float w = std::ceil(measurer().buttonWidth(2, viewText("Undo"), false, false));
  const float control = uiMetrics(touch)[1];
  const float c = (bar.top + bar.bottom) / 2;
  addControl(kRoleButton, kActNoteUndo, 0, "mechanics.note.undo", noteUndoLabel.c_str(), bar.right - 6 - w,
             c - control / 2, bar.right - 6, c + control / 2, kActionPress, 0, kGroupNoteBar, false);
}

}  // namespace klu
