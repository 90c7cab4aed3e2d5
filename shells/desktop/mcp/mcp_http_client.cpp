/*
 * Sends one message to the live host and waits for its answer, over a connection opened and closed
 * for that message alone. postToLiveHost gathers the bytes and gives all of them to parseHttpReply
 * after each read, which tells it to wait, give up or finish. The reply is filled only from a
 * whole answer.
 */
#include "shells/desktop/mcp/mcp_http_client.h"

#include <charconv>
#include <chrono>

#include "shells/desktop/mcp/mcp_http_message.h"
#include "shells/platform/services/tcp_loopback.h"

namespace klshell {

int parseHttpReply(const std::string& bytes, BridgeReply& reply) {
  size_t headEnd = bytes.find("\r\n\r\n");
  if (headEnd == std::string::npos) return bytes.size() > kHttpHeadLimit ? 2 : 0;
  // "HTTP/1.1 " takes 9 characters and the status 3, so a head of at least 12 keeps the digits
  // read below inside it.
  if (headEnd > kHttpHeadLimit || bytes.compare(0, 9, "HTTP/1.1 ") != 0 || headEnd < 12) return 2;
  int status = 0;
  auto [end, error] = std::from_chars(bytes.data() + 9, bytes.data() + 12, status);
  // All three characters must be digits: "20 " stops one short and is refused.
  if (error != std::errc() || end != bytes.data() + 12) return 2;
  // The answer is read as a request would be, with the status line in the request line's place, so the
  // same bounds hold and Content-Length decides where the body ends.
  std::string asRequest = "X / HTTP/1.1" + bytes.substr(bytes.find("\r\n"));
  HttpRequest parsed;
  HttpResponse refusal;
  // Without a Content-Length the length counts as 0 and the body comes out empty.
  int result = parseHttpRequest(asRequest, parsed, refusal);
  if (result != 1) return result == 0 ? 0 : 2;
  reply.status = status;
  if (const std::string* id = findHeader(parsed, "mcp-session-id")) reply.sessionId = *id;
  reply.body = std::move(parsed.body);
  return 1;
}

bool postToLiveHost(const McpEndpoint& endpoint, const std::string& message, const std::string& sessionId,
                    BridgeReply& reply, int connectTimeoutMs, int answerTimeoutMs) {
  int fd = tcpConnectLoopback(endpoint.port, connectTimeoutMs);
  if (fd < 0) return false;
  std::string request = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(endpoint.port) +
                        "\r\nContent-Type: application/json\r\nAccept: application/json, text/event-stream\r\n"
                        "Authorization: Bearer " + endpoint.token + "\r\n";
  if (!sessionId.empty()) request += "Mcp-Session-Id: " + sessionId + "\r\n";
  request += "Content-Length: " + std::to_string(message.size()) + "\r\nConnection: close\r\n\r\n" + message;
  bool answered = false;
  if (tcpSendAll(fd, request.data(), request.size())) {
    std::string bytes;
    // One deadline covers the whole answer, so chunks that trickle in don't extend the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerTimeoutMs);
    for (;;) {
      int read = parseHttpReply(bytes, reply);
      if (read == 1) answered = true;
      if (read != 0) break;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || tcpWaitReadable(fd, int(left.count())) != 1) break;
      char chunk[65536];
      long n = tcpReceive(fd, chunk, sizeof chunk);
      // The connection ended or failed before the answer was whole, so the call returns false.
      if (n <= 0) break;
      bytes.append(chunk, size_t(n));
    }
  }
  tcpClose(fd);
  return answered;
}

}  // namespace klshell
