// The publishing client as the shell meets it through klu_account_*: a
// project published as a multipart upload handed over in place of the
// request's body, the answer's publication and its published page, the
// open project's state (being made, live, changed since), an upload that
// turns into an update, a 401 that sends the same bytes again, and the
// refusals; then 7-day links made without an account.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/c_interface/game/game_handle.h"
#include "ui/account/account_surface.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/account/klu_age.h"
#include "ui/publish/publish_client.h"

namespace {

namespace publish = klu::publish;

constexpr const char* kSignIn =
    R"({"account":{"email":"robin@example.com"},"device_id":"here","access_token":"at-1",)"
    R"("access_expires_in":900,"refresh_token":"rt-1"})";
// The spaces around the identifier are deliberate: the client has to trim them, as the answers and
// the record use "p-cats".
constexpr const char* kSettings = R"({"meta":{"projectID":" p-cats "},"title":"Space Cats"})";

// The arguments go into the JSON as they are, without escaping, so pass plain words without quotes
// or backslashes.
std::string publicationJson(const std::string& state, bool pending, const std::string& project = "p-cats") {
  return R"({"id":"pub1","slug":"space-cats-x1","url":"https://play.kelto.app/space-cats-x1/","title":"Space Cats",)"
         R"("project_id":")" + project + R"(","state":")" + state + R"(","pending":)" + (pending ? "true" : "false") +
         R"(,"published_at":"2026-11-01T10:00:00Z"})";
}

// Plays the shell's part: next() takes the request that is due, answer() replies to it, and now is
// a clock that moves when a test moves it. The account client behind the C functions is one for
// the whole process, which is why it is reset on both sides of a test.
struct Publishing : ::testing::Test {
  double now = 100;
  KLUAccountRequest last{};
  capi_test::Game game;

