// What the art controls do: "Change Style…" opens the change-style page on
// another style than the project's, the tiles and "Another" change the
// choice, "Cancel" leaves, and "Change" makes the untouched pictures again
// in the chosen style as one step of the project's history, which the note
// bar's Undo takes back whole.
#include "project/art/art_files.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/project_settings/settings_texts.h"

namespace klu {

namespace {

// The first style the page offers: never the project's own.
unsigned firstChoice(int projectStyle) {
  switch (projectStyle) {
    case int(art::kStylePixel):
      return art::kStyleGenerated;
    case int(art::kStyleOneBit):
    case int(art::kStyleFlat):
      return art::kStylePlaceholders;
    default:
      return art::kStylePixel;
  }
}

}  // namespace

void ProjectSettingsView::openArtStyleSheet() {
  art::ArtSettings art;
  if (!session || !session->artSettings(art)) return;
  chosenStyle = firstChoice(art.style);
  chosenSeed = art.style == int(art::kStyleGenerated) ? art::nextSeed(art.seed) : art::suggestedSeeds(nullptr)[0];
  showPage(ChangeArtStyle, "");
}

bool ProjectSettingsView::applyArtStyle() {
  syncFromProject();
  art::ArtSettings art;
  if (!session || !session->artSettings(art)) return false;
  const int seed = chosenStyle == art::kStyleGenerated ? int(chosenSeed) : 0;
  const size_t count = art::planRestyle(*session, art, int(chosenStyle), seed).remake.size();
  if (!art::changeStyle(*session, chosenStyle, seed)) return false;
  undoMarks.push_back(2);
  redoMarks.clear();
  syncFromProject();
  const std::string style = art::styleName(chosenStyle);
  const char* one = "Art changed to {style} \xC2\xB7 {count} picture made again";
  const char* pattern =
      l10n_lookup_plural(fnv1a64(one), one, "Art changed to {style} \xC2\xB7 {count} pictures made again", count);
  const L10nArg args[] = {{"style", false, style.c_str(), 0}, {"count", true, "", int64_t(count)}};
  char buffer[1024];
  l10n_format(buffer, sizeof buffer, pattern, args, 2);
  noteText = buffer;
  noteUndoLabel = filledText("Undo Changing the Art to {style}", "style", style, 1024);
  noteCanUndo = true;
  showPage(General, "");
  return true;
}

bool ProjectSettingsView::artAction(const Element& e) {
  switch (e.command) {
    case kActArtChange:
      openArtStyleSheet();
      return true;
    case kActArtTile:
      if (e.tag >= 0 && unsigned(e.tag) < art::kStyleCount) chosenStyle = unsigned(e.tag);
      relayout = redraw = 1;
      return true;
    case kActArtAnother:
      chosenSeed = art::nextSeed(chosenSeed);
      chosenStyle = art::kStyleGenerated;
      relayout = redraw = 1;
      return true;
    case kActArtCancel:
      goBack();
      return true;
    case kActArtApply:
      applyArtStyle();
      return true;
    default:
      return false;
  }
}

}  // namespace klu
