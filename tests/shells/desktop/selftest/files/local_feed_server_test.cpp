// The update self-test's local feed on 127.0.0.1, asked with raw requests:
// a served file and its log line, and every refusal answered 404 and logged.
#include <gtest/gtest.h>

#include <string>

#include "shells/desktop/selftest/files/local_feed_server.h"
#include "shells/platform/services/tcp_loopback.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// The whole answer to one request sent on its own connection.
std::string ask(int port, const std::string& request) {
  const int fd = tcpConnectLoopback(uint16_t(port), 2000);
  if (fd < 0) return "no connection";
  tcpSendAll(fd, request.data(), request.size());
  std::string answer;
  char buffer[4096];
  while (tcpWaitReadable(fd, 5000) == 1) {
    const long n = tcpReceive(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    answer.append(buffer, size_t(n));
  }
  tcpClose(fd);
  return answer;
}

const char* kMissing = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

TEST(LocalFeedServer, ServesTheFeedFolderAndLogsEveryRequest) {
  klu::testing::TempDir dir;
  dir.write("appcast.xml", "<rss/>");
  LocalFeedServer server(dir.path());
  ASSERT_TRUE(server.start());
  EXPECT_EQ(ask(server.port(), "GET /appcast.xml HTTP/1.1\r\nHost: x\r\n\r\n"),
            "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: 6\r\nConnection: close\r\n\r\n"
            "<rss/>");
  EXPECT_EQ(server.lastRequest(), "/appcast.xml");
  struct Case {
    std::string request, logged;
  };
  const Case cases[] = {
      {"GET /missing.xml HTTP/1.1\r\n\r\n", "/missing.xml"},
      {"GET /..appcast.xml HTTP/1.1\r\n\r\n", "/..appcast.xml"},
      {"GET /sub/appcast.xml HTTP/1.1\r\n\r\n", "/sub/appcast.xml"},
      {"GET /appcast%2exml HTTP/1.1\r\n\r\n", "/appcast%2exml"},
      {"GET /appcast.xml?a HTTP/1.1\r\n\r\n", "/appcast.xml?a"},
      {"GET / HTTP/1.1\r\n\r\n", "/"},
      {"POST /appcast.xml HTTP/1.1\r\n\r\n", ""},
      // A head that never ends is cut off and answered all the same.
      {"GET /appcast.xm " + std::string(20000, 'h'), "/appcast.xm"},
  };
  size_t count = server.requestCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    EXPECT_EQ(ask(server.port(), c.request), kMissing);
    EXPECT_EQ(server.requestCount(), ++count);
    EXPECT_EQ(server.lastRequest(), c.logged);
  }
  server.stop();
  EXPECT_FALSE(server.started());
  EXPECT_EQ(ask(server.port(), "GET /appcast.xml HTTP/1.1\r\n\r\n"), "no connection");
}

TEST(LocalFeedServer, AddressesNameThePortAndTheFile) {
  EXPECT_EQ(localFeedUrl(40123, "appcast.xml"), "http://127.0.0.1:40123/appcast.xml");
}

}  // namespace
}  // namespace klshell
