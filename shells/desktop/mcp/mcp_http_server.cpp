/*
 * Serves the MCP endpoint on a loopback port with one accept thread and a thread for each
 * connection. acceptLoop admits a socket, serveRequests cuts requests from its bytes, and handle
 * sends them to the session whose handlers give the answer. The lists of connections and sessions
 * are shared under mutex_, and the session handlers are called with it released. listen starts all
 * this; stop wakes and joins the threads, then closes the sessions.
 */
#include "shells/desktop/mcp/mcp_http_server.h"

#include <algorithm>
#include <chrono>

#include "shells/desktop/base/shell_json.h"
#include "shells/platform/services/tcp_loopback.h"

namespace klshell {
namespace {

bool closeAsked(const HttpRequest& request) {
  const std::string* value = findHeader(request, "connection");
  return value != nullptr && (*value == "close" || *value == "Close");
}

HttpResponse answerResponse(const std::string& answer) {
  // An empty answer means the session has nothing to say back; the 202 tells the bridge to write
  // no line.
  if (answer.empty()) {
    HttpResponse accepted;
    accepted.status = 202;
    return accepted;
  }
  return jsonResponse(200, answer);
}

}  // namespace

McpHttpServer::McpHttpServer(std::string token, SessionFactory factory)
    : token_(std::move(token)), factory_(std::move(factory)) {}

// Destroying a std::thread that is still joinable ends the program, so the threads must be joined
// first.
McpHttpServer::~McpHttpServer() { stop(); }

// Counts up from `port`: 47820 with 3 tries covers 47820 to 47822. Port 0 gets a single try, and a
// call while already listening changes nothing. After a failure to bind, `error` names the last
// port tried.
bool McpHttpServer::listen(uint16_t port, int tries, std::string& error) {
  if (listenFd_ >= 0) return true;
  uint16_t current = port;
  for (int attempt = 1;; ++attempt) {
    int code = 0;
    int fd = tcpSocket(&code);
    if (fd < 0) {
      error = "no socket (" + std::to_string(code) + ")";
      return false;
    }
    uint16_t bound = 0;
    if (tcpBindLoopback(fd, current, &bound, &code)) {
      listenFd_ = fd;
      port_ = bound;
      // Reset before the thread starts, since a flag left over from an earlier stop would make the
      // new loop refuse connections.
      stopping_ = false;
      try {
        acceptThread_ = std::thread([this, fd] { acceptLoop(fd); });
      } catch (...) {
        // Without an accept thread nothing would ever be answered.
        error = "no accept thread";
        tcpClose(listenFd_);
        listenFd_ = -1;
        port_ = 0;
        return false;
      }
      return true;
    }
    error = "port " + std::to_string(current) + " (" + std::to_string(code) + ")";
    tcpClose(fd);
    // Counting on from 65535 would wrap to 0, which asks the system for any port.
    if (port == 0 || attempt >= tries || current == 65535) return false;
    ++current;
  }
}

// The caller holds mutex_. Only threads that set `done`, their last step, are joined, so the wait
// is short. After an erase the next record sits at the same index, so `i` stays.
void McpHttpServer::reapLocked() {
  for (size_t i = 0; i < connections_.size();) {
    Connection& c = *connections_[i];
    if (c.done) {
      if (c.thread.joinable()) c.thread.join();
      tcpClose(c.socket);
      connections_.erase(connections_.begin() + long(i));
    } else {
      ++i;
    }
  }
}

void McpHttpServer::acceptLoop(int listenFd) {
  for (;;) {
    uint32_t peer = 0;
    bool ipv4 = false;
    int fd = tcpAccept(listenFd, &peer, &ipv4);
    if (fd < 0) {
      // stop sets the flag before it wakes the accept; a failure without the flag doesn't end the
      // loop.
      if (stopping_) return;
      continue;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Finished connections go first, so they don't take up places in the count that follows.
    reapLocked();
    if (stopping_ || !ipv4 || (peer >> 24) != 127 || !evictUntrustedLocked()) {
      tcpClose(fd);
      continue;
    }
    auto connection = std::make_unique<Connection>();
    connection->socket = fd;
    // The record stays at this address when its unique_ptr moves into the list, and it is
    // destroyed only after the thread is joined.
    Connection* c = connection.get();
    try {
      c->thread = std::thread([this, c] {
        serveConnection(*c);
        c->done = true;
      });
    } catch (...) {
      tcpClose(fd);
      continue;
    }
    connections_.push_back(std::move(connection));
  }
}

// True when there is room for one more, made if need be by ending the first listed connection that
// hasn't shown the token. When all of them have, the newcomer is refused. The caller holds mutex_.
bool McpHttpServer::evictUntrustedLocked() {
  size_t serving = 0;
  for (const auto& c : connections_) serving += c->evicted ? 0 : 1;
  if (serving < kMaxConnections) return true;
  // Connections that never showed the token must not keep out an app that has it.
  for (const auto& c : connections_) {
    if (c->evicted || c->trusted) continue;
    c->evicted = true;
    // Only shut down, not closed: the connection's thread still uses the descriptor, whose number
    // could otherwise go to a new socket.
    tcpShutdown(c->socket, true);
    return true;
  }
  return false;
}

bool McpHttpServer::receiveMore(int socket, std::string& buffer, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (stopping_) return false;
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    // Waits in steps of at most 250 ms so that stopping_ is noticed soon: with 900 ms left it
    // waits 250, with 100 left it waits 100.
    int ready = tcpWaitReadable(socket, int(left < 250 ? left : 250));
    if (ready < 0) return false;
    if (ready == 0) continue;
    char chunk[kReadChunk];
    long n = tcpReceive(socket, chunk, sizeof chunk);
    if (n <= 0 || stopping_) return false;
    buffer.append(chunk, size_t(n));
    return true;
  }
}

void McpHttpServer::serveConnection(Connection& connection) {
  serveRequests(connection);
  // The peer learns at once that the connection is over; the socket is closed when its record is reaped.
  tcpShutdown(connection.socket, true);
}

void McpHttpServer::serveRequests(Connection& connection) {
  using Clock = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  const int socket = connection.socket;
  std::string buffer;
  // A request must arrive whole within its time of its first byte, its head within a few seconds; between
  // requests a connection that showed the token may idle, one that did not has the head's time from its last answer.
  Clock::time_point idleSince = Clock::now(), requestStart{};
  for (;;) {
    HttpRequest request;
    HttpResponse refusal;
    int result = parseHttpRequest(buffer, request, refusal);
    if (result == 0) {
      // Set once, at the first bytes of a request; the default time point means that none is under
      // way.
      if (!buffer.empty() && requestStart == Clock::time_point{}) requestStart = Clock::now();
      const bool trusted = connection.trusted;
      const bool headWhole = buffer.find("\r\n\r\n") != std::string::npos;
      // Without the token the head's time runs from idleSince, so a late first byte gains nothing.
      // With a limit of 5000 ms, a byte after 4000 ms leaves 1000 ms for the rest of the head.
      const Clock::time_point headDeadline = (trusted ? requestStart : idleSince) + milliseconds(headTimeoutMs_);
      Clock::time_point deadline;
      if (buffer.empty())
        deadline = trusted ? idleSince + milliseconds(idleTimeoutMs_) : idleSince + milliseconds(headTimeoutMs_);
      else
        deadline = headWhole ? requestStart + milliseconds(requestTimeoutMs_)
                             : std::min(requestStart + milliseconds(requestTimeoutMs_), headDeadline);
      if (!receiveMore(socket, buffer, deadline)) return;
      continue;
    }
    requestStart = Clock::time_point{};
    if (result == 2) {
      // A refused request stays in the buffer and would be refused again, so the connection ends
      // with this answer.
      std::string text = responseText(refusal, true);
      tcpSend(socket, text.data(), text.size());
      tcpShutdown(socket, false);
      return;
    }
    bool close = closeAsked(request);
    // Trust belongs to the connection and stays once given. It affects timing and eviction only;
    // handle still checks the token of each request.
    if (!connection.trusted && bearerMatches(findHeader(request, "authorization"), token_)) connection.trusted = true;
    HttpResponse answer = handle(request);
    if (stopping_) return;
    std::string text = responseText(answer, close);
    if (!tcpSendAll(socket, text.data(), text.size())) return;
    if (close) {
      tcpShutdown(socket, false);
      return;
    }
    idleSince = Clock::now();
  }
}

HttpResponse McpHttpServer::handle(const HttpRequest& request) {
  HttpResponse refusal;
  if (checkMcpRequest(request, port_, token_, refusal)) return refusal;
  const std::string* sessionId = findHeader(request, "mcp-session-id");
  if (request.method == "POST") return handlePost(request, sessionId);
  if (request.method == "DELETE") {
    // Holding the handlers here keeps them alive after the entry is erased, so `close` can run
    // without the lock. Without a session id the loop doesn't start and the answer is 404.
    std::shared_ptr<McpSessionHandlers> removed;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto it = sessions_.begin(); sessionId != nullptr && it != sessions_.end(); ++it) {
        if (it->id == *sessionId) {
          removed = it->handlers;
          sessions_.erase(it);
          break;
        }
      }
    }
    HttpResponse response;
    response.status = removed ? 200 : 404;
    if (removed && removed->close) removed->close();
    return response;
  }
  HttpResponse notAllowed;
  notAllowed.status = 405;
  notAllowed.headers.emplace_back("Allow", "POST, DELETE");
  return notAllowed;
}

