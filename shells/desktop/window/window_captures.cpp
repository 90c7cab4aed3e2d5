// The running game's screenshot and a sprite pane's export saved to a file
// or put on the clipboard, and the windows the main window opens beside itself: the game window and
// the Settings and Help windows, with the periodic application of changed
// preferences.
#include <ctime>

#include "shells/cpu_render/game_renderer.h"
#include "shells/desktop/base/language.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/game_window.h"
#include "shells/desktop/window/pane_painter.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/workspace/klu_help_view.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// The bytes are copied out, so the callers' picture does not depend on the game's buffer while a
// dialog is open. No game or no screenshot gives an empty vector.
std::vector<uint8_t> lastScreenshot(KLUGame* game) {
  unsigned length = 0, serial = 0;
  const uint8_t* png = game ? klu_game_screenshot(game, &length, &serial) : nullptr;
  return png && length ? std::vector<uint8_t>(png, png + length) : std::vector<uint8_t>();
}

}  // namespace

void AppWindow::saveScreenshot() {
  if (!project_) return;
  std::vector<uint8_t> png = lastScreenshot(project_->game());
  if (png.empty()) return;
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // The tm fields count years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  std::string name = screenshotName(placeStem(project_->place(), project_->name()), local.tm_year + 1900,
                                    local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string path;
  if (!system.pickSavePath || !system.pickSavePath("Save Screenshot", name, "*.png", &path) || path.empty()) return;
  std::string error;
  if (!writeFileSafely(path, png.data(), png.size(), &error)) {
    message("Kelto", "The screenshot could not be saved: " + error, true);
  }
}

void AppWindow::copyScreenshot() {
  if (!project_) return;
  std::vector<uint8_t> png = lastScreenshot(project_->game());
  if (png.empty()) return;
  // The change count is read only after the picture was put on the clipboard, so the number kept
  // is the one after this window's own write. Where the system gives no count, the old number
  // stays.
  if (system.setClipboardPng && system.setClipboardPng(png) && system.clipboardSequence) {
    clipboardSequence_ = system.clipboardSequence();
  }
}

// Takes the encoded picture from the sprite pane first, then either puts it on the clipboard or
// asks for a path and writes it. Nothing happens if the pane asked for is not found or is not a
// sprite pane.
void AppWindow::exportSprite(int paneId, bool toFile) {
  PaneSpot pane;
  if (!targetPane(paneId, &pane) || pane.id != paneId || pane.viewKind != kViewSprite) return;
  // Called with no buffer, the export gives the size needed; the second call fills the buffer and
  // must report the same size, or the export is dropped.
  std::vector<uint8_t> bytes(klu_view_image_export_bytes(pane.view, nullptr, 0));
  if (bytes.empty()) return;
  if (klu_view_image_export_bytes(pane.view, reinterpret_cast<char*>(bytes.data()), unsigned(bytes.size())) !=
      bytes.size())
    return;
  if (!toFile) {
    if (system.setClipboardPng && system.setClipboardPng(bytes) && system.clipboardSequence) {
      clipboardSequence_ = system.clipboardSequence();
    }
    return;
  }
  std::string name(klu_view_image_export_name(pane.view, nullptr, 0), '\0');
  // The name is asked for in the same two steps. An empty name, one over 255 bytes or one whose
  // length changed between the calls falls back to a plain name.
  if (name.empty() || name.size() > 255 ||
      klu_view_image_export_name(pane.view, name.data(), unsigned(name.size())) != name.size()) {
    name = "sprite.png";
  }
  // The suggested name decides the dialog's filter: "walk.gif" has 8 characters, its last 4 match,
  // and the filter is *.gif. A bare ".gif" is too short to count.
  const bool gif = name.size() > 4 && name.compare(name.size() - 4, 4, ".gif") == 0;
  std::string path;
  if (!system.pickSavePath || !system.pickSavePath("Export Sprite", name, gif ? "*.gif" : "*.png", &path) ||
      path.empty())
    return;
  std::string error;
  if (!writeFileSafely(path, bytes.data(), bytes.size(), &error)) {
    message("Kelto", "The sprite could not be saved: " + error, true);
  }
}

