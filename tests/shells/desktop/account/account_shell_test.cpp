// The account's shell side as the window uses it: requests carried on a
// worker one at a time over the platform's HTTP to a service on this
// machine, the session kept sealed in account.dat and nowhere else, the
// export saved where the person picks, the published record kept beside it,
// and nothing read or written without a folder.
#include "shells/desktop/account/account_shell.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/selftest/network/stand_in_api.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/account/klu_age.h"

namespace klshell {
namespace {

std::string fileText(const std::string& path) {
  std::vector<uint8_t> bytes;
  return readWholeFile(path, bytes) ? std::string(bytes.begin(), bytes.end()) : std::string("<none>");
}

// Permission bits alone, without the file type. A missing file gives 0, which can't pass for the
// 0600 the tests expect.
unsigned modeOf(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

// Drives the shell from the test's thread until no request is out. The poll comes before the busy
// check because it is the poll that picks up a request just made in the core; asked first, busy
// could say no too early. Running out of the 20 seconds isn't reported here, so it shows in the
// checks that follow.
void settle(AccountShell& shell) {
  test::waitUntil(
      [&] {
        shell.poll(nowSeconds());
        return !shell.busy();
      },
      20000, 2);
}

// The core's account status as a number. In these tests it is 1 after signing out, 2 right after a
// restart with a kept session, 4 once a code was requested and 7 when signed in.
int status() {
  KLUAccountState s;
  klu_account_get_state(nowSeconds(), &s);
  return s.status;
}

// The account and age states live in the core, outside any shell object, so they are reset before
// and after each test; otherwise a sign-in would carry over into the next one.
struct AccountShellTest : ::testing::Test {
  klu::testing::TempDir dir;
  standin::ApiServer server;
  void SetUp() override {
    klu_account_reset();
    klu_age_reset();
    klu_age_declare(1);
    ASSERT_TRUE(server.start());
  }
  void TearDown() override {
    klu_account_reset();
    klu_age_reset();
  }
  // Two requests, each settled before the next step, because the code can be verified only after
  // it was asked for. A failed ASSERT leaves just this helper, and the calling test runs on.
  void signIn(AccountShell& shell) {
    klu_account_request_code(server.accountEmail.c_str(), 0);
    settle(shell);
    klu_account_verify_code(server.expectedCode.c_str());
    settle(shell);
    ASSERT_EQ(status(), 7);
  }
};

TEST_F(AccountShellTest, ASignInKeepsTheSessionSealedAndNoTokenAnywhereElse) {
  std::string asked;
  AccountShell::Hooks hooks;
  // Plays the person's choice in the save dialog: notes the suggested name and answers with a path
  // in a folder it makes. What it captures is declared before the shell and so outlives it.
  hooks.saveAs = [&](const std::string& name, std::string* path) {
    asked = name;
    *path = dir.path() + "/export/" + name;
    return ensureFolder(dir.path() + "/export");
  };
  AccountShell shell(dir.path() + "/prefs", std::move(hooks));
  shell.start(server.baseUrl(), "de");
  signIn(shell);
  {
    // The guard has a block of its own, so the lock is free again before the export and sign-out
    // requests go out.
    std::lock_guard<std::mutex> guard(server.lock);
    EXPECT_EQ(server.lastLanguage, "de");
    EXPECT_EQ(server.lastClient.rfind("linux/", 0), 0u);
  }
  const std::string sealed = fileText(dir.path() + "/prefs/account.dat");
  ASSERT_NE(sealed, "<none>");
  // The refresh token is "rt-1", as the next check reads it back, so finding no "rt-" in the raw
  // bytes shows that it isn't stored as plain text.
  EXPECT_EQ(sealed.find("rt-"), std::string::npos);
  EXPECT_EQ(shell.readSession(), "rt-1");
  EXPECT_EQ(modeOf(dir.path() + "/prefs/account.dat"), 0600u) << "the sealed session is the person's alone";
  for (const char* name : {"account.email.json", "kelto.published.json"})
    EXPECT_EQ(fileText(dir.path() + "/prefs/" + name), "<none>") << name;
  klu_account_export_data();
  settle(shell);
  EXPECT_EQ(asked, "kelto-account.json");
  EXPECT_EQ(shell.savedFiles(), 1);
  EXPECT_NE(fileText(dir.path() + "/export/kelto-account.json").find("\"format\":\"kelto-account-export\""),
            std::string::npos);
  klu_account_sign_out();
  settle(shell);
  EXPECT_EQ(status(), 1);
  EXPECT_FALSE(pathExists(dir.path() + "/prefs/account.dat")) << "signed out, nothing is kept";
}

TEST_F(AccountShellTest, ARestartResumesTheKeptSessionAndAnotherKeyOpensNothing) {
  {
    // This shell is gone before the core is reset, so the second one can know the session only
    // from account.dat.
    AccountShell shell(dir.path(), {});
    shell.start(server.baseUrl(), "en");
    signIn(shell);
  }
  klu_account_reset();
  AccountShell again(dir.path(), {});
  again.start(server.baseUrl(), "en");
  // Checked before the first poll: the kept session is found at start, and the refresh that turns
  // 2 into 7 runs in settle.
  EXPECT_EQ(status(), 2);
  settle(again);
  EXPECT_EQ(status(), 7);
  EXPECT_TRUE(server.saw("POST /v1/auth/refresh"));
  EXPECT_EQ(again.readSession(), "rt-2") << "the new refresh token is kept";
  // Sealed under this folder's key: a copy beside another key reads as nothing.
  ensureFolder(dir.path() + "/other");
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(readWholeFile(dir.path() + "/account.dat", bytes));
  ASSERT_TRUE(writeFileSafely(dir.path() + "/other/account.dat", bytes.data(), bytes.size(), nullptr));
  AccountShell stranger(dir.path() + "/other", {});
  EXPECT_EQ(stranger.readSession(), "");
  // Writing an empty session deletes the file.
  EXPECT_TRUE(stranger.writeSession(""));
  EXPECT_FALSE(pathExists(dir.path() + "/other/account.dat"));
  EXPECT_TRUE(stranger.writeSession("")) << "a missing file counts as deleted";
}

TEST_F(AccountShellTest, WithoutAFolderNothingIsReadOrWrittenAndTheClientStillRuns) {
  AccountShell shell("", {});
  shell.start(server.baseUrl(), "en");
  signIn(shell);
  // The sign-in above worked with the session held in memory alone; storing it reports failure and
  // reading gives an empty text.
  EXPECT_FALSE(shell.writeSession("rt-1"));
  EXPECT_EQ(shell.readSession(), "");
}

TEST_F(AccountShellTest, OneRequestAtATimeAndEachPollSaysWhetherTheAccountMoved) {
  std::atomic<bool> release{false};
  std::atomic<int> sent{0};
  AccountShell::Hooks hooks;
  // Holds the request on the worker until the test sets release, which makes the time with one
  // request out as long as the test needs. The flag and the counter are atomic because both
  // threads use them.
  hooks.send = [&](const AccountRequest& r, std::vector<uint8_t>& answer) {
    ++sent;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string body = r.url.find("/auth/code") != std::string::npos ? "{}" : "";
    answer.assign(body.begin(), body.end());
    return 202;
  };
  AccountShell shell(dir.path(), std::move(hooks));
  shell.start("https://api.example/v1", "en");
  EXPECT_FALSE(shell.poll(nowSeconds())) << "nothing moved";
  klu_account_request_code("robin@example.com", 0);
  EXPECT_TRUE(shell.poll(nowSeconds()));
  EXPECT_TRUE(shell.busy());
  // Waits until the worker is inside the hook, so that the count below is about a second request
  // and not a late first one.
  test::waitUntil([&] { return sent != 0; }, 20000, 1);
  klu_account_request_code("robin@example.com", 0);
  shell.poll(nowSeconds());
  // Gives a second request, were one started, time to reach the hook and raise the count to 2.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(sent.load(), 1) << "no second request while one is out";
  release = true;
  settle(shell);
  EXPECT_EQ(status(), 4);
}

TEST_F(AccountShellTest, ThePublishedRecordIsKeptBesideTheSessionAndFollowsTheList) {
  const std::string record =
      R"({"version":1,"pages":[{"page":"p9","project":"x","files":{},"scripts":null}],)"
      R"("links":[{"project":"x","url":"https://play.kelto.app/l/k","expires_at":"2099-01-01T10:00:00Z"}]})";
  // A record an earlier version left readable to all becomes the person's alone when it is written again.
  ASSERT_TRUE(writeFileSafely(dir.path() + "/kelto.published.json", record.data(), record.size(), nullptr, 0644));
  AccountShell shell(dir.path(), {});
  shell.start(server.baseUrl(), "en");
  settle(shell);
  EXPECT_EQ(fileText(dir.path() + "/kelto.published.json"), record) << "reading it writes nothing";
  signIn(shell);
  // The record starts with page p9 and a link that runs until 2099. The server's list doesn't have
  // the page, so pages becomes empty while the link stays as it was.
  klu_publish_refresh_list();
  settle(shell);
  EXPECT_EQ(fileText(dir.path() + "/kelto.published.json"),
            R"({"version":1,"pages":[],"links":[{"project":"x","url":"https://play.kelto.app/l/k","expires_at":"2099-01-01T10:00:00Z"}]})")
      << "a page whose publication is gone is dropped";
  EXPECT_EQ(modeOf(dir.path() + "/kelto.published.json"), 0600u);
}

}  // namespace
}  // namespace klshell
