/*
 * Runs the real server on a loopback port and talks to it over raw sockets, so the checks see what
 * a client sees: status, headers, the order of replies and whether the connection stays open. The
 * sessions behind it are stubs that count calls and closes. A request must pass the size, host and
 * token checks before it reaches a session, which is then found by the id that the initialize
 * reply handed out. Limits and timeouts are tested by holding full, silent or slow connections
 * against them.
 */
#include "shells/desktop/mcp/mcp_http_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/shells/desktop/mcp/mcp_test_client.h"
#include "tests/shells/test_support/child_process.h"

namespace klshell {
namespace {

using test::mcpPost;
using test::RawConnection;

const std::string kToken(64, '7');
const std::string kBareInitialize = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})";

// A server whose sessions echo each request and answer notifications with nothing.
struct EchoServer {
  // The server calls the handlers while the test thread waits on a socket, hence the atomics. They
  // stand before the server so that they outlive it and a close made during its destruction can
  // still be counted.
  std::atomic<int> calls{0}, closes{0};
  McpHttpServer server{kToken, [this] {
                         auto h = std::make_shared<McpSessionHandlers>();
                         h->handle = [this](const std::string& m) {
                           ++calls;
                           return m.find("\"id\"") == std::string::npos ? std::string() : "{\"echo\":" + m + "}";
                         };
                         h->close = [this] { ++closes; };
                         return h;
                       }};
  uint16_t port = 0;
  EchoServer() {
    std::string error;
    EXPECT_TRUE(server.listen(0, 1, error)) << error;
    port = server.port();
  }
  std::string sessionIdOf(const test::RawReply& reply) {
    size_t at = reply.head.find("Mcp-Session-Id: ");
    // "Mcp-Session-Id: " is 16 characters and an id is 32 hex digits. A reply without the header
    // gives an empty id, which the callers notice by its size.
    return at == std::string::npos ? std::string() : reply.head.substr(at + 16, 32);
  }
  std::string openSession(RawConnection& c) {
    c.send(mcpPost(port, kToken, kBareInitialize));
    return sessionIdOf(c.read());
  }
};

TEST(McpHttpServer, RefusesHostileRequestsWithoutCallingASession) {
  EchoServer s;
  struct Case {
    const char* name;
    std::string bytes;
    int status;
  };
  const std::string host = "Host: 127.0.0.1:" + std::to_string(s.port) + "\r\n";
  // The last two rows carry no token and still get 413 and 431, so size is judged before the
  // token. The 100 MB row sends only 65536 bytes of the body it declares: the answer must come
  // from the header, without waiting for the rest.
  const Case cases[] = {
      {"origin", mcpPost(s.port, kToken, kBareInitialize, "", "Origin: http://example.com\r\n"), 403},
      {"wrong host", "POST /mcp HTTP/1.1\r\nHost: example.com:" + std::to_string(s.port) +
                         "\r\nAuthorization: Bearer " + kToken + "\r\nContent-Length: 2\r\n\r\n{}", 403},
      {"no token", "POST /mcp HTTP/1.1\r\n" + host + "Content-Length: 2\r\n\r\n{}", 401},
      {"wrong token", mcpPost(s.port, std::string(64, '8'), kBareInitialize), 401},
      {"100 MB body", "POST /mcp HTTP/1.1\r\n" + host + "Content-Length: 104857600\r\n\r\n" + std::string(65536, 'x'),
       413},
      {"1 MB header", "POST /mcp HTTP/1.1\r\n" + host + "X-Big: " + std::string(1 << 20, 'a') + "\r\n\r\n", 431},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection connection(s.port);
    ASSERT_TRUE(connection.ok());
    connection.send(c.bytes);
    test::RawReply reply = connection.read();
    EXPECT_EQ(reply.status, c.status);
  }
  EXPECT_EQ(s.calls, 0);
  EXPECT_EQ(s.server.sessionCount(), 0u);
}