HttpResponse McpHttpServer::handlePost(const HttpRequest& request, const std::string* sessionId) {
  JsonValue message;
  if (!parseJson(request.body.data(), request.body.size(), message))
    return jsonResponse(400, jsonRpcErrorText(nullptr, -32700, "Parse error."));
  if (message.type != JsonValue::kObject)
    return jsonResponse(400, jsonRpcErrorText(nullptr, -32600, "One JSON-RPC message a request."));
  const JsonValue* id = jsonMember(message, "id");
  std::string method = jsonString(message, "method", "");

  if (method == "initialize") {
    std::string newId = randomHex(16);
    std::shared_ptr<McpSessionHandlers> handlers = factory_ ? factory_() : nullptr;
    // Checked before the list is touched, so a failed start evicts no other session.
    if (!handlers || newId.empty()) return jsonResponse(503, jsonRpcErrorText(id, -32000, "Kelto isn't listening."));
    std::shared_ptr<McpSessionHandlers> evicted;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (sessions_.size() >= kMaxSessions) {
        // New sessions are added at the back, so the front is the oldest one, however recently it
        // was used.
        evicted = sessions_.front().handlers;
        sessions_.erase(sessions_.begin());
      }
      sessions_.push_back({newId, handlers});
    }
    if (evicted && evicted->close) evicted->close();
    HttpResponse response = answerResponse(handlers->handle ? handlers->handle(request.body) : std::string());
    response.headers.emplace_back("Mcp-Session-Id", newId);
    return response;
  }
  if (sessionId == nullptr)
    return jsonResponse(400, jsonRpcErrorText(id, -32600, "Mcp-Session-Id is required after initialize."));
  // This shared copy keeps the handlers alive if a DELETE on another connection removes the
  // session during the call.
  std::shared_ptr<McpSessionHandlers> handlers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const SessionEntry& entry : sessions_)
      if (entry.id == *sessionId) handlers = entry.handlers;
  }
  // On this 404 the bridge drops its session id and replays initialize.
  if (!handlers) return jsonResponse(404, jsonRpcErrorText(id, -32600, "This session has ended: initialize again."));
  return answerResponse(handlers->handle ? handlers->handle(request.body) : std::string());
}

