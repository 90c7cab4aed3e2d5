// The local share endpoint as an uploader meets it: what it refuses and with
// which answer (a wrong or missing signature, a declared length over its
// limit, a body longer or shorter than declared, an archive that is no web
// build), what it keeps, its page route, and over a real socket with the
// program's own share job.
#include "shells/desktop/selftest/share/local_share_endpoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "shells/desktop/export/share_upload.h"
#include "support/sha256.h"
#include "support/zip/zip_writer.h"
#include "ui/publish/share_links.h"

namespace klshell {
namespace {

// A zip with the two entries an accepted upload carries here, a page and a game at the top level.
// Passing another game name gives an archive the endpoint turns down. Two calls with the same name
// must give identical bytes, as the socket test compares a kept archive with a fresh one.
std::vector<uint8_t> webBuild(const char* gameName = "game.kelto") {
  const std::string page = "<!doctype html>", game = "PK game";
  return klu::writeStoredZip({{"index.html", std::vector<uint8_t>(page.begin(), page.end())},
                              {gameName, std::vector<uint8_t>(game.begin(), game.end())}},
                             0);
}

// HMAC-SHA256 as 64 lower-case hex digits, the form the X-Signature header carries.
std::string sign(const std::vector<uint8_t>& key, const std::string& body) {
  return klu::hmacSha256Hex(key.data(), key.size(), body.data(), body.size());
}

std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// What one request led to. An `answers` of 0 means the endpoint dropped the request without a
// word, which differs from a refusal.
struct Exchange {
  int answers = 0;
  std::string answer;
  size_t received = 0;  // bytes the endpoint asked for and got
};

// Calls handle() directly with a connection made of two lambdas, so these tests need neither
// start() nor a socket and can read the endpoint's lists without its lock. The limit of 1000 bytes
// leaves room for the small web build and is easy to exceed by one.
struct EndpointFixture : ::testing::Test {
  LocalShareEndpoint endpoint;
  void SetUp() override {
    endpoint.key = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    endpoint.maxArchiveBytes = 1000;
  }
  // The request's bytes arrive in blocks of `step`.
  Exchange send(const std::string& request, size_t step = 4096) {
    Exchange e;
    ShareConnection c;
    c.receive = [&](uint8_t* buffer, size_t room) -> long {
      // Once the whole request is handed over the minimum is 0, and a return of 0 plays the peer
      // closing its side. The short-body test depends on this to end the read.
      const size_t n = std::min({step, room, request.size() - e.received});
      std::memcpy(buffer, request.data() + e.received, n);
      e.received += n;
      return long(n);
    };
    c.send = [&](const std::string& bytes) {
      ++e.answers;
      e.answer = bytes;
    };
    endpoint.handle(c);
    return e;
  }
  // Each header passed in must bring its own line end, because the blank line that closes the head
  // is added right after them.
  static std::string post(const std::string& body, const std::string& headers) {
    return "POST /share HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n" + body;
  }
  std::string signedPost(const std::string& body) {
    return post(body, "Content-Length: " + std::to_string(body.size()) + "\r\nX-Signature: " + sign(endpoint.key, body) +
                          "\r\n");
  }
  // The three digits follow the nine characters of "HTTP/1.1 ", so they start at index 9. No
  // answer at all reads as 0.
  static int status(const Exchange& e) { return e.answer.size() > 12 ? std::stoi(e.answer.substr(9, 3)) : 0; }
  static std::string body(const Exchange& e) {
    const size_t at = e.answer.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : e.answer.substr(at + 4);
  }
};

TEST_F(EndpointFixture, ASignedWebBuildIsKeptAndAnsweredWithItsKey) {
  const std::string archive = text(webBuild());
  // Seven bytes at a time splits the head, the blank line and the body over many reads, so the
  // endpoint has to join them itself.
  const Exchange e = send(signedPost(archive), 7);
  ASSERT_EQ(status(e), 200) << e.answer;
  ASSERT_EQ(endpoint.uploads.size(), 1u);
  const ShareUpload& u = endpoint.uploads[0];
  // The id is the first 12 hex digits of the archive's SHA-256, so it follows from the content
  // alone.
  EXPECT_EQ(u.id, klu::sha256Hex(archive.data(), archive.size()).substr(0, 12));
  EXPECT_EQ(text(u.archive), archive);
  EXPECT_EQ(u.contentLength, std::to_string(archive.size()));
  EXPECT_EQ(body(e), "{\"url\":\"" + u.id + "\",\"key\":\"" + u.id + "\"}");
  EXPECT_NE(e.answer.find("Content-Type: application/json\r\n"), std::string::npos);
  // A kept upload leaves no entry here; the list takes refusals such as 403 or 413.
  EXPECT_TRUE(endpoint.statuses.empty());
  EXPECT_EQ(endpoint.requests, std::vector<std::string>{"POST /share"});
  // What the answer gives, the core reads into the link.
  std::string link;
  const std::string answer = body(e);
  EXPECT_EQ(share_read_answer("http://127.0.0.1:9/share", 200, answer.data(), int(answer.size()), &link), 0);
  EXPECT_EQ(link, "http://127.0.0.1:9/" + u.id + "/");
}

TEST_F(EndpointFixture, AWrongOrMissingSignatureIsRefused) {
  const std::string archive = text(webBuild());
  const std::string length = "Content-Length: " + std::to_string(archive.size()) + "\r\n";
  const std::vector<uint8_t> other = {9, 9, 9};
  struct Case {
    std::string signature;  // empty: no header
    int status;
    const char* text;
  };
  std::string upper = sign(endpoint.key, archive);
  // Upper-case digits, a lower-case header name and extra blanks before the value are all accepted
  // in the last case, while a blank after the value makes the signature invalid.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return char(std::toupper(c)); });
  const std::string good = sign(endpoint.key, archive);
  const Case cases[] = {
      {"X-Signature: " + sign(other, archive) + "\r\n", 403, "Invalid signature"},
      {"X-Signature: " + good.substr(0, 63) + "\r\n", 403, "Invalid signature"},
      {"X-Signature: " + good + " \r\n", 403, "Invalid signature"},
      {"X-Signature:\r\n", 403, "Invalid signature"},
      {"", 403, "Missing signature"},
      {"x-signature:   " + upper + "\r\n", 200, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    // The cases share one endpoint, so each compares with the count before it instead of with
    // zero.
    const size_t kept = endpoint.uploads.size();
    const Exchange e = send(post(archive, length + c.signature));
    EXPECT_EQ(status(e), c.status) << e.answer;
    if (c.text) {
      EXPECT_EQ(body(e), c.text);
      EXPECT_EQ(endpoint.uploads.size(), kept);
      ASSERT_FALSE(endpoint.statuses.empty());
      EXPECT_EQ(endpoint.statuses.back(), c.status);
    } else {
      EXPECT_EQ(endpoint.uploads.size(), kept + 1);
    }
  }
}

TEST_F(EndpointFixture, ADeclaredLengthOverTheLimitIsRefusedBeforeTheBody) {
  const std::string head = "POST /share HTTP/1.1\r\nContent-Length: 1001\r\nX-Signature: 00\r\n\r\n";
  const std::string request = head + std::string(1001, 'x');
  // With a step of exactly the head's size the first read ends at the blank line. A larger step
  // would carry body bytes along and hide whether the endpoint asked for them.
  const Exchange e = send(request, head.size());
  EXPECT_EQ(status(e), 413);
  EXPECT_EQ(body(e), "Archive too large");
  EXPECT_EQ(e.received, head.size());  // not one byte of the body was read
  EXPECT_EQ(endpoint.statuses, std::vector<int32_t>{413});
  // A length that does not fit 64 bits reads as the largest one.
  EXPECT_EQ(status(send("POST /share HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n")), 413);
  // Leading blanks are skipped and digits are read up to the first other character; without a
  // digit the length is 0.
  EXPECT_EQ(declaredLength("  12abc"), 12u);
  EXPECT_EQ(declaredLength("abc"), 0u);
  // Exactly the limit is read (and then judged on its signature).
  const std::string limit(1000, 'y');
  const Exchange atLimit = send(post(limit, "Content-Length: 1000\r\nX-Signature: " + sign(endpoint.key, limit) + "\r\n"));
  // The order shows in the code: 413 would mean the length was refused, 403 the signature, so 400
  // means both passed and the content was judged last.
  EXPECT_EQ(status(atLimit), 400);  // no web build, but read whole and signed right
}

TEST_F(EndpointFixture, ABodyLongerThanDeclaredKeepsOnlyTheDeclaredBytes) {
  const std::string archive = text(webBuild()), longer = archive + "trailing bytes";
  const std::string length = "Content-Length: " + std::to_string(archive.size()) + "\r\n";
  // Signed whole, the longer body is not what was declared: refused.
  Exchange e = send(post(longer, length + "X-Signature: " + sign(endpoint.key, longer) + "\r\n"));
  EXPECT_EQ(status(e), 403);
  EXPECT_EQ(body(e), "Invalid signature");
  EXPECT_TRUE(endpoint.uploads.empty());
  // Signed over the declared bytes, only those are kept.
  e = send(post(longer, length + "X-Signature: " + sign(endpoint.key, archive) + "\r\n"));
  EXPECT_EQ(status(e), 200);
  ASSERT_EQ(endpoint.uploads.size(), 1u);
  EXPECT_EQ(text(endpoint.uploads[0].archive), archive);
}

TEST_F(EndpointFixture, ABodyShorterThanDeclaredGetsNoAnswer) {
  // Five of the 50 declared bytes arrive, then the connection ends. The request is still listed,
  // since its line is noted before the body is complete.
  const Exchange e = send("POST /share HTTP/1.1\r\nContent-Length: 50\r\nX-Signature: 00\r\n\r\nshort");
  EXPECT_EQ(e.answers, 0);
  EXPECT_TRUE(endpoint.statuses.empty());
  EXPECT_EQ(endpoint.requests, std::vector<std::string>{"POST /share"});
}

TEST_F(EndpointFixture, OnlyTheProgramsWebBuildIsTaken) {
  // All three are signed correctly, so the content decides: a game inside a folder, three bytes in
  // all, and a zip's opening bytes followed by plain text.
  for (const std::string& archive : {text(webBuild("Games/game.kelto")), std::string("PK\x03", 3),
                                     std::string("PK\x03\x04 not a zip")}) {
    const Exchange e = send(signedPost(archive));
    EXPECT_EQ(status(e), 400);
    EXPECT_EQ(body(e), "Rejected archive: not the apps' web build");
  }
  EXPECT_TRUE(endpoint.uploads.empty());
  EXPECT_EQ(endpoint.statuses, (std::vector<int32_t>{400, 400, 400}));
}

TEST_F(EndpointFixture, AForcedStatusComesBeforeTheSignature) {
  endpoint.forcedStatus = 429;
  const std::string archive = text(webBuild());
  // No signature is sent, which would otherwise give 403 "Missing signature".
  const Exchange e = send(post(archive, "Content-Length: " + std::to_string(archive.size()) + "\r\n"));
  EXPECT_EQ(status(e), 429);
  EXPECT_EQ(body(e), "Forced");
  // The length checks stay in charge.
  EXPECT_EQ(status(send("POST /share HTTP/1.1\r\n\r\n")), 411);
  EXPECT_EQ(endpoint.statuses, (std::vector<int32_t>{429, 411}));
}

TEST_F(EndpointFixture, TheSameArchiveTwiceAndItsPage) {
  const std::string archive = text(webBuild());
  const Exchange first = send(signedPost(archive)), second = send(signedPost(archive));
  // A repeat is kept as a second entry under the same id, not merged with the first.
  ASSERT_EQ(endpoint.uploads.size(), 2u);
  EXPECT_EQ(endpoint.uploads[0].id, endpoint.uploads[1].id);
  EXPECT_EQ(body(first), body(second));
  const std::string id = endpoint.uploads[0].id;
  const Exchange pageAnswer = send("GET /" + id + "/ HTTP/1.1\r\n\r\n");
  EXPECT_EQ(status(pageAnswer), 200);
  EXPECT_EQ(body(pageAnswer), "<!doctype html><title>Kelto share " + id + "</title>");
  // The page route needs the closing slash.
  EXPECT_EQ(status(send("GET /" + id + " HTTP/1.1\r\n\r\n")), 404);
  EXPECT_EQ(status(send("GET /000000000000/ HTTP/1.1\r\n\r\n")), 404);
  EXPECT_EQ(status(send("POST /upload HTTP/1.1\r\n\r\n")), 404);
  const Exchange get = send("get /share HTTP/1.1\r\n\r\n");
  EXPECT_EQ(get.answer, "HTTP/1.1 404 X\r\nContent-Type: text/plain\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot found");
  // The 404 answers above are not recorded as refusals.
  EXPECT_EQ(endpoint.statuses.size(), 0u);
}

TEST_F(EndpointFixture, AHeadThatNeverEndsOrHasNoPathIsDropped) {
  EXPECT_EQ(send(std::string(70000, 'a')).answers, 0);
  EXPECT_EQ(send("GET\r\n\r\n").answers, 0);
  // The request line needs two spaces to yield a path; with one it is dropped before being listed.
  EXPECT_EQ(send("GET /only-one-space\r\n\r\n").answers, 0);
  EXPECT_TRUE(endpoint.requests.empty());
}

TEST(LocalShareEndpoint, TheProgramsShareJobOverASocketThenNobodyThere) {
  LocalShareEndpoint endpoint;
  endpoint.key = std::vector<uint8_t>(32, 7);
  ASSERT_TRUE(endpoint.start());
  // The port is read after start(), and the target keeps its own address for the offline run
  // later.
  const ShareEndpoint target{shareAddress(endpoint.port), endpoint.key};
  auto run = [&](std::vector<uint8_t> archive) {
    ShareJob job(target, std::move(archive), nullptr);
    // Waits at most 1500 times 20 ms, about 30 seconds, so a stuck job cannot hang the test.
    for (int i = 0; i < 1500 && !job.finished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return job.take();
  };
  const ShareOutcome shared = run(webBuild());
  ASSERT_EQ(shared.code, 0) << shared.status;
  EXPECT_EQ(shared.status, 200);
  {
    // The endpoint now serves beside the test, so its list is read under the lock. The block ends
    // before the next upload, so the test does not hold the lock while that one is served.
    std::lock_guard<std::mutex> guard(endpoint.lock);
    ASSERT_EQ(endpoint.uploads.size(), 1u);
    // Cutting the five letters of "share" leaves the address up to its last slash, to which the id
    // is added.
    EXPECT_EQ(shared.link, shareAddress(endpoint.port).substr(0, target.address.size() - 5) + endpoint.uploads[0].id + "/");
    EXPECT_EQ(endpoint.uploads[0].archive, webBuild());
  }
  // No game inside: refused as unreadable.
  const ShareOutcome refused = run(std::vector<uint8_t>{'P', 'K', 3});
  EXPECT_EQ(refused.code, 5);
  EXPECT_EQ(refused.status, 400);
  // After this nobody listens at the target's port, so the job reports code 1, and status 0
  // because no HTTP answer came.
  endpoint.stop();
  const ShareOutcome offline = run(webBuild());
  EXPECT_EQ(offline.code, 1);
  EXPECT_EQ(offline.status, 0);
}

}  // namespace
}  // namespace klshell