  void SetUp() override {
    klu_account_reset();
    klu_age_reset();
    klu_account_configure("https://api.example/v1", "Linux PC", "linux", "linux/1 (2)");
    klu_age_declare(1);
    game.put("settings.keltoproj", kSettings);
    game.put("main.py", "def update():\n    pass\n");
    game.put("hero.png", "not really a picture");
  }
  void TearDown() override {
    klu_account_reset();
    klu_age_reset();
  }
  klu::game::Session* session() { return &game.session(); }
  std::string next() {
    if (!klu_account_next_request(now, &last)) return "";
    return std::string(last.method) + " " + std::string(last.url).substr(22);
  }
  // Built with the length, because the package is binary and may hold zero bytes.
  std::string body() const { return std::string(last.body, size_t(last.bodyLength)); }
  std::string header(const char* name) const {
    for (int i = 0; i < last.headerCount; ++i)
      if (std::string(last.headers[i].name) == name) return last.headers[i].value;
    // Differs from an empty value, so a test can tell a header that was not sent.
    return "<none>";
  }
  void answer(int status, const std::string& text = "") {
    // Answers the request in last, so each next() has to be answered before another one is taken.
    klu_account_on_response(last.id, status, text.data(), int(text.size()), now);
  }
  // Goes through the whole exchange: a code is asked for, checked and turned into tokens, and then
  // the account is read. A failed assertion leaves this helper but not the test that called it.
  void signIn() {
    ASSERT_EQ(klu_account_request_code("robin@example.com", 0), 1);
    ASSERT_EQ(next(), "POST /auth/code");
    answer(202, "{}");
    ASSERT_EQ(klu_account_verify_code("480317"), 1);
    next();
    answer(200, kSignIn);
    ASSERT_EQ(next(), "GET /me");
    answer(200, R"({"email":"robin@example.com"})");
  }
  void listAnswer(const std::string& publications) {
    ASSERT_EQ(next(), "GET /me/publications");
    answer(200, R"({"publications":[)" + publications + R"(],"cap":50,"counted":1})");
  }
};

TEST_F(Publishing, APublicationIsAMultipartUploadAndItsAnswerBecomesThePublishedPage) {
  signIn();
  ASSERT_TRUE(publish::requestList());
  listAnswer("");
  // An answered list without this project gives state 2. Before any list has come the state is 1,
  // as in the failed upload below.
  EXPECT_EQ(publish::currentPublication(session()).state, 2);
  publish::PublishDetails details;
  details.title = "Space Cats";
  details.visibility = "link";
  details.showCode = 1;
  details.allowOpen = 0;
  ASSERT_TRUE(publish::publishProject(session(), &details));
  EXPECT_TRUE(publish::busy());
  EXPECT_EQ(publish::currentPublication(session()).state, 3) << "being published while its upload is out";
  EXPECT_FALSE(publish::publishProject(session(), &details)) << "one job at a time";
  ASSERT_EQ(next(), "POST /publications");
  const std::string type = header("Content-Type");
  ASSERT_EQ(type.rfind("multipart/form-data; boundary=kelto-", 0), 0u) << type;
  // The 30 characters cut off are "multipart/form-data; boundary=". The boundary left over happens
  // to be 30 long as well.
  const std::string boundary = type.substr(30);
  EXPECT_EQ(boundary.size(), 30u);
  const std::string sent = body();
  // The fields come in a fixed order and the package last. "PK" is how a zip archive begins, so
  // the head ends just where the game's bytes start.
  const std::string expectedHead = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nSpace Cats\r\n" +
                                   "--" + boundary + "\r\nContent-Disposition: form-data; name=\"visibility\"\r\n\r\nlink\r\n" +
                                   "--" + boundary + "\r\nContent-Disposition: form-data; name=\"show_code\"\r\n\r\ntrue\r\n" +
                                   "--" + boundary + "\r\nContent-Disposition: form-data; name=\"allow_open\"\r\n\r\nfalse\r\n" +
                                   "--" + boundary + "\r\nContent-Disposition: form-data; name=\"runtime_version\"\r\n\r\n26.7\r\n" +
                                   "--" + boundary + "\r\nContent-Disposition: form-data; name=\"kelto\"; filename=\"game.kelto\"\r\n" +
                                   "Content-Type: application/octet-stream\r\n\r\nPK";
  EXPECT_EQ(sent.substr(0, expectedHead.size()), expectedHead);
  // The closing line is the boundary with eight more characters: a line break and two dashes
  // before it, two dashes and a line break after it.
  EXPECT_EQ(sent.substr(sent.size() - boundary.size() - 8), "\r\n--" + boundary + "--\r\n");
  answer(201, publicationJson("rendering", true));
  EXPECT_FALSE(publish::busy());
  publish::ProjectPublication p = publish::currentPublication(session());
  EXPECT_EQ(p.state, 3) << "the site is still making the page";
  EXPECT_TRUE(p.found);
  // The record keeps the text of the scripts as they were published. Later states are found by
  // comparing the open project with it, without asking the server.
  const std::string record = klu_share_record_json();
  EXPECT_NE(record.find(R"("page":"pub1","project":"p-cats")"), std::string::npos) << record;
  EXPECT_NE(record.find(R"("main.py":"def update():\n    pass\n")"), std::string::npos) << record;
  EXPECT_EQ(record.find("settings.keltoproj"), std::string::npos) << "untracked files are not listed";
  EXPECT_EQ(next(), "") << "the first poll waits 3 seconds";
  // The clock moves by exactly the wait, so a poll that is due at its third second has to come out
  // now.
  now += 3;
  listAnswer(publicationJson("live", false));
  p = publish::currentPublication(session());
  EXPECT_EQ(p.state, 4);
  EXPECT_TRUE(p.compared);
  // An empty list of changes means something only together with compared, which says that a record
  // was there to compare with.
  EXPECT_TRUE(p.changes.empty());
  game.put("main.py", "def update():\n    jump()\n    pass\n");
  p = publish::currentPublication(session());
  EXPECT_EQ(p.state, 5);
  ASSERT_EQ(p.changes.size(), 1u);
  // One line was put in and none taken out. The second sign is the real minus character, not a
  // hyphen.
  EXPECT_EQ(publish::changeLine(p.changes[0]), "main.py  +1 \u22120");
}

TEST_F(Publishing, ACreateAnsweredAlreadyPublishedGoesOutAgainAsAnUpdate) {
  signIn();
  ASSERT_TRUE(publish::publishProject(session(), nullptr));
  ASSERT_EQ(next(), "POST /publications");
  const std::string first = body();
  EXPECT_EQ(first.find("name=\"title\""), std::string::npos) << "no details, no title";
  // The slash in the id is there to be escaped. Sent as it is, it would split the address into one
  // more path segment.
  answer(409, R"({"error":{"code":"already_published","details":{"id":"p/1"}}})");
  EXPECT_TRUE(publish::busy());
  ASSERT_EQ(next(), "PUT /publications/p%2F1");
  // The package is kept until a final answer, so the update and the repeat after the refresh send
  // the same bytes. Building it again could pick up edits made in the meantime.
  EXPECT_EQ(body(), first) << "the same package";
  answer(401, R"({"error":{"code":"unauthorized"}})");
  // The refresh goes between the refused upload and its repeat, because the repeat needs the new
  // access token.
  ASSERT_EQ(next(), "POST /auth/refresh");
  answer(200, R"({"access_token":"at-2","access_expires_in":900,"refresh_token":"rt-2"})");
  ASSERT_EQ(next(), "PUT /publications/p%2F1") << "after the refresh the upload is sent again";
  EXPECT_EQ(body(), first);
  answer(200, publicationJson("live", false));
  EXPECT_FALSE(publish::busy());
  // Here the list is asked for at once. After the create that was still being rendered, the first
  // test sees nothing until 3 seconds have passed.
  EXPECT_EQ(next(), "GET /me/publications");
}

TEST_F(Publishing, RefusalsLeaveNothingQueued) {
  signIn();
  // A blank identifier in meta counts as given and is trimmed to nothing, so the outer "top" is
  // not used. The empty one further down counts as missing and does fall back to "top".
  game.put("settings.keltoproj", R"({"meta":{"projectID":"  "},"projectID":"top"})");
  EXPECT_FALSE(publish::publishProject(session(), nullptr));
  EXPECT_STREQ(publish::lastMessage(), "project_invalid");
  EXPECT_EQ(publish::projectIdOf(session()), "");
  game.put("settings.keltoproj", R"({"meta":{"projectID":""},"projectID":"top"})");
  EXPECT_EQ(publish::projectIdOf(session()), "top");
  game.put("settings.keltoproj", kSettings);
  ASSERT_TRUE(publish::requestList());
  listAnswer(publicationJson("taken_down", false));
  EXPECT_EQ(publish::currentPublication(session()).state, 7);
  // Refused before anything is queued: the client stays free and no request comes out.
  EXPECT_FALSE(publish::updatePublication(session(), nullptr));
  EXPECT_FALSE(publish::busy());
  EXPECT_EQ(next(), "");
}

TEST_F(Publishing, AFailedUploadShowsItsCodeOnThatProjectOnly) {
  signIn();
  ASSERT_TRUE(publish::publishProject(session(), nullptr));
  next();
  // The answer has no body, so the code has to come from the status alone.
  answer(413);
  publish::ProjectPublication p = publish::currentPublication(session());
  EXPECT_EQ(p.error, "too_large");
  EXPECT_EQ(p.state, 1);
  // The second project has another identifier and must not show the first one's failure.
  capi_test::Game other;
  other.put("settings.keltoproj", R"({"meta":{"projectID":"other"}})");
  EXPECT_EQ(publish::currentPublication(&other.session()).error, "");
}

TEST_F(Publishing, ALinkIsMadeWithoutAnAccountAndKeptInTheRecord) {
  // The states met in this test are 1 without a link, 2 under way, 3 ready, 4 ended, 5 failed and
  // 0 when signed in. The second argument is the time that the expiry is compared with.
  EXPECT_EQ(publish::linkState(session(), 0, nullptr), 1);
  ASSERT_TRUE(publish::makeLink(session()));
  EXPECT_FALSE(publish::makeLink(session())) << "one link under way at a time";
  EXPECT_EQ(publish::linkState(session(), 0, nullptr), 2);
  ASSERT_EQ(next(), "POST /links");
  EXPECT_EQ(header("Authorization"), "<none>");
  EXPECT_EQ(header("Content-Type").rfind("multipart/form-data; boundary=kelto-", 0), 0u);
  const std::string sent = body();
  EXPECT_NE(sent.find("name=\"runtime_version\"\r\n\r\n26.7\r\n"), std::string::npos);
  EXPECT_EQ(sent.find("name=\"title\""), std::string::npos);
  KLUAccountRequest other{};
  EXPECT_EQ(klu_account_next_request(now, &other), 0) << "nothing else while the upload is out";
  answer(201, R"({"url":"https://play.kelto.app/s/0123456789ab/","expires_at":"2026-11-08T10:00:00Z"})");
  const publish::ShareLink* link = nullptr;
  const int64_t expiry = publish::parseTimestamp("2026-11-08T10:00:00Z");
  // One second before the expiry the link still counts, and at the expiry itself it has ended.
  EXPECT_EQ(publish::linkState(session(), expiry - 1, &link), 3);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->url, "https://play.kelto.app/s/0123456789ab/");
  EXPECT_EQ(publish::linkState(session(), expiry, &link), 4) << "a link whose expiry is now has ended";
  EXPECT_NE(std::string(klu_share_record_json()).find(R"("links":[{"project":"p-cats")"), std::string::npos);
  // An older link doesn't stand in the way of a new one. What blocks is a link still under way, or
  // being signed in.
  ASSERT_TRUE(publish::makeLink(session()));
  next();
  answer(413);
  EXPECT_EQ(publish::linkState(session(), 0, nullptr), 5) << "a failure wins over an older link";
  EXPECT_STREQ(publish::linkMessage(), "too_large");
  ASSERT_TRUE(publish::makeLink(session()));
  next();
  // A success without an address is of no use to anyone, so it is treated as a refusal.
  answer(200, R"({"url":""})");
  EXPECT_STREQ(publish::linkMessage(), "refused");
  signIn();
  EXPECT_EQ(publish::linkState(session(), 0, nullptr), 0) << "signed in, publishing takes the link's place";
  EXPECT_FALSE(publish::makeLink(session()));
}

TEST_F(Publishing, ALinkOfAProjectWithoutAnIdentifierSaysWhyAtOnce) {
  capi_test::Game unnamed;
  unnamed.put("settings.keltoproj", R"({"meta":{"name":"Unnamed"}})");
  EXPECT_EQ(publish::linkState(&unnamed.session(), 0, nullptr), 1);
  // The identifier is checked before anything is packed or sent, and the failure is kept for this
  // project, so that the next state shows it.
  EXPECT_FALSE(publish::makeLink(&unnamed.session()));
  EXPECT_EQ(publish::linkState(&unnamed.session(), 0, nullptr), 5) << "the press is answered, not ignored";
  EXPECT_STREQ(publish::linkMessage(), "project_invalid");
  KLUAccountRequest request{};
  EXPECT_EQ(klu_account_next_request(now, &request), 0) << "nothing is sent";
  EXPECT_EQ(publish::linkState(session(), 0, nullptr), 1) << "a project with its identifier has no failure of its own";
}

TEST_F(Publishing, TheCEntriesReadTheStateAndSendOnlyTheSignsOfTheFlags) {
  KLUPublishState out{};
  klu_publish_state(game.handle, &out);
  EXPECT_EQ(out.state, 0) << "signed out";
  EXPECT_EQ(out.hasPublication, 0);
  // With nothing published the inner record is still filled in: state 2 and empty strings, so a
  // caller can read its texts without a null check.
  EXPECT_EQ(out.publication.state, 2);
  EXPECT_STREQ(out.publication.title, "");
  // A null target is accepted and nothing is written.
  klu_publish_state(game.handle, nullptr);
  signIn();
  KLUPublishDetails details{};
  details.title = "Space Cats";
  // Any positive flag counts as true, so 7 is sent as "true". A negative one stands for "not said"
  // and its field is left out.
  details.show_code = 7;
  details.allow_open = -3;
  ASSERT_EQ(klu_publish_project(game.handle, &details), 1);
  ASSERT_EQ(next(), "POST /publications");
  EXPECT_NE(body().find("name=\"show_code\"\r\n\r\ntrue\r\n"), std::string::npos);
  EXPECT_EQ(body().find("name=\"allow_open\""), std::string::npos) << "a negative flag is not sent";
  EXPECT_EQ(body().find("name=\"description\""), std::string::npos) << "a null text is not sent";
  // The answer says taken down and pending at once, which lets the test see that the first wins.
  answer(201, publicationJson("taken_down", true));
  klu_publish_state(game.handle, &out);
  EXPECT_EQ(out.state, 7);
  EXPECT_EQ(out.hasPublication, 1);
  EXPECT_EQ(out.publication.pending, 0) << "a taken-down publication is never pending";
  EXPECT_STREQ(out.publication.url, "https://play.kelto.app/space-cats-x1/");
  EXPECT_EQ(klu_publish_update(game.handle, nullptr), 0) << "a taken-down game can't be changed";
}

TEST(PublishTexts, TimesAddressesAndCleanUps) {
  const int64_t noon = publish::parseTimestamp("2024-02-29T12:00:00Z");
  // 13:00 at an offset of +01:00 is the same moment as 12:00 UTC. The date is a leap day, so the
  // calendar is tried as well.
  EXPECT_EQ(publish::parseTimestamp("2024-02-29T13:00:00+01:00"), noon);
  // A space in place of the T, a fraction of a second and a small z are accepted, and the fraction
  // is dropped.
  EXPECT_EQ(publish::parseTimestamp("2024-02-29 12:00:00.250z"), noon);
  EXPECT_EQ(publish::parseTimestamp("2024-02-28T12:00:00Z"), noon - 86400);
  // Moments before 1970 are negative, here one hour before it. A text that is no valid time, like
  // the month 13 below, gives 0.
  EXPECT_EQ(publish::parseTimestamp("1969-12-31T23:00:00Z"), -3600);
  EXPECT_EQ(publish::parseTimestamp("2024-13-01T00:00:00Z"), 0);
  // Letters become small and each run of other characters one dash, with none left at the end:
  // "space-cats-2", and then the dash and ellipsis that stand for the rest of the address.
  EXPECT_EQ(publish::addressPreview("Space Cats 2!"), "play.kelto.app/space-cats-2-\u2026");
  EXPECT_EQ(publish::addressPreview("!!!"), "play.kelto.app/game-\u2026");
  // The accented first letter is dropped and not turned into a plain one.
  EXPECT_EQ(publish::addressPreview("\xC3\x89lan 3"), "play.kelto.app/lan-3-\u2026");
  // The name part stops at 40 characters. The 4 is the dash and the three bytes of the ellipsis.
  EXPECT_EQ(publish::addressPreview(std::string(60, 'a')).size(), std::string("play.kelto.app/").size() + 40 + 4);
  EXPECT_EQ(publish::displayAddress("https://play.kelto.app/cats/"), "play.kelto.app/cats");
  EXPECT_EQ(publish::displayAddress("://"), "");
  EXPECT_EQ(publish::displayAddress("ab"), "ab");
  std::string accented;
  // Each character takes two bytes, so 201 of them are 402 bytes. The clip leaves 400, which is
  // 200 whole characters, and a text of exactly that size stays as it is.
  for (int i = 0; i < 201; ++i) accented += "\xC3\xA9";
  EXPECT_EQ(publish::clipDescription(accented).size(), 400u);
  EXPECT_EQ(publish::clipDescription(accented.substr(0, 400)).size(), 400u);
  EXPECT_EQ(publish::trimSpaces(" \t Cats \r\n"), "Cats");
  EXPECT_EQ(publish::trimSpaces(" \n "), "");
  // A code without its own sentence gets the general one, while an empty code means no error and
  // gives no text.
  EXPECT_STREQ(publish::errorText("Offline"), "Kelto couldn't do it this time. Try again in a moment.");
  EXPECT_STREQ(publish::errorText(""), "");
}

// The last argument receives the boundary that was chosen. Being found from the package alone, it
// comes out the same each time a package is sent.
TEST(PublishUpload, TheBoundaryDependsOnlyOnThePackageAndAvoidsItsContent) {
  const std::string package = "PK some bytes";
  std::string first, second;
  const auto* bytes = reinterpret_cast<const uint8_t*>(package.data());
  publish::multipartBody({}, bytes, uint32_t(package.size()), first);
  // An added field changes the body but not the boundary.
  publish::multipartBody({{"title", "x"}}, bytes, uint32_t(package.size()), second);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.size(), 30u);
  // A package holding the first candidate gets another one.
  const std::string holding = package + first;
  std::string third;
  publish::multipartBody({}, reinterpret_cast<const uint8_t*>(holding.data()), uint32_t(holding.size()), third);
  EXPECT_EQ(holding.find(third), std::string::npos);
  EXPECT_EQ(third.rfind("kelto-", 0), 0u);
}

}  // namespace
