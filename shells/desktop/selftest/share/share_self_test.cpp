/*
 * Runs sharing from the menu command to the opened link against a local endpoint, and reports each
 * step as a check. runShareSelfTest() sets up the session, the endpoint and one rig, then calls
 * the check functions in an order they depend on: the first ones expect empty request and
 * clipboard lists, and the last needs the endpoint stopped. Recorded gathers what the hooks were
 * called with, so a check can compare both the values and how often they came. The upload itself
 * is judged from what the endpoint stored.
 */
#include "shells/desktop/selftest/share/share_self_test.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/selftest/share/share_rig.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/crypto/digest_sodium.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/http_curl.h"
#include "support/sha256.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/workspace/klu_export_sheet.h"
#include "ui/c_interface/account/klu_share.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

constexpr const char* kSampleGame = "Platformer";

// One list for each kind of call, in the order the calls came. commands is filled by the session's
// callback, the other three by the rig's hooks.
struct Recorded {
  std::vector<std::string> commands, clipboard, opened, shared;
};

// The hooks hold references to recorded and package, and each controller gets a copy of the hooks,
// so both objects have to outlive the rig and its controllers.
ShareRig makeRig(Recorded& recorded, const std::vector<uint8_t>& package) {
  ShareRig rig;
  rig.hooks.packProject = [&package](std::vector<uint8_t>& out) {
    out = package;
    return true;
  };
  rig.hooks.projectName = [] { return std::string(kSampleGame); };
  rig.hooks.copyText = [&recorded](const std::string& text) { recorded.clipboard.push_back(text); };
  rig.hooks.openLink = [&recorded](const std::string& url) { recorded.opened.push_back(url); };
  rig.hooks.shareLink = [&recorded](const std::string& url) { recorded.shared.push_back(url); };
  return rig;
}

// Gives a new key with each call: the endpoint gets one, and the check for a wrong key calls again
// for another.
std::vector<uint8_t> randomKey() {
  std::vector<uint8_t> key(32);
  randomBytes(key.data(), key.size());
  return key;
}

// Variables set by whoever started the test would otherwise decide the address and key that
// shareEndpoint() returns.
void clearShareEnvironment() {
  unsetenv("KELTO_SHARE_URL");
  unsetenv("KELTO_SHARE_TEST_KEY");
}

// File › Share and File › Publish against the account feature, and the sheet asked for a share link.
void checkTheFeature(Checks& checks, ProjectSession& session, Recorded& recorded) {
  session.onCommand = [&recorded](const std::string& id, int) { recorded.commands.push_back(id); };
  klu_chrome_resize(session.workspace, 1280, 800);
  klu_chrome_frame(session.workspace, 1.0);
  bool took = session.runWorkspaceCommand("file.share");
  session.pollEvents();
  checks.check("the account on: File \xE2\x80\xBA Share isn't offered", !took && recorded.commands.empty(),
               std::to_string(recorded.commands.size()));
  took = session.runWorkspaceCommand("file.publish");
  checks.check("\xE2\x80\xA6" "File \xE2\x80\xBA Publish\xE2\x80\xA6 reaches the shell in its place",
               took && recorded.commands == std::vector<std::string>{"file.publish"});
  // Asks for mode 2, as makeShareController() does, but while the account feature is on the sheet
  // reports mode 0 and has no share elements.
  auto plain = std::make_unique<ExportController>(nullptr, ExportHooks{}, 2);
  klu_view_resize(plain->view, 1280, 800);
  checks.check("\xE2\x80\xA6" "and the export sheet asked for Vuzodud Adire opens on Export Web, without it",
               klu_export_sheet_mode(plain->view) == 0 && !sheetShows(plain->view, "export.mode.share") &&
                   !sheetShows(plain->view, "export.share") && sheetShows(plain->view, "export.mode.web"));
  // Stays off for the rest of the run. The later checks need that, since their controllers have to
  // open on mode 2.
  checks.check("the account off for Vuzodud Adire", klu_set_feature("account", 0) == 1);
  // The list still holds "file.publish" from above, and the comparison below expects "file.share"
  // alone.
  recorded.commands.clear();
  klu_chrome_frame(session.workspace, 1.0);
  plain.reset();
  took = session.runWorkspaceCommand("file.share");
  checks.check("File \xE2\x80\xBA Share reaches the shell",
               took && recorded.commands == std::vector<std::string>{"file.share"});
}