// Returns true when a game window is open on return, whether it was open already or made now.
bool AppWindow::openGameWindow() {
  if (!project_ || !project_->game()) return false;
  if (gameWindow_ && gameWindow_->open()) return true;
  KLUGame* game = project_->game();
  // A game in state 0 is started through the workspace's own run command, so that the workspace
  // handles the start as well.
  if (klu_game_state(game) == 0 && project_->workspace()) klu_chrome_run_command(project_->workspace(), "run.run");
  gameWindow_.reset();
  if (!gameRenderer_) gameRenderer_ = std::make_unique<GameRenderer>();
  auto window = std::make_unique<GameWindow>();
  GameWindowOptions o;
  o.show = options_.show;
  o.activate = options_.activate;
  const std::string title = placeStem(project_->place(), project_->name()) + " \u2014 Kelto";
  // The new window stays local until it is created, so a failure leaves gameWindow_ empty. It
  // borrows the renderer by plain pointer, and gameRenderer_ must therefore outlive it.
  if (!window->create(game, gameRenderer_.get(), title, scale_, o)) {
    beep();
    return false;
  }
  window->onClosed = [this] { damaged_ = true; };
  gameWindow_ = std::move(window);
  damaged_ = true;
  return true;
}

// Makes a window for a single view from this window's options, with the project, library, account
// and home parts switched off. Returns null if the window cannot be created.
std::unique_ptr<AppWindow> AppWindow::makeChildWindow(int viewKind) {
  WindowOptions o = options_;
  o.width = 860;
  o.height = 620;
  o.x = o.y = kDefaultPosition;
  o.mainWindow = false;
  o.projectPath.clear();
  o.libraryFolder.clear();
  o.accountApiBase.clear();
  o.audio = true;
  o.home = o.panes = o.liveMcp = o.accounts = o.whatsNew = false;
  o.viewKind = viewKind;
  o.notifyOnDestroy = true;
  o.parent = nullptr;
  auto child = std::make_unique<AppWindow>(o);
  // The child gets the same system effects as its parent, replaced ones included, and gets them
  // before it is created.
  child->system = system;
  if (!child->create(nullptr)) return nullptr;
  // The main window's next pass drops the closed child.
  child->destroyedHook = [this] {
    // The child is only marked here and not deleted, because this hook runs from within the
    // child's own destruction.
    childClosed_ = true;
    SdlWindow::postMessage(kMessageDeferredWork, 0);
  };
  return child;
}

// With a project open the search goes to its workspace; otherwise the main window uses its Help
// window, making one if none is left. Other windows without a project ignore it.
void AppWindow::searchHelp(const std::string& query) {
  if (project_ && !homeShowing()) {
    project_->runWorkspaceCommand("help.search:" + query);
    refresh();
    if (options_.activate && options_.show) window_.raise();
    return;
  }
  if (!options_.mainWindow) return;
  if (!helpWindow_ || !helpWindow_->hasHandle()) helpWindow_ = makeChildWindow(kViewHelp);
  if (!helpWindow_) {
    beep();
    return;
  }
  // The Help window of the home shows the search asked for, the one it had open or a new one.
  if (helpWindow_->view()) klu_view_help_open(helpWindow_->view(), ("search:" + query).c_str());
  if (options_.activate && options_.show) helpWindow_->window_.raise();
  helpWindow_->requestFrame();
}

bool AppWindow::applyPreferences() {
  // This save comes before the checks below, so a false result says only that no changed settings
  // were saved.
  if (!age_.path.empty()) age_.save();
  if (!options_.mainWindow || settings_.path.empty()) return false;
  SettingsSaveResult r = settings_.saveIfChanged();
  if (!r.saved) return false;
  applyAiSetting();
  describeSettings();
  applyLook();
  // The child windows do not save settings themselves, so the new look is passed on to them from
  // here.
  if (settingsWindow_ && settingsWindow_->hasHandle()) settingsWindow_->applyLook();
  if (helpWindow_ && helpWindow_->hasHandle()) helpWindow_->applyLook();
  if (r.languageChanged) {
    // Text is laid out, and the windows titled, in the language chosen now.
    refreshUiLocale();
    klu_invalidate_all();
    updateTitle();
    for (AppWindow* child : {settingsWindow_.get(), helpWindow_.get()})
      if (child && child->hasHandle()) child->updateTitle();
  }
  painter_->forgetImages();
  damaged_ = true;
  return true;
}

}  // namespace klshell
