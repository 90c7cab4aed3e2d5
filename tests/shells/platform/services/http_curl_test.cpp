// The shell's one HTTP GET against a server on this machine: whole bodies,
// error statuses, redirects that are not followed, the byte limit, a dead
// port and a fetch given up while the answer hangs; and a service's
// requests, whose answers are kept whatever their status.
#include "shells/platform/services/http_curl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "shells/platform/services/tcp_loopback.h"
#include "tests/shells/test_support/loopback_http.h"

namespace klshell {
namespace {

using test::HttpReply;
using test::LoopbackHttp;
using test::replyOf;

// Drives httpGet and httpExchange against a small server on this machine that hands out prepared
// replies by path and counts the requests for them. The address rules are tested first without any
// connection, as both calls refuse an address before sending. httpGet answers with a result code
// and leaves the output empty when it fails, while httpExchange answers with the HTTP status
// itself, or 0 when there is no answer to keep. Several tests fill the output beforehand to show
// that old bytes don't survive a call.
HttpReply unsized(const char* body) {
  HttpReply r = replyOf(200, body);
  r.withLength = false;
  return r;
}

std::string textOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(HttpCurl, OnlyHttpsOrThisMachineIsFetched) {
  struct Case {
    const char* url;
    bool fetchable;
  };
  const Case cases[] = {
      {"https://packs.example.org/Packs.json", true},
      {"HTTPS://Packs.Example.org/x", true},
      {"https://packs.example.org:8443/x?y#z", true},
      {"http://127.0.0.1:8080/Packs.json", true},
      {"http://localhost/x", true},
      {"http://[::1]:9000/x", true},
      {"http://LOCALHOST/x", true},
      {"http://packs.example.org/x", false},
      {"http://127.0.0.2/x", true},
      {"http://127.1.2.3/x", true},
      {"http://127.255.255.255:81/x", true},
      {"http://127.0.0.256/x", false},
      {"http://127.0.1/x", false},
      {"http://127.0.0.01/x", false},
      {"http://127.0.0.1./x", false},
      {"http://128.0.0.1/x", false},
      {"http://10.0.0.1/x", false},
      {"http://127.0.0.1.example.org/x", false},
      {"https:///x", false},
      {"https://user@packs.example.org/x", false},
      {"https://packs example.org/x", false},
      {"https://packs\\example.org/x", false},
      {"http://[::1/x", false},
      {"ftp://packs.example.org/x", false},
      {"file:///etc/passwd", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(isFetchableAddress(c.url), c.fetchable);
  }
}

TEST(HttpCurl, AWholeBodyArrivesWithItsProgress) {
  LoopbackHttp server;
  ASSERT_TRUE(server.ok());
  const std::string body(200000, 'k');
  server.set("/pack", replyOf(200, body));
  server.set("/unsized", unsized("no length"));
  std::vector<uint8_t> out{1, 2, 3};
  uint64_t lastReceived = 0, lastTotal = 0;
  int calls = 0;
  const HttpProgress progress = [&](uint64_t received, uint64_t total) {
    // Progress may repeat a count but never go back within one fetch.
    EXPECT_GE(received, lastReceived);
    lastReceived = received;
    lastTotal = total;
    ++calls;
  };
  EXPECT_EQ(httpGet(server.base() + "pack", out, progress), kHttpDone);
  EXPECT_EQ(textOf(out), body);
  EXPECT_GE(calls, 1);
  EXPECT_EQ(lastReceived, body.size());
  EXPECT_EQ(lastTotal, body.size());

  // The hook compares with the last count, so it starts again from 0: the nine bytes of the second
  // body would otherwise be held against the 200000 of the first.
  lastReceived = 0;
  EXPECT_EQ(httpGet(server.base() + "unsized", out, progress), kHttpDone);
  EXPECT_EQ(textOf(out), "no length");
  // Without a length in the reply the total is told as 0, meaning unknown.
  EXPECT_EQ(lastTotal, 0u);
  // No progress hook is no fault.
  EXPECT_EQ(httpGet(server.base() + "pack", out, HttpProgress()), kHttpDone);
  EXPECT_EQ(out.size(), body.size());
}

TEST(HttpCurl, ErrorsAndUnfollowedRedirectsEmptyTheOutput) {
  LoopbackHttp server;
  ASSERT_TRUE(server.ok());
  server.set("/moved", replyOf(302, "elsewhere", "Location: /pack\r\n"));
  server.set("/pack", replyOf(200, "pack bytes"));
  server.set("/broken", replyOf(500, ""));
  struct Case {
    const char* path;
    int result;
  };
  // Nothing is set for "missing", so the server's own answer for an unknown path is tested too.
  const Case cases[] = {{"missing", kHttpRefused}, {"moved", kHttpRefused}, {"broken", kHttpRefused}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<uint8_t> out{9};
    EXPECT_EQ(httpGet(server.base() + c.path, out, HttpProgress()), c.result);
    EXPECT_TRUE(out.empty());
  }
  // A local server never sends the fetch on.
  EXPECT_EQ(server.count("/pack"), 0);
}

TEST(HttpCurl, TheByteLimitHoldsToTheByte) {
  LoopbackHttp server;
  ASSERT_TRUE(server.ok());
  server.set("/ten", replyOf(200, "0123456789"));
  server.set("/ten-unsized", unsized("0123456789"));
  for (const char* path : {"ten", "ten-unsized"}) {
    SCOPED_TRACE(path);
    std::vector<uint8_t> out;
    // A body of exactly the limit is whole, and one byte more than the limit refuses it all rather
    // than cutting it short. The unsized reply announces no length, so there the limit can be
    // noticed only by counting the bytes as they arrive.
    EXPECT_EQ(httpGet(server.base() + path, out, HttpProgress(), HttpLimits{10, nullptr}), kHttpDone);
    EXPECT_EQ(out.size(), 10u);
    EXPECT_EQ(httpGet(server.base() + path, out, HttpProgress(), HttpLimits{9, nullptr}), kHttpRefused);
    EXPECT_TRUE(out.empty());
  }
}

TEST(HttpCurl, NoServerAndRefusedAddressesAreTold) {
  int error = 0;
  // Binding to port 0 lets the system pick a free port, and closing the socket leaves a number
  // that very likely has no listener.
  const int fd = tcpSocket(&error);
  uint16_t port = 0;
  ASSERT_TRUE(tcpBindLoopback(fd, 0, &port, &error));
  tcpClose(fd);  // nobody listens there now
  std::vector<uint8_t> out{1};
  EXPECT_EQ(httpGet("http://127.0.0.1:" + std::to_string(port) + "/x", out, HttpProgress()), kHttpNetworkFailure);
  EXPECT_TRUE(out.empty());
  out = {1};
  // A refused address gives a different code from a dead port, so a caller can tell a forbidden
  // fetch from a failed one.
  EXPECT_EQ(httpGet("http://packs.example.org/x", out, HttpProgress()), kHttpRefused);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(httpGet("not an address", out, HttpProgress()), kHttpRefused);
}

TEST(HttpCurl, AFetchGivenUpEndsWhileTheAnswerHangs) {
  LoopbackHttp server;
  ASSERT_TRUE(server.ok());
  HttpReply hanging = replyOf(200, std::string(100000, 'h'));
  // The reply promises 100000 bytes but stops after 1000, so the fetch can't finish by itself.
  hanging.hangAfter = 1000;
  server.set("/hangs", hanging);
  std::atomic<bool> cancel{false};
  std::vector<uint8_t> out;
  uint64_t received = 0;
  const auto started = std::chrono::steady_clock::now();
  std::thread giveUp([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancel = true;
  });
  // The limit of 0 doesn't refuse the 1000 bytes that arrive, so what ends this fetch is the
  // cancel flag, and it counts as a network failure.
  const int result =
      httpGet(server.base() + "hangs", out, [&](uint64_t r, uint64_t) { received = r; }, HttpLimits{0, &cancel});
  // The thread refers to this test's locals, and a std::thread destroyed while still joinable ends
  // the program.
  giveUp.join();
  EXPECT_EQ(result, kHttpNetworkFailure);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(received, 1000u);
  // Far below the thirty seconds a silent answer is given.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST(HttpExchange, AServicesTokensGoOverHttpsOrTo127001Only) {
  for (const char* good : {"https://api.kelto.app/v1/me", "HTTPS://Api.Example/x", "http://127.0.0.1:8080/v1/auth/code"})
    EXPECT_TRUE(isServiceAddress(good)) << good;
  for (const char* bad : {"http://api.kelto.app/v1/me", "http://localhost:8080/v1", "http://[::1]:8080/v1",
                          "http://127.0.0.2/v1", "http://127.0.0.1.example/v1", "https://user@api.example/v1",
                          "ftp://api.example/v1", "https:///v1", ""})
    EXPECT_FALSE(isServiceAddress(bad)) << bad;
  std::vector<uint8_t> answer{1, 2};
  EXPECT_EQ(httpExchange({"GET", "http://api.kelto.app/v1/me", {{"Authorization", "Bearer at-1"}}, {}}, answer, 1024), 0);
  EXPECT_TRUE(answer.empty()) << "no byte leaves for a plain address on the network";
}

TEST(HttpExchange, KeepsTheAnswerWhateverItsStatus) {
  LoopbackHttp server;
  ASSERT_TRUE(server.ok());
  server.set("/v1/me", replyOf(401, R"({"error":{"code":"unauthorized"}})"));
  server.set("/v1/code", replyOf(202, R"({"expires_in":600})"));
  std::vector<uint8_t> answer;
  // A 401 is an answer like any other: the status is returned and the body kept, so the caller can
  // read the service's error code.
  EXPECT_EQ(httpExchange({"GET", server.base() + "v1/me", {{"Accept", "application/json"}}, {}}, answer, 1024), 401);
  EXPECT_EQ(textOf(answer), R"({"error":{"code":"unauthorized"}})");
  const std::string body = R"({"email":"robin@example.com"})";
  EXPECT_EQ(httpExchange({"POST", server.base() + "v1/code", {{"Content-Type", "application/json"}},
                          std::vector<uint8_t>(body.begin(), body.end())},
                         answer, 1024),
            202);
  EXPECT_EQ(textOf(answer), R"({"expires_in":600})");
  // The body is 33 bytes against a limit of 4, so the result is 0 and not 401: a status is not
  // given without its whole body.
  EXPECT_EQ(httpExchange({"GET", server.base() + "v1/me", {}, {}}, answer, 4), 0) << "longer than allowed";
  EXPECT_TRUE(answer.empty());
}

TEST(HttpExchange, ALineBreakInAHeaderSendsNothing) {
  LoopbackHttp server;
  ASSERT_TRUE(server.ok());
  server.set("/v1/me", replyOf(200, "{}"));
  std::vector<uint8_t> answer;
  // A carriage return and line feed in a value would start a header of its own. The next call
  // tries a line feed in the name, and the count of 0 shows that neither request reached the
  // server.
  EXPECT_EQ(httpExchange({"GET", server.base() + "v1/me", {{"Authorization", "Bearer a\r\nX-Forged: 1"}}, {}}, answer,
                         1024),
            0);
  EXPECT_EQ(httpExchange({"GET", server.base() + "v1/me", {{"X-A\nB", "1"}}, {}}, answer, 1024), 0);
  EXPECT_EQ(server.count("/v1/me"), 0);
  // Finds a port without a listener in the same way as the httpGet test above.
  const uint16_t dead = [] {
    int error = 0;
    const int fd = tcpSocket(&error);
    uint16_t port = 0;
    tcpBindLoopback(fd, 0, &port, &error);
    tcpClose(fd);
    return port;
  }();
  EXPECT_EQ(httpExchange({"GET", "http://127.0.0.1:" + std::to_string(dead) + "/v1/me", {}, {}}, answer, 1024), 0)
      << "nobody listening: no answer";
}

}  // namespace
}  // namespace klshell