// No address and no key: the sheet says sharing isn't available and sends nothing.
void checkNoKey(Checks& checks, ShareRig& rig, LocalShareEndpoint& endpoint, Recorded& recorded) {
  // A default ShareEndpoint stands for a build without an address or key; sharing through it has
  // to end with code 7.
  std::unique_ptr<ExportController> a = makeShareController(rig, ShareEndpoint{});
  checks.check("the sheet opens on Vuzodud Adire",
               klu_export_sheet_mode(a->view) == 2 && sheetShows(a->view, "export.share"));
  checks.check("\xE2\x80\xA6" "its three modes: Vuzodud Adire, Export Web, Export Linux",
               sheetShows(a->view, "export.mode.share") && sheetShows(a->view, "export.mode.web") &&
                   sheetShows(a->view, "export.mode.windows"));
  // Kept to show that the button's text changes after the failure.
  const std::string before = elementText(a->view, "export.share");
  checks.check("no key: Share pressed", pressExportElement(*a, "export.share"));
  waitForShare(*a);
  const std::string footer = elementText(a->view, "export.footer");
  // The footer must not be empty as well as match, or two empty texts would pass as equal.
  checks.check("no key: the sheet says Vuzodud Adire isn't available in this build",
               a->shareOutcome.code == 7 && !footer.empty() && footer == klu_share_error_text(7, 0), footer);
  size_t requests = 0;
  {
    // The endpoint is already running here, so an empty request list shows that the press reached
    // nobody. This holds only before the first real share.
    std::lock_guard<std::mutex> guard(endpoint.lock);
    requests = endpoint.requests.size();
  }
  checks.check("\xE2\x80\xA6" "with Retry Share, no link, nothing sent",
               elementText(a->view, "export.share") != before && !sheetShows(a->view, "export.link") &&
                   requests == 0 && recorded.clipboard.empty());
  checks.line("     no key, the sheet's footer: \"%s\"", footer.c_str());
}

