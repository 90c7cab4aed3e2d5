// The New Asset sheet in the application window: made over the open project
// by the New Asset command, drawn as a card above the workspace on a dimmed
// backdrop, given every input while it shows, pumped after each frame, and
// closed when it reports itself done, giving the project back its input.
#include <algorithm>
#include <string>
#include <vector>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/session/core_new_asset_view.h"
#include "shells/desktop/entry/scale.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"

namespace klshell {
namespace {

// The card's largest size (room for the tallest kind's rows) and its least margin from the window's edges, in points.
constexpr float kCardWidth = 560;
constexpr float kCardHeight = 580;
constexpr float kCardMargin = 24;
constexpr float kCardRadius = 10;
// Draw owners of the backdrop and the sheet's own frame, between the chrome's overlay and the save sheet.
constexpr unsigned kBackdropOwner = 92;
constexpr unsigned kSheetOwner = 93;

struct Card {
  float x, y, width, height;
};

Card cardIn(float width, float height) {
  const float w = std::max(1.0f, std::min(kCardWidth, width - 2 * kCardMargin));
  const float h = std::max(1.0f, std::min(kCardHeight, height - 2 * kCardMargin));
  return {std::max(0.0f, (width - w) / 2), std::max(0.0f, (height - h) / 2), w, h};
}

}  // namespace

void AppWindow::openNewAssetSheet(const std::string& argument) {
  ProjectSession* session = project_ && !homeShowing() ? project_->projectSession() : nullptr;
  // One sheet at a time: none over the Export sheet, the save sheet or another New Asset sheet.
  if (session == nullptr || newAssetSheet_ || projectSheet_ || exportController_ || saveSheetShowing()) return;
  closeEditBox(kEditCancel);
  std::unique_ptr<CoreNewAssetView> view = CoreNewAssetView::make(&platform_, session);
  if (!view) {
    beep();
    return;
  }
  newAssetView_ = view->handle();
  klu_view_set_system_dark(newAssetView_, dark_ ? 1 : 0);
  klu_view_set_touch(newAssetView_, touch_.touchMode ? 1 : 0);
  klu_view_set_focused(newAssetView_, 1);
  newAssetSheet_ = std::make_unique<NewAssetSheet>(std::move(view), session, argument);
  layoutToWindow();
  followTextInput();
}

void AppWindow::closeNewAssetSheet() {
  if (!newAssetSheet_) return;
  // A name half typed into the sheet is dropped with it.
  if (editBox_ && editOwner_ == newAssetView_) closeEditBox(kEditCancel);
  answered_.erase(klu_view_id(newAssetView_));
  newAssetFontImport_ = false;
  newAssetSheet_.reset();
  newAssetView_ = nullptr;
  renderer_.dropLayer(kBackdropOwner);
  renderer_.dropLayer(kSheetOwner);
  // The project under the card is drawn whole again and takes the keys back.
  damaged_ = true;
  followTextInput();
}

void AppWindow::layoutNewAssetSheet(float width, float height) {
  if (!newAssetView_) return;
  const Card card = cardIn(width, height);
  newAssetX_ = card.x;
  newAssetY_ = card.y;
  klu_view_resize(newAssetView_, card.width, card.height);
}

void AppWindow::addNewAssetFrames(double time, std::vector<FrameSource>& sources) {
  if (!newAssetView_) return;
  const KLUFrame* frame = klu_view_frame(newAssetView_, time);
  if (!frame) return;
  const float width = titleBar_.width;
  int w = 0, h = 0;
  window_.pixelSize(&w, &h);
  const float height = float(h) / scale_;
  klu::CommandBuffer& list = newAssetBackdrop_.begin();
  // The project shows dimmed under the card; the card takes the sheet's own background.
  list.rect(0, 0, width, height, 0, dark_ ? 0x0000008Cu : 0x00000059u);
  const float right = newAssetX_ + frame->width, bottom = newAssetY_ + frame->height;
  list.rect(newAssetX_ - 1, newAssetY_ - 1, right + 1, bottom + 1, kCardRadius + 1, dark_ ? 0xFFFFFF26u : 0x00000026u);
  const uint32_t card = frame->background != 0 ? frame->background | 0xFFu : (dark_ ? 0x1E241EFFu : 0xFFFFFFFFu);
  list.rect(newAssetX_, newAssetY_, right, bottom, kCardRadius, card);
  sources.push_back({newAssetBackdrop_.finish(width, height), 0, 0, kBackdropOwner});
  sources.push_back({frame, toPixels(newAssetX_, scale_), toPixels(newAssetY_, scale_), kSheetOwner, newAssetView_});
  answerViewRequests(newAssetView_, frame, newAssetX_, newAssetY_, nullptr);
}

bool AppWindow::newAssetEvent(const KLUEvent& e) {
  if (!newAssetView_) return false;
  project_->flushEditors();
  KLUEvent local = e;
  local.x -= newAssetX_;
  local.y -= newAssetY_;
  const bool used = klu_view_event(newAssetView_, &local) != 0;
  // Escape leaves the sheet as its Cancel does.
  if (!used && e.type == klu::kEventKeyDown && e.keyCode == klu::kKeyEscape) closeNewAssetSheet();
  SdlWindow::postMessage(kMessageDeferredWork, 0);
  return true;
}

void AppWindow::answerNewAssetRequest(const KLUFrame* frame) {
  const char* text = frame->shellRequestText;
  if (isFontImportRequest(frame->shellRequestKind, text)) {
    // The Open dialog runs after the frame.
    newAssetFontImport_ = true;
    SdlWindow::postMessage(kMessageDeferredWork, 0);
    return;
  }
  answerShellRequest(frame, nullptr);
}

bool AppWindow::pickFontFile(FileBytes* out) {
  std::string path;
  bool picked = false;
  if (pickFontFileHook) {
    picked = pickFontFileHook(&path);
  } else if (system.pickOpenFile) {
    picked = system.pickOpenFile("Font", "Font (*.ttf; *.otf)", "*.ttf;*.otf", &path);
  }
  if (!picked || path.empty()) return false;
  *out = readFiles({path})[0];
  return out->read;
}

void AppWindow::refuseFont(const std::string& name) {
  message("Kelto", "\u201C" + name + "\u201D is not a font Kelto can read.", true);
}

void AppWindow::importFontForNewAsset() {
  FileBytes file;
  // The sheet may have closed while the dialog was open.
  if (!pickFontFile(&file) || !newAssetSheet_) return;
  if (!newAssetSheet_->takeFont(file.name, file.bytes)) refuseFont(file.name);
  damaged_ = true;
}

void AppWindow::importFontIntoView(int paneId) {
  FileBytes file;
  if (!pickFontFile(&file) || !project_) return;
  // The project may have changed while the dialog was open: the pane is found again.
  PaneSpot pane;
  if (!targetPane(paneId, &pane) || pane.id != paneId || pane.viewKind != kViewFont) return;
  if (!project_->giveFile(pane.view, file.name, file.bytes)) refuseFont(file.name);
  project_->markTextChanged();
  refresh();
}

}  // namespace klshell
