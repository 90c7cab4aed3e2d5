/*
 * Owns one core view for a project sheet and forwards the sheet's calls to it. The same class
 * serves three view kinds, and make lets no other kind through. Settings go in as text and are
 * read back with a size query followed by a copy, while the person's requests are fetched through
 * nextRequest.
 */
#include "shells/desktop/session/core_settings_sheet_view.h"

#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/workspace/klu_project_settings.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {

std::unique_ptr<CoreSettingsSheetView> CoreSettingsSheetView::make(const KLUPlatform* platform, int viewKind) {
  // Tested before the view is created, so a wrong kind leaves nothing to destroy.
  if (viewKind != kSettingsSheet && viewKind != kPacksSheet && viewKind != kMechanicsSheet) return nullptr;
  KLUView* view = klu_view_create(viewKind, platform);
  if (view == nullptr) return nullptr;
  return std::unique_ptr<CoreSettingsSheetView>(new CoreSettingsSheetView(view));
}

// The handle has this one owner, which is why the class can't be copied: a second copy would
// destroy the same view again.
CoreSettingsSheetView::~CoreSettingsSheetView() { klu_view_destroy(view_); }

void CoreSettingsSheetView::setGame(KLUGame* game) { klu_view_set_game(view_, game); }

void CoreSettingsSheetView::setSettingsText(const std::string& text) {
  // Empty text is passed as a null pointer with length 0.
  klu_view_set_settings_text(view_, text.empty() ? nullptr : text.data(), unsigned(text.size()));
}

void CoreSettingsSheetView::setScriptModules(const std::string& modules) {
  klu_view_settings_set_files(view_, modules.c_str());
}

void CoreSettingsSheetView::setProjectName(const std::string& name) {
  klu_view_settings_set_project_name(view_, name.c_str());
}

int CoreSettingsSheetView::generation() { return klu_view_generation(view_); }

bool CoreSettingsSheetView::editing() { return klu_view_editing(view_) != 0; }

std::string CoreSettingsSheetView::settingsText() {
  const unsigned length = klu_view_settings_text(view_, nullptr, 0);
  if (length == 0) return "";
  // One byte more than the length, for the terminator: a length of 10 gives an 11-byte buffer, and
  // the second call must answer 10 again for the text to be taken.
  std::string text(length + 1, '\0');
  // A text whose length moved between the two calls is not taken.
  if (klu_view_settings_text(view_, text.data(), unsigned(text.size())) != length) return "";
  text.resize(length);
  return text;
}

int CoreSettingsSheetView::nextRequest() { return klu_view_settings_next_request(view_); }

void CoreSettingsSheetView::mechanicCommand(const std::string& text) {
  klu_view_settings_mechanic_command(view_, text.c_str());
}

void CoreSettingsSheetView::packCommand(const std::string& text) {
  klu_view_settings_pack_command(view_, text.c_str());
}

}  // namespace klshell
