// The settings self-test's frame: the scratch folder and its fixtures, the
// hidden window, the helpers the groups share, the summary; and the readback
// mode a restart runs as a child.
#include <cstring>
#include <memory>

#include "shells/desktop/base/age_file.h"
#include "shells/desktop/base/environment.h"
#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/base/settings_file.h"
#include "shells/desktop/base/language.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/selftest/settings/settings_self_test.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/command_routing.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/account/klu_age.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

constexpr unsigned kCtrl = 8;

const char kSettingsFixture[] =
    "{\n  \"kelto.indentWidth\": 2,\n  \"kelto.autocompleteEnabled\": false,\n  \"kelto.someday\": 1\n}\n";
const char kAgeFixture[] = "box=over@13;country=US\n";

size_t countOf(const std::string& text, char c) {
  size_t n = 0;
  for (char k : text) n += k == c;
  return n;
}

}  // namespace

// Shared by the self-test and the readback, so a restarted child opens the same project, library
// and preferences as its parent when given the same folder.
void settingsTestOptions(WindowOptions& o, const std::string& folder, bool warp) {
  o.warp = warp;
  o.scale = 1;
  o.theme = 1;
  o.touch = false;
  o.mica = true;
  o.activate = false;
  o.show = false;
  o.width = 1280;
  o.height = 800;
  o.audio = false;
  o.projectPath = folder + "/settings.kelto";
  o.libraryFolder = folder + "/library";
  o.prefsFolder = folder + "/prefs";
  o.home = false;
}

void settingsChecks(WindowDriver& driver, const std::string& name, bool ok, const std::string& detail) {
  driver.check(name, ok, detail);
}

std::string settingText(const char* key) {
  const char* text = klu_settings_get(key);
  // A key without a value reads "(none)", which keeps it apart from a value that is an empty
  // string.
  return text ? text : "(none)";
}

// The key goes to `target` while frames are run through `pump`, which may be another window.
// Frames are run even when `target` is null. The override covers both the press and the release,
// then is dropped so that it does not affect later input.
void sendKey(AppWindow*& pump, AppWindow* target, unsigned virtualKey, bool ctrl, int character) {
  if (target) {
    const unsigned modifiers = ctrl ? kCtrl : 0;
    // Only what the key asks for is held for it.
    target->setModifierOverride(true, modifiers);
    target->onKey(true, virtualKey, character, 0, modifiers, false);
    target->onKey(false, virtualKey, character, 0, modifiers, false);
    target->setModifierOverride(false, 0);
  }
  pumpFrames(pump, 3);
}

bool pressSettingsNode(AppWindow*& window, const std::string& key) {
  AppWindow* settings = window ? window->settingsWindow() : nullptr;
  KLUView* view = settings ? settings->view() : nullptr;
  if (view == nullptr) return false;
  // A frame runs before the node list is built, so that it reflects what earlier steps changed.
  // The search stops at the first exact id, since the action and the frames after it can change
  // the list being walked.
  pumpFrames(window, 1);
  const int count = klu_view_access_build(view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(view, unsigned(i), &node) || node.idText == nullptr || key != node.idText) continue;
    const bool acted = klu_view_access_act(view, node.id, 1) != 0;
    pumpFrames(window, 3);
    return acted;
  }
  return false;
}

// Gives the first id that starts with `prefix`, or an empty string when there is no window or no
// match. Unlike pressSettingsNode it runs no frame, so callers see the nodes as they are at that
// moment. The id is returned as a string of its own and outlives the next build.
std::string findSettingsNode(AppWindow* settingsWindow, const std::string& prefix, bool selectedOnly) {
  KLUView* view = settingsWindow ? settingsWindow->view() : nullptr;
  if (view == nullptr) return std::string();
  const int count = klu_view_access_build(view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(view, unsigned(i), &node) || node.idText == nullptr) continue;
    if (std::strncmp(node.idText, prefix.c_str(), prefix.size()) != 0) continue;
    if (selectedOnly && (node.flags & 0x40) == 0) continue;
    return node.idText;
  }
  return std::string();
}

