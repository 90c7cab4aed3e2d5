// The Export and Share sheet in the application window: made over the open
// project by openExport, drawn above the workspace, given every input while
// it is shown, and closed when the person is done with it.
#include "shells/desktop/window/app_window.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_export_sheet.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {

void AppWindow::openExport(unsigned mode) {
  if (!project_ || homeShowing()) return;
  if (exportController_) {
    klu_export_sheet_set_mode(exportController_->view, int(mode));
    damaged_ = true;
    return;
  }
  ExportHooks hooks;
  hooks.packProject = [this](std::vector<uint8_t>& out) {
    if (!project_) return false;
    // The project as the person sees it now, edits not yet saved included.
    project_->flushEditors();
    unsigned length = 0;
    const uint8_t* bytes = klu_game_package(project_->game(), &length);
    if (!bytes || length == 0) return false;
    out.assign(bytes, bytes + length);
    return true;
  };
  hooks.projectName = [this] { return project_ ? project_->name() : std::string(); };
  hooks.askSavePath = [this](const std::string& suggested, std::string& path) {
    return system.pickSavePath && system.pickSavePath(klu_tr("Export"), suggested, "*.zip", &path);
  };
  hooks.revealFile = [this](const std::string& path) { revealPath(path, true); };
  hooks.copyText = [this](const std::string& text) {
    if (textSinkHook) {
      textSinkHook(text);
    } else if (system.setClipboardText) {
      system.setClipboardText(text);
    }
  };
  hooks.openLink = [this](const std::string& url) {
    if (!system.openLink || !system.openLink(url)) beep();
  };
  hooks.shareLink = [this](const std::string&) { beep(); };
  // From the upload's thread: only a message, which outlives this window.
  hooks.wake = [] { SdlWindow::postMessage(kMessageShare, 0); };
  exportController_ = std::make_unique<ExportController>(&platform_, std::move(hooks), int(mode));
  klu_view_set_system_dark(exportController_->view, look_.dark ? 1 : 0);
  leaveWorkspace();
  layoutToWindow();
}

const KLUFrame* AppWindow::exportFrame(double time) {
  if (!exportController_) return nullptr;
  const KLUFrame* frame = klu_view_frame(exportController_->view, time);
  if (frame && exportController_->noteAction(*frame)) {
    postFunction([this] {
      if (!exportController_) return;
      exportController_->runAction();
      if (exportController_->done) exportController_.reset();
      damaged_ = true;
    });
  }
  return frame;
}

bool AppWindow::exportEvent(const KLUEvent& e) {
  if (!exportController_) return false;
  klu_view_event(exportController_->view, &e);
  damaged_ = true;
  return true;
}

}  // namespace klshell
