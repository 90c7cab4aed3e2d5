// The account self-test's second group: signing in as a person does, in an
// application window that is made but never shown: Settings › Account, Sign
// In…, the age box, the address typed and Return, the code typed (its sixth
// digit signs in), the session and the address kept beside the window's
// preferences, Download My Data saved from the window, a second Sign In…
// starting with the last address, and Escape closing the sheet.
#include <memory>

#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/input/key_codes.h"
#include "shells/desktop/selftest/network/account_self_test.h"
#include "shells/desktop/selftest/network/mcp_live_self_test.h"
#include "shells/desktop/selftest/network/stand_in_api.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/account/klu_age.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
void throughSettings(const std::string& folder, standin::Checks& c) {
  auto state = [] { return accountStateDetail(); };
  standin::ApiServer server;
  server.start();
  const std::string prefs = folder + "/window-prefs", library = folder + "/window-library";
  ensureFolder(prefs);
  ensureFolder(library);
  // A session or address left by an earlier run in the same folder would start the window signed
  // in. The two resets below take no handle: account and age state belong to the process, not to a
  // window.
  removeAccountFiles(prefs);
  klu_account_reset();
  klu_age_reset();

  // Hidden: the window never reaches a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  o.libraryFolder = library;
  o.prefsFolder = prefs;
  o.home = true;
  o.accounts = true;
  o.accountApiBase = server.baseUrl();
  o.show = false;
  o.activate = false;
  o.audio = false;
  o.scale = 1;
  o.theme = 1;
  o.width = 1100;
  o.height = 760;
  auto made = std::make_unique<AppWindow>(o);
  std::string error;
  if (!made->create(&error)) {
    c.line("the app's window made (never shown)", false);
    return;
  }
  AppWindow* window = made.get();
  // Answers the save question in place of a dialog. The offered name gets a prefix, so
  // "kelto-account.json" ends up as "window-kelto-account.json" in the scratch folder.
  window->savePathHook = [&](const std::string& name, std::string* path) {
    *path = folder + "/window-" + name;
    return true;
  };
  pumpWindowFrames(window, 3);
  c.check("the window started the account: signed out", window->accountShell() != nullptr && accountStateNow().status == 1, state);

  window->openAppSettings("account");
  pumpWindowFrames(window, 3);
  AppWindow* settings = window->settingsWindow();
  KLUView* settingsView = settings ? settings->view() : nullptr;
  c.line("Settings \xE2\x80\xBA Account shows Sign In\xE2\x80\xA6",
         settingsView && elementNode(settingsView, "settings.app.account.sign-in") != 0);

  actOnElement(settingsView, "settings.app.account.sign-in", 1);
  waitUntil(window, [&] { return settings && settings->overlay() != nullptr; }, 10);
  c.line("Sign In\xE2\x80\xA6 opens the sign-in sheet over Settings", settings && settings->overlay() != nullptr);
  c.line("the sheet is what the reader and the keyboard reach",
         settings && settings->overlay() && settings->focusContext() == settings->overlay());
  // Asks the window for its Settings window afresh at each poll; the same test serves the email
  // field, the code field and the reopened sheet.
  auto entryOpen = [&] { return window->settingsWindow() && window->settingsWindow()->editBox() != nullptr; };
  c.line("the Email field opens as the sheet does", waitUntil(window, entryOpen, 10));

  KLUView* sheet = settings ? settings->overlay() : nullptr;
  actOnElement(sheet, "signIn.age", 1);
  pumpWindowFrames(window, 3);
  // Pressing the age box can leave no edit box open. The address and Return below go to that box,
  // so the email field is opened again when needed.
  if (!entryOpen()) {
    actOnElement(sheet, "signIn.email", 4);
    pumpWindowFrames(window, 3);
  }
  if (settings) {
    settings->setEditText(server.accountEmail);
    settings->sendKeyToEditBox(kVirtualReturn);
  }
  // Status 4 is the code step and 7 is signed in. The server's own record is checked too, so a
  // change of state without a request doesn't pass.
  const bool codeSent = waitUntil(window, [] { return accountStateNow().status == 4; }, 10);
  c.check("Continue: the code asked for, the code step", codeSent && server.saw("POST /v1/auth/code"), state);
  c.line("the code's field opens", waitUntil(window, entryOpen, 10));
  // No Return follows: setting the full code must be enough to sign in.
  if (settings) settings->setEditText(server.expectedCode);
  c.check("the sixth digit signs in", waitUntil(window, [] { return accountStateNow().status == 7; }, 10), state);
  const bool gone = waitUntil(window, [&] { return settings && settings->overlay() == nullptr; }, 10);
  c.line("signed in: the sheet gone, Settings again", gone && settings && settings->focusContext() == settingsView);

  // A second store over the same folder reads what the window's side wrote there.
  PrefsStore store(prefs);
  const std::string first = store.read("account.email"), kept = store.read("account.email");
  c.line("the address kept for the next sign-in", kept == server.accountEmail, first);
  c.line("the session kept beside the prefs", pathExists(prefs + "/account.dat"));

  klu_account_export_data();
  const bool exported = waitUntil(window, [] {
    KLUAccountState s;
    klu_account_get_state(nowSeconds(), &s);
    // The count must be exactly 1, so another export earlier in this run would make the wait fail.
    return s.exportCount == 1;
  }, 10);
  c.line("Download My Data from the window: the file saved",
         exported && readFileText(folder + "/window-kelto-account.json").find("kelto-account-export") != std::string::npos);

  // Signs out through the C interface, then lets Settings draw again so that its Sign In button is
  // back before it is pressed.
  klu_account_sign_out();
  waitUntil(window, [] { return accountStateNow().status == 1; }, 10);
  pumpWindowFrames(window, 3);
  actOnElement(settingsView, "settings.app.account.sign-in", 1);
  waitUntil(window, [&] { return settings && settings->overlay() != nullptr; }, 10);
  const bool reopened = waitUntil(window, entryOpen, 10);
  std::string typed;
  if (reopened && settings && settings->editBox()) typed = settings->editBox()->text().substr(0, 63);
  c.line("Sign In\xE2\x80\xA6 again: the address it starts with is the last one",
         reopened && typed == server.accountEmail);

  if (settings) {
    // Escape takes both routes: to the open edit box, then as a press and release to the Settings
    // window that holds the sheet.
    settings->sendKeyToEditBox(kVirtualEscape);
    settings->onKey(true, kVirtualEscape, 0, 0, 0, false);
    settings->onKey(false, kVirtualEscape, 0, 0, 0, false);
  }
  // Taken before the wait, so a failure shows the state right after the key.
  const std::string afterEscape = accountStateDetail();
  const bool closed = waitUntil(window, [&] { return settings && settings->overlay() == nullptr; }, 10);
  c.line("Escape: the sheet gone, signed out", closed && accountStateNow().status == 1, afterEscape);
  c.line("\xE2\x80\xA6" "and Settings still open", window->settingsWindow() != nullptr);

  // The window goes first, so nothing in it still uses the account state when that is reset.
  made.reset();
  klu_account_reset();
}

}  // namespace klshell
