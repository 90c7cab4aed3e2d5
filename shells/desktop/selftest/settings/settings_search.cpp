// The settings self-test's last group: the Settings window's search walked
// with the arrow keys, a result opened with Return, Search Help for words
// without results, Escape and Ctrl+W closing the window; then a restart in a
// child process that must come back with what was chosen, and the home's
// Settings sending a search to a Help window of its own.
#include <memory>
#include <utility>
#include <vector>

#include "shells/desktop/input/key_codes.h"
#include "shells/desktop/selftest/settings/settings_self_test.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/command_routing.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/piped_child.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/account/klu_age.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_help_view.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// Three stages share one SettingsRun and must run in order. The search stage needs the open
// project window and its Settings window, and reports through the run's driver. The restart stage
// copies the chosen settings out of the core, deletes the driver's window and compares the copies
// with the text a child process prints, so nothing after it may use that window. The home stage
// therefore makes a window and a driver of its own, and adds that driver's counts to the run's at
// its end.
constexpr int kChildMs = 120000;

// An empty string stands for no window, no view or no section alike, so callers can compare or
// print it without a null check.
std::string sectionOf(AppWindow* settings) {
  const char* section = settings && settings->view() ? klu_view_app_settings_section(settings->view()) : nullptr;
  return section ? section : "";
}

bool fieldOpen(AppWindow* settings) { return settings && settings->editBox() != nullptr; }

// A key to the open field of the window; nothing without one.
void fieldKey(AppWindow*& pump, AppWindow* settings, unsigned virtualKey) {
  if (settings && settings->editBox()) settings->sendKeyToEditBox(virtualKey);
  pumpFrames(pump, 3);
}

void search(SettingsRun& run) {
  WindowDriver& d = run.driver;
  // Looked up afresh at each use, because the Settings window closes and opens again within this
  // function; a pointer kept from the start would not turn null when it closes.
  auto settings = [&] { return d.window->settingsWindow(); };
  d.check("General again", pressSettingsNode(d.window, "settings.app.section.general"));
  const bool searched = pressSettingsNode(d.window, "settings.app.search");
  d.check("Search: its native field", searched && fieldOpen(settings()));
  // Kept for its address alone: the later check compares it with the field then open, to show that
  // the arrow key did not replace the field. It is not dereferenced.
  const InlineEditBox* field = settings() ? settings()->editBox() : nullptr;
  if (settings()) settings()->setEditText("typing");
  pumpFrames(d.window, 3);
  // With the last argument true only a selected result counts, so this is the id of the chosen
  // row, and an empty string means that none is chosen.
  const std::string first = findSettingsNode(settings(), "settings.app.result.", true);
  const std::string count = findSettingsNode(settings(), "settings.app.search.count", false);
  d.check("typed \"typing\": the results as it is typed, the first chosen", !first.empty() && !count.empty(), first);
  fieldKey(d.window, settings(), kVirtualDown);
  const std::string second = findSettingsNode(settings(), "settings.app.result.", true);
  d.check("\xE2\x86\x93 in the field: the next result chosen", !second.empty() && second != first,
          first + " \xE2\x86\x92 " + second);
  const std::string words = settings() && settings()->editBox() ? settings()->editBox()->text() : "";
  d.check("\xE2\x80\xA6" "the field still open, its words kept",
          field && settings() && settings()->editBox() == field && words == "typing", words);
  fieldKey(d.window, settings(), kVirtualUp);
  const std::string again = findSettingsNode(settings(), "settings.app.result.", true);
  d.check("\xE2\x86\x91: the first again", again == first, again);
  // Down once more, so that Return acts on a choice moved by the keys and not on the one the
  // search made by itself.
  fieldKey(d.window, settings(), kVirtualDown);
  fieldKey(d.window, settings(), kVirtualReturn);
  // Search has ended only when the field, the count and the result rows are all gone; the section
  // reached is given as the detail.
  d.check("Return opens the chosen one: its page, the field closed",
          !fieldOpen(settings()) && findSettingsNode(settings(), "settings.app.search.count", false).empty() &&
              findSettingsNode(settings(), "settings.app.result.", false).empty(),
          sectionOf(settings()));

  const bool searchedAgain = pressSettingsNode(d.window, "settings.app.search");
  d.check("Search again", searchedAgain && fieldOpen(settings()));
  if (fieldOpen(settings())) settings()->setEditText("gamepad");
  pumpFrames(d.window, 3);
  d.check("\"gamepad\": no result, Search Help offered",
          !findSettingsNode(settings(), "settings.app.search.help", false).empty());
  d.check("Search Help for \xE2\x80\x9Cgamepad\xE2\x80\x9D", pressSettingsNode(d.window, "settings.app.search.help"));
  pumpFrames(d.window, 3);
  std::string page;
  // The Help page is looked for among the panes of the project's session. Panes without a view are
  // passed over, and with several Help panes the last one decides; with none, the page stays empty
  // and the check fails.
  if (ProjectSession* session = windowSession(d.window)) {
    for (const PaneInfo& pane : session->panes()) {
      if (pane.viewKind != kViewHelp || pane.view == nullptr) continue;
      const char* shown = klu_view_help_page(pane.view);
      page = shown ? shown : "";
    }
  }
  d.check("\xE2\x80\xA6" "a Help pane in the project on \"gamepad\"", page == "search:gamepad", page);
  // The first Escape is to clear the words and the second to leave the field. Each is sent only
  // while the field is open, and both go to the field; the Escape that closes the window is sent
  // to the window itself further down.
  if (fieldOpen(settings())) fieldKey(d.window, settings(), kVirtualEscape);
  if (fieldOpen(settings())) fieldKey(d.window, settings(), kVirtualEscape);
  d.check("Esc, Esc: the words cleared, the field left",
          !fieldOpen(settings()) && findSettingsNode(settings(), "settings.app.search.help", false).empty());
  // Chosen before closing, so that the reopened window has a known section to come back to: the
  // check after the reopening expects "general".
  d.check("General again, the section the next opening shows",
          pressSettingsNode(d.window, "settings.app.section.general"));
  sendKey(d.window, settings(), kVirtualEscape, false);
  pumpFrames(d.window, 3);
  pumpFrames(d.window, 3);
  d.check("Escape closes Settings", settings() == nullptr);
  d.window->runCommand("app.settings", 0, "");
  pumpFrames(d.window, 3);
  // "none" tells a window that did not open from one that opened without a section, which
  // sectionOf gives as an empty string.
  const std::string section = settings() && settings()->view() ? sectionOf(settings()) : "none";
  d.check("opened again: on the section last seen", settings() && section == "general", section);
  if (settings() && settings()->hasHandle()) sendKey(d.window, settings(), 'W', true, 'w');
  pumpFrames(d.window, 3);
  d.check("Ctrl+W closes it", settings() == nullptr);
}