TEST(McpHttpServer, ClosesAClientThatTricklesItsRequest) {
  EchoServer s;
  s.server.setTimeouts(1500, 3000, 2000);
  RawConnection connection(s.port);
  std::string request = mcpPost(s.port, kToken, kBareInitialize);
  auto start = std::chrono::steady_clock::now();
  bool closed = false;
  for (size_t i = 0; i < request.size() && !closed; ++i) {
    connection.send(request.substr(i, 1));
    // Waiting for a close is also what paces the bytes. One a second stays under the 1500 ms idle
    // limit, so idleness alone wouldn't end this; the 2000 ms that a connection without the token
    // gets for its head does.
    closed = connection.closedSilently(1000);  // one byte a second
  }
  EXPECT_TRUE(closed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(s.calls, 0);
  // A connection that sends nothing at all is closed once it has been idle too long.
  RawConnection idle(s.port);
  EXPECT_TRUE(idle.closedSilently(6000));
}

TEST(McpHttpServer, ServesSessionsByTheirIds) {
  EchoServer s;
  RawConnection c(s.port);
  std::string id = s.openSession(c);
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(s.calls, 1);

  struct Case {
    const char* name;
    std::string body, session;
    int status;
    const char* bodyHolds;
  };
  const Case cases[] = {
      {"request", R"({"jsonrpc":"2.0","id":2,"method":"ping"})", id, 200, "\"echo\""},
      {"notification", R"({"jsonrpc":"2.0","method":"notifications/initialized"})", id, 202, ""},
      {"batch", "[]", id, 400, "One JSON-RPC message a request."},
      {"not JSON", "{", id, 400, "Parse error."},
      {"no session id", R"({"jsonrpc":"2.0","id":3,"method":"ping"})", "", 400,
       "Mcp-Session-Id is required after initialize."},
      {"unknown session", R"({"jsonrpc":"2.0","id":4,"method":"ping"})", std::string(32, '0'), 404,
       "This session has ended: initialize again."},
  };
  // All rows share one connection, since a 400 or 404 for a single message must not close it.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c.send(mcpPost(s.port, kToken, k.body, k.session));
    test::RawReply reply = c.read();
    EXPECT_EQ(reply.status, k.status);
    EXPECT_NE(reply.body.find(k.bodyHolds), std::string::npos) << reply.body;
    EXPECT_FALSE(reply.closed);
  }
  std::string host = "Host: 127.0.0.1:" + std::to_string(s.port) + "\r\nAuthorization: Bearer " + kToken + "\r\n";
  c.send("PUT /mcp HTTP/1.1\r\n" + host + "\r\n");
  test::RawReply put = c.read();
  EXPECT_EQ(put.status, 405);
  EXPECT_NE(put.head.find("Allow: POST, DELETE\r\n"), std::string::npos);
  c.send("DELETE /mcp HTTP/1.1\r\n" + host + "Mcp-Session-Id: " + id + "\r\n\r\n");
  EXPECT_EQ(c.read().status, 200);
  // The count is read right after the reply, so the session has to be closed before the 200 goes
  // out. Its id is then gone, and the same DELETE gets 404.
  EXPECT_EQ(s.closes, 1);
  c.send("DELETE /mcp HTTP/1.1\r\n" + host + "Mcp-Session-Id: " + id + "\r\n\r\n");
  EXPECT_EQ(c.read().status, 404);
}

TEST(McpHttpServer, AFifthSessionEndsTheOldest) {
  EchoServer s;
  RawConnection c(s.port);
  std::string first = s.openSession(c);
  // Five sessions in all against a limit of four: the fifth closes the first, whose id then gets
  // 404.
  for (int i = 0; i < 4; ++i) s.openSession(c);
  EXPECT_EQ(s.closes, 1);
  EXPECT_EQ(s.server.sessionCount(), 4u);
  c.send(mcpPost(s.port, kToken, R"({"jsonrpc":"2.0","id":9,"method":"ping"})", first));
  EXPECT_EQ(c.read().status, 404);
}

TEST(McpHttpServer, AnswersPipelinedRequestsInOrderAndClosesWhenAsked) {
  EchoServer s;
  RawConnection c(s.port);
  std::string id = s.openSession(c);
  // Both requests leave in one write, so the second may already be buffered while the first is
  // being answered.
  c.send(mcpPost(s.port, kToken, R"({"jsonrpc":"2.0","id":"a","method":"ping"})", id) +
         mcpPost(s.port, kToken, R"({"jsonrpc":"2.0","id":"b","method":"ping"})", id));
  EXPECT_NE(c.read().body.find("\"a\""), std::string::npos);
  EXPECT_NE(c.read().body.find("\"b\""), std::string::npos);
  c.send(mcpPost(s.port, kToken, R"({"jsonrpc":"2.0","id":5,"method":"ping"})", id, "Connection: CLOSE\r\n"));
  EXPECT_FALSE(c.read().closed);
  c.send(mcpPost(s.port, kToken, R"({"jsonrpc":"2.0","id":6,"method":"ping"})", id, "Connection: close\r\n"));
  test::RawReply last = c.read();
  EXPECT_EQ(last.status, 200);
  EXPECT_NE(last.head.find("Connection: close\r\n"), std::string::npos);
  EXPECT_TRUE(last.closed || c.closedSilently(2000));
}

void waitForConnections(EchoServer& s, size_t count) {
  // A client's connect can return before the server has counted the connection, so the count is
  // polled. The result of the wait is dropped because the check after it reports the actual
  // number.
  test::waitUntil([&] { return s.server.openConnections() == count; }, 20000, 20);
  EXPECT_EQ(s.server.openConnections(), count);
}

