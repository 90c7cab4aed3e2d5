// The update client's fetch over the platform's transport, against servers on
// this machine: the byte limit to the byte, the status, an address refused as
// written, a cancel, the progress counters, a dead port, an answer that breaks
// off, and the agent it names.
#include "shells/desktop/updates/update_transport.h"

#include <gtest/gtest.h>

#include <thread>

#include "shells/platform/services/tcp_loopback.h"
#include "tests/shells/test_support/loopback_http.h"

namespace klshell::updates {
namespace {

using test::HttpReply;
using test::LoopbackHttp;
using test::replyOf;

// One connection answered with the raw bytes given; the request's head is kept.
class RawServer {
 public:
  // Port 0 lets the system choose a free port, and port_ stays 0 if the bind fails. The thread
  // uses this object's members, so it is started last, when the socket is set up.
  explicit RawServer(std::string reply) : reply_(std::move(reply)) {
    int error = 0;
    fd_ = tcpSocket(&error);
    uint16_t bound = 0;
    if (fd_ >= 0 && tcpBindLoopback(fd_, 0, &bound, &error)) port_ = bound;
    thread_ = std::thread([this] {
      uint32_t peer = 0;
      bool ipv4 = false;
      const int c = tcpAccept(fd_, &peer, &ipv4);
      if (c < 0) return;
      char buffer[4096];
      // Reads until the blank line that ends the head, in pieces of up to 4096 bytes, and waits at
      // most 5 seconds for each. The reply goes out even when the head never came whole.
      while (head_.find("\r\n\r\n") == std::string::npos && tcpWaitReadable(c, 5000) == 1) {
        const long n = tcpReceive(c, buffer, sizeof buffer);
        if (n <= 0) break;
        head_.append(buffer, size_t(n));
      }
      tcpSendAll(c, reply_.data(), reply_.size());
      tcpShutdown(c, true);
      tcpClose(c);
    });
  }
  // The order matters: shutting down the listening socket ends an accept still waiting when no
  // client came, so the join can return, and the descriptor is closed only once the thread no
  // longer uses it.
  ~RawServer() {
    tcpShutdown(fd_, true);
    if (thread_.joinable()) thread_.join();
    tcpClose(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }
  // The request's head, once the one connection was answered.
  std::string head() {
    // After the join head_ can be read without a lock. Call this after a fetch: with no connection
    // the thread stays in its accept and the join does not return.
    if (thread_.joinable()) thread_.join();
    return head_;
  }

 private:
  std::string reply_;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::string head_;
  std::thread thread_;
};

TEST(UpdateTransport, AnAnswerOfExactlyTheLimitIsKeptOneByteMoreIsNot) {
  LoopbackHttp server;
  ASSERT_TRUE(server.ok());
  server.set("/ten", replyOf(200, "0123456789"));
  CurlTransport t;
  Response r = t.fetch(server.base() + "ten", 10, nullptr);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "0123456789");
  EXPECT_EQ(r.error, "");
  // Ten bytes against a limit of 9: the whole body is dropped, not cut to 9 bytes.
  r = t.fetch(server.base() + "ten", 9, nullptr);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "more than 9 bytes");
  EXPECT_EQ(r.body, "");
}

TEST(UpdateTransport, AStatusOtherThan200IsNamedAndItsBodyDropped) {
  LoopbackHttp server;
  ASSERT_TRUE(server.ok());
  server.set("/gone", replyOf(404, "not here"));
  server.set("/empty", replyOf(204, ""));
  server.set("/moved", replyOf(302, "", "Location: https://a.example/x\r\n"));
  CurlTransport t;
  // 204 and 302 are no errors in HTTP, yet the fetch takes neither as a good answer.
  for (const auto& [path, status] : std::vector<std::pair<std::string, int>>{{"gone", 404}, {"empty", 204}, {"moved", 302}}) {
    SCOPED_TRACE(path);
    const Response r = t.fetch(server.base() + path, 100, nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.error, "the server answered " + std::to_string(status));
    EXPECT_EQ(r.body, "");
  }
  // A redirect from this machine is never followed.
  EXPECT_EQ(server.count("/moved"), 1);
}

TEST(UpdateTransport, AnAddressNotToFetchIsRefusedAsItWasWritten) {
  CurlTransport t;
  for (const char* url : {"HTTP://Example.org/appcast.xml", "http://128.0.0.1/x", "ftp://a.example/x", "https:///x"}) {
    SCOPED_TRACE(url);
    const Response r = t.fetch(url, 100, nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.error, std::string("not an https address: ") + url);
  }
}

TEST(UpdateTransport, TheProgressCountersFollowTheBody) {
  LoopbackHttp server;
  ASSERT_TRUE(server.ok());
  const std::string body(200000, 'k');
  server.set("/sized", replyOf(200, body));
  HttpReply unsized = replyOf(200, body);
  unsized.withLength = false;
  server.set("/unsized", unsized);
  CurlTransport t;
  Progress sized;
  ASSERT_TRUE(t.fetch(server.base() + "sized", body.size(), &sized).ok);
  EXPECT_EQ(sized.received.load(), body.size());
  EXPECT_EQ(sized.total.load(), body.size());
  Progress without;
  ASSERT_TRUE(t.fetch(server.base() + "unsized", body.size(), &without).ok);
  EXPECT_EQ(without.received.load(), body.size());
  EXPECT_EQ(without.total.load(), 0u) << "no Content-Length: the bar has no end";
}

TEST(UpdateTransport, ACancelEndsTheFetchWithNothingKept) {
  LoopbackHttp server;
  ASSERT_TRUE(server.ok());
  HttpReply hangs = replyOf(200, std::string(100000, 'h'));
  // The server stalls after 1000 of 100000 bytes, and the fetch's limit of 200000 lies above the
  // body, so neither a finished body nor the limit ends this fetch before the cancel.
  hangs.hangAfter = 1000;
  server.set("/hangs", hangs);
  server.set("/ok", replyOf(200, "fine"));
  CurlTransport t;
  Progress before;
  before.cancel.exchange(true);
  Response r = t.fetch(server.base() + "ok", 100, &before);
  EXPECT_EQ(r.error, "cancelled");
  EXPECT_EQ(server.count("/ok"), 0) << "a cancel asked before the first byte sends nothing";
  Progress during;
  std::thread canceller([&] {
    // Once the first bytes came, the person cancels.
    while (during.received.load() == 0) std::this_thread::yield();
    during.cancel.exchange(true);
  });
  r = t.fetch(server.base() + "hangs", 200000, &during);
  canceller.join();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "cancelled");
  EXPECT_EQ(r.body, "");
}

