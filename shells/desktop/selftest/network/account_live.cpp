// The account self-test's live run, made only when the environment names a
// live service and its mail log: a hidden window signs in there with a fresh
// address and the code the service mailed, and walks the account through a
// restart, Download My Data, Delete Account, Keep My Account and Sign Out.
#include <chrono>
#include <memory>

#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/input/key_codes.h"
#include "shells/desktop/selftest/network/account_self_test.h"
#include "shells/desktop/selftest/network/mcp_live_self_test.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/account/klu_age.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// Signs in to a live service through the settings window's own controls, then calls the core's
// account functions directly for the steps that follow. The window's preference folder holds
// account.dat, so destroying the window, resetting the core and making the window again stands for
// a restart. Signing in happens twice, the second time while a deletion is pending, with the code
// read from the service's mail log. Each wait has a time limit, and a failed check is counted
// while the run goes on; only a window that can't be made ends it early. LiveRun points at the
// caller's counts and must not outlive them.
struct LiveRun {
  std::string folder, url, log, email;
  standin::Checks* checks;
};

std::unique_ptr<AppWindow> makeWindow(const LiveRun& run) {
  // Set before the window is created, since SDL picks its video driver when video starts; the
  // offscreen driver needs no display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  // The same folders serve each call, so a second window finds the account.dat that the first one
  // left.
  o.prefsFolder = run.folder + "/live-prefs";
  o.libraryFolder = run.folder + "/live-library";
  o.home = true;
  o.scale = 1;
  o.theme = 1;
  o.audio = false;
  o.show = false;
  o.activate = false;
  o.accounts = true;
  o.accountApiBase = run.url;
  auto window = std::make_unique<AppWindow>(o);
  std::string error;
  if (!window->create(&error)) return nullptr;
  return window;
}

// Returns nothing: the caller judges the outcome by the account's status, which is 7 after the
// first sign-in and 8 while a deletion is pending.
void signInThroughSettings(AppWindow*& window, const LiveRun& run, const char* prefix) {
  standin::Checks& c = *run.checks;
  const std::string name = prefix;
  size_t skip = 0;
  // Counts the codes already mailed to this address before a new one is asked for. On the second
  // sign-in the first code is still in the log: with skip at 1, mailedCode stays empty until
  // another arrives.
  mailedCode(run.log, run.email, 0, &skip);
  window->openAppSettings("account");
  pumpWindowFrames(window, 3);
  AppWindow* settings = window->settingsWindow();
  KLUView* view = settings ? settings->view() : nullptr;
  // Without a settings window the view is null and actOnElement answers false, so the code below
  // is reached only with a valid `settings`.
  if (!actOnElement(view, "settings.app.account.sign-in", 1)) {
    c.line((name + ": Sign In\xE2\x80\xA6").c_str(), false);
    return;
  }
  // Asks for the settings window anew each time, so a closed one counts as no entry.
  auto entryOpen = [&] { return window->settingsWindow() && window->settingsWindow()->editBox() != nullptr; };
  waitUntil(window, entryOpen, 10);
  actOnElement(settings->overlay(), "signIn.age", 1);
  pumpWindowFrames(window, 3);
  // When the age step has not opened the email entry by itself, the field is given the focus
  // (action 4) to open it.
  if (!entryOpen()) {
    actOnElement(settings->overlay(), "signIn.email", 4);
    pumpWindowFrames(window, 3);
  }
  settings->setEditText(run.email);
  settings->sendKeyToEditBox(kVirtualReturn);
  c.check((name + ": the code asked for").c_str(), waitUntil(window, [] { return accountStateNow().status == 4; }, 10),
          [] { return accountStateDetail(); });
  std::string code;
  waitUntil(window, [&] {
    code = mailedCode(run.log, run.email, skip, nullptr);
    return !code.empty();
  }, 10);
  // mailedCode gives either six digits or nothing, so this fails exactly when the wait ran out.
  c.line((name + ": the code mailed (the service's log)").c_str(), code.size() == 6);
  waitUntil(window, entryOpen, 10);
  // No Return is sent after the code, unlike after the address: the sixth digit has to be enough.
  settings->setEditText(code);
  // Ends on signed-in, deletion-pending or deleted (7 to 9), or on an error; the terms step (6)
  // keeps waiting.
  waitUntil(window, [] {
    const KLUAccountState s = accountStateNow();
    return s.status > 6 || (s.error && s.error[0]);
  }, 10);
  waitUntil(window, [&] { return settings->overlay() == nullptr; }, 3);
}

}  // namespace

