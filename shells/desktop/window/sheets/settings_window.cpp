// The Settings window: a window of its own showing the app settings sheet,
// opened at the section the person last looked at, told the shell's facts
// (version, projects folder, updates, the AI connection), and the sheet's
// events carried out by the main window.
#include <cstdio>

#include "shells/desktop/updates/update_build.h"
#include "shells/desktop/window/app_window.h"
#include "ui/c_interface/klu_app.h"

namespace klshell {

namespace {

constexpr const char* kSectionKey = "settings.section";

std::string versionText() {
  char text[64];
  std::snprintf(text, sizeof text, "%s (%d)", updates::kRunningVersion, int(updates::kRunningBuild));
  return text;
}

}  // namespace

void AppWindow::openAppSettings(const std::string& section) {
  if (!options_.mainWindow) return;
  if (settingsWindow_ && settingsWindow_->hasHandle()) {
    if (!section.empty()) klu_view_app_settings_open(settingsWindow_->view(), section.c_str());
    if (options_.activate && options_.show) settingsWindow_->window_.raise();
    settingsWindow_->requestFrame();
    return;
  }
  settingsWindow_ = makeChildWindow(kViewSettings);
  if (!settingsWindow_ || !settingsWindow_->view()) {
    settingsWindow_.reset();
    beep();
    return;
  }
  describeSettings();
  std::string shown = section;
  if (shown.empty()) shown = prefs_.read(kSectionKey);
  if (shown.empty()) shown = "general";
  klu_view_app_settings_open(settingsWindow_->view(), shown.c_str());
}

void AppWindow::describeSettings() {
  if (!settingsWindow_ || !settingsWindow_->view()) return;
  KLUView* view = settingsWindow_->view();
  klu_view_app_settings_info(view, "version", versionText().c_str());
  if (home_) klu_view_app_settings_info(view, "projects-folder", home_->libraryFolder.c_str());
  for (const auto& [key, value] : settingsReport()) klu_view_app_settings_info(view, key.c_str(), value.c_str());
  // Without an updater the sheet shows no Updates row.
  if (updates_) {
    updates_->describeSettings([view](const char* key, const char* value) { klu_view_app_settings_info(view, key, value); });
  } else {
    klu_view_app_settings_info(view, "updates-auto", "");
  }
  settingsWindow_->requestFrame();
}

void AppWindow::takeSettingsEvents() {
  if (!settingsWindow_ || !settingsWindow_->view()) return;
  KLUAppSettingsRequest request;
  bool close = false;
  while (settingsWindow_ && klu_view_app_settings_next_request(settingsWindow_->view(), &request)) {
    const std::string text = request.text ? request.text : "";
    switch (request.kind) {
      case 1:
        close = true;
        break;
      case 2:
        runSettingsCommand(text);
        break;
      case 3:
        if (!(system.openLink && system.openLink(text))) beep();
        break;
      case 4:
        prefs_.write(kSectionKey, text);
        break;
      case 5:
        copyText(text);
        break;
      default:
        break;
    }
  }
  if (close && settingsWindow_) settingsWindow_->close();
}

void AppWindow::runSettingsCommand(const std::string& id) {
  if (id.rfind("ai.", 0) == 0) {
    if (!runAiCommand(id)) beep();
    describeSettings();
  } else if (id.rfind("updates.", 0) == 0) {
    // The updater's dialogs show over the Settings window the person asked in.
    dialogsOverSettings_ = true;
    if (!updates_ || !updates_->handleCommand(id)) beep();
    describeSettings();
  } else if (id == "account.sign-in") {
    // The sheet starts with the address the last sign-in used.
    if (settingsWindow_) settingsWindow_->openSignInSheet(prefs_.read("account.email"));
  } else if (id == "app.show-projects-folder") {
    // The library's folder, which is the person's own unless --library named another.
    if (!home_)
      beep();
    else
      revealPath(home_->libraryFolder, false);
  } else {
    // Help searches, the tips and the rest go the way of the window's own commands.
    runCommand(id, 0, "");
  }
}

}  // namespace klshell
