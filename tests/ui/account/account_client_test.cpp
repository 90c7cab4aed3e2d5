// The account client as the shell meets it: the requests it prepares (one
// at a time, in order, with their headers and bodies) and what each answer
// does: sign-in by code, terms, tokens and their refresh with its back-off,
// expired access tokens, devices, removal and the end of a session.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/account/account_client.h"

namespace {

// The answer to a right code. Its device_id d1 is the device a later test removes to end the
// session.
constexpr const char* kSignIn =
    R"({"account":{"id":"a1","email":"robin@example.com","news":true},"device_id":"d1","new_account":true,)"
    R"("access_token":"at-1","access_expires_in":900,"refresh_token":"rt-1"})";

std::string header(const AccountRequest& r, const char* name) {
  for (uint32_t i = 0; i < r.headerCount; ++i)
    if (std::string(r.headers[i].name) == name) return r.headers[i].value;
  return "<none>";
}

// One client with a clock the test moves by hand. next() and answer() pass that clock along, so
// expiry and back-off are tested without waiting. The counters belong to the extension test.
struct Client {
  std::unique_ptr<AccountClient> c = std::make_unique<AccountClient>();
  double now = 1000;
  int extensionBuilds = 0, extensionAnswers = 0, extensionRequeues = 0, extensionResets = 0;

