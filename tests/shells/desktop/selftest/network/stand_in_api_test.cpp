// The stand-in account service as its clients meet it over real TCP on
// 127.0.0.1: the answer's form, the token check in front of the routes, the
// request's bounds, sign-in and its tokens, the account, its deletion and
// its devices, the publications list, the uploads and their multipart forms
// (publishing, replacing, 7-day links), its mail log; and the reading of a
// mail log for the newest code.
#include <gtest/gtest.h>

#include <string>

#include "shells/desktop/selftest/network/account_self_test.h"
#include "shells/desktop/selftest/network/stand_in_api.h"
#include "shells/platform/services/tcp_loopback.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell::standin {
namespace {

// Sends the bytes and reads until the server closes; "" when nothing came.
std::string raw(const ApiServer& server, const std::string& request) {
  // A failed connection gives a marker text instead of "", so a test that expects "" for a dropped
  // request can't pass merely because nothing was listening.
  const int fd = tcpConnectLoopback(uint16_t(server.port), 2000);
  if (fd < 0) return "<no connection>";
  tcpSendAll(fd, request.data(), request.size());
  std::string answer;
  char buffer[4096];
  // One receive may hold just a part of the answer, so the pieces are joined until the server
  // closes, an error comes or a wait brings nothing. No length has to be parsed here, because the
  // server closes after its one answer, as its Connection: close header says.
  while (tcpWaitReadable(fd, 5000) > 0) {
    const long n = tcpReceive(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    answer.append(buffer, size_t(n));
  }
  tcpClose(fd);
  return answer;
}

// An empty token leaves the Authorization header out altogether, which is how the tests speak as
// someone signed out.
std::string request(const std::string& method, const std::string& target, const std::string& body = "",
                    const std::string& token = "") {
  std::string r = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!token.empty()) r += "Authorization: Bearer " + token + "\r\n";
  // A POST or DELETE without a body still states a length of 0; a GET states one only if it
  // carries a body.
  if (!body.empty() || method != "GET") r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return r + "\r\n" + body;
}

// Four bytes are skipped for the blank line itself. Text without one, such as "" or the marker of
// a failed connection, counts as having no body.
std::string bodyOf(const std::string& answer) {
  const size_t blank = answer.find("\r\n\r\n");
  return blank == std::string::npos ? "" : answer.substr(blank + 4);
}

// In "HTTP/1.1 202 X" the version and its space take nine characters, so the three digits start at
// index 9. An answer of 12 characters or fewer gives 0, which no test expects as a status.
int statusOf(const std::string& answer) { return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0; }

// GoogleTest builds a new fixture for each test, so every test has a server of its own whose
// counters start afresh. The literal "at-1", "rt-1" and "p1" in the tests rest on that. If start()
// fails, the ASSERT in SetUp keeps the test's body from running.
struct StandIn : ::testing::Test {
  ApiServer server;
  void SetUp() override { ASSERT_TRUE(server.start()); }
  std::string send(const std::string& method, const std::string& target, const std::string& body = "",
                   const std::string& token = "") {
    return raw(server, request(method, target, body, token));
  }
  // Works without asking for a code first. Each successful call issues the next token pair, so a
  // test that signs in twice must use the later token the second time.
  std::string signIn() {
    return bodyOf(send("POST", "/v1/auth/code/verify", R"({"email":"robin@example.com","code":"480317"})"));
  }
};

TEST_F(StandIn, EveryAnswerHasItsThreeHeadersAndTheReasonX) {
  // The whole answer is compared, so the order and spelling of the headers count too. The length
  // 18 is the byte count of {"expires_in":600}.
  const std::string answer = send("POST", "/v1/auth/code", R"({"email":"robin@example.com"})");
  EXPECT_EQ(answer,
            "HTTP/1.1 202 X\r\nContent-Type: application/json\r\nContent-Length: 18\r\nConnection: close\r\n\r\n"
            "{\"expires_in\":600}");
  // This first sign-in issues at-1, the token that the sign-out below sends.
  signIn();
  EXPECT_EQ(send("POST", "/v1/auth/sign-out", "", "at-1"),
            "HTTP/1.1 204 X\r\nContent-Type: application/json\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(server.port) + "/v1");
}

TEST_F(StandIn, NoTokenIsAnsweredUnauthorizedBeforeAnyRouteOrUnknownPath) {
  // With at-1 made valid first, the lower-case "bearer at-1" below can only fail for the spelling
  // of its scheme, not for an unknown token.
  signIn();
  const std::string unauthorized = R"({"error":{"code":"unauthorized","message":""}})";
  for (const char* auth : {"", "Authorization: Bearer \r\n", "Authorization: bearer at-1\r\n"}) {
    SCOPED_TRACE(auth);
    for (const char* target : {"/v1/me", "/v1/me/devices", "/v1/nowhere"}) {
      // Written by hand, because request() drops the header for an empty token and spells the
      // scheme one way. With an empty auth the last line break directly follows the request line
      // and ends the head.
      const std::string answer =
          raw(server, std::string("GET ") + target + " HTTP/1.1\r\n" + auth + "\r\n");
      EXPECT_EQ(statusOf(answer), 401);
      EXPECT_EQ(bodyOf(answer), unauthorized);
    }
  }
  // The same unknown path now gives 404: the token is checked first, the route after it.
  const std::string unknown = send("GET", "/v1/nowhere", "", "at-1");
  EXPECT_EQ(statusOf(unknown), 404);
  EXPECT_EQ(bodyOf(unknown), R"({"error":{"code":"not_found","message":""}})");
  EXPECT_EQ(statusOf(send("PUT", "/v1/me", "", "at-1")), 404) << "a known path with another method";
}

TEST_F(StandIn, HeadersAreReadWhateverTheirNamesCaseAndBodiesOnlyByTheirLength) {
  // Mixes the case of the names, puts three spaces before one value and a tab before another, and
  // sends a body without stating its length.
  raw(server, "POST /v1/auth/code HTTP/1.1\r\nX-KELTO-LANGUAGE:   fr\r\nx-Kelto-Client:\tlinux/1\r\n"
              "Content-Type: application/json\r\n\r\nignored");
  {
    // The server answers on another thread than the test's, so its fields are read under its lock.
    // The block gives the lock back before the next request, which the server may need it for.
    std::lock_guard<std::mutex> guard(server.lock);
    EXPECT_EQ(server.lastLanguage, "fr");
    EXPECT_EQ(server.lastClient, "\tlinux/1") << "only spaces are taken off";
    EXPECT_EQ(server.lastContentType, "application/json");
    EXPECT_EQ(server.lastAuthorization, "");
  }
  // The code is the right one, yet no account comes of it, since a body without a stated length is
  // never read.
  raw(server, "POST /v1/auth/code/verify HTTP/1.1\r\n\r\n{\"code\":\"480317\"}");
  {
    std::lock_guard<std::mutex> guard(server.lock);
    EXPECT_EQ(server.lastVerifyBody, "") << "no Content-Length: no body";
    EXPECT_FALSE(server.accountExists);
  }
  // saw() wants the whole log entry: "POST /v1/auth" is the beginning of a logged one and still
  // isn't found.
  EXPECT_TRUE(server.saw("POST /v1/auth/code"));
  EXPECT_FALSE(server.saw("POST /v1/auth"));
}

TEST_F(StandIn, ARequestBeyondItsBoundsOrASecondOneOnAConnectionGetsNoAnswer) {
  // The first request is too long and never ends its head; the second ends it, but its first line
  // can't be split into method and target. Getting "" and not the marker of raw() shows that the
  // connection itself was made.
  EXPECT_EQ(raw(server, std::string(70000, 'a')), "");
  EXPECT_EQ(raw(server, "NOSPACES\r\n\r\n"), "");
  // Both requests go out in one piece. The first states a length of 2 for its "{}", so the second
  // begins exactly where that body ends.
  const std::string two = request("POST", "/v1/auth/code", "{}") + request("POST", "/v1/auth/refresh", "{}");
  const std::string answer = raw(server, two);
  EXPECT_EQ(statusOf(answer), 202);
  // The search starts at 5 to pass over the answer's own "HTTP/1.1" at position 0; another find
  // would be a second answer.
  EXPECT_EQ(answer.find("HTTP/1.1", 5), std::string::npos);
  std::lock_guard<std::mutex> guard(server.lock);
  // A single entry means that neither the second request nor the two malformed ones above were
  // logged.
  EXPECT_EQ(server.requestLog, std::vector<std::string>{"POST /v1/auth/code"});
}

TEST_F(StandIn, OneCodeSignsInAndEachRefreshTokenWorksOnce) {
  // The refused attempt uses up nothing: the sign-in after it still makes a new account and gets
  // at-1.
  EXPECT_EQ(statusOf(send("POST", "/v1/auth/code/verify", R"({"code":480317})")), 400) << "only a string is a code";
  const std::string first = signIn();
  EXPECT_NE(first.find("\"new_account\":true,\"access_token\":\"at-1\",\"access_expires_in\":900,\"refresh_token\":\"rt-1\""),
            std::string::npos)
      << first;
  // Refreshing spends rt-1 and hands out pair 2; sending rt-1 again is refused with 401.
  const std::string refreshed = bodyOf(send("POST", "/v1/auth/refresh", R"({"refresh_token":"rt-1"})"));
  EXPECT_EQ(refreshed, R"({"device_id":"device-here","access_token":"at-2","access_expires_in":900,"refresh_token":"rt-2"})");
  EXPECT_EQ(statusOf(send("POST", "/v1/auth/refresh", R"({"refresh_token":"rt-1"})")), 401);
  EXPECT_EQ(statusOf(send("GET", "/v1/me", "", "at-1")), 200) << "the old access token still opens";
  send("POST", "/v1/auth/sign-out", "", "at-1");
  // The account outlives the sign-out, so it isn't new any more. Token numbers run on across
  // sign-ins and refreshes: at-1 from the first sign-in, at-2 from the refresh, at-3 here; the
  // refused refresh took no number.
  EXPECT_NE(signIn().find("\"new_account\":false,\"access_token\":\"at-3\""), std::string::npos);
}

TEST_F(StandIn, TheAccountItsNewsItsDeletionAndItsDevices) {
  signIn();
  EXPECT_EQ(bodyOf(send("GET", "/v1/me", "", "at-1")),
            R"({"id":"account-1","email":"robin@example.com","display_name":null,"handle":null,"methods":["email"],)"
            R"("deletion":null,"news":false,"terms_version":"2026-10","beta":false})");
  EXPECT_NE(bodyOf(send("PATCH", "/v1/me", R"({"news":true})", "at-1")).find("\"news\":true"), std::string::npos);
  // Only the compact spelling turns news on. The same value with a space after the colon sets it
  // to false, so bodies for this route must be written without that space.
  EXPECT_NE(bodyOf(send("PATCH", "/v1/me", R"({"news": true})", "at-1")).find("\"news\":false"), std::string::npos);
  EXPECT_EQ(statusOf(send("DELETE", "/v1/me/devices/device-ipad", "", "at-1")), 204);
  const std::string devices = bodyOf(send("GET", "/v1/me/devices", "", "at-1"));
  EXPECT_EQ(devices.find("device-ipad"), std::string::npos);
  // If device-here were missing, find would give npos, the largest value, and the comparison would
  // fail.
  EXPECT_LT(devices.find("device-here"), devices.find("device-chrome"));
  EXPECT_NE(devices.find(R"("name":"Linux PC","platform":"linux")"), std::string::npos);
  // Deleting ends the session at once, so at-1 gets 401 afterwards. The account itself is still
  // there during the waiting time: signing in again gives at-2, and the account then shows its
  // pending deletion with the same purge date.
  EXPECT_EQ(bodyOf(send("DELETE", "/v1/me", "", "at-1")), R"({"purge_after":"2026-12-01T10:00:00Z"})");
  EXPECT_EQ(statusOf(send("GET", "/v1/me", "", "at-1")), 401);
  signIn();
  EXPECT_NE(bodyOf(send("GET", "/v1/me", "", "at-2"))
                .find(R"("deletion":{"requested_at":"2026-11-01T10:00:00Z","purge_after":"2026-12-01T10:00:00Z","closed":false})"),
            std::string::npos);
}

TEST_F(StandIn, PublicationsAreMadeOnceListedAndWithdrawnStayListed) {
  signIn();
  EXPECT_EQ(bodyOf(send("GET", "/v1/me/publications", "", "at-1")), R"({"publications":[],"cap":50,"counted":0})");
  // Put straight into the server's list, so this test needs no upload. The listing builds the
  // address from the slug.
  Publication p;
  p.id = "p1";
  p.slug = "cave-jump-k3f1";
  p.title = "Cave";
  server.publications.push_back(p);
  const std::string listed = bodyOf(send("GET", "/v1/me/publications", "", "at-1"));
  EXPECT_NE(listed.find(R"("url":"https://play.kelto.app/cave-jump-k3f1")"), std::string::npos);
  EXPECT_NE(listed.find(R"("state":"live","pending":false)"), std::string::npos) << listed;
  EXPECT_NE(listed.find("\"counted\":1"), std::string::npos);
  EXPECT_EQ(statusOf(send("POST", "/v1/publications/p1/withdraw", "", "at-1")), 204);
  // Withdrawing takes the publication out of the count, which falls from 1 to 0.
  EXPECT_NE(bodyOf(send("GET", "/v1/me/publications", "", "at-1")).find("\"counted\":0"), std::string::npos);
  // The path without /withdraw has no POST route, and p9 is an ID that was never made; both end in
  // 404.
  EXPECT_EQ(statusOf(send("POST", "/v1/publications/p1", "", "at-1")), 404);
  EXPECT_EQ(statusOf(send("PATCH", "/v1/publications/p9", R"({"title":"x"})", "at-1")), 404);
}

TEST_F(StandIn, AMailLogHoldsTheCodeAsALiveServicesLogDoes) {
  klu::testing::TempDir dir;
  {
    // The server is already running when the path is set, hence the lock.
    std::lock_guard<std::mutex> guard(server.lock);
    server.mailLog = dir.path() + "/mail.log";
  }
  send("POST", "/v1/auth/code", R"({"email":"robin@example.com"})");
  size_t count = 0;
  EXPECT_EQ(mailedCode(dir.path() + "/mail.log", "robin@example.com", 0, &count), "480317");
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(mailedCode(dir.path() + "/mail.log", "someone@example.com", 0, &count), "");
}

TEST(MailedCode, FindsTheNewestCodeForTheAddressOnly) {
  klu::testing::TempDir dir;
  // Five lines that differ in address, order and digits: one goes to someone else, one holds a
  // digit too few, and the last is the newest. Two of them count for the address asked for.
  const std::string log = dir.write("mail.log",
                                    "to other@example.com: 111111 is your Kelto code\n"
                                    "222222 is your Kelto code, robin@example.com\n"
                                    "to robin@example.com: 123 456 is your Kelto code\n"
                                    "to robin@example.com: 12345 is your Kelto code\n"
                                    "to robin@example.com: 654321 is your Kelto code\n");
  size_t count = 0;
  EXPECT_EQ(mailedCode(log, "robin@example.com", 0, &count), "654321");
  EXPECT_EQ(count, 2u);
  // The third argument is the number of codes already seen. With two in the log, 1 leaves a new
  // one to return and 2 leaves none. The count may be null when the caller doesn't want it.
  EXPECT_EQ(mailedCode(log, "robin@example.com", 1, nullptr), "654321");
  EXPECT_EQ(mailedCode(log, "robin@example.com", 2, nullptr), "") << "no code beyond those already seen";
  // A log that doesn't exist reads as one without codes, and the count is set back from 2 to 0.
  EXPECT_EQ(mailedCode(dir.path() + "/none.log", "robin@example.com", 0, &count), "");
  EXPECT_EQ(count, 0u);
}

}  // namespace
}  // namespace klshell::standin

namespace klshell::standin {
namespace {

// A package of the project with that ID, as the client uploads it.
std::string packageOf(const std::string& projectId) {
  KLUGame* game = klu_game_create();
  // The settings hold nothing but the ID. An empty projectId makes the package without an ID that
  // the form reader has to refuse.
  const std::string settings = R"({"meta":{"projectID":")" + projectId + R"("}})";
  klu_game_set_file(game, "settings.keltoproj", reinterpret_cast<const uint8_t*>(settings.data()), int(settings.size()));
  klu_game_set_file(game, "main.py", reinterpret_cast<const uint8_t*>("pass\n"), 5);
  int length = 0;
  const uint8_t* zip = klu_game_archive(game, &length);
  // The bytes are copied before the game is destroyed, since zip comes from the game and is not to
  // be used after it. The explicit length keeps zero bytes inside the archive.
  std::string bytes(reinterpret_cast<const char*>(zip), size_t(length));
  klu_game_destroy(game);
  return bytes;
}

// Expects fields as field() makes them, each opening with its own delimiter and ending in a line
// break, so they can simply be joined in front of the package. With "" the form holds the package
// alone. The final delimiter carries two extra hyphens, which mark the end of the form.
std::string form(const std::string& boundary, const std::string& fields, const std::string& package) {
  return fields + "--" + boundary + "\r\nContent-Disposition: form-data; name=\"kelto\"; filename=\"game.kelto\"\r\n" +
         "Content-Type: application/octet-stream\r\n\r\n" + package + "\r\n--" + boundary + "--\r\n";
}

// The line break after the value belongs to the next delimiter, not to the value, so a part must
// always be followed by another or by form().
std::string field(const std::string& boundary, const std::string& name, const std::string& value) {
  return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

// The boundary in the header has to be the one the body was built with; the default fits the forms
// made with "b0". An empty token sends no Authorization header.
std::string upload(const ApiServer& server, const std::string& method, const std::string& target,
                   const std::string& body, const std::string& token, const std::string& boundary = "b0") {
  std::string r = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=" +
                  boundary + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  if (!token.empty()) r += "Authorization: Bearer " + token + "\r\n";
  return raw(server, r + "\r\n" + body);
}

TEST(UploadForm, ReadsFieldsAndThePackagesProjectAndRefusesABrokenForm) {
  const std::string package = packageOf("p-cats");
  // The first title contains a line break, which must not be taken for the end of its part: only a
  // line break followed by the delimiter is one.
  const std::string body = form("b0", field("b0", "title", "Cats\r\nTwo lines") + field("b0", "title", "Cats"), package);
  UploadForm f = readUploadForm("multipart/form-data; boundary=b0", body);
  EXPECT_TRUE(f.ok);
  EXPECT_EQ(f.projectId, "p-cats");
  EXPECT_EQ(f.fields["title"], "Cats") << "a later part of the same name wins";
  EXPECT_EQ(f.package, package);
  // The header is read literally: quotes around the boundary, or a missing space before it, make
  // the form fail.
  EXPECT_FALSE(readUploadForm("multipart/form-data; boundary=\"b0\"", body).ok) << "quotes are part of the boundary";
  EXPECT_FALSE(readUploadForm("multipart/form-data;boundary=b0", body).ok);
  // Cutting four bytes removes the closing hyphens and line break, leaving "--b0" without its end
  // mark.
  EXPECT_FALSE(readUploadForm("multipart/form-data; boundary=b0", body.substr(0, body.size() - 4)).ok);
  EXPECT_FALSE(readUploadForm("multipart/form-data; boundary=b0", form("b0", "", packageOf(""))).ok)
      << "a package without a project ID";
}

TEST_F(StandIn, PublishingReplacingAndLinksReadTheirUploads) {
  const std::string token = jsonStringField(signIn(), "access_token");
  const std::string cats = packageOf("p-cats");
  EXPECT_EQ(statusOf(upload(server, "POST", "/v1/publications", form("b0", "", cats), token)), 400)
      << "no title: title_invalid";
  // The refused upload above took no ID, so this one becomes p1.
  const std::string made = upload(server, "POST", "/v1/publications", form("b0", field("b0", "title", "Cats"), cats), token);
  EXPECT_EQ(statusOf(made), 201);
  EXPECT_EQ(jsonStringField(bodyOf(made), "id"), "p1");
  EXPECT_EQ(jsonStringField(bodyOf(made), "url"), "https://play.kelto.app/cave-jump-k3f1");
  EXPECT_EQ(jsonStringField(bodyOf(made), "state"), "rendering");
  // Sent for its effect, with the answer dropped: p1 was "rendering" when made and has to be live
  // before the replacement below.
  send("GET", "/v1/me/publications", "", token);
  // A replacement must come from the same project as the page. No title is needed this time, as
  // the accepted one below shows.
  const std::string other = upload(server, "PUT", "/v1/publications/p1", form("b0", "", packageOf("p-dogs")), token);
  EXPECT_EQ(statusOf(other), 400);
  EXPECT_NE(bodyOf(other).find("project_mismatch"), std::string::npos);
  const std::string again = upload(server, "PUT", "/v1/publications/p1", form("b0", "", cats), token);
  EXPECT_EQ(statusOf(again), 200);
  EXPECT_EQ(jsonStringField(bodyOf(again), "state"), "live") << "a live page stays live while its upload is drawn";
  {
    std::lock_guard<std::mutex> guard(server.lock);
    // Two uploads are counted, the first publishing and the accepted replacement; the one from the
    // other project is not. The ASSERT guards the index in the next line.
    ASSERT_EQ(server.publications.size(), 1u);
    EXPECT_EQ(server.publications[0].uploadCount, 2);
  }
  const std::string link = upload(server, "POST", "/v1/links", form("b0", "", cats), "");
  EXPECT_EQ(statusOf(link), 201) << "a link needs no account";
  EXPECT_EQ(jsonStringField(bodyOf(link), "id"), "l1");
  EXPECT_EQ(jsonStringField(bodyOf(link), "url"), "https://play.kelto.app/l/k3f9x7q2");
  // The header names a boundary, but the body has no delimiter at all, so the form can't be read.
  EXPECT_EQ(statusOf(upload(server, "POST", "/v1/links", "garbage", "")), 400);
}

}  // namespace
}  // namespace klshell::standin
