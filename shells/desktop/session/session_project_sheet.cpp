/*
 * Keeps a settings sheet and the project's settings file in step both ways. Each pump first brings
 * project changes into the sheet, then writes the sheet's edits to the project, then takes its
 * requests. The text last seen, the view's generation and the game's revision tell whose change is
 * new, so each is renewed after a write or load to keep it from echoing back.
 */
#include "shells/desktop/session/session_project_sheet.h"

#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {
namespace {

// Requests beyond this wait for the next pump.
constexpr int kMostRequestsPerPump = 16;
constexpr int kCloseRequest = 1;
constexpr const char* kSettingsFile = "settings.keltoproj";

}  // namespace

ProjectSheet::ProjectSheet(std::unique_ptr<SettingsSheetView> view, ProjectSession* session)
    : session_(session), view_(std::move(view)) {
  if (!view_ || !session_) return;
  view_->setGame(session_->game);
  // The settings read next are the ones the editors show.
  session_->flushEditors();
  seenSettings_ = session_->readFileText(kSettingsFile);
  view_->setSettingsText(seenSettings_);
  view_->setScriptModules(session_->scriptList());
  view_->setProjectName(session_->name);
  // Read after the texts are given, so that filling the sheet does not count as an edit.
  generation_ = view_->generation();
  revision_ = klu_game_revision(session_->game);
}

void ProjectSheet::noteProjectChanges() {
  const unsigned revision = klu_game_revision(session_->game);
  if (revision == revision_) return;
  revision_ = revision;
  session_->projectChangedElsewhere();
  view_->setScriptModules(session_->scriptList());
  followSettingsFile();
}

void ProjectSheet::followSettingsFile() {
  const std::string text = session_->readFileText(kSettingsFile);
  // While a field is being typed in, the seen text stays old on purpose: saveIfChanged then finds
  // the mismatch and keeps both versions.
  if (text == seenSettings_ || view_->editing()) return;
  seenSettings_ = text;
  view_->setSettingsText(text);
  generation_ = view_->generation();
}

void ProjectSheet::mechanicCommand(const std::string& text) {
  if (!view_ || !session_) return;
  view_->mechanicCommand(text);
  noteProjectChanges();
}

void ProjectSheet::packCommand(const std::string& text) {
  if (!view_ || !session_) return;
  view_->packCommand(text);
  saveIfChanged();
}

void ProjectSheet::saveIfChanged() {
  if (!view_ || !session_ || view_->editing() || view_->generation() == generation_) return;
  generation_ = view_->generation();
  const std::string text = view_->settingsText();
  // The generation is already noted, so an empty text is not tried again until the next edit.
  if (text.empty()) return;
  if (session_->readFileText(kSettingsFile) == seenSettings_) {
    session_->setSettingsText(text);
  } else {
    // Changed under a field being typed: both stay, the sheet's beside the project's.
    session_->keepSettingsBeside(text);
    followSettingsFile();
  }
  seenSettings_ = session_->readFileText(kSettingsFile);
  // The sheet's own write is no change the editors must catch up with.
  revision_ = klu_game_revision(session_->game);
}

bool ProjectSheet::pump() {
  if (!view_) return false;
  if (session_) noteProjectChanges();
  saveIfChanged();
  for (int taken = 0; taken < kMostRequestsPerPump; ++taken) {
    const int code = view_->nextRequest();
    if (code == 0) break;
    if (code == kCloseRequest) closed_ = true;
  }
  if (!closed_) return true;
  // A last save, for edits made while the requests were taken.
  saveIfChanged();
  return false;
}

}  // namespace klshell