  Client() {
    // The base address ends in two slashes, yet next() expects paths such as /me right after v1,
    // so the client has to drop both before it joins a path.
    AccountConfig config{"https://api.example/v1//", "Linux PC", "linux", "linux/1 (2)", "X-Kelto-Client",
                         "X-Kelto-Language"};
    account_client_init(c.get(), config);
  }
  // The next request as "METHOD path body", "" when there is none.
  std::string next() {
    AccountRequest* r = account_client_next_request(c.get(), now);
    if (!r) return "";
    std::string line = std::string(r->method) + " " + std::string(r->url).substr(std::string("https://api.example/v1").size());
    if (r->bodyLength) line += " " + std::string(r->body, r->bodyLength);
    return line;
  }
  // Echoes the id of the client's current request, which makes the answer count. A stale answer
  // has to be sent by calling account_client_on_answer() directly.
  void answer(int status, const std::string& body) {
    account_client_on_answer(c.get(), c->request.id, status, body.data(), unsigned(body.size()), now);
  }
  // Goes through both steps of the sign-in and also answers the GET /me that the client queues by
  // itself, so the next request a caller sees is the caller's own. A failed ASSERT here leaves
  // this helper, not the calling test.
  void signIn() {
    account_client_start_code(c.get(), "robin@example.com");
    next();
    answer(202, "{}");
    account_client_send_code(c.get(), "480317");
    next();
    answer(200, kSignIn);
    ASSERT_EQ(c->status, kAccountSignedIn);
    ASSERT_EQ(next(), "GET /me");
    answer(200, R"({"email":"robin@example.com","news":true})");
  }
};

TEST(AccountClient, SignsInByAnEmailedCodeOneRequestAtATime) {
  Client k;
  EXPECT_EQ(k.next(), "") << "nothing is asked before the person does";
  account_client_set_terms(k.c.get(), "2026-10", false);
  account_client_start_code(k.c.get(), "robin@example.com");
  EXPECT_EQ(k.next(), R"(POST /auth/code {"email":"robin@example.com"})");
  EXPECT_EQ(header(k.c->request, "Content-Type"), "application/json");
  EXPECT_EQ(header(k.c->request, "Authorization"), "<none>");
  EXPECT_EQ(header(k.c->request, "X-Kelto-Client"), "linux/1 (2)");
  EXPECT_EQ(header(k.c->request, "X-Kelto-Language"), "<none>") << "no language text, no header";
  EXPECT_EQ(k.next(), "") << "one request in flight at a time";
  k.answer(202, "{}");
  EXPECT_EQ(k.c->status, kAccountCodeSent);
  account_client_send_code(k.c.get(), "111111");
  EXPECT_EQ(k.next(), R"(POST /auth/code/verify {"email":"robin@example.com","code":"111111","terms":"2026-10",)"
                      R"("news":false,"device":{"name":"Linux PC","platform":"linux"}})");
  k.answer(400, R"({"error":{"code":"code_invalid"}})");
  EXPECT_EQ(k.c->status, kAccountCodeSent) << "a wrong code leaves the person in the code step";
  EXPECT_STREQ(k.c->errorCode, "code_invalid");
  account_client_send_code(k.c.get(), "480317");
  k.next();
  k.answer(200, kSignIn);
  EXPECT_EQ(k.c->status, kAccountSignedIn);
  EXPECT_STREQ(k.c->code, "") << "the typed code is wiped once it signed in";
  EXPECT_STREQ(k.c->refreshToken, "rt-1");
  EXPECT_EQ(k.c->sessionChanges, 1u);
  EXPECT_EQ(k.next(), "GET /me");
  EXPECT_EQ(header(k.c->request, "Authorization"), "Bearer at-1");
}

// A right code answered with what the client cannot read signs nobody in:
// the person stays at the code step, told the server could not be reached.
TEST(AccountClient, ASignInAnswerThatCannotBeReadIsAFailedSignIn) {
  const std::string whole = kSignIn;
  // The bodies are broken JSON, nothing, an array, an object without tokens, and an empty access
  // token beside a filled refresh token. The last shows that one usable token is not enough.
  for (const std::string& body : {whole.substr(0, whole.size() / 2), std::string(), std::string("[]"),
                                  std::string("{}"), std::string(R"({"access_token":"","refresh_token":"rt"})")}) {
    SCOPED_TRACE(body);
    Client k;
    account_client_start_code(k.c.get(), "robin@example.com");
    k.next();
    k.answer(202, "{}");
    account_client_send_code(k.c.get(), "480317");
    k.next();
    k.answer(200, body);
    EXPECT_EQ(k.c->status, kAccountCodeSent);
    EXPECT_STREQ(k.c->errorCode, "unavailable");
    EXPECT_STREQ(k.c->refreshToken, "");
    EXPECT_EQ(k.c->sessionChanges, 0u);
    EXPECT_EQ(k.next(), "") << "no account is asked for";
  }
}

// With no account_client_set_terms() call, both the terms and the news choice are left out of the
// body rather than sent empty or false.
TEST(AccountClient, ACodeCheckWithoutTermsCarriesNoTermsAndTheDeviceLast) {
  Client k;
  account_client_start_code(k.c.get(), "a@b.c");
  k.next();
  k.answer(202, "{}");
  account_client_send_code(k.c.get(), "123456");
  EXPECT_EQ(k.next(), R"(POST /auth/code/verify {"email":"a@b.c","code":"123456","device":{"name":"Linux PC","platform":"linux"}})");
}

TEST(AccountClient, TermsRequiredHoldsTheCheckUntilTheyAreAccepted) {
  Client k;
  account_client_start_code(k.c.get(), "a@b.c");
  k.next();
  k.answer(202, "{}");
  account_client_send_code(k.c.get(), "123456");
  k.next();
  k.answer(403, R"({"error":{"code":"terms_required"}})");
  EXPECT_EQ(k.c->status, kAccountTerms);
  EXPECT_EQ(k.next(), "");
  // Accepting is enough to send the check again: the address and the code 123456 are still held,
  // so the person types nothing twice.
  account_client_accept_terms(k.c.get(), "2026-10", true);
  EXPECT_EQ(k.next(), R"(POST /auth/code/verify {"email":"a@b.c","code":"123456","terms":"2026-10","news":true,)"
                      R"("device":{"name":"Linux PC","platform":"linux"}})");
}

TEST(AccountClient, ErrorCodesComeFromTheAnswerElseFromTheStatus) {
  // An error code of 64 letters is dropped whole, not cut, and the status decides, giving refused.
  // The string must outlive cases, which keeps a pointer into it.
  const std::string tooLong = R"({"error":{"code":")" + std::string(64, 'x') + R"("}})";
  struct Case {
    int status;
    const char* body;
    const char* code;
  };
  // Status 0 stands for no answer at all. A body without a usable code falls back to the status:
  // 429 and 503 have names of their own, while 400 and 418 end in refused.
  const Case cases[] = {{429, "", "rate_limited"},   {418, "<html>", "refused"},       {503, "", "unavailable"},
                        {0, "", "offline"},          {404, "", "not_found"},           {401, "", "unauthorized"},
                        {400, R"({"error":{"code":"bad_email"}})", "bad_email"},
                        {400, R"({"error":{"code":""}})", "refused"},
                        {400, tooLong.c_str(), "refused"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Client k;
    account_client_start_code(k.c.get(), "a@b.c");
    k.next();
    k.answer(c.status, c.body);
    EXPECT_EQ(k.c->status, kAccountSignedOut) << "a refused code request leaves the sign-in";
    EXPECT_STREQ(k.c->errorCode, c.code);
  }
}

TEST(AccountClient, AKeptSessionRefreshesFirstAndOnlyThenAsksForTheAccount) {
  Client k;
  // Restoring brings just a refresh token. With no access token yet, the refresh has to come
  // first, and it goes without an Authorization header.
  account_client_restore(k.c.get(), "rt-9");
  EXPECT_EQ(k.c->status, kAccountRestoring);
  EXPECT_EQ(k.next(), R"(POST /auth/refresh {"refresh_token":"rt-9"})");
  EXPECT_EQ(header(k.c->request, "Authorization"), "<none>");
  k.answer(200, R"({"access_token":"at-2","access_expires_in":900,"device_id":"d1"})");
  EXPECT_EQ(k.c->status, kAccountSignedIn);
  EXPECT_STREQ(k.c->refreshToken, "rt-9") << "a refresh without a new token keeps the old one";
  EXPECT_EQ(k.c->sessionChanges, 0u);
  EXPECT_EQ(k.next(), "GET /me");
  k.answer(200, "{}");
  // An access token due in 59 s is refreshed first; in 61 s it is used.
  account_client_want_devices(k.c.get());
  // The token came at 1000 for 900 seconds, so it ends at 1900. At 1841 it has 59 seconds left,
  // too few, and the refresh overtakes the waiting devices request.
  k.now += 900 - 59;
  EXPECT_EQ(k.next(), R"(POST /auth/refresh {"refresh_token":"rt-9"})");
  // The other side of the margin: 61 seconds are enough, so the devices request goes out next
  // instead of another refresh. The new rt-10 replaces rt-9 and counts as a session change.
  k.answer(200, R"({"access_token":"at-3","access_expires_in":61,"refresh_token":"rt-10"})");
  EXPECT_STREQ(k.c->refreshToken, "rt-10");
  EXPECT_EQ(k.c->sessionChanges, 1u);
  EXPECT_EQ(k.next(), "GET /me/devices");
}

TEST(AccountClient, FailedRefreshesBackOffAndASuccessEndsTheBackOff) {
  Client k;
  account_client_restore(k.c.get(), "rt-1");
  // The wait doubles from 2 with each failure. After 256 it would be 512, so the ninth and later
  // waits stop at 300.
  const double waits[] = {2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
  for (double wait : waits) {
    SCOPED_TRACE(wait);
    ASSERT_EQ(k.next().rfind("POST /auth/refresh", 0), 0u);
    k.answer(0, "");
    EXPECT_EQ(k.c->retryAt, k.now + wait);
    k.now += wait - 0.5;
    EXPECT_EQ(k.next(), "") << "nothing goes out before the retry time";
    // Now the clock stands exactly at retryAt, and the next pass expects the request to go, so the
    // retry time itself counts as due.
    k.now += 0.5;
  }
  ASSERT_EQ(k.next().rfind("POST /auth/refresh", 0), 0u);
  k.answer(200, R"({"access_token":"at","access_expires_in":900})");
  EXPECT_EQ(k.c->failureCount, 0u);
  EXPECT_EQ(k.c->status, kAccountSignedIn);
  account_client_restore(k.c.get(), "rt-2");
  ASSERT_EQ(k.next().rfind("POST /auth/refresh", 0), 0u);
  k.answer(401, "");
  EXPECT_EQ(k.c->status, kAccountSignedOut) << "a refresh answered 401 ends the session";
}

TEST(AccountClient, AnAccessTokenRefusedOnceIsRefreshedAndTheRequestRepeatedTwiceEndsTheSession) {
  Client k;
  k.signIn();
  account_client_want_devices(k.c.get());
  EXPECT_EQ(k.next(), "GET /me/devices");
  k.answer(401, "");
  EXPECT_STREQ(k.c->accessToken, "");
  EXPECT_EQ(k.next().rfind("POST /auth/refresh", 0), 0u);
  k.answer(200, R"({"access_token":"at-2","access_expires_in":900})");
  EXPECT_EQ(k.next(), "GET /me/devices") << "the refused request goes again";
  k.answer(200, R"({"devices":[]})");
  // The success clears the count, so the refusals below start from zero. Otherwise the first of
  // them would already be the second and end the session.
  EXPECT_EQ(k.c->unauthorizedCount, 0u);
  account_client_want_account(k.c.get());
  k.next();
  k.answer(401, "");
  k.next();
  k.answer(200, R"({"access_token":"at-3","access_expires_in":900})");
  k.next();
  // Refused again with the token just fetched: another refresh would not help and could go round
  // for ever, so the session ends.
  k.answer(401, "");
  EXPECT_EQ(k.c->status, kAccountSignedOut);
  EXPECT_STREQ(k.c->refreshToken, "");
  EXPECT_STREQ(k.c->email, "robin@example.com") << "the address stays for the UI";
}

TEST(AccountClient, SessionRequestsGoInTheirOrderOnePerPollThenExtensions) {
  Client k;
  k.signIn();
  static Client* self = &k;
  // The four callbacks build a request, take its answer, requeue and reset. The builder returns
  // true each time, so this extension does not run out of work.
  AccountExtension row{&k,
                       [](void*, AccountClient* c, AccountRequest* r, uint8_t* sub) {
                         ++self->extensionBuilds;
                         account_request_begin(c, r, "GET", "/ext");
                         *sub = 5;
                         return true;
                       },
                       [](void*, AccountClient*, uint8_t, int, AccountJson, const char*) { ++self->extensionAnswers; },
                       [](void*, uint8_t) { ++self->extensionRequeues; },
                       [](void*) { ++self->extensionResets; }};
  // There are eight places, so the ninth add is refused. The same row fills all eight, which is
  // why one sign-out gives eight resets.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(account_client_add_extension(k.c.get(), row), i < 8);
  account_client_remove_device(k.c.get(), "a/b");
  account_client_set_news(k.c.get(), true);
  account_client_want_account(k.c.get());
  account_client_want_devices(k.c.get());
  const char* expected[] = {"DELETE /me/devices/a%2Fb", R"(PATCH /me {"news":true})", "GET /me", "GET /me/devices",
                            "GET /ext"};
  int lastId = 0;
  for (const char* line : expected) {
    EXPECT_EQ(k.next(), line);
    EXPECT_EQ(k.c->request.id, lastId == 0 ? k.c->request.id : lastId + 1) << "ids count up by one";
    lastId = k.c->request.id;
    k.answer(line[0] == 'D' ? 204 : 200, line[0] == 'D' ? "" : "{}");
  }
  EXPECT_EQ(k.extensionAnswers, 1);
  account_client_sign_out(k.c.get());
  EXPECT_EQ(k.next(), "POST /auth/sign-out");
  k.answer(0, "");
  EXPECT_EQ(k.c->status, kAccountSignedOut) << "a sign-out without an answer still ends the session";
  EXPECT_EQ(k.extensionResets, 8) << "every extension forgets its work";
}

TEST(AccountClient, DevicesAreKeptToThirtyTwoAndRemovingThisOneEndsTheSession) {
  Client k;
  k.signIn();
  std::string list = R"({"devices":[)";
  for (int i = 0; i < 40; ++i) list += std::string(i ? "," : "") + R"({"id":"d)" + std::to_string(i) + R"(","current":)" + (i == 1 ? "true" : "false") + "}";
  list += "]}";
  account_client_want_devices(k.c.get());
  k.next();
  k.answer(200, list);
  EXPECT_EQ(k.c->deviceCount, 32u);
  EXPECT_TRUE(k.c->devicesLoaded);
  account_client_remove_device(k.c.get(), "d5");
  k.next();
  // The entry is taken from the loaded list without a new fetch, and the later ones move up: d6
  // now stands at place 5.
  k.answer(404, "");
  EXPECT_EQ(k.c->deviceCount, 31u) << "a 404 counts as removed";
  EXPECT_STREQ(k.c->devices[5].id, "d6");
  account_client_remove_device(k.c.get(), "d1");
  k.next();
  k.answer(204, "");
  EXPECT_EQ(k.c->status, kAccountSignedOut) << "this device signed out ends the session here";
}

TEST(AccountClient, SigningOutWhileRestoringEndsAtOnceAndStaleAnswersAreIgnored) {
  Client k;
  account_client_restore(k.c.get(), "rt-1");
  // Before the first refresh there is no access token to sign out with, so the client drops the
  // session by itself. Losing rt-1 counts as a session change.
  account_client_sign_out(k.c.get());
  EXPECT_EQ(k.next(), "") << "no request: the session ends at once";
  EXPECT_EQ(k.c->status, kAccountSignedOut);
  EXPECT_EQ(k.c->sessionChanges, 1u);
  account_client_start_code(k.c.get(), "a@b.c");
  k.next();
  const uint32_t before = k.c->revision;
  // A 202 with the right id would move on to the code step. With the wrong id even inFlight stays,
  // so the real answer can still arrive.
  account_client_on_answer(k.c.get(), k.c->request.id + 7, 202, "{}", 2, k.now);
  EXPECT_EQ(k.c->revision, before) << "an answer with another id changes nothing";
  EXPECT_TRUE(k.c->inFlight);
}

TEST(AccountClient, AnswerTextsLongerThanTheirFieldsAreCut) {
  Client k;
  k.signIn();
  account_client_want_account(k.c.get());
  k.next();
  // The address of 300 letters is cut to 255. The deletion object being there sets
  // deletionPending, and its closed member sets deletionClosed apart from that. Of the methods
  // just google is listed, so Apple stays false.
  k.answer(200, R"({"email":")" + std::string(300, 'e') + R"(","deletion":{"closed":true,"purge_after":"2026-12-01T10:00:00Z"},"methods":["google"]})");
  EXPECT_EQ(std::string(k.c->account.email), std::string(255, 'e'));
  EXPECT_TRUE(k.c->account.deletionPending);
  EXPECT_TRUE(k.c->account.deletionClosed);
  EXPECT_TRUE(k.c->account.signInGoogle);
  EXPECT_FALSE(k.c->account.signInApple);
  EXPECT_STREQ(k.c->account.purgeAfter, "2026-12-01T10:00:00Z");
}

}  // namespace
