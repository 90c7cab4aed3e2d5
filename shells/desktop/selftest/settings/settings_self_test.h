// `kelto --selftest-settings DIR`: the app settings end to end in a hidden
// application window: settings.json and age.txt read before the first view,
// the Settings window opened with Ctrl+, and each section's live effect
// (editor, appearance, language, game preview) and its line in the file, the
// search of the Settings window, closing and reopening it, a restart that
// must come back with what was chosen (`--settings-readback`, a child
// process), and the home's Settings sending a search to a Help window.
#pragma once

#include <cstdio>
#include <string>

#include "shells/desktop/base/mode_call.h"
#include "shells/desktop/window/window_options.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class AppWindow;
class ProjectSession;

// What the groups share beyond the driver: the scratch folder, the warp flag
// and the computer's region taken once.
struct SettingsRun {
  WindowDriver driver;
  std::string folder;
  bool warp = false;
  std::string region;
  std::string country;  // the core's age country the run expects
};

// The hidden window of the mode and of its readback child, on the scratch folder.
void settingsTestOptions(WindowOptions& out, const std::string& folder, bool warp);
void settingsChecks(WindowDriver& driver, const std::string& name, bool ok, const std::string& detail = std::string());
// The core's text of the setting; "(none)" for a key that is no app setting.
std::string settingText(const char* key);
// One key pressed and released in the window, Ctrl held as asked and nothing else, then three frames.
void sendKey(AppWindow*& pump, AppWindow* target, unsigned virtualKey, bool ctrl, int character = 0);
// Presses the Settings window's element of that id: one frame, the press, three frames.
bool pressSettingsNode(AppWindow*& window, const std::string& key);
// The id of the first element of the Settings window beginning with `prefix` (selected ones only, when asked).
std::string findSettingsNode(AppWindow* settingsWindow, const std::string& prefix, bool selectedOnly);
// The menu hook of the Settings window: the driver's wanted row chosen there.
void answerSettingsMenu(void* driver);
// Types "(" on a new last line of the project's code pane and takes both back;
// true when it added one "(" and one ")". The detail: "( +1, ) +1".
bool typeOpenBracket(ProjectSession* session, std::string& detail);
// The value after "<key> " at the start of a line of a readback text; "(none)" when there is none.
std::string readbackValue(const std::string& text, const std::string& key);

// The groups, in their order; the first answers false when the run ends there.
bool storedSettingsGroup(SettingsRun& run);
void sectionsGroup(SettingsRun& run);
void searchRestartAndHome(SettingsRun& run);

int runSettingsSelfTest(const std::string& folder, bool warp, FILE* out);
int runSettingsSelfTestEntry(const ModeCall& call);
// `kelto --settings-readback DIR`: what a window made on the folder's prefs holds, one value a line.
int runSettingsReadback(const std::string& folder, bool warp, FILE* out);
int runSettingsReadbackEntry(const ModeCall& call);

}  // namespace klshell