void answerSettingsMenu(void* data) {
  WindowDriver& driver = *static_cast<WindowDriver*>(data);
  AppWindow* settings = driver.window ? driver.window->settingsWindow() : nullptr;
  if (settings == nullptr) return;
  // The rows are copied even when no row is wanted, so a test can read the menu without choosing
  // from it.
  driver.menuRows = settings->menuRows;
  if (driver.wantedRow.empty()) return;
  for (size_t i = 0; i < driver.menuRows.size(); ++i) {
    if (driver.menuRows[i] != driver.wantedRow) continue;
    // Rows are numbered from 1 here, so a match at index 2 sets 3. Clearing the wanted row makes
    // the answer good for one menu; if it is still set afterwards, the row was not found.
    settings->menuOverrideRow = int32_t(i + 1);
    driver.wantedRow.clear();
    return;
  }
}

bool typeOpenBracket(ProjectSession* session, std::string& detail) {
  detail.clear();
  if (session == nullptr) return false;
  const PaneInfo* pane = nullptr;
  for (const PaneInfo& p : session->panes())
    if (p.viewKind == kViewCode && p.shown && p.view && pane == nullptr) pane = &p;
  if (pane == nullptr) return false;
  KLUView* view = pane->view;
  const std::string before = editorText(view);
  klu_view_code_go_to(view, int(countOf(before, '\n')) + 1, 0);
  // The bracket is typed on a fresh line, and the counts compare the text just before and just
  // after it. Brackets already in the file cancel out: 4 before and 5 after gives +1. One "("
  // typed must add one of each kind.
  klu_view_insert_text(view, "\n", 1);
  const std::string mid = editorText(view);
  klu_view_insert_text(view, "(", 1);
  const std::string after = editorText(view);
  const long opens = long(countOf(after, '(')) - long(countOf(mid, '('));
  const long closes = long(countOf(after, ')')) - long(countOf(mid, ')'));
  klu_view_edit_action(view, 0);
  klu_view_edit_action(view, 0);
  detail = "( +" + std::to_string(opens) + ", ) +" + std::to_string(closes);
  return opens == 1 && closes == 1;
}