// The signed upload, its body, the link and what the sheet does with it.
void checkTheShare(Checks& checks, ShareRig& rig, LocalShareEndpoint& endpoint, const ShareEndpoint& good,
                   Recorded& recorded) {
  std::unique_ptr<ExportController> b = makeShareController(rig, good);
  pressExportElement(*b, "export.share");
  // Looked at before the first poll, as waitForShare() goes on until the job is over.
  checks.check("Uploading\xE2\x80\xA6 while it is sent", b->hasShareJob());
  const bool polled = waitForShare(*b);
  checks.check("shared", polled && b->shareOutcome.code == 0, shareMessage(b->shareOutcome));
  ShareUpload last;
  size_t uploads = 0, statuses = 0;
  std::vector<std::string> requests;
  {
    // Copied out in one go, so that the mutex is free for the checks that follow. The page fetch
    // further down needs this: page() locks the same mutex on the endpoint's thread and couldn't
    // answer while it was held here.
    std::lock_guard<std::mutex> guard(endpoint.lock);
    // With nothing stored, last keeps an empty id, and the checks below test for that before they
    // trust a match.
    if (!endpoint.uploads.empty()) last = endpoint.uploads.back();
    uploads = endpoint.uploads.size();
    statuses = endpoint.statuses.size();
    requests = endpoint.requests;
  }
  const std::string expected = "http://127.0.0.1:" + std::to_string(endpoint.port) + "/" + last.id + "/";
  checks.check("the link is the stand-in's for the key it stored", !last.id.empty() && b->link == expected, b->link);
  // Comparing the whole list also shows that the check without a key sent nothing and that this
  // share wasn't sent twice.
  checks.check("one POST /share, signed and accepted",
               uploads == 1 && statuses == 0 && requests == std::vector<std::string>{"POST /share"});
  // The endpoint has already verified the signature's value, so only its form is tested here. The
  // detail shows just its first 8 digits.
  checks.check("the request: Content-Length the body's, X-Signature 64 hex digits",
               last.contentLength == std::to_string(last.archive.size()) && klu::isSha256Hex(last.signature),
               last.contentLength + " " + last.signature.substr(0, 8));
  // Names are kept in archive order, so the comparison fails on a changed order as well as on a
  // missing or extra file.
  std::vector<std::string> names;
  for (const klu::ZipEntry& e : unzipEntries(last.archive)) names.push_back(e.name);
  checks.check("the body: the web build (kelto.js, kelto.wasm, index.html, game.kelto, licenses.txt)",
               names == std::vector<std::string>{"kelto.js", "kelto.wasm", "index.html", "game.kelto", "licenses.txt"});
  const std::string shown = elementText(b->view, "export.link");
  checks.check("the sheet shows the link and Copied", shown == b->link && sheetShows(b->view, "export.copyLink"), shown);
  // One entry before any button is pressed means that the share itself copied the link. Copy Link
  // then adds the second entry, so these two checks depend on their order.
  checks.check("the link went to the clipboard at once",
               recorded.clipboard.size() == 1 && recorded.clipboard[0] == b->link);
  checks.check("Copy Link", pressExportElement(*b, "export.copyLink") && recorded.clipboard.size() == 2 &&
                                recorded.clipboard[1] == b->link);
  checks.check("Open", pressExportElement(*b, "export.openLink") && recorded.opened.size() == 1 &&
                           recorded.opened[0] == b->link);
  checks.check("Share Link\xE2\x80\xA6", pressExportElement(*b, "export.shareLink") && recorded.shared.size() == 1 &&
                                          recorded.shared[0] == b->link);
  std::vector<uint8_t> page;
  // Goes through the endpoint's page route, whose title contains the id; finding it shows that the
  // link leads to this upload.
  const bool fetched = httpGet(b->link, page, nullptr) == kHttpDone;
  checks.check("the link plays (the stand-in's page)",
               fetched && !last.id.empty() &&
                   std::string(page.begin(), page.end()).find(last.id) != std::string::npos);
  checks.check("Done finishes the sheet", pressExportElement(*b, "export.done") && b->done);
}

// Done, or another mode, while an upload is under way.
void checkLeavingMidway(Checks& checks, ShareRig& rig, const ShareEndpoint& good, Recorded& recorded) {
  std::unique_ptr<ExportController> d = makeShareController(rig, good);
  // Earlier shares have already copied links, so the check at the end looks for no growth and not
  // for an empty list.
  const size_t clipboard = recorded.clipboard.size();
  pressExportElement(*d, "export.share");
  // No poll comes between the two presses, so the controller still has its job when Done is
  // pressed.
  const bool doneRan = pressExportElement(*d, "export.done");
  checks.check("Done while it uploads", doneRan && d->done && !d->hasShareJob());
  std::unique_ptr<ExportController> e = makeShareController(rig, good);
  pressExportElement(*e, "export.share");
  // Mode 0 is Export Web. The job goes on after the switch, and its answer must neither show a
  // link nor reach the clipboard.
  klu_export_sheet_set_mode(e->view, 0);
  bool polledTrue = false;
  // Has the limit of waitForShare(), 1500 sleeps of 20 ms, but remembers whether a poll took an
  // outcome in, which must not happen here.
  for (int sleeps = 0; e->hasShareJob() && sleeps < 1500 && !polledTrue; ++sleeps) {
    polledTrue = e->pollShare();
    if (!polledTrue) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  checks.check("the sheet on Export Web meanwhile: the answer dropped",
               !polledTrue && !sheetShows(e->view, "export.link") && recorded.clipboard.size() == clipboard);
  e.reset();
  d.reset();
}

}  // namespace

