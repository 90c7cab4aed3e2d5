// The publish self-test's second group: File › Publish in an application
// window made on a copy of the sample game and never shown, against the
// stand-in service: the sheet signed out with the two exports and its link,
// Sign In to Publish… and the code, a cover taken from a run of the game, the
// form filled through the window's text entry, Publish and the page's address
// copied and opened, an edit and Republish, Done and Escape, and File › Share
// not offered with the account on.
#include <memory>

#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/export/export_controller.h"
#include "shells/desktop/input/key_codes.h"
#include "shells/desktop/selftest/network/mcp_live_self_test.h"
#include "shells/desktop/selftest/network/stand_in_api.h"
#include "shells/desktop/selftest/publish/publish_self_test.h"
#include "shells/desktop/session/session_project.h"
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

// The addresses the service is expected to hand back. The copy and open checks below compare the
// whole text, so these must match its answers exactly.
constexpr const char* kLinkAddress = "https://play.kelto.app/l/k3f9x7q2";
constexpr const char* kPageAddress = "https://play.kelto.app/cave-jump-k3f1";

}  // namespace

// The steps form one chain: each leaves the sheet, the account and the project as the next expects
// them, so none can be moved or dropped alone. The sheet's states tested on the way are 0 signed
// out, 2 the form and 3 the published card.
void publishThroughTheWindow(const std::string& folder, const std::string& project, standin::Checks& c) {
  auto account = [] { return accountStateDetail(); };
  auto publication = [] { return publishStateDetail(testSession); };
  standin::ApiServer server;
  server.start();
  const std::string prefs = folder + "/window-prefs", library = folder + "/window-library";
  // Account files from an earlier run in the same folder, and the account and age state held
  // outside any window, would otherwise let the window start signed in and fail the first check.
  removeAccountFiles(prefs);
  ensureFolder(library);
  klu_account_reset();
  klu_age_reset();

  // Hidden: the window never reaches a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o = hiddenSelfTestWindow(1, false, prefs, library);
  o.projectPath = project;
  o.accounts = true;
  o.accountApiBase = server.baseUrl();
  o.reportsByLines = true;
  auto made = std::make_unique<AppWindow>(o);
  std::string error;
  // Null both when the window can't be made and when its project is of another kind, so one check
  // covers the two; everything after it relies on the session behind this pointer.
  auto* sessionProject = made->create(&error) ? dynamic_cast<SessionProject*>(made->project()) : nullptr;
  if (!sessionProject) {
    c.line("the app's window made on the sample game (never shown)", false, error);
    return;
  }
  AppWindow* window = made.get();
  const std::string exportPath = folder + "/" + kPublishSampleName + " copy.kelto";
  // A file left by an earlier run would satisfy the wait for the export below before anything was
  // saved.
  removeFile(exportPath);
  std::string suggested;
  // Stands in for the save dialog: it notes the name offered, answers with the path chosen above
  // and reports that the person accepted.
  window->system.pickSavePath = [&](const std::string&, const std::string& name, const std::string&, std::string* path) {
    suggested = name;
    *path = exportPath;
    return true;
  };
  std::vector<std::string> copied, opened;
  window->textSinkHook = [&](const std::string& text) { copied.push_back(text); };
  window->system.openLink = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  // Borrowed from the window's project. publishStateDetail is given this pointer, so it must be
  // set before the first publication check and cleared once the window is gone.
  testSession = sessionProject->game();
  pumpWindowFrames(window, 3);
  // An overlay, such as the sign-in sheet, comes before the Publish sheet, so a null result means
  // that neither is up.
  auto sheet = [&]() -> KLUView* { return window->overlay() ? window->overlay() : window->publishSheet(); };
  auto entryOpen = [&] { return window->editBox() != nullptr; };
  // True for either kind of sheet. A caller that needs the Publish sheet itself has to test
  // publishSheet() as well.
  auto openSheet = [&] {
    window->runCommand("file.publish", 0, "");
    pumpWindowFrames(window, 3);
    return waitUntil(window, [&] { return sheet() != nullptr; }, 5);
  };
  // Opens the field's text entry, replaces its text and commits it with Return. When the field
  // can't be reached it gives up without a line of its own; the missing value then shows in the
  // check of the uploaded fields.
  auto fill = [&](const char* id, const std::string& text) {
    if (!actOnElement(sheet(), id, 1) || !waitUntil(window, entryOpen, 5)) return;
    window->setEditText(text);
    window->sendKeyToEditBox(kVirtualReturn);
    pumpWindowFrames(window, 3);
  };

  c.check("the window started the account: signed out", window->accountShell() != nullptr && accountStateNow().status == 1,
          account);
  c.line("File \xE2\x80\xBA Publish\xE2\x80\xA6 opens the Publish sheet over the window",
         openSheet() && window->publishSheet() != nullptr);
  c.line("\xE2\x80\xA6the sheet is what the reader and the keyboard reach",
         window->publishSheet() && window->focusContext() == window->publishSheet());
  // Taken again each time the sheet is reopened, since this pointer belongs to the sheet shown now
  // and each export below closes it.
  KLUView* publish = window->publishSheet();
  c.line("\xE2\x80\xA6signed out: Sign In to Publish\xE2\x80\xA6, the 7-day link, the two exports",
         publish && klu_view_publish_sheet_state(publish) == 0 && elementNode(publish, "publish.signIn") &&
             elementNode(publish, "publish.link") && elementNode(publish, "publish.exportWeb") &&
             elementNode(publish, "publish.exportProject"));

  actOnElement(publish, "publish.exportProject", 1);
  const bool saved = waitUntil(window, [&] { return sheet() == nullptr && pathExists(exportPath); }, 10);
  // A .kelto is a ZIP archive, whose first bytes are PK. An empty text merely compares unequal
  // here, because position 0 is valid even in an empty string.
  c.line("Export the Project File\xE2\x80\xA6: the sheet gone, the .kelto saved where the person said",
         saved && suggested == "Platformer.kelto" && readFileText(exportPath).compare(0, 2, "PK") == 0, suggested);
  openSheet();
  actOnElement(window->publishSheet(), "publish.exportWeb", 1);
  // All three must hold at once: the Publish sheet closed, the export controller present, and its
  // web mode reachable from what has the keyboard.
  const bool exporting = waitUntil(window, [&] {
    return sheet() == nullptr && window->exportController() && elementNode(window->focusContext(), "export.mode.web");
  }, 10);
  c.line("Export a Web Build\xE2\x80\xA6: the export sheet in its place, on Export Web",
         exporting && elementNode(window->focusContext(), "export.build") != 0);
  // The key goes down and up as in a real press. The wait after it matters, because the Publish
  // sheet is opened again next and the export sheet must have let go of the keyboard first.
  window->onKey(true, kVirtualEscape, 0, 0, 0, false);
  window->onKey(false, kVirtualEscape, 0, 0, 0, false);
  waitUntil(window, [&] { return !window->focusContext() || !elementNode(window->focusContext(), "export.mode.web"); }, 10);

  openSheet();
  publish = window->publishSheet();
  actOnElement(publish, "publish.link", 1);
  const bool linked = waitUntil(window, [&] { return elementNode(window->publishSheet(), "publish.linkCopy") != 0; }, 10);
  bool linkUploadOk;
  {
    // The server fills lastUpload on its own side, so it is read under the server's lock, which is
    // held just for that read.
    std::lock_guard<std::mutex> guard(server.lock);
    linkUploadOk = server.lastUpload.ok;
  }
  c.line("Share a 7-Day Link: POST /v1/links, made", linked && server.saw("POST /v1/links") && linkUploadOk);
  actOnElement(window->publishSheet(), "publish.linkCopy", 1);
  waitUntil(window, [&] { return !copied.empty(); }, 3);
  // Nothing has been copied before this step, so a size of 1 also shows that one press copied
  // once. The Open check below counts in the same way.
  c.line("\xE2\x80\xA6" "Copy Link: the link on the clipboard", copied.size() == 1 && copied[0] == kLinkAddress,
         copied.empty() ? "" : copied.back());
  actOnElement(window->publishSheet(), "publish.linkOpen", 1);
  waitUntil(window, [&] { return !opened.empty(); }, 3);
  c.line("\xE2\x80\xA6Open: the link in the browser", opened.size() == 1 && opened[0] == kLinkAddress);

  actOnElement(window->publishSheet(), "publish.signIn", 1);
  const bool signInShown = waitUntil(window, [&] { return window->overlay() != nullptr; }, 10);
  c.line("Sign In to Publish\xE2\x80\xA6: the sign-in sheet in its place",
         signInShown && window->focusContext() == window->overlay());
  c.line("\xE2\x80\xA6its Email field opens", waitUntil(window, entryOpen, 10));
  actOnElement(window->overlay(), "signIn.age", 1);
  pumpWindowFrames(window, 3);
  // The age step may leave no entry open. The email field is then opened again, since setEditText
  // and the Return after it need an open edit box.
  if (!entryOpen()) {
    actOnElement(window->overlay(), "signIn.email", 4);
    pumpWindowFrames(window, 3);
  }
  window->setEditText(server.accountEmail);
  window->sendKeyToEditBox(kVirtualReturn);
  c.check("\xE2\x80\xA6" "Continue: the code asked for", waitUntil(window, [] { return accountStateNow().status == 4; }, 10),
          account);
  // The code has an entry of its own, which must be open before the text is set. No Return follows
  // it: the form has to appear on the code alone.
  waitUntil(window, entryOpen, 10);
  window->setEditText(server.expectedCode);
  const bool form = waitUntil(window, [&] {
    return window->publishSheet() && !window->overlay() && klu_view_publish_sheet_state(window->publishSheet()) == 2;
  }, 10);
  c.check("\xE2\x80\xA6signed in: the Publish sheet again, on its form", form, account);
  // A separate store on the window's folder, so the address is looked up through the kept
  // preferences and not through the window's own objects.
  PrefsStore store(prefs);
  c.line("\xE2\x80\xA6the address kept for the next sign-in", store.read("account.email") == server.accountEmail);

  int coverLength = 0;
  // Having no cover at the start is what lets the wait below take any cover.png with bytes in it
  // as the work of the cover button.
  c.line("the sample game has no cover yet", klu_game_file(testSession, "cover.png", &coverLength) == nullptr);
  actOnElement(window->publishSheet(), "publish.form.cover", 1);
  // The longest wait of the group, as the game has to run before a frame of it can be saved.
  const bool covered = waitUntil(window, [&] {
    return klu_game_file(testSession, "cover.png", &coverLength) != nullptr && coverLength > 0;
  }, 30);
  c.line("the cover asked for: the game run, a frame of it saved as cover.png", covered && window->publishSheet() != nullptr,
         std::to_string(coverLength) + " bytes");
  c.line("\xE2\x80\xA6the project edited (saved as usual)", sessionProject->session().edited);

  fill("publish.form.title", kPublishSampleName);
  fill("publish.form.author", "Ana");
  actOnElement(window->publishSheet(), "publish.go", 1);
  waitUntil(window, [&] { return server.saw("POST /v1/publications"); }, 10);
  // Copied whole under the lock, so that the fields can be compared afterwards without holding the
  // server up.
  standin::UploadForm upload;
  {
    std::lock_guard<std::mutex> guard(server.lock);
    upload = server.lastUpload;
  }
  c.check("Publish: POST /v1/publications, the project's .kelto with its cover",
          upload.ok && upload.fields["title"] == kPublishSampleName && upload.fields["author"] == "Ana" &&
              upload.fields["cover"] == "cover.png",
          publication);
  // The core must report 4 and the sheet must show its card, 3, in the same pass; either one alone
  // doesn't end the wait.
  const bool page = waitUntil(window, [&] {
    KLUPublishState s{};
    klu_publish_state(testSession, &s);
    return s.state == 4 && window->publishSheet() && klu_view_publish_sheet_state(window->publishSheet()) == 3;
  }, 15);
  c.check("\xE2\x80\xA6published: the game's card", page, publication);
  c.line("\xE2\x80\xA6what this device published kept in the prefs' folder",
         !readFileText(prefs + "/kelto.published.json").empty());
  // The 7-day link left one entry in each list. Without clearing them the waits below would end at
  // once, and a correct copy would make the size 2 and fail the check.
  copied.clear();
  opened.clear();
  actOnElement(window->publishSheet(), "publish.copyLink", 1);
  waitUntil(window, [&] { return !copied.empty(); }, 3);
  c.line("Copy Link: the page's address on the clipboard", copied.size() == 1 && copied[0] == kPageAddress,
         copied.empty() ? "" : copied.back());
  actOnElement(window->publishSheet(), "publish.openPage", 1);
  waitUntil(window, [&] { return !opened.empty(); }, 3);
  c.line("Open Page: the page in the browser", opened.size() == 1 && opened[0] == kPageAddress);
  actOnElement(window->publishSheet(), "publish.done", 1);
  c.line("Done: the sheet gone, the window's again",
         waitUntil(window, [&] { return sheet() == nullptr; }, 10) && window->focusContext() != nullptr);

  // Written straight into the session under a new name, with no editor involved. The length leaves
  // out the terminating zero, and the new file alone has to turn the publication from published,
  // 4, to changed, 5.
  const std::string note = std::string("# ") + kPublishSampleName + ", changed since publishing\n";
  klu_game_set_file(testSession, "notes.py", reinterpret_cast<const uint8_t*>(note.data()), int(note.size()));
  openSheet();
  const bool offered = waitUntil(window, [&] { return elementNode(window->publishSheet(), "publish.republish") != 0; }, 10);
  KLUPublishState changed{};
  klu_publish_state(testSession, &changed);
  c.check("a file added, the sheet again: changed since publishing, Republish", offered && changed.state == 5,
          publication);
  // The state was 5 just before, so 4 here can't be left over from the first publication. The PUT
  // on p1 shows that the same page was updated, where a new one would have been another POST.
  actOnElement(window->publishSheet(), "publish.republish", 1);
  c.check("Republish: PUT /v1/publications/p1, published again", waitUntil(window, [&] {
            KLUPublishState s{};
            klu_publish_state(testSession, &s);
            return server.saw("PUT /v1/publications/p1") && s.state == 4;
          }, 15),
          publication);
  window->onKey(true, kVirtualEscape, 0, 0, 0, false);
  window->onKey(false, kVirtualEscape, 0, 0, 0, false);
  c.line("Escape: the sheet gone", waitUntil(window, [&] { return sheet() == nullptr; }, 10));
  // A false result is the pass here: the command must be refused.
  c.line("File \xE2\x80\xBA Share isn't offered with the account on",
         !sessionProject->session().runWorkspaceCommand("file.share"));

  // The window goes first, while its hooks' targets still exist: made is declared before
  // suggested, copied and opened, so at the function's end they would be destroyed before it. The
  // session pointer is cleared next because the project went with the window, and the account is
  // reset for whatever runs after.
  made.reset();
  testSession = nullptr;
  klu_account_reset();
}

}  // namespace klshell
