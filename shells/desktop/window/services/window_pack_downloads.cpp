// The window's pack downloads: the catalogue refreshed once a person's
// window opens, a download a view asks for, and finished downloads taken in
// on the window thread when their message arrives.
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/packs/pack_registration.h"
#include "shells/desktop/session/session_project.h"

namespace klshell {

PackDownloads& AppWindow::packDownloads() {
  if (!packDownloads_) {
    packDownloads_ = std::make_unique<PackDownloads>([] { SdlWindow::postMessage(kMessagePackDownloads, 0); });
  }
  return *packDownloads_;
}

void AppWindow::startPackDownloads() {
  registerPacksOnce();
  packDownloads().refreshCatalogue(false);
}

void AppWindow::takePackDownloads() {
  if (!packDownloads_) return;
  const std::vector<std::string> arrived = packDownloads_->takeFinished();
  ProjectSession* session = project_ ? project_->projectSession() : nullptr;
  // The open project takes in the packs it was missing.
  if (!arrived.empty() && session) {
    session->reloadPacks();
    refresh();
  }
  damaged_ = true;
}

}  // namespace klshell
