// The publish self-test's first group: the core's publish client through the
// shell's account side against the stand-in service, with no window: signed
// in by the mailed code, the sample game published as a multipart upload with
// its package whole, its page drawn, what this device published kept beside
// the session without a secret in it, a restart that still knows it, a file
// added, the update to the same publication, and signing out.
#include <chrono>
#include <memory>
#include <thread>

#include "shells/desktop/account/account_shell.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/selftest/network/stand_in_api.h"
#include "shells/desktop/selftest/publish/publish_self_test.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/account/klu_age.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {
namespace {

// Polls until nothing is in flight, at most 2000 rounds of 5 ms.
void settle(AccountShell& shell) {
  // Polls before asking whether the shell is busy, so work that has just finished is taken in
  // before the return. Running out of rounds, after about ten seconds of sleeping, isn't reported
  // here; the check after the call then finds the wrong state.
  for (int round = 0; round < 2000; ++round) {
    shell.poll(nowSeconds());
    if (!shell.busy()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Reads the state of the game in testSession, so that must be set before the first call. The
// numbers are those publishStateDetail puts into words: 2 is none, 3 publishing, 4 published and 5
// changed.
KLUPublishState publishState() {
  KLUPublishState state{};
  klu_publish_state(testSession, &state);
  return state;
}

// Finds the ID by searching the settings text instead of parsing the JSON. A missing file or key
// gives an empty string, which then fails the comparison with the expected ID.
std::string projectIdOfPackage(KLUGame* game) {
  int length = 0;
  const uint8_t* bytes = klu_game_file(game, "settings.keltoproj", &length);
  if (!bytes) return "";
  const std::string text(reinterpret_cast<const char*>(bytes), size_t(length));
  const size_t name = text.find("\"projectID\"");
  // Searches for the key, then the colon after it, then the quote that opens the value. A failed
  // search gives npos, which passes through the remaining ones.
  const size_t open = name == std::string::npos ? name : text.find('"', text.find(':', name));
  if (open == std::string::npos) return "";
  // In {"projectID":"p7"} the value's quotes are at 13 and 16, so this takes 16 - 13 - 1 = 2
  // characters from 14 on: p7.
  return text.substr(open + 1, text.find('"', open + 1) - open - 1);
}

}  // namespace

// One story told in order, from signing in to signing out, where each step relies on the state
// left by the last. Account and age state are reset at the start because they live outside the
// shell object, and the account is reset again at the end for the group that follows.
void publishAlone(const std::string& folder, const std::vector<uint8_t>& package, standin::Checks& c) {
  auto publication = [] { return publishStateDetail(testSession); };
  standin::ApiServer server;
  c.line("the stand-in of kelto-api listens on 127.0.0.1", server.start());
  const std::string alone = folder + "/alone";
  ensureFolder(alone);
  // A session or publication record from an earlier run would make the first checks pass or fail
  // for the wrong reason.
  removeFile(alone + "/account.dat");
  removeFile(alone + "/kelto.published.json");
  klu_account_reset();
  klu_age_reset();

  auto shell = std::make_unique<AccountShell>(alone, AccountShell::Hooks{});
  shell->start(server.baseUrl(), "en");
  settle(*shell);
  klu_age_declare(1);
  klu_account_request_code(server.accountEmail.c_str(), 0);
  settle(*shell);
  klu_account_verify_code(server.expectedCode.c_str());
  settle(*shell);
  c.check("signed in", accountStateNow().status == 7, [] { return accountStateDetail(); });

  KLUGame* game = klu_game_create();
  // The detail lambda and publishState both read this pointer, so it is set before either is used.
  testSession = game;
  const bool opened = game && klu_game_open(game, "", package.data(), unsigned(package.size()));
  c.line("the sample game in a game session", opened);
  // Read from the opened game, so that it can be compared below with the ID the server found in
  // the uploaded package.
  const std::string projectId = projectIdOfPackage(game);

  klu_publish_refresh_list();
  settle(*shell);
  c.check("the account's games asked for (GET /v1/me/publications): none for this project",
          server.saw("GET /v1/me/publications") && publishState().state == 2, publication);

  KLUPublishDetails details{};
  details.title = kPublishSampleName;
  details.author = "Ana";
  details.show_code = -1;
  details.allow_open = -1;
  c.check("Publish taken", klu_publish_project(game, &details) == 1, publication);
  settle(*shell);
  std::string contentType;
  standin::UploadForm upload;
  {
    // The request data is copied under the server's lock, and the checks below then work on copies
    // that a later request can't change.
    std::lock_guard<std::mutex> guard(server.lock);
    contentType = server.lastContentType;
    upload = server.lastUpload;
  }
  c.line("POST /v1/publications carried: a multipart form",
         server.saw("POST /v1/publications") && contentType.rfind("multipart/form-data; boundary=", 0) == 0 &&
             contentType.size() >= 30,
         contentType);
  // The ID must agree in three places: the constant, the opened game and the package that arrived.
  // "PK" is how a ZIP file begins.
  c.line("\xE2\x80\xA6the .kelto whole in it (its projectID read from it), the title and the author",
         upload.ok && projectId == kPublishSampleId && upload.projectId == projectId && upload.package.compare(0, 2, "PK") == 0 &&
             upload.fields["title"] == kPublishSampleName && upload.fields["author"] == "Ana",
         upload.projectId);
  c.check("its page being drawn", publishState().state == 3, publication);
  // Waits for the drawn page by polling, at most 400 times 25 ms or about ten seconds, and stops
  // at the first published state. If the time runs out, the next check fails.
  for (int step = 0; step < 400 && publishState().state != 4; ++step) {
    shell->poll(nowSeconds());
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  c.check("asked again as it is drawn: published", publishState().state == 4, publication);

  const std::string recordPath = alone + "/kelto.published.json";
  const std::string kept = readFileText(recordPath);
  c.line("what this device published kept as kelto.published, beside the session", !kept.empty(), kept.substr(0, 80));
  // Searches the raw text of the record for the token prefixes "rt-" and "at-", so it doesn't
  // matter under which key one might have been stored.
  c.line("\xE2\x80\xA6never a secret in it",
         kept.size() < 3 || (kept.find("rt-") == std::string::npos && kept.find("at-") == std::string::npos));

  // The new shell is built on the same folder while the old one still exists, but it is started
  // only after the old one has been destroyed.
  auto second = std::make_unique<AccountShell>(alone, AccountShell::Hooks{});
  shell.reset();
  shell = std::move(second);
  shell->start(server.baseUrl(), "en");
  settle(*shell);
  klu_publish_refresh_list();
  settle(*shell);
  c.check("a restart: still published, its changes known from what was kept",
          accountStateNow().status == 7 && publishState().state == 4 && publishState().compared != 0, publication);

  const std::string note = std::string("# ") + kPublishSampleName + ", changed since publishing\n";
  // Changes only the game in the session, not the package bytes passed in, so exactly one file
  // differs from what was published.
  klu_game_set_file(game, "notes.py", reinterpret_cast<const uint8_t*>(note.data()), int(note.size()));
  c.check("a file added: changed since publishing", publishState().state == 5 && publishState().changedFiles == 1,
          publication);
  c.check("Republish taken", klu_publish_update(game, nullptr) == 1, publication);
  settle(*shell);
  // Declared outside the block so that the result outlives the lock.
  bool oneWithTwoUploads;
  {
    std::lock_guard<std::mutex> guard(server.lock);
    // One publication with two uploads shows that the update reached the existing entry instead of
    // creating a second. The size is tested before the first element is touched.
    oneWithTwoUploads = server.lastUpload.ok && server.publications.size() == 1 && server.publications[0].uploadCount == 2;
  }
  c.line("PUT /v1/publications/p1 carried: the same address, the project as it is now",
         server.saw("PUT /v1/publications/p1") && oneWithTwoUploads);

  klu_account_sign_out();
  settle(*shell);
  c.line("signed out: the session and what this device kept of the account's pages deleted",
         !pathExists(alone + "/account.dat") && !pathExists(recordPath));

  // The game goes before the pointer is cleared, and nothing may ask for the publication state in
  // between. The shell is destroyed before the account state is reset.
  klu_game_destroy(game);
  testSession = nullptr;
  shell.reset();
  klu_account_reset();
}

}  // namespace klshell
