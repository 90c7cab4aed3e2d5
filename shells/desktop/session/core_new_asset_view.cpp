/*
 * Owns one core view for the New Asset sheet, from make to the destructor, and forwards the
 * sheet's calls to it. Results are fetched rather than pushed: poll takes one waiting request, and
 * path looks up the made files by index. Offered files take another way, through the project
 * session.
 */
#include "shells/desktop/session/core_new_asset_view.h"

#include "shells/desktop/base/view_kinds.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {

std::unique_ptr<CoreNewAssetView> CoreNewAssetView::make(const KLUPlatform* platform, ProjectSession* session) {
  KLUView* view = klu_view_create(kViewNewAsset, platform);
  // Stopping here means an object never holds a null handle, which the other methods rely on.
  if (view == nullptr) return nullptr;
  return std::unique_ptr<CoreNewAssetView>(new CoreNewAssetView(view, session));
}

CoreNewAssetView::~CoreNewAssetView() { klu_view_destroy(view_); }

void CoreNewAssetView::setGame(KLUGame* game) { klu_view_set_game(view_, game); }

void CoreNewAssetView::start(const std::string& argument) { klu_view_new_asset_reset(view_, argument.c_str()); }

bool CoreNewAssetView::poll(NewAssetEvent& out) {
  KLUNewAssetEvent event{};
  // With no request waiting, `out` is left untouched.
  if (klu_view_new_asset_next_request(view_, &event) == 0) return false;
  out.kind = event.kind;
  out.count = event.madeCount;
  out.text = event.text ? event.text : "";
  return true;
}

const char* CoreNewAssetView::path(int index) {
  // Checked before the cast, which would turn -1 into 4294967295.
  return index < 0 ? nullptr : klu_view_new_asset_made_file(view_, unsigned(index));
}

bool CoreNewAssetView::takeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  return session_ && session_->giveFile(view_, name, bytes);
}

}  // namespace klshell
