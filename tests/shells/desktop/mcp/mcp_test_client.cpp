/*
 * Sends raw bytes over one loopback connection and takes HTTP answers off it one at a time, using
 * the shell's own reply parser. Received bytes gather in pending_, which read and closedSilently
 * share, so what arrives beyond one answer is kept for the next read.
 */
#include "tests/shells/desktop/mcp/mcp_test_client.h"

#include <chrono>

#include "shells/desktop/mcp/mcp_http_client.h"
#include "shells/platform/services/tcp_loopback.h"

namespace klshell::test {

RawConnection::RawConnection(uint16_t port, uint32_t from) : fd_(tcpConnectLoopbackFrom(from, port, 5000)) {}

RawConnection::~RawConnection() { tcpClose(fd_); }

bool RawConnection::send(const std::string& bytes) { return tcpSendAll(fd_, bytes.data(), bytes.size()); }

RawReply RawConnection::read(int timeoutMs) {
  RawReply reply;
  // One deadline covers the whole answer, so bytes that trickle in don't extend the wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    BridgeReply parsed;
    // Parsing comes before receiving, because an earlier read may have left a whole answer in
    // pending_.
    if (parseHttpReply(pending_, parsed) == 1) {
      size_t headEnd = pending_.find("\r\n\r\n");
      reply.status = parsed.status;
      reply.head = pending_.substr(0, headEnd + 4);
      reply.body = parsed.body;
      pending_.erase(0, headEnd + 4 + parsed.body.size());
      // Looks, without waiting, whether the connection has ended. A byte that comes instead
      // belongs to the next answer, so it is kept.
      if (pending_.empty() && !ended_ && tcpWaitReadable(fd_, 0) == 1) {
        char c;
        ended_ = tcpReceive(fd_, &c, 1) <= 0;
        if (!ended_) pending_ += c;
      }
      reply.closed = ended_;
      return reply;
    }
    if (ended_) return reply;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || tcpWaitReadable(fd_, int(left.count())) != 1) return reply;
    char chunk[65536];
    long n = tcpReceive(fd_, chunk, sizeof chunk);
    if (n <= 0)
      ended_ = true;
    else
      pending_.append(chunk, size_t(n));
  }
}

// Bytes left over from an earlier read count as sent, so the result is then false at once; running
// out of time gives false too.
bool RawConnection::closedSilently(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (pending_.empty()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || tcpWaitReadable(fd_, int(left.count())) != 1) return false;
    char chunk[4096];
    long n = tcpReceive(fd_, chunk, sizeof chunk);
    if (n <= 0) return true;
    pending_.append(chunk, size_t(n));
  }
  return false;
}

// Each extra header must bring its own \r\n, since Content-Length follows directly.
std::string mcpPost(uint16_t port, const std::string& token, const std::string& body, const std::string& sessionId,
                    const std::string& extraHeaders) {
  std::string text = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                     "\r\nContent-Type: application/json\r\nAuthorization: Bearer " + token + "\r\n";
  if (!sessionId.empty()) text += "Mcp-Session-Id: " + sessionId + "\r\n";
  return text + extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace klshell::test