void McpHttpServer::stop() {
  // Returns at once when nothing is running, so the destructor may follow an explicit stop.
  if (listenFd_ < 0 && !acceptThread_.joinable()) return;
  stopping_ = true;
  // Shutting the listening socket down wakes a blocked accept.
  tcpShutdown(listenFd_, true);
  // Joined before the lists are emptied, so no connection can be added after the swap.
  if (acceptThread_.joinable()) acceptThread_.join();
  tcpClose(listenFd_);
  listenFd_ = -1;
  std::vector<std::unique_ptr<Connection>> connections;
  std::vector<SessionEntry> sessions;
  {
    // The lists are moved out under the lock and the threads joined without it: a thread may need
    // mutex_ to finish its request, and joining it with the lock held would deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    connections.swap(connections_);
    sessions.swap(sessions_);
    for (auto& c : connections) tcpShutdown(c->socket, true);
  }
  for (auto& c : connections) {
    if (c->thread.joinable()) c->thread.join();
    tcpClose(c->socket);
  }
  // By now no connection thread can still be inside these handlers.
  for (SessionEntry& entry : sessions)
    if (entry.handlers && entry.handlers->close) entry.handlers->close();
  port_ = 0;
}

size_t McpHttpServer::openConnections() {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t open = 0;
  // Finished connections that haven't been reaped yet are left out.
  for (auto& c : connections_) open += c->done ? 0 : 1;
  return open;
}

size_t McpHttpServer::sessionCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return sessions_.size();
}

}  // namespace klshell
