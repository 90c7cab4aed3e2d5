// The account self-test's mode, its check lines and the helpers its groups
// share: waiting on a hidden window, the newest mailed code of a mail log,
// files read whole and the account's files removed.
#include "shells/desktop/selftest/network/account_self_test.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/selftest/network/mcp_live_self_test.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

constexpr const char* kStatusNames[] = {"off",     "signed-out", "checking",         "sending-code", "code-sent",
                                        "signing-in", "terms",   "signed-in", "deletion-pending", "deleted"};

void writeLine(FILE* out, const char* name, bool ok, const std::string& detail) {
  std::fprintf(out, "%s %s%s%s\n", ok ? "ok  " : "FAIL", name, detail.empty() ? "" : ": ", detail.c_str());
  // Flushed line by line, so a run that dies still shows how far it came.
  std::fflush(out);
}

// A variable counts as set when it is there, not empty and shorter than 1024 characters.
std::string setting(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !value[0]) return "";
  const std::string text = value;
  // A text of 1023 characters is taken; one of 1024 counts as not set.
  return text.size() < 1024 ? text : "";
}

}  // namespace

namespace standin {

void Checks::check(const char* name, bool ok, const std::function<std::string()>& detail) {
  // An empty function gives no detail. A given one is called for passed checks too, so it must be
  // fit to run either way.
  writeLine(out, name, ok, detail ? detail() : std::string());
  if (!ok) ++failures;
}

void Checks::line(const char* name, bool ok, const std::string& detail) {
  writeLine(out, name, ok, detail);
  if (!ok) ++failures;
}

}  // namespace standin

std::string accountStateDetail() {
  KLUAccountState state;
  klu_account_get_state(nowSeconds(), &state);
  // A status outside 0 to 9 reads "?" instead of indexing past the ten names. Status 4 with the
  // error code_invalid would read "code-sent, code_invalid".
  std::string text = state.status >= 0 && state.status <= 9 ? kStatusNames[state.status] : "?";
  if (state.error && state.error[0]) text += std::string(", ") + state.error;
  return text;
}

KLUAccountState accountStateNow() {
  KLUAccountState state;
  klu_account_get_state(nowSeconds(), &state);
  return state;
}

int elementNode(KLUView* view, const char* id) {
  if (!view) return 0;
  // The frame comes first, so that the access nodes are built from the view's present state. The
  // index runs over the nodes just built, while the returned value is the node's own id.
  klu_view_frame(view, nowSeconds());
  const int count = klu_view_access_build(view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (klu_view_access_node(view, unsigned(i), &node) && node.idText && std::string(node.idText) == id)
      return int(node.id);
  }
  return 0;
}

bool actOnElement(KLUView* view, const char* id, unsigned action) {
  const int node = elementNode(view, id);
  // 0 means that no element was found, so it is never passed on as a node.
  return node != 0 && klu_view_access_act(view, node, action) != 0;
}

bool accountBuilt() { return true; }

bool waitUntil(AppWindow*& window, const std::function<bool()>& done, double seconds) {
  // A frame runs before each question, so work that advances with the window's frames can make
  // `done` true. With 0 seconds no frame runs and `done` is asked once.
  const double deadline = nowSeconds() + seconds;
  while (nowSeconds() < deadline) {
    pumpWindowFrames(window, 1);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

std::string mailedCode(const std::string& log, const std::string& email, size_t skip, size_t* count) {
  // Zeroed first, so the early returns for an unreadable or too short log report no codes.
  if (count) *count = 0;
  std::vector<uint8_t> bytes;
  if (!readWholeFile(log, bytes)) return "";
  const std::string text(bytes.begin(), bytes.end());
  static const std::string kPhrase = " is your Kelto code";
  // The phrase has 19 characters, so a shorter text can't hold it.
  if (text.size() <= 18) return "";
  std::string newest;
  size_t found = 0;
  for (size_t at = text.find(kPhrase); at != std::string::npos; at = text.find(kPhrase, at + 1)) {
    const size_t lineFeed = text.rfind('\n', at);
    const size_t lineStart = lineFeed == std::string::npos ? 0 : lineFeed + 1;
    const size_t address = text.find(email, lineStart);
    // The address has to start on the phrase's own line and before it; a match on a later line
    // lies beyond `at`. An empty address would match at every line's start, so it is turned away.
    if (email.empty() || address == std::string::npos || address > at) continue;
    std::string digits;
    size_t i = at;
    // Reads backwards from the phrase and skips spaces: "123 456 is your Kelto code" yields 6, 5,
    // 4, 3, 2, 1, each put in front, which gives 123456. Any other character ends the code, and
    // fewer than six digits don't count as one.
    while (digits.size() < 6 && i > lineStart) {
      const char c = text[--i];
      if (c >= '0' && c <= '9')
        digits.insert(digits.begin(), c);
      else if (c != ' ')
        break;
    }
    if (digits.size() != 6) continue;
    ++found;
    // Overwritten by each later match, so the last one in the log wins.
    newest = digits;
  }
  if (count) *count = found;
  // With skip at 1, one code in the log gives "" and a second one is returned.
  return found > skip ? newest : "";
}

void removeAccountFiles(const std::string& folder) {
  ensureFolder(folder);
  for (const char* name : {"account.dat", "kelto.published.json", "account.email.json"}) removeFile(folder + "/" + name);
}

int runAccountSelfTest(const std::string& folder, FILE* out) {
  standin::Checks checks;
  checks.out = out;
  if (!accountBuilt()) {
    std::fputs("PASS: 0 failures (the account isn't built: nothing to carry)\n", out);
    return 0;
  }
  // Made absolute before the check, so the path that is vetted is the very one the groups write
  // to. A refused folder ends the run before anything is created.
  const std::string scratch = absolutePath(folder);
  // Never in a folder that could hold the person's projects.
  if (!isSafeTestFolder(scratch)) {
    std::fprintf(out, "FAIL the scratch folder could hold your projects: %s\n", scratch.c_str());
    return 1;
  }
  ensureFolder(scratch);
  const std::string url = setting("KELTO_ACCOUNT_LIVE_URL"), log = setting("KELTO_ACCOUNT_LIVE_LOG");
  if (!url.empty() && !log.empty()) {
    liveService(scratch, url, log, checks);
  } else {
    std::fputs("live: not run (KELTO_ACCOUNT_LIVE_URL and KELTO_ACCOUNT_LIVE_LOG name no live service): the stand-in "
               "on 127.0.0.1 instead\n",
               out);
    accountAlone(scratch, checks);
    throughSettings(scratch, checks);
  }
  std::fprintf(out, "%s: %d failures\n", checks.failures == 0 ? "PASS" : "FAIL", checks.failures);
  std::fflush(out);
  return checks.failures > 0 ? 1 : 0;
}

// argv[2] is the folder, and the caller must have made sure that it is there.
int runAccountSelfTestEntry(const ModeCall& call) { return runAccountSelfTest(call.argv[2], call.out); }

}  // namespace klshell
