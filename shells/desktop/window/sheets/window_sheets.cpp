// The New Asset sheet in the application window: made over the open project
// by the New Asset command, given the whole window (it dims the project and
// draws its card itself) and every input while it shows, pumped after each
// frame, and closed when it reports itself done, giving the project back its input.
#include <string>
#include <vector>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/session/core_new_asset_view.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"

namespace klshell {
namespace {

// The draw owner of the sheet's frame, between the chrome's overlay and the save sheet.
constexpr unsigned kSheetOwner = 93;

}  // namespace

void AppWindow::leaveWorkspace() {
  KLUChrome* chrome = project_ ? project_->workspace() : nullptr;
  if (!chrome) return;
  KLUEvent left = pointerEvent(klu::kEventPointerLeft, -1, -1, 0, 0);
  left.time = windowSeconds();
  klu_chrome_event(chrome, &left);
}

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
  leaveWorkspace();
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
  renderer_.dropLayer(kSheetOwner);
  // The project under the card is drawn whole again and takes the keys back.
  damaged_ = true;
  followTextInput();
}

void AppWindow::layoutNewAssetSheet(float width, float height) {
  // The sheet dims the project itself and lays its card out in the middle.
  if (newAssetView_) klu_view_resize(newAssetView_, width, height);
}

void AppWindow::addNewAssetFrames(double time, std::vector<FrameSource>& sources) {
  if (!newAssetView_) return;
  const KLUFrame* frame = klu_view_frame(newAssetView_, time);
  if (!frame) return;
  sources.push_back({frame, 0, 0, kSheetOwner, newAssetView_});
  answerViewRequests(newAssetView_, frame, 0, 0, nullptr);
}

bool AppWindow::newAssetEvent(const KLUEvent& e) {
  if (!newAssetView_) return false;
  project_->flushEditors();
  // The sheet takes every event while it shows: a press beside its card lands on its backdrop.
  klu_view_event(newAssetView_, &e);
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
