// The live MCP host's HTTP/1.1 server on 127.0.0.1: an accept thread, one
// thread per connection with keep-alive, and the table of MCP sessions named
// by Mcp-Session-Id. Each session's handlers do their work elsewhere (on the
// window thread) and give back the JSON-RPC answer text.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shells/desktop/mcp/mcp_http_message.h"

namespace klshell {

struct McpSessionHandlers {
  std::function<std::string(const std::string& message)> handle;  // empty answer for a notification
  std::function<void()> close;
};

class McpHttpServer {
 public:
  using SessionFactory = std::function<std::shared_ptr<McpSessionHandlers>()>;

  static constexpr size_t kMaxConnections = 32;
  static constexpr size_t kMaxSessions = 4;
  static constexpr size_t kReadChunk = 65536;

  McpHttpServer(std::string token, SessionFactory factory);
  ~McpHttpServer();
  McpHttpServer(const McpHttpServer&) = delete;
  McpHttpServer& operator=(const McpHttpServer&) = delete;

  // Port 0 asks the system for a free one and makes one attempt; otherwise
  // up to `tries` ports from `port` on. The error names the last port tried.
  bool listen(uint16_t port, int tries, std::string& error);
  void stop();
  HttpResponse handle(const HttpRequest& request);
  uint16_t port() const { return port_; }
  bool listening() const { return listenFd_ >= 0; }
  // A connection is closed without an answer when a request has not arrived
  // whole this long after its first byte, or when no byte came this long
  // after the last answer, so a client that trickles bytes holds no thread.
  // Until it has shown the token a connection has only `headMs` to send a
  // whole request head, from its accept or its last answer.
  void setTimeouts(int requestMs, int idleMs, int headMs = kHeadTimeoutMs) {
    requestTimeoutMs_ = requestMs, idleTimeoutMs_ = idleMs, headTimeoutMs_ = headMs;
  }
  static constexpr int kHeadTimeoutMs = 5000;
  // Connections whose threads are still serving; for tests.
  size_t openConnections();
  size_t sessionCount();

 private:
  struct Connection {
    int socket = -1;
    std::thread thread;
    std::atomic<bool> done{false};
    // It sent a request with the token; until then it gives its place to a
    // newer connection when the table is full.
    std::atomic<bool> trusted{false};
    std::atomic<bool> evicted{false};
  };
  struct SessionEntry {
    std::string id;
    std::shared_ptr<McpSessionHandlers> handlers;
  };

  void acceptLoop(int listenFd);
  void serveConnection(Connection& connection);
  void serveRequests(Connection& connection);
  // With the table full, ends the oldest connection that has not shown the
  // token; false when every one has.
  bool evictUntrustedLocked();
  // Waits for the next bytes until the deadline; false to end the connection.
  bool receiveMore(int socket, std::string& buffer, std::chrono::steady_clock::time_point deadline);
  void reapLocked();
  HttpResponse handlePost(const HttpRequest& request, const std::string* sessionId);

  std::string token_;
  SessionFactory factory_;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::vector<SessionEntry> sessions_;
  int requestTimeoutMs_ = 10000;
  int idleTimeoutMs_ = 120000;
  int headTimeoutMs_ = kHeadTimeoutMs;
};

}  // namespace klshell
