// The account as a shell drives it through klu_account_*: nothing before it
// is configured, the code step's timers and new codes, errors the views
// show, device removal, the account actions and the export's tag, kept
// sessions, age-blocked persons and the reset.
#include <gtest/gtest.h>

#include <string>

#include "ui/c_interface/account/klu_account.h"
#include "ui/account/account_surface.h"
#include "ui/c_interface/account/klu_age.h"

namespace {

constexpr const char* kSignInReply =
    R"({"account":{"email":"robin@example.com"},"device_id":"here","access_token":"at-1",)"
    R"("access_expires_in":900,"refresh_token":"rt-1"})";

// The klu_account_* calls take no handle: they work on one account for the whole process, and the
// age rule does likewise. So both are reset before and after each test, or one test's session
// would leak into the next.
struct Surface : ::testing::Test {
  double now = 100;
  KLUAccountRequest last{};

  void SetUp() override {
    klu_account_reset();
    klu_age_reset();
    klu_account_configure("https://api.example/v1", "Linux PC", "linux", "linux/1 (2)");
    klu_age_declare(1);
  }
  void TearDown() override {
    klu_account_reset();
    klu_age_reset();
  }
  // The next request's method and path, "" when none.
  std::string next() {
    if (!klu_account_next_request(now, &last)) return "";
    // 22 is the length of the base address SetUp configures. A test with another service has to
    // read last.url itself.
    return std::string(last.method) + " " + std::string(last.url).substr(22);
  }
  void answer(int status, const std::string& body = "") {
    klu_account_on_response(last.id, status, body.data(), int(body.size()), now);
  }
  // The statuses met here: 0 not configured, 1 signed out, 2 resuming a kept session, 3 asking for
  // a code, 4 code sent, 5 checking the code, 7 signed in, 9 deleted with the notice showing.
  KLUAccountState state() {
    KLUAccountState s;
    klu_account_get_state(now, &s);
    return s;
  }
  void codeSent() {
    ASSERT_EQ(klu_account_request_code("robin@example.com", 0), 1);
    EXPECT_EQ(state().status, 3);
    ASSERT_EQ(next(), "POST /auth/code");
    answer(202, "{}");
    ASSERT_EQ(state().status, 4);
  }
  void signedIn() {
    codeSent();
    ASSERT_EQ(klu_account_verify_code("480317"), 1);
    next();
    EXPECT_EQ(state().status, 5);
    answer(200, kSignInReply);
    ASSERT_EQ(state().status, 7);
    next();
    answer(200, R"({"email":"robin@example.com"})");
  }
};

// A plain TEST, since the fixture's SetUp would configure the account. Even switched off, the
// texts are empty strings and not null, so a caller can read them unchecked.
TEST(AccountSurfaceOff, DoesNothingBeforeItIsConfigured) {
  klu_account_reset();
  KLUAccountState s;
  klu_account_get_state(0, &s);
  EXPECT_EQ(s.status, 0);
  EXPECT_STREQ(s.error, "");
  EXPECT_STREQ(s.email, "");
  EXPECT_EQ(klu_account_request_code("a@b.c", 0), 0);
  EXPECT_EQ(klu_account_sign_out(), 0);
  EXPECT_EQ(klu_account_device_count(), 0);
  EXPECT_STREQ(klu_account_session_text(), "");
  KLUAccountRequest r;
  EXPECT_EQ(klu_account_next_request(0, &r), 0);
  klu_account_get_state(0, nullptr);
}

TEST_F(Surface, ANewCodeWaitsThirtySecondsThenSixtyAndCountsThem) {
  codeSent();
  EXPECT_DOUBLE_EQ(state().resendIn, 30);
  // The code was sent at 100, so a new one may go at 130: 129 is one second too early, and at 130
  // itself it is allowed.
  now += 29;
  EXPECT_EQ(account_resend_code(now), 0) << "too soon";
  EXPECT_NEAR(state().resendIn, 1, 1e-9);
  now += 1;
  EXPECT_EQ(state().resendIn, 0);
  ASSERT_EQ(account_resend_code(now), 1);
  EXPECT_EQ(state().status, 4) << "a new code keeps the code step";
  EXPECT_EQ(state().busy, 1);
  ASSERT_EQ(next(), "POST /auth/code");
  answer(202, "{}");
  EXPECT_EQ(state().resendCount, 1);
  EXPECT_DOUBLE_EQ(state().resendIn, 60);
  now += 60;
  ASSERT_EQ(account_resend_code(now), 1);
  next();
  // The failed third code is not counted, so resendCount stays 1. A refused first request would
  // instead end the sign-in.
  answer(429);
  EXPECT_EQ(state().status, 4) << "a new code that failed keeps the code step";
  EXPECT_STREQ(state().error, "rate_limited");
  EXPECT_EQ(state().resendCount, 1);
}

TEST_F(Surface, AWrongCodeShowsItsErrorAndAfterTenMinutesTheCodeHasExpired) {
  codeSent();
  klu_account_verify_code("111111");
  next();
  answer(400, R"({"error":{"code":"code_invalid"}})");
  EXPECT_EQ(state().status, 4);
  EXPECT_STREQ(state().error, "code_invalid");
  now += 600;
  EXPECT_TRUE(account_code_expired(now));
  EXPECT_EQ(state().resendIn, 0) << "an expired code may be replaced at once";
  // Back to 110, ten seconds after the code was sent. The first wait of 30 seconds still runs
  // then, so the 0 below comes from code_attempts alone.
  now -= 590;
  klu_account_verify_code("222222");
  next();
  answer(400, R"({"error":{"code":"code_attempts"}})");
  EXPECT_EQ(state().resendIn, 0) << "after too many wrong tries too";
  EXPECT_EQ(account_resend_code(now), 1);
}

TEST_F(Surface, RequestingACodeWhileSignedInChangesNothing) {
  signedIn();
  EXPECT_EQ(klu_account_request_code("other@b.c", 0), 0);
  EXPECT_EQ(state().status, 7);
  EXPECT_STREQ(state().email, "robin@example.com");
}

TEST_F(Surface, DeviceRemovalErrorsAsTheSectionShowsThem) {
  signedIn();
  struct Case {
    int status;
    const char* body;
    const char* error;
  };
  // A 404 means the device is already gone, so no error shows. The other rows show one but keep
  // the session. The clock stands still through the loop, so a failed removal must not delay the
  // next.
  const Case cases[] = {{404, "", ""}, {429, "", "rate_limited"}, {0, "", "offline"}, {500, "", "unavailable"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    ASSERT_EQ(klu_account_remove_device("other"), 1);
    EXPECT_EQ(state().busy, 1);
    ASSERT_EQ(next(), "DELETE /me/devices/other");
    answer(c.status, c.body);
    EXPECT_STREQ(state().error, c.error);
    EXPECT_EQ(state().busy, 0);
    EXPECT_EQ(state().status, 7);
  }
}

TEST_F(Surface, RemovingThisDeviceSignsOutWithoutSessionEndedButAnExpiredSessionSaysSo) {
  signedIn();
  klu_account_remove_device("here");
  next();
  answer(204);
  EXPECT_EQ(state().status, 1);
  EXPECT_STREQ(state().error, "");
  signedIn();
  klu_account_refresh();
  EXPECT_EQ(next(), "GET /me/devices");
  // The first 401 costs just the access token; the one for the refresh ends the session. As nobody
  // asked for that, session_ended shows, unlike after the removal above.
  answer(401);
  EXPECT_EQ(next().rfind("POST /auth/refresh", 0), 0u);
  answer(401);
  EXPECT_EQ(state().status, 1);
  EXPECT_STREQ(state().error, "session_ended");
}

TEST_F(Surface, TheExportIsTaggedAndNoOtherRequestIs) {
  signedIn();
  EXPECT_STREQ(last.tag, "");
  ASSERT_EQ(klu_account_export_data(), 1);
  ASSERT_EQ(next(), "POST /me/export");
  EXPECT_STREQ(last.tag, "kelto-account.json");
  answer(200, R"({"format":"kelto-account-export"})");
  EXPECT_EQ(state().exportCount, 1);
  // last still holds the export's tag, so the next request must overwrite it with an empty one, or
  // it would look like a second export.
  klu_account_refresh();
  next();
  EXPECT_STREQ(last.tag, "");
}

TEST_F(Surface, DeletingEndsTheSessionWithTheNoticeUntilItIsCleared) {
  signedIn();
  const int generation = klu_account_generation();
  ASSERT_EQ(klu_account_request_deletion(), 1);
  ASSERT_EQ(next(), "DELETE /me");
  answer(200, R"({"purge_after":"2026-12-01T10:00:00Z"})");
  ASSERT_EQ(next(), "POST /auth/sign-out");
  // The sign-out followed the deletion by itself. Even a 401 starts no refresh here: the end was
  // asked for, so status 9 comes at once, with the address and purge date kept for the notice.
  answer(401);
  const KLUAccountState s = state();
  EXPECT_EQ(s.status, 9);
  EXPECT_STREQ(s.email, "robin@example.com");
  EXPECT_STREQ(s.purgeDate, "2026-12-01T10:00:00Z");
  EXPECT_STREQ(s.error, "") << "an asked-for end is no surprise";
  EXPECT_NE(klu_account_generation(), generation) << "the kept session must be written again, empty";
  EXPECT_STREQ(klu_account_session_text(), "");
  klu_account_clear_deleted();
  EXPECT_EQ(state().status, 1);
}

TEST_F(Surface, AKeptSessionIsResumedButNeverForAnAgeBlockedPerson) {
  klu_account_restore_session("rt-7");
  EXPECT_EQ(state().status, 2);
  EXPECT_EQ(next(), "POST /auth/refresh");
  answer(401);
  EXPECT_EQ(state().status, 1);
  EXPECT_STREQ(state().error, "session_ended");

  klu_account_reset();
  klu_age_reset();
  klu_age_set_country("DE");
  klu_age_declare(0);
  klu_account_configure("", "Linux PC", "linux", "x");
  ASSERT_EQ(klu_age_blocked(), 1);
  const int generation = klu_account_generation();
  klu_account_restore_session("rt-7");
  EXPECT_EQ(state().status, 1);
  // The generation moves though no session began, as the saved rt-7 must be replaced by an empty
  // one.
  EXPECT_NE(klu_account_generation(), generation);
  EXPECT_EQ(klu_account_request_code("a@b.c", 0), 0);
  klu_age_reset();
}

TEST_F(Surface, AnAgeBlockedPersonIsSignedOutOnTheNextRequest) {
  signedIn();
  // The session began while the person was allowed. The changed age answer acts when the next
  // request is asked for, and that request becomes the sign-out.
  klu_age_reset();
  klu_age_declare(0);
  ASSERT_EQ(klu_age_blocked(), 1);
  EXPECT_EQ(next(), "POST /auth/sign-out");
  answer(204);
  EXPECT_EQ(state().status, 1);
  EXPECT_STREQ(state().error, "") << "signed out by the rule, not by surprise";
}

TEST_F(Surface, TheDefaultServiceIsTheMakersAndTheResetTurnsItOff) {
  klu_account_reset();
  klu_account_configure(nullptr, "Linux PC", "linux", "x");
  klu_account_request_code("a@b.c", 0);
  ASSERT_EQ(klu_account_next_request(now, &last), 1);
  EXPECT_STREQ(last.url, "https://api.kelto.app/v1/auth/code");
  const int revision = klu_account_revision(), generation = klu_account_generation();
  klu_account_reset();
  // The revision moves because what the state shows has changed. The generation stays, so a reset
  // does not cause the saved session to be overwritten.
  EXPECT_NE(klu_account_revision(), revision);
  EXPECT_EQ(klu_account_generation(), generation);
  EXPECT_EQ(state().status, 0);
}

}  // namespace