// Connections that never showed the token give way, the oldest first, to
// newer ones: idle sockets can't keep an app with the token out.
TEST(McpHttpServer, ConnectionsWithoutTheTokenGiveWayAtTheLimit) {
  EchoServer s;
  RawConnection other(s.port, 0x7f000002);  // 127.0.0.2
  ASSERT_TRUE(other.ok());
  const std::string first = s.openSession(other);
  EXPECT_EQ(first.size(), 32u);
  std::vector<std::unique_ptr<RawConnection>> idle;
  // Starts at 1 because the connection above already takes a place. Together they fill the limit
  // exactly, and idle[0] is the oldest without the token.
  for (size_t i = 1; i < McpHttpServer::kMaxConnections; ++i) idle.push_back(std::make_unique<RawConnection>(s.port));
  waitForConnections(s, McpHttpServer::kMaxConnections);
  // One past the limit. The oldest connection of all has shown the token, so idle[0] goes in its
  // stead, and idle[1] stays because one newcomer needs one place.
  RawConnection app(s.port);
  EXPECT_EQ(s.openSession(app).size(), 32u);
  EXPECT_TRUE(idle[0]->closedSilently(3000));
  EXPECT_FALSE(idle[1]->closedSilently(100));
  // The one that showed the token first stays.
  other.send(mcpPost(s.port, kToken, R"({"jsonrpc":"2.0","id":8,"method":"ping"})", first));
  EXPECT_EQ(other.read().status, 200);
}

// Once every connection has shown the token, a further one is closed without a byte.
TEST(McpHttpServer, TakesLoopbackPeersWithTheTokenUpToItsConnectionLimit) {
  EchoServer s;
  std::vector<std::unique_ptr<RawConnection>> open;
  for (size_t i = 0; i < McpHttpServer::kMaxConnections; ++i) {
    open.push_back(std::make_unique<RawConnection>(s.port));
    // What holds a place is the token shown, not the session: later sessions may end earlier ones,
    // yet their connections must stay open, as the check on open[0] shows.
    EXPECT_EQ(s.openSession(*open.back()).size(), 32u);
  }
  waitForConnections(s, McpHttpServer::kMaxConnections);
  RawConnection extra(s.port);
  EXPECT_TRUE(extra.closedSilently(3000));
  EXPECT_FALSE(open[0]->closedSilently(200));
}

// A connection has a few seconds to send a whole request head until it has
// shown the token; after that it may idle between requests.
TEST(McpHttpServer, GivesAConnectionWithoutTheTokenOnlyTheHeadsTime) {
  EchoServer s;
  // The idle limit is 10 s and the time without the token 400 ms, so a close within a few seconds
  // can come only from the latter.
  s.server.setTimeouts(10000, 120000, 400);
  RawConnection silent(s.port), partial(s.port), refused(s.port), app(s.port);
  partial.send("POST /mcp HTTP/1.1\r\n");
  // A wrong token is answered with 401 but doesn't count as showing it, so this connection stays
  // under the short limit.
  refused.send(mcpPost(s.port, std::string(64, '8'), kBareInitialize));
  EXPECT_EQ(refused.read().status, 401);
  std::string id = s.openSession(app);
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(silent.closedSilently(3000));
  EXPECT_TRUE(partial.closedSilently(3000));
  EXPECT_TRUE(refused.closedSilently(3000));
  // Well under the ten seconds' idle time the app's connection is given.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  app.send(mcpPost(s.port, kToken, R"({"jsonrpc":"2.0","id":2,"method":"ping"})", id));
  EXPECT_EQ(app.read().status, 200);
}

TEST(McpHttpServer, StopEndsEveryConnectionAndSession) {
  EchoServer s;
  RawConnection c(s.port);
  s.openSession(c);
  s.server.stop();
  // Checked without a wait, so stop must have closed the session before it returns. The port reads
  // 0 once nothing listens.
  EXPECT_EQ(s.closes, 1);
  EXPECT_EQ(s.server.port(), 0);
  EXPECT_TRUE(c.closedSilently(2000));
  s.server.stop();
}

TEST(McpHttpServer, TriesTheNextPortsAndNamesTheLastOneTried) {
  McpHttpServer taken(kToken, nullptr);
  std::string error;
  ASSERT_TRUE(taken.listen(0, 1, error));
  // Tests beside this one hold ports of their own, maybe the next one, so
  // the second server may go on a few.
  constexpr int kTries = 16;
  McpHttpServer second(kToken, nullptr);
  // With the first server on port p, the tries run from p to p + 15. As p is taken, the result
  // lies strictly between p and p + 16.
  ASSERT_TRUE(second.listen(taken.port(), kTries, error)) << error;
  EXPECT_GT(second.port(), taken.port());
  EXPECT_LT(second.port(), taken.port() + kTries);
  McpHttpServer third(kToken, nullptr);
  // Only if the second server got p + 1 are both ports of the two tries known to be held.
  // Otherwise something else has p + 1 and may let it go at any moment.
  if (second.port() == taken.port() + 1) {
    EXPECT_FALSE(third.listen(taken.port(), 2, error));
    // "port " is 5 characters, so with 50001 as the last port tried the first 10 of the error must
    // be "port 50001".
    EXPECT_EQ(error.substr(0, 5 + std::to_string(taken.port() + 1).size()), "port " + std::to_string(taken.port() + 1));
  }
}

}  // namespace
}  // namespace klshell