TEST(UpdateTransport, NoAnswerAndAnAnswerThatBreaksOffAreTold) {
  int error = 0;
  const int fd = tcpSocket(&error);
  uint16_t port = 0;
  ASSERT_TRUE(tcpBindLoopback(fd, 0, &port, &error));
  // A port just bound and closed again has no listener, so the connection is refused, which is
  // libcurl's error 7.
  tcpClose(fd);
  CurlTransport t;
  Response r = t.fetch("http://127.0.0.1:" + std::to_string(port) + "/x", 100, nullptr);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "no answer (error 7)");
  // The head promises 100 bytes and 10 come before the connection closes, which is libcurl's error
  // 18. The status had already arrived, so it stays 200 while the body is dropped.
  RawServer cut("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b");
  r = t.fetch(cut.url(), 1000, nullptr);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.error, "the answer stopped (error 18)");
  EXPECT_EQ(r.body, "");
}

TEST(UpdateTransport, TheFetchNamesKeltoItsVersionAndLinux) {
  RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  CurlTransport t;
  EXPECT_TRUE(t.fetch(server.url(), 10, nullptr).ok);
  // The line breaks on both sides make the match cover the whole header line, so extra text after
  // the agent would fail it.
  EXPECT_NE(server.head().find("\r\nUser-Agent: Kelto/26.7 (Linux)\r\n"), std::string::npos);
  EXPECT_EQ(errorText("no answer", 7), "no answer (error 7)");
  // A message of 200 characters is cut, so that the finished text has 95.
  EXPECT_EQ(errorText(std::string(200, 'm').c_str(), 1).size(), 95u);
}

}  // namespace
}  // namespace klshell::updates
