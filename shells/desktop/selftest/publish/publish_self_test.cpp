// The publish self-test's mode: the sample game copied into the scratch
// folder, then the group without a window and the group through the window,
// each against its own stand-in of the service on 127.0.0.1; and the
// publication detail the checks print.
#include "shells/desktop/selftest/publish/publish_self_test.h"

#include <cstdlib>
#include <cstring>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {

KLUGame* testSession = nullptr;

std::string publishSampleGame() { return resourcesFolder() + "/Platformer.kelto"; }

// Opens the package in a temporary game, adds the ID to its settings and packages it again. A
// package that already has an ID keeps it, and one that can't be opened gives an empty result.
std::vector<uint8_t> withProjectId(const std::vector<uint8_t>& package) {
  KLUGame* game = klu_game_create();
  std::vector<uint8_t> out;
  if (!game || !klu_game_open(game, "", package.data(), unsigned(package.size()))) {
    klu_game_destroy(game);
    return out;
  }
  int length = 0;
  const uint8_t* bytes = klu_game_file(game, "settings.keltoproj", &length);
  std::string settings = bytes ? std::string(reinterpret_cast<const char*>(bytes), size_t(length)) : "{}";
  const size_t open = settings.find('{');
  if (open != std::string::npos && settings.find("\"projectID\"") == std::string::npos) {
    // The new member goes right after the opening brace, with a comma towards what follows:
    // {"a":1} becomes {"meta":{"projectID":"..."},"a":1}.
    settings.insert(open + 1, std::string("\"meta\":{\"projectID\":\"") + kPublishSampleId + "\"},");
    klu_game_set_file(game, "settings.keltoproj", reinterpret_cast<const uint8_t*>(settings.data()), int(settings.size()));
  }
  unsigned size = 0;
  // The bytes are copied out before the game is destroyed, so the result doesn't depend on its
  // memory.
  if (const uint8_t* made = klu_game_package(game, &size)) out.assign(made, made + size);
  klu_game_destroy(game);
  return out;
}

// The state is the index into the names, so their order must follow the state numbers: 4 gives
// "published". Numbers outside 0 to 8 give "?", and a message, if there is one, follows after a
// comma.
std::string publishStateDetail(KLUGame* session) {
  static const char* const kNames[] = {"off",     "unknown",   "none",       "publishing", "published",
                                       "changed", "withdrawn", "taken-down", "failed"};
  KLUPublishState state{};
  klu_publish_state(session, &state);
  std::string detail = state.state >= 0 && state.state <= 8 ? kNames[state.state] : "?";
  const char* message = klu_publish_message();
  if (message && message[0]) detail += std::string(", ") + message;
  return detail;
}

// Returns 0 when all checks pass or the build has no account, and 1 for a refused folder, a
// missing sample or any failed check.
int runPublishSelfTest(const std::string& folder, FILE* out) {
  standin::Checks checks;
  checks.out = out;
  if (!accountBuilt()) {
    std::fputs("PASS: 0 failures (the account is off in this build: File \xE2\x80\xBA Share instead)\n", out);
    return 0;
  }
  // The path is made absolute first, so the folder check judges the real place and not a relative
  // name.
  const std::string scratch = absolutePath(folder);
  // Never in a folder that could hold the person's projects.
  if (!isSafeTestFolder(scratch)) {
    std::fprintf(out, "FAIL the scratch folder could hold your projects: %s\n", scratch.c_str());
    return 1;
  }
  ensureFolder(scratch);
  std::vector<uint8_t> package;
  const std::string copy = scratch + "/Platformer.kelto";
  // The sample game is given the project ID every published game carries.
  if (readWholeFile(publishSampleGame(), package)) package = withProjectId(package);
  // An empty package stands for a sample that couldn't be read as well as one that couldn't be
  // given its ID, and neither is written.
  const bool copied = !package.empty() && writeFileSafely(copy, package.data(), package.size(), nullptr);
  checks.line("the sample game found beside the program, copied with its project ID", copied);
  if (!copied) {
    std::fprintf(out, "FAIL: %d failures\n", checks.failures);
    return 1;
  }
  const char* url = std::getenv("KELTO_PUBLISH_LIVE_URL");
  const char* log = std::getenv("KELTO_ACCOUNT_LIVE_LOG");
  if (url && url[0] && log && log[0] && std::strlen(url) < 1024 && std::strlen(log) < 1024) {
    publishLive(scratch, copy, url, log, checks);
  } else {
    // The first group gets the package bytes and the second the path of the copy, since a window
    // opens its project from disk. Both add to the same counters.
    publishAlone(scratch, package, checks);
    publishThroughTheWindow(scratch, copy, checks);
  }
  std::fprintf(out, "%s: %d failures\n", checks.failures == 0 ? "PASS" : "FAIL", checks.failures);
  std::fflush(out);
  return checks.failures > 0 ? 1 : 0;
}

// Index 2 holds the scratch folder, so the caller has to supply that argument.
int runPublishSelfTestEntry(const ModeCall& call) { return runPublishSelfTest(call.argv[2], call.out); }

}  // namespace klshell