void liveService(const std::string& folder, const std::string& url, const std::string& log, standin::Checks& c) {
  auto state = [] { return accountStateDetail(); };
  LiveRun run{folder, url, log, "", &c};
  ensureFolder(folder + "/live-prefs");
  ensureFolder(folder + "/live-library");
  removeFile(folder + "/live-prefs/account.dat");
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch()).count();
  run.email = "kelto-selftest-" + std::to_string(ms) + "@example.com";
  std::fprintf(c.out, "live: %s as %s\n", url.c_str(), run.email.c_str());
  std::fflush(c.out);
  // Reset before the window is made, so that its account side starts from the folder and not from
  // what an earlier run left in memory.
  klu_account_reset();
  klu_age_reset();
  std::unique_ptr<AppWindow> made = makeWindow(run);
  if (!made) {
    c.line("live: the window made", false);
    return;
  }
  // `made` owns the window and this is a plain pointer to it, so it must be set again after the
  // restart below.
  AppWindow* window = made.get();
  pumpWindowFrames(window, 3);
  signInThroughSettings(window, run, "live: sign in by code");
  c.check("live: signed in, the sheet gone",
          accountStateNow().status == 7 && (!window->settingsWindow() || !window->settingsWindow()->overlay()), state);
  const std::string session = folder + "/live-prefs/account.dat";
  c.line("live: the session kept", pathExists(session));
  // The list may arrive after the sign-in itself, so both the loaded flag and a device are waited
  // for.
  c.check("live: Settings \xE2\x80\xBA Account lists the devices",
          waitUntil(window, [] { return accountStateNow().devicesLoaded && klu_account_device_count() > 0; }, 10), state);
  KLUAccountDevice current{};
  bool found = false;
  for (int i = 0; i < klu_account_device_count() && !found; ++i)
    found = klu_account_device(unsigned(i), &current) && current.current;
  // When no device is current, `current` may hold the last one read, so its names are not
  // compared. Both branches use the same check name, which keeps the report to one line either
  // way.
  if (!found)
    c.line("live: this one listed as Linux PC", false, "none current");
  else
    c.line("live: this one listed as Linux PC",
           std::string(current.name) == "Linux PC" && std::string(current.platform) == "linux",
           std::string(current.name) + " / " + current.platform);

  // A restart: only account.dat carries the session over.
  made.reset();
  // With the core's memory emptied too, being signed in again can come only from account.dat.
  klu_account_reset();
  made = makeWindow(run);
  if (!made) {
    c.line("live: the window made again", false);
    return;
  }
  window = made.get();
  c.check("live: a restart, still signed in", waitUntil(window, [] { return accountStateNow().status == 7; }, 10), state);

  // Answers in place of the save dialog. The "live-" prefix must match the path read back below.
  window->savePathHook = [&](const std::string& name, std::string* path) {
    *path = folder + "/live-" + name;
    return true;
  };
  klu_account_export_data();
  // Expects exactly 1, counted from the reset at the restart.
  const bool exported = waitUntil(window, [] { return accountStateNow().exportCount == 1; }, 10);
  c.line("live: Download My Data saved",
         exported && readFileText(folder + "/live-kelto-account.json").find(run.email) != std::string::npos);

  klu_account_request_deletion();
  const bool deleted = waitUntil(window, [] { return accountStateNow().status == 9; }, 10);
  c.check("live: Delete Account: deleted, nothing kept", deleted && !pathExists(session), state);
  // Leaves the deleted state, then a few frames let the window catch up before Sign In is looked
  // for again.
  klu_account_clear_deleted();
  pumpWindowFrames(window, 3);
  signInThroughSettings(window, run, "live: sign in again");
  c.check("live: the deletion pending", accountStateNow().status == 8, state);
  klu_account_restore();
  c.check("live: Keep My Account", waitUntil(window, [] { return accountStateNow().status == 7; }, 10), state);
  klu_account_sign_out();
  const bool out = waitUntil(window, [] { return accountStateNow().status == 1; }, 10);
  c.check("live: Sign Out, nothing kept", out && !pathExists(session), state);
  // The window goes first, so its account side is no longer there when the core is reset.
  made.reset();
  klu_account_reset();
}

}  // namespace klshell
