// The main window's updater: made with the window and told its chrome, its
// start-up step run once the window is shown for an ordinary interactive
// start, Check for Updates and the Settings window's updates rows and
// commands answered, and a proven installer started as the window closes.
#include "shells/desktop/window/app_window.h"

namespace klshell {

void AppWindow::makeUpdater() {
  if (!options_.mainWindow || updates_) return;
  updates_ = std::make_unique<WindowUpdates>(&prefs_);
  updates_->host = this;
  // The Settings window's Updates rows follow the updater.
  updates_->changed = [this] {
    damaged_ = true;
    describeSettings();
  };
  // Self-tests and timed runs never check on their own.
  if (options_.updates && updates_->enabled()) SdlWindow::postMessage(kMessageUpdates, 1);
}

}  // namespace klshell