std::string readbackValue(const std::string& text, const std::string& key) {
  // The newline put before both strings lets a key match only at the start of a line, the first
  // one included, and the space after it stops a key from matching a longer one. In "dark
  // 1\nlocale fr", the key "dark" starts its value at index 6 of the haystack and ends it at the
  // next newline, giving "1".
  const std::string haystack = "\n" + text, needle = "\n" + key + " ";
  const size_t at = haystack.find(needle);
  if (at == std::string::npos) return "(none)";
  const size_t start = at + needle.size();
  const size_t end = haystack.find_first_of("\r\n", start);
  return haystack.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int runSettingsSelfTest(const std::string& given, bool warp, FILE* out) {
  SettingsRun run;
  run.folder = normalPath(given);
  run.warp = warp;
  run.driver.out = out;
  // Nothing of an earlier run is left: the fixtures alone are read. The
  // person's own projects are never emptied for that.
  if (!isSafeTestFolder(run.folder)) {
    std::fprintf(out, "FAIL %s is the projects folder or near it: not a scratch folder\n", run.folder.c_str());
    return 1;
  }
  removeTree(run.folder);
  ensureFolder(run.folder + "/prefs");
  ensureFolder(run.folder + "/library");
  if (!copyFileOver(resourcesFolder() + "/StarterBlank.kelto", run.folder + "/settings.kelto")) {
    std::fprintf(out, "FAIL the Blank starter copied to %s\n", run.folder.c_str());
    return 1;
  }
  const std::string prefs = run.folder + "/prefs";
  // Both fixtures have to be on disk before the window is made, since the first group reads what
  // the app took from them. strlen leaves out the array's closing zero byte.
  writeFileSafely(settingsJsonPath(prefs), kSettingsFixture, std::strlen(kSettingsFixture), nullptr);
  klu_settings_reset();
  writeFileSafely(ageTxtPath(prefs), kAgeFixture, std::strlen(kAgeFixture), nullptr);
  klu_age_reset();

  // Hidden: the windows never reach a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  settingsTestOptions(o, run.folder, warp);
  auto window = std::make_unique<AppWindow>(o);
  std::string error;
  if (!window->create(&error)) {
    std::fprintf(out, "FAIL the window made (hidden)\n");
    return 1;
  }
  // Ownership passes to the driver's raw pointer here, so each way out below has to delete the
  // window itself.
  run.driver.window = window.release();
  // When the first group returns false the other groups are skipped, and the run ends with 1 and
  // no summary line.
  if (!storedSettingsGroup(run)) {
    delete run.driver.window;
    klu_settings_reset();
    return 1;
  }
  sectionsGroup(run);
  searchRestartAndHome(run);
  delete run.driver.window;
  // Cleared so that nothing reached through the driver can use the deleted window.
  run.driver.window = nullptr;

  klu_settings_reset();
  currentLanguage();
  std::fprintf(out, "%s %d checks, %d failed\n", run.driver.failed == 0 ? "PASS" : "FAIL", run.driver.checks,
               run.driver.failed);
  std::fflush(out);
  // The exit code follows the failure count alone: 0 for none, 1 for one or more.
  return run.driver.failed == 0 ? 0 : 1;
}

int runSettingsReadback(const std::string& given, bool warp, FILE* out) {
  // The folder is used as it stands, neither emptied nor given fixtures, because what an earlier
  // process left there is the very thing to be reported.
  const std::string folder = normalPath(given);
  klu_settings_reset();
  klu_age_reset();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  settingsTestOptions(o, folder, warp);
  auto window = std::make_unique<AppWindow>(o);
  std::string error;
  if (!window->create(&error)) {
    std::fprintf(out, "FAIL the window made\n");
    return 1;
  }
  // The keys are walked by index until a null one. Every line printed is a name, a space and a
  // value, the form readbackValue takes apart; a setting is looked up there as "pref " followed by
  // its key.
  for (unsigned i = 0;; ++i) {
    const char* key = klu_settings_key(i);
    if (key == nullptr) break;
    std::fprintf(out, "pref %s %s\n", key, settingText(key).c_str());
  }
  const char* country = klu_age_country();
  std::fprintf(out, "dark %d\n", window->dark() ? 1 : 0);
  std::fprintf(out, "locale %s\n", klu_language());
  std::fprintf(out, "words %s\n", klu_tr("Settings"));
  std::fprintf(out, "text-locale %s\n", uiLanguage().c_str());
  std::fprintf(out, "age-younger %d\n", klu_age_blocked() ? 1 : 0);
  // A null or empty country is printed as "-", so the line still has a value after its space.
  std::fprintf(out, "age-country %s\n", country && *country ? country : "-");
  std::fflush(out);
  window.reset();
  return 0;
}

namespace {

bool warpAsked(const ModeCall& call) {
  // The folder is at index 2, so options are looked for after it, and a folder that happened to be
  // called "--warp" would not count as one.
  for (int i = 3; i < call.argc; ++i)
    if (std::strcmp(call.argv[i], "--warp") == 0) return true;
  return false;
}

}  // namespace

// Both entries read argv[2] directly, so a mode that uses them has to be started with a folder
// argument.
int runSettingsSelfTestEntry(const ModeCall& call) { return runSettingsSelfTest(call.argv[2], warpAsked(call), call.out); }

int runSettingsReadbackEntry(const ModeCall& call) { return runSettingsReadback(call.argv[2], warpAsked(call), call.out); }

}  // namespace klshell
