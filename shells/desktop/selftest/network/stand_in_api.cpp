// The stand-in service's server: the listener on 127.0.0.1 and its thread,
// one connection at a time; reading a request's line, headers and body
// within bounds; the routing table with the token check; the answer's form.
#include "shells/desktop/selftest/network/stand_in_api.h"

#include <algorithm>
#include <cstdlib>

#include "shells/desktop/selftest/network/loopback_serving.h"
#include "shells/platform/services/tcp_loopback.h"

namespace klshell::standin {
namespace {

// Answers one HTTP request per connection from a thread that start() launches and stop() joins.
// serve() hands each socket to handleConnection(), which collects the head and body in one buffer,
// splits the head into fields and calls route() for a status and a JSON text. The request log, the
// last-seen headers and the state the routes change are shared with the test's thread, so
// recording and routing happen together under one lock. The size below serves both as the receive
// buffer and as the limit after which an unfinished head is given up.
constexpr size_t kChunk = 65536;

// Changes ASCII letters only, whatever the locale is, which is enough to match header names sent
// in any case.
std::string lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// Skips blanks, takes one optional sign and stops at the first character that is no digit: " -12x"
// gives -12, and text without digits gives 0.
int64_t decimal(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Stops before a further digit could overflow: the largest value let through is
    // 922337203685477579, and ten times that plus 9 still fits in 64 bits.
    if (value > (INT64_MAX - 9) / 10) break;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

// The same word stands for each status; the number before it in the reply carries the meaning.
const char* reasonOf(int) { return "X"; }

}  // namespace

std::string errorJson(const std::string& code) { return "{\"error\":{\"code\":\"" + code + "\",\"message\":\"\"}}"; }

// Looks for the compact form without a space after the colon. In {"title":"Cave"} the pattern is
// found at 1, the value starts at 10 and ends before the quote at 14. An absent field and an empty
// one both give "", so a caller that must tell them apart has to look for the pattern itself.
std::string jsonStringField(const std::string& text, const std::string& name) {
  const std::string pattern = "\"" + name + "\":\"";
  const size_t at = text.find(pattern);
  if (at == std::string::npos) return "";
  const size_t start = at + pattern.size(), end = text.find('"', start);
  return end == std::string::npos ? "" : text.substr(start, end - start);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

ApiServer::~ApiServer() { stop(); }

// The socket listens before the thread exists, so the port is already known when this returns true
// and baseUrl() can be used at once.
bool ApiServer::start() {
  if (!listenOnLoopback(&listenSocket, &port)) return false;
  thread = std::thread([this] { serve(); });
  return true;
}

// The order matters: the flag ends the waits, the join lets the thread finish with the listening
// socket, and only then is that socket closed. A second call, as from the destructor after an
// explicit stop, finds nothing to join or close.
void ApiServer::stop() {
  stopping = true;
  if (thread.joinable()) thread.join();
  if (listenSocket >= 0) tcpClose(listenSocket);
  listenSocket = -1;
}

std::string ApiServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/v1"; }

// Takes the lock because the serving thread may be appending to the log. The target is compared as
// it was sent, with any query text.
bool ApiServer::saw(const std::string& requestLine) {
  std::lock_guard<std::mutex> guard(lock);
  for (const std::string& line : requestLog)
    if (line == requestLine) return true;
  return false;
}

void ApiServer::serve() {
  serveConnections(listenSocket, stopping, [this](int socket) { handleConnection(socket); });
}

// A head without two spaces in its request line, or a connection that ends early, is dropped
// without a reply and without a log entry.
void ApiServer::handleConnection(int socket) {
  std::string buffer;
  char chunk[kChunk];
  // Receives one more chunk; false when the peer ended, a read failed or the server stops.
  auto receive = [&]() {
    for (;;) {
      if (stopping) return false;
      // The short wait lets the loop look at the stop flag about every 50 ms even when the peer
      // sends nothing.
      const int ready = tcpWaitReadable(socket, 50);
      if (ready < 0) return false;
      if (ready == 0) continue;
      const long n = tcpReceive(socket, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffer.append(chunk, size_t(n));
      return true;
    }
  };
  size_t blank = std::string::npos;
  while (blank == std::string::npos) {
    // The limit is tested before each read, so the buffer may pass it by up to one chunk; a head
    // that ends within that chunk is still accepted.
    if (buffer.size() > kChunk || !receive()) return;
    if (buffer.size() >= 4) blank = buffer.find("\r\n\r\n");
  }
  const std::string head = buffer.substr(0, blank);
  // The last read may have brought the start of the body along with the head, so those bytes are
  // kept.
  std::string body = buffer.substr(blank + 4);
  const size_t firstSpace = head.find(' ');
  if (firstSpace == std::string::npos) return;
  const size_t secondSpace = head.find(' ', firstSpace + 1);
  if (secondSpace == std::string::npos) return;
  const std::string method = head.substr(0, firstSpace);
  const std::string target = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  int64_t length = 0;
  bool hasLength = false;
  std::string authorization, bearer, client, language, contentType;
  size_t at = head.find("\r\n");
  while (at != std::string::npos) {
    const size_t start = at + 2;
    const size_t end = head.find("\r\n", start);
    // The head was cut before its blank line, so the last header has no line end and takes all
    // that is left.
    const std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Advances before the colon test; otherwise a line without a colon would be read again
    // forever.
    at = end;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = lowered(line.substr(0, colon));
    std::string value = line.substr(colon + 1);
    // A value of spaces only has no first other character; the minimum then erases the whole
    // value.
    value.erase(0, std::min(value.find_first_not_of(' '), value.size()));
    if (name == "content-length") {
      length = decimal(value);
      hasLength = true;
    } else if (name == "authorization") {
      authorization = value;
      bearer = value.size() >= 7 && value.compare(0, 7, "Bearer ") == 0 ? value.substr(7) : "";
    } else if (name == "x-kelto-client") {
      client = value;
    } else if (name == "x-kelto-language") {
      language = value;
    } else if (name == "content-type") {
      contentType = value;
    }
  }
  if (!hasLength) {
    body.clear();
  } else {
    // A negative length is a huge one: the request waits for the peer to close.
    const uint64_t want = uint64_t(length);
    while (uint64_t(body.size()) < want)
      if (!receive()) return;
    // Drops whatever came after the announced length: with a length of 5 and 8 bytes received, the
    // first 5 remain.
    body.resize(size_t(want));
  }
  std::string answer;
  int status;
  {
    // The content type must be stored before route() runs, since the upload routes read the form's
    // boundary from it. The reply is sent after the lock is released, so a slow peer doesn't hold
    // up saw().
    std::lock_guard<std::mutex> guard(lock);
    requestLog.push_back(method + " " + target);
    lastClient = client;
    lastLanguage = language;
    lastAuthorization = authorization;
    lastContentType = contentType;
    status = route(method, target, body, bearer, answer);
  }
  const std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) +
                            "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(answer.size()) +
                            "\r\nConnection: close\r\n\r\n" + answer;
  tcpSend(socket, reply.data(), reply.size());
}

// Sign-in and link creation come before the token check because they need none. Past it, a request
// without a known token gets 401 even for a path that doesn't exist; a group's -1 passes the
// request on to the next.
int ApiServer::route(const std::string& method, const std::string& target, const std::string& body,
                     const std::string& bearer, std::string& answer) {
  if (const int status = routeSignIn(method, target, body, answer); status >= 0) return status;
  if (method == "POST" && target == "/v1/links") return createLink(body, answer);
  if (bearer.empty() || accessTokens.count(bearer) == 0) {
    answer = errorJson("unauthorized");
    return 401;
  }
  if (const int status = routeAccount(method, target, body, bearer, answer); status >= 0) return status;
  if (target == "/v1/me/publications" || target == "/v1/publications" || target.rfind("/v1/publications/", 0) == 0)
    return routePublications(method, target, body, answer);
  answer = errorJson("not_found");
  return 404;
}

}  // namespace klshell::standin