// The child's report, all of it; empty when it did not start.
std::string readBack(SettingsRun& run) {
  // The child is this same program in its readback mode, on the same scratch folder, so it can
  // know the choices only from what was written there.
  std::vector<std::string> argv = {executablePath(), "--settings-readback", run.folder};
  if (run.warp) argv.push_back("--warp");
  PipedChild child;
  std::string text;
  if (startPipedChild(argv, {}, child)) {
    closeChildInput(child);
    char buffer[4096];
    // Reads until the end of the output or an error before waiting for the child: a child with
    // much to print would otherwise block on a full pipe and not finish.
    for (long got; (got = readFromChild(child, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(got));
    waitForChild(child, kChildMs, 9);
    closeChildOutput(child);
  }
  // The report is also left in the folder as readback.txt. The old one is removed first, and a
  // child that did not start leaves an empty file, not the report of an earlier run.
  const std::string file = run.folder + "/readback.txt";
  removeFile(file);
  writeFileSafely(file, text.data(), text.size(), nullptr);
  return text;
}

// Settings and the translated word are copied into strings before the window goes, since they are
// what this process holds in its core. An empty report makes each lookup answer "(none)", which
// then shows as the detail of the failed check.
void restart(SettingsRun& run) {
  WindowDriver& d = run.driver;
  const char* keys[] = {"kelto.closeBrackets", "kelto.codeFontSize", "kelto.appearance",
                        "kelto.language",      "kelto.indentWidth",  "kelto.autocompleteEnabled"};
  std::vector<std::pair<std::string, std::string>> recorded;
  for (const char* key : keys) recorded.emplace_back(key, settingText(key));
  const std::string words = klu_tr("Settings");
  delete d.window;
  // The driver outlives the window, so its pointer is cleared with the delete.
  d.window = nullptr;

  const std::string text = readBack(run);
  for (const auto& [key, value] : recorded) {
    // "pref " belongs to the looked-up key: a line "pref kelto.appearance dark" gives "dark",
    // which must equal the recorded value.
    const std::string back = readbackValue(text, "pref " + key);
    d.check("restarted: " + key + " " + value, back == value, back);
  }
  const std::string dark = readbackValue(text, "dark");
  d.check("restarted: dark from the first frame", dark == "1", dark);
  const std::string locale = readbackValue(text, "locale"), backWords = readbackValue(text, "words");
  d.check("restarted: in French", locale == "fr" && backWords == words, locale + " " + backWords);
  const std::string layout = readbackValue(text, "text-locale");
  // The core names its language "fr" while text layout uses the full "fr-FR", so the two are
  // reported and checked apart.
  d.check("restarted: laid out in French", layout == "fr-FR", layout);
  const std::string younger = readbackValue(text, "age-younger"), country = readbackValue(text, "age-country");
  d.check("restarted: younger still known, on this computer's country",
          younger == "1" && country == (run.country.empty() ? "-" : run.country), younger + " " + country);
}

// The core still holds the dark, French settings and the age answer of the earlier groups, so both
// are reset before the window is created. Folders of its own for preferences and library keep the
// home away from the files the earlier groups used.
void home(SettingsRun& run) {
  WindowDriver& main = run.driver;
  klu_age_reset();
  ensureFolder(run.folder + "/home-prefs");
  ensureFolder(run.folder + "/home-library");
  WindowOptions o;
  settingsTestOptions(o, run.folder, run.warp);
  o.projectPath.clear();
  o.home = true;
  o.prefsFolder = run.folder + "/home-prefs";
  o.libraryFolder = run.folder + "/home-library";
  klu_settings_reset();
  auto made = std::make_unique<AppWindow>(o);
  std::string error;
  // A failed creation is counted on the run's driver, as the home's own does not exist yet; the
  // unique_ptr frees the window on this return.
  if (!made->create(&error)) {
    main.check("the home (hidden)", false, error);
    return;
  }
  // It writes to the same output but counts from zero, so its checks and failures have to be added
  // to the run's at the end.
  WindowDriver d;
  d.window = made.get();
  d.out = main.out;
  d.check("the home (hidden)", made->homeShowing() && windowSession(d.window) == nullptr);
  pumpFrames(d.window, 3);
  made->openAppSettings("");
  pumpFrames(d.window, 3);
  if (AppWindow* settings = made->settingsWindow()) {
    if (pressSettingsNode(d.window, "settings.app.search") && settings->editBox()) {
      settings->setEditText("gamepad");
      pumpFrames(d.window, 3);
      // Return in the field, with no result to open, takes the place of pressing the Search Help
      // element, the way used in the project window.
      settings->sendKeyToEditBox(kVirtualReturn);
    }
  }
  pumpFrames(d.window, 3);
  AppWindow* help = made->helpWindow();
  const bool shown = help && help->hasHandle() && help->view();
  d.check("the home's Settings: Return on \"gamepad\" opens Help", shown);
  if (shown) {
    const auto page = [help] {
      const char* text = klu_view_help_page(help->view());
      return std::string(text ? text : "(none)");
    };
    // The outcome of the wait is not needed: the page is read again below, so a wait that ran out
    // still reports the page actually shown.
    pumpUntil(d.window, [&] { return page() == "search:gamepad"; }, 5);
    const std::string pageText = page();
    d.check("\xE2\x80\xA6" "on \"gamepad\"", pageText == "search:gamepad", pageText);
    const std::string title = help->shownTitle();
    d.check("\xE2\x80\xA6" "a window of its own titled Help", help != made.get() && title == klu_tr("Help"), title);
    // The home's Settings is still open on "gamepad", so its Search Help element can be pressed
    // again; the answer must be the same window, not a second one.
    pressSettingsNode(d.window, "settings.app.search.help");
    pumpFrames(d.window, 3);
    d.check("again: the same window", made->helpWindow() == help && help->hasHandle());
    help->close();
    pumpFrames(d.window, 3);
    // After the close only the owner is asked; the local pointer must not be used any more.
    d.check("closed: let go", made->helpWindow() == nullptr);
  }
  main.checks += d.checks;
  main.failed += d.failed;
  // Cleared before the window is destroyed, so the driver does not keep a pointer to it.
  d.window = nullptr;
  made.reset();
}

}  // namespace

void searchRestartAndHome(SettingsRun& run) {
  search(run);
  restart(run);
  home(run);
}

}  // namespace klshell