int runShareSelfTest(const std::string& folderArgument, FILE* out) {
  Checks checks{out};
  ensureFolder(normalPath(folderArgument));
  const std::string samplePath = resourcesFolder() + "/" + kSampleGame + ".kelto";
  std::vector<uint8_t> package;
  readWholeFile(samplePath, package);
  checks.check("the sample game found in the source tree", !package.empty());
  // Without the sample there is nothing to pack or open, so the run ends here with its own result
  // line.
  if (package.empty()) {
    std::fprintf(out, "FAIL: %d failures\n", checks.failures);
    return 1;
  }

  clearShareEnvironment();
  // Starts at -1, so that a 0 afterwards must have been written by shareEndpoint().
  int keyLength = -1;
  const ShareEndpoint none = shareEndpoint(&keyLength);
  checks.check("this build has no key built in", keyLength == 0, shareEnvironment());
  checks.check("\xE2\x80\xA6" "and shares nowhere unless told", none.address.empty());
  // This address is only read back and compared; nothing is sent to it.
  setenv("KELTO_SHARE_URL", "http://127.0.0.1:9/share", 1);
  setenv("KELTO_SHARE_TEST_KEY", "one-sample", 1);
  const ShareEndpoint told = shareEndpoint();
  // Cleared again before the remaining checks, which pass their endpoints explicitly.
  clearShareEnvironment();
  checks.check("KELTO_SHARE_URL and KELTO_SHARE_TEST_KEY: a stand-in's",
               told.address == "http://127.0.0.1:9/share" &&
                   std::string(told.key.begin(), told.key.end()) == "one-sample");

  std::unique_ptr<ProjectSession> session = ProjectSession::open(package, samplePath, kSampleGame, nullptr, nullptr);
  checks.check("opened", session != nullptr);
  if (!session) return 1;
  Recorded recorded;
  checkTheFeature(checks, *session, recorded);

  LocalShareEndpoint endpoint;
  // Set before start(), because the serving thread reads the key without taking the mutex.
  endpoint.key = randomKey();
  const bool started = endpoint.start();
  checks.check("the stand-in on 127.0.0.1", started, std::to_string(started ? endpoint.port : 0));
  if (!started) return 1;
  ShareRig rig = makeRig(recorded, package);
  checkNoKey(checks, rig, endpoint, recorded);
  // Can be built only now, as the port isn't known until start() has bound one.
  const ShareEndpoint good{shareAddress(endpoint.port), endpoint.key};
  checkTheShare(checks, rig, endpoint, good, recorded);

  ShareCheckContext context{endpoint, rig, checks};
  // Counted first, so that the check after the wrong key can ask for exactly one more refusal.
  size_t refusals = 0;
  {
    std::lock_guard<std::mutex> guard(endpoint.lock);
    refusals = endpoint.statuses.size();
  }
  // Nothing is forced here: the endpoint's own signature check has to answer 403, which the
  // controller turns into code 3.
  checkRefusedShare(context, "a key the Worker doesn't take: refused (403)", ShareEndpoint{good.address, randomKey()},
                    0, 3);
  {
    std::lock_guard<std::mutex> guard(endpoint.lock);
    checks.check("\xE2\x80\xA6" "the stand-in refused it",
                 endpoint.statuses.size() == refusals + 1 && endpoint.statuses.back() == 403);
  }
  // From here the archive and key are good and only the forced status differs, so each check tests
  // how one status becomes a code: 413 gives 2, 429 gives 4, 500 gives 6 and 400 gives 5.
  checkRefusedShare(context, "too large for the Worker (413)", good, 413, 2);
  checkRefusedShare(context, "too many shares (429)", good, 429, 4);
  checkRefusedShare(context, "the server's error (500)", good, 500, 6);
  checkRefusedShare(context, "a rejected archive (400)", good, 400, 5);
  // Comes after the forced refusals, because an upload abandoned here may still be stored and
  // would upset their counts from before and after.
  checkLeavingMidway(checks, rig, good, recorded);
  // Ends the serving thread and closes the port, so the same address now has nobody listening and
  // the share must end with code 1. No upload can arrive after this either, which keeps the last
  // count steady.
  endpoint.stop();
  checkRefusedShare(context, "nobody there: offline", good, 0, 1);

  std::fprintf(out, "%s: %d failures\n", checks.failures == 0 ? "PASS" : "FAIL", checks.failures);
  std::fflush(out);
  return checks.exitCode();
}

// The call needs at least three arguments, as the third is taken as the folder.
int runShareSelfTestEntry(const ModeCall& call) { return runShareSelfTest(call.argv[2], call.out); }

}  // namespace klshell
