// The settings self-test's first group: settings.json and age.txt in the
// core before the first view, the age answer written back, and Ctrl+,
// opening the Settings window, which the Settings command finds again.
#include "shells/desktop/base/age_file.h"
#include "shells/desktop/base/environment.h"
#include "shells/desktop/base/machine_facts.h"
#include "shells/desktop/input/key_codes.h"
#include "shells/desktop/selftest/settings/settings_self_test.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/account/klu_age.h"
#include "ui/c_interface/klu_app.h"

namespace klshell {
// Compares the core's settings and age state with the prepared files before any frame is pumped,
// then declares the younger age and reads age.txt back. Only after that are frames pumped and
// Settings opened by key. It fills in the run's region and expected country for the restart check,
// and leaves Settings open with its menus answered by the driver, which the next group needs.
// False means there is no project session or no Settings window, so the later groups have nothing
// to work on.
bool storedSettingsGroup(SettingsRun& run) {
  WindowDriver& d = run.driver;
  AppWindow* window = d.window;
  const std::string indent = settingText("kelto.indentWidth"), complete = settingText("kelto.autocompleteEnabled");
  d.check("the file's number in the core before the first view", indent == "2", indent);
  d.check("\xE2\x80\xA6" "and its switch", complete == "0", complete);
  d.check("the window is never shown", !window->shownOnScreen());
  const std::string age = klu_age_state_text() ? klu_age_state_text() : "";
  // rfind from position 0 tests the beginning only, so what follows the box's answer in the text
  // does not matter.
  d.check("the age's file in the core", age.rfind("box=over@13", 0) == 0, age);
  run.region = userRegion(processEnvironment());
  const std::string country = klu_age_country() ? klu_age_country() : "";
  // Without a region of the computer's the file's own country stays.
  const std::string expected = run.region.empty() ? "US" : run.region;
  run.country = expected;
  d.check("the country: the region's", country == expected, country + " " + run.region);
  const int declared = klu_age_declare(0);
  d.check("the box unticked: younger", declared == 0 && klu_age_blocked() != 0);
  // Writes the new answer to age.txt, which is read right below.
  window->applyPreferences();
  const std::string file = readFileText(ageTxtPath(run.folder + "/prefs"));
  // With a consent age of 13 the file would have to begin with "box=younger@13".
  const std::string younger = "box=younger@" + std::to_string(klu_age_consent_age());
  d.check("the age written",
          file.rfind(younger, 0) == 0 &&
              (run.region.empty() || file.find("country=" + run.region) != std::string::npos),
          file);

  pumpFrames(d.window, 3);
  if (windowSession(d.window) == nullptr) {
    d.check("the copy is open", false);
    return false;
  }
  sendKey(d.window, window, kVirtualComma, true, ',');
  pumpFrames(d.window, 3);
  pumpFrames(d.window, 3);
  AppWindow* settings = window->settingsWindow();
  d.check("Ctrl+, opens Settings", settings && settings->hasHandle());
  // The checks below use the window without asking again, so a missing one ends the group here.
  if (settings == nullptr) return false;
  d.check("\xE2\x80\xA6" "a top-level window of its own", settings != window && settings->hasHandle() &&
                                                              !settings->shownOnScreen());
  const char* section = settings->view() ? klu_view_app_settings_section(settings->view()) : nullptr;
  d.check("\xE2\x80\xA6" "hosting the core's Settings view", section && *section);
  const std::string title = settings->shownTitle();
  d.check("\xE2\x80\xA6" "titled Settings", title == "Settings", title);
  window->runCommand("app.settings", 0, "");
  pumpFrames(d.window, 3);
  d.check("again: the same window", window->settingsWindow() == settings && settings->hasHandle());

  // Set on this window alone, and pointing to the run's driver, which must outlive it. The
  // language choice in the next group relies on this hook.
  settings->beforeMenuCallback = answerSettingsMenu;
  settings->beforeMenuUserData = &d;
  settings->menuOverride = true;
  return true;
}

}  // namespace klshell
