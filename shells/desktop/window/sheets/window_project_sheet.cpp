// The project sheets in the application window: the project settings, the
// asset packs and the mechanics, each a core view over the whole window
// that draws its own dimmed backdrop and card. The gear and the File menu's
// commands open one over the open project; it takes every input while it
// shows, is pumped after each frame (its edits written into the project),
// and closes when its view asks, giving the project back its input.
#include <algorithm>
#include <string>
#include <vector>

#include "shells/cpu_render/game_renderer.h"
#include "shells/desktop/base/scale.h"
#include "shells/desktop/session/core_settings_sheet_view.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/pane_painter.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"

namespace klshell {
namespace {

// The draw owner of the sheet's frame, below the Export sheet's and the overlay's.
constexpr unsigned kProjectSheetOwner = 91;

}  // namespace

void AppWindow::openProjectSheet(int viewKind, const std::string& argument) {
  ProjectSession* session = project_ && !homeShowing() ? project_->projectSession() : nullptr;
  if (session == nullptr) return;
  // A mechanics or packs command that comes while a sheet shows goes to that sheet.
  if (projectSheet_) {
    if (viewKind == kMechanicsSheet && !argument.empty()) {
      projectSheet_->mechanicCommand(argument);
      damaged_ = true;
    } else if (viewKind == kPacksSheet && !argument.empty()) {
      projectSheet_->packCommand(argument);
      damaged_ = true;
    }
    return;
  }
  // One sheet at a time.
  if (exportController_ || newAssetSheet_ || saveSheetShowing()) return;
  closeEditBox(kEditCancel);
  std::unique_ptr<CoreSettingsSheetView> view = CoreSettingsSheetView::make(&platform_, viewKind);
  if (!view) {
    beep();
    return;
  }
  KLUView* handle = view->handle();
  klu_view_set_system_dark(handle, dark_ ? 1 : 0);
  klu_view_set_touch(handle, touch_.touchMode ? 1 : 0);
  klu_view_set_focused(handle, 1);
  projectSheet_ = std::make_unique<ProjectSheet>(std::move(view), session);
  projectSheetView_ = handle;
  if (viewKind == kMechanicsSheet && !argument.empty()) projectSheet_->mechanicCommand(argument);
  if (viewKind == kPacksSheet && !argument.empty()) projectSheet_->packCommand(argument);
  leaveWorkspace();
  layoutToWindow();
  followTextInput();
}

void AppWindow::closeProjectSheet() {
  if (!projectSheet_) return;
  // A value typed into one of the sheet's fields counts when the sheet closes.
  if (editBox_ && editOwner_ == projectSheetView_) closeEditBox(kEditCommit);
  projectSheet_->saveIfChanged();
  answered_.erase(klu_view_id(projectSheetView_));
  projectSheet_.reset();
  projectSheetView_ = nullptr;
  renderer_.dropLayer(kProjectSheetOwner);
  painter_->forgetImages();
  damaged_ = true;
  followTextInput();
}

void AppWindow::addProjectSheetFrame(double time, std::vector<FrameSource>& sources) {
  if (!projectSheetView_) return;
  const KLUFrame* frame = klu_view_frame(projectSheetView_, time);
  if (!frame) return;
  sources.push_back({frame, 0, 0, kProjectSheetOwner, projectSheetView_});
  answerViewRequests(projectSheetView_, frame, 0, 0, nullptr);
}

void AppWindow::noteProjectSheetGame(const std::vector<FrameSource>& sources, int width, int height) {
  for (const FrameSource& s : sources) {
    if (s.source == nullptr || s.source != projectSheetView_ || !s.frame->showsGame) continue;
    const KLUGamePicture* picture = klu_view_game_picture(s.source);
    const uint32_t serial = picture ? picture->serial : 0;
    if (serial == sheetPictureSerial_) return;
    sheetPictureSerial_ = serial;
    const float* g = s.frame->gameRect;
    const PixelRect32 p = toPixelRect(g[0], g[1], g[2], g[3], scale_);
    const PixelRect r{std::max(s.x + p.x, 0), std::max(s.y + p.y, 0), std::min(s.x + p.x + p.width, width),
                      std::min(s.y + p.y + p.height, height)};
    if (r.right > r.left && r.bottom > r.top) damage_.add(r);
  }
}

void AppWindow::drawWithGame(CpuRenderer& renderer, const FrameSource& s, ViewImages* images) {
  if (!gameRenderer_) gameRenderer_ = std::make_unique<GameRenderer>();
  double gameTime = 0;
  PanePainter::GameDraw game{gameRenderer_.get(), &renderer, s.source, &gameTime};
  renderer.drawList(s.frame, s.x, s.y, scale_, s.owner, images ? ViewImages::lookup : nullptr, images,
                    PanePainter::drawGame, &game);
}

bool AppWindow::projectSheetEvent(const KLUEvent& e) {
  if (!projectSheetView_) return false;
  project_->flushEditors();
  klu_view_event(projectSheetView_, &e);
  // The sheet's requests and edits are taken after the event.
  SdlWindow::postMessage(kMessageDeferredWork, 0);
  damaged_ = true;
  return true;
}

}  // namespace klshell
