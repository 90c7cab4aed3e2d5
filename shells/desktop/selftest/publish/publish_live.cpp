// The publish self-test's live run, made only when the environment names a
// live service and its mail log: a hidden window on the sample game signs in
// there from the Publish sheet with a fresh address and the mailed code,
// publishes, changes the game, republishes and signs out.
#include <chrono>
#include <memory>

#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/input/key_codes.h"
#include "shells/desktop/selftest/network/mcp_live_self_test.h"
#include "shells/desktop/selftest/publish/publish_self_test.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/window_session.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/account/klu_age.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// Plays a person's path through the Publish sheet in a hidden window, against the service at the
// given address. Each step acts on an element by its ID or sends keys, then waits for the account,
// the publication or the sheet to reach the expected state. Some waits are checks, while others
// merely give the service time, and the run goes on when they expire. The game behind testSession
// belongs to the window, so the publication state may be asked for only while the window exists.
int publicationState() {
  KLUPublishState s{};
  klu_publish_state(testSession, &s);
  return s.state;
}

}  // namespace

void publishLive(const std::string& folder, const std::string& project, const std::string& url, const std::string& log,
                 standin::Checks& c) {
  auto account = [] { return accountStateDetail(); };
  auto publication = [] { return publishStateDetail(testSession); };
  const std::string prefs = folder + "/live-prefs";
  // Without this a session left in the preferences folder could skip the sign-in that the run is
  // meant to go through.
  removeAccountFiles(prefs);
  ensureFolder(folder + "/live-library");
  // The clock's milliseconds become part of the mail address, so runs don't share an account and
  // the code can be looked up in the log by its address.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch()).count();
  const std::string email = "kelto-publish-" + std::to_string(ms) + "@example.com";
  std::fprintf(c.out, "live: %s as %s\n", url.c_str(), email.c_str());
  std::fflush(c.out);
  klu_account_reset();
  klu_age_reset();

  // SDL picks its video driver when it starts up, so this has to be set before the window is
  // created.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o = hiddenSelfTestWindow(1, false, prefs, folder + "/live-library");
  o.projectPath = project;
  o.accounts = true;
  o.accountApiBase = url;
  o.reportsByLines = true;
  auto made = std::make_unique<AppWindow>(o);
  std::string error;
  // A window that can't be created and a project of another type both end as a null pointer, and
  // so as the one failure below.
  auto* sessionProject = made->create(&error) ? dynamic_cast<SessionProject*>(made->project()) : nullptr;
  if (!sessionProject) {
    c.line("live: the window made", false, error);
    return;
  }
  AppWindow* window = made.get();
  testSession = sessionProject->game();
  pumpWindowFrames(window, 3);
  // The overlay wins over the Publish sheet because sign-in is shown on top of it. It is looked up
  // anew on each use, since the view changes during the run, and is null when neither is open.
  auto sheet = [&]() -> KLUView* { return window->overlay() ? window->overlay() : window->publishSheet(); };
  auto entryOpen = [&] { return window->editBox() != nullptr; };
  // Sends the key down and up, then waits until both the overlay and the sheet are gone, so that
  // the Publish command afterwards opens a new sheet.
  auto escape = [&] {
    window->onKey(true, kVirtualEscape, 0, 0, 0, false);
    window->onKey(false, kVirtualEscape, 0, 0, 0, false);
    waitUntil(window, [&] { return sheet() == nullptr; }, 10);
  };

  window->runCommand("file.publish", 0, "");
  waitUntil(window, [&] { return sheet() != nullptr; }, 10);
  size_t known = 0;
  // Notes how far the log goes before a code is asked for. The later search starts from there and
  // can't mistake older mail for the new code.
  mailedCode(log, email, 0, &known);
  actOnElement(sheet(), "publish.signIn", 1);
  waitUntil(window, [&] { return window->overlay() != nullptr && entryOpen(); }, 10);
  actOnElement(window->overlay(), "signIn.age", 1);
  pumpWindowFrames(window, 3);
  // The email box may already be open once the age is given; it is opened by hand only if it
  // isn't.
  if (!entryOpen()) {
    actOnElement(window->overlay(), "signIn.email", 4);
    pumpWindowFrames(window, 3);
  }
  window->setEditText(email);
  window->sendKeyToEditBox(kVirtualReturn);
  c.check("live: the code asked for", waitUntil(window, [] { return accountStateNow().status == 4; }, 10), account);
  std::string code;
  // The log is read again on each try, because the mail arrives some time after the request was
  // answered. The lambda leaves what it found in code.
  waitUntil(window, [&] {
    code = mailedCode(log, email, known, nullptr);
    return !code.empty();
  }, 10);
  c.line("live: the code mailed (the service's log)", code.size() == 6);
  waitUntil(window, entryOpen, 10);
  window->setEditText(code);
  // Three things must hold together: the sheet exists, the sign-in overlay has gone and the sheet
  // shows its form. The account status alone could change before the window has caught up.
  c.check("live: signed in, the Publish sheet's form", waitUntil(window, [&] {
            return window->publishSheet() && !window->overlay() && klu_view_publish_sheet_state(window->publishSheet()) == 2;
          }, 20),
          account);

  // Opens the field, waits for its edit box, sets the text and confirms with Return. The frames
  // afterwards let the window settle before the next field is opened. If the element isn't there
  // nothing is typed, so the text can't land in another field.
  auto fill = [&](const char* id, const std::string& text) {
    if (!actOnElement(sheet(), id, 1)) return;
    waitUntil(window, entryOpen, 5);
    window->setEditText(text);
    window->sendKeyToEditBox(kVirtualReturn);
    pumpWindowFrames(window, 3);
  };
  fill("publish.form.title", kPublishSampleName);
  fill("publish.form.author", "Kelto self-test");
  actOnElement(window->publishSheet(), "publish.go", 1);
  // Both 3, publishing, and 4, published, count as an answer, because drawing the page can take
  // longer than the request itself.
  c.check("live: Publish answered, its page up or being drawn", waitUntil(window, [&] {
            const int state = publicationState();
            return (state == 3 || state == 4) && window->publishSheet() &&
                   klu_view_publish_sheet_state(window->publishSheet()) == 3;
          }, 30),
          publication);
  // Gives the page time to finish without judging it; the line printed next tells how far it got.
  waitUntil(window, [] { return publicationState() == 4; }, 30);
  std::fprintf(c.out, "live: after Publish, %s\n", publication().c_str());

  const std::string note = "# changed since publishing\n";
  // Changes the game inside the window's session, which is what makes the sheet offer Republish
  // when it is opened again.
  klu_game_set_file(testSession, "notes.py", reinterpret_cast<const uint8_t*>(note.data()), int(note.size()));
  escape();
  window->runCommand("file.publish", 0, "");
  c.check("live: changed since publishing, Republish offered",
          waitUntil(window, [&] { return elementNode(window->publishSheet(), "publish.republish") != 0; }, 15),
          publication);
  actOnElement(window->publishSheet(), "publish.republish", 1);
  // The state alone isn't enough here: the request must also have finished and left no message
  // behind.
  c.check("live: Republish answered, at the same address", waitUntil(window, [] {
            const int state = publicationState();
            return !klu_publish_busy() && (state == 3 || state == 4) && !klu_publish_message()[0];
          }, 30),
          publication);
  waitUntil(window, [] { return publicationState() == 4; }, 30);
  std::fprintf(c.out, "live: after Republish, %s\n", publication().c_str());
  escape();

  klu_account_sign_out();
  c.check("live: signed out", waitUntil(window, [] { return accountStateNow().status == 1; }, 10), account);
  // Destroying the window ends the game testSession points to, so the pointer is cleared right
  // after and isn't used in between.
  made.reset();
  testSession = nullptr;
  klu_account_reset();
}

}  // namespace klshell
