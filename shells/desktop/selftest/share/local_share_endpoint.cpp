/*
 * Serves share uploads on loopback from one thread: serve() accepts a connection, wraps its socket
 * in two callbacks and gives them to handle(), which reads the request head and goes on to
 * upload() or page(). upload() runs its checks in a fixed order, sends each failure it answers
 * through refuse(), and stores an accepted archive under an id that page() looks up later. The
 * test's thread reads the recorded lists meanwhile, so they are touched here under the mutex only.
 * key and maxArchiveBytes are read without it and have to be set before start().
 */
#include "shells/desktop/selftest/share/local_share_endpoint.h"

#include <chrono>
#include <cstring>
#include <limits>

#include "shells/platform/crypto/digest_sodium.h"
#include "shells/platform/services/tcp_loopback.h"
#include "support/sha256.h"

namespace klshell {
namespace {

constexpr size_t kBlock = 65536;
constexpr const char* kHeadEnd = "\r\n\r\n";
// A peer that sends nothing for this long is let go, so that one stalled
// client cannot hold the only thread (and stop) for ever.
constexpr int kIdleMs = 10000;
// Also about the longest that serve() and receiveFrom() wait for input before they look at
// stopping again.
constexpr int kSliceMs = 50;

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// "/0123456789ab/" fits: a slash, 12 id characters and a slash make 14. The characters aren't
// checked, as a wrong id simply finds no upload.
bool isPagePath(const std::string& path) { return path.size() == 14 && path.front() == '/' && path.back() == '/'; }

bool isWebBuild(const std::vector<uint8_t>& archive) {
  static constexpr uint8_t kLocalHeader[4] = {0x50, 0x4B, 0x03, 0x04};
  return archive.size() >= 4 && std::memcmp(archive.data(), kLocalHeader, 4) == 0 &&
         hasGameEntry(unzipEntries(archive));
}

// Receives on a blocking socket in time slices, giving up when the endpoint
// stops or the peer stays silent too long.
long receiveFrom(int socket, const std::atomic<bool>& stopping, uint8_t* buffer, size_t size) {
  // 200 slices of 50 ms make up the 10 s. The count starts anew with each call, so it limits one
  // silence and not the whole request.
  for (int waited = 0; waited < kIdleMs; waited += kSliceMs) {
    const int ready = tcpWaitReadable(socket, kSliceMs);
    if (ready < 0) return -1;
    if (ready > 0) return tcpReceive(socket, buffer, size);
    // Looked at only after an empty slice: bytes that have already arrived are still delivered
    // while the endpoint is stopping.
    if (stopping.load()) return -1;
  }
  return -1;
}

}  // namespace

LocalShareEndpoint::~LocalShareEndpoint() { stop(); }

bool LocalShareEndpoint::start() {
  int error = 0;
  const int socket = tcpSocket(&error);
  if (socket < 0) return false;
  uint16_t bound = 0;
  // Port 0 asks the system for a free port; the one it chose comes back in bound.
  if (!tcpBindLoopback(socket, 0, &bound, &error)) {
    tcpClose(socket);
    return false;
  }
  // The members are set before the thread starts, since serve() reads them at once. Clearing
  // stopping lets an endpoint that was stopped serve again.
  listenSocket = socket;
  port = bound;
  stopping.store(false);
  thread = std::thread([this] { serve(); });
  return true;
}

void LocalShareEndpoint::stop() {
  stopping.exchange(true);
  // Joined before the socket is closed, because serve() still waits on listenSocket until it
  // returns. A second stop() finds no thread and no socket, so the destructor may follow an
  // explicit call.
  if (thread.joinable()) thread.join();
  if (listenSocket >= 0) {
    tcpClose(listenSocket);
    listenSocket = -1;
  }
}

void LocalShareEndpoint::serve() {
  while (!stopping.load()) {
    if (tcpWaitReadable(listenSocket, kSliceMs) <= 0) continue;
    uint32_t peer = 0;
    bool ipv4 = false;
    const int socket = tcpAccept(listenSocket, &peer, &ipv4);
    if (socket < 0) continue;
    ShareConnection connection;
    connection.receive = [this, socket](uint8_t* buffer, size_t size) {
      return receiveFrom(socket, stopping, buffer, size);
    };
    connection.send = [socket](const std::string& bytes) { tcpSendAll(socket, bytes.data(), bytes.size()); };
    handle(connection);
    tcpShutdown(socket, true);
    tcpClose(socket);
  }
}

void LocalShareEndpoint::handle(ShareConnection& connection) {
  std::vector<uint8_t> buffer, block(kBlock);
  const auto headEnd = [&] {
    const char* begin = reinterpret_cast<const char*>(buffer.data());
    // The whole buffer is searched after each receive, so a blank line split between two receives
    // is still found.
    const std::string_view text(begin, buffer.size());
    return text.find(kHeadEnd);
  };
  size_t end = std::string::npos;
  while ((end = headEnd()) == std::string::npos) {
    const long got = connection.receive(block.data(), block.size());
    // The size is tested before the new block is added: with exactly 65536 bytes held one more
    // block is taken, and the next round gives up. No answer is sent.
    if (got <= 0 || buffer.size() > kBlock) return;
    buffer.insert(buffer.end(), block.begin(), block.begin() + got);
  }
  const std::string head(reinterpret_cast<const char*>(buffer.data()), end);
  // Body bytes often arrive together with the head; they start 4 past the match, after the blank
  // line itself.
  std::vector<uint8_t> body(buffer.begin() + long(end + 4), buffer.end());

  const size_t first = head.find(' ');
  if (first == std::string::npos || first + 1 >= head.size()) return;
  const size_t second = head.find(' ', first + 1);
  if (second == std::string::npos) return;
  // In "POST /share HTTP/1.1" the spaces are at 4 and 11, so the path is the 6 characters from 5.
  const std::string method = head.substr(0, first), path = head.substr(first + 1, second - first - 1);

  std::string length, signature;
  // The flags tell a header that is absent from one with an empty value.
  bool hasLength = false, hasSignature = false;
  // Starting at the first line break skips the request line. The last header has no break after
  // it, so next is npos there and ends the loop.
  size_t at = head.find("\r\n");
  while (at != std::string::npos) {
    const size_t start = at + 2;
    const size_t next = head.find("\r\n", start);
    const std::string line = head.substr(start, next == std::string::npos ? std::string::npos : next - start);
    // Moved on before the colon test, or a line without a colon would be read again for ever.
    at = next;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = lower(line.substr(0, colon));
    const size_t valueStart = line.find_first_not_of(' ', colon + 1);
    const std::string value = valueStart == std::string::npos ? std::string() : line.substr(valueStart);
    if (name == "content-length") {
      length = value;
      hasLength = true;
    } else if (name == "x-signature") {
      signature = value;
      hasSignature = true;
    }
  }
  {
    // The block releases the mutex before upload() or page() locks it again; the same thread can't
    // hold it twice.
    std::lock_guard<std::mutex> guard(lock);
    requests.push_back(method + " " + path);
  }
  if (method == "GET" && isPagePath(path)) {
    page(connection, path);
  } else if (method == "POST" && path == "/share") {
    upload(connection, body, hasLength ? &length : nullptr, hasSignature ? &signature : nullptr);
  } else {
    writeHttpResponse(connection, 404, "Not found", "text/plain");
  }
}

void LocalShareEndpoint::upload(ShareConnection& connection, std::vector<uint8_t>& body, const std::string* length,
                                const std::string* signature) {
  if (!length) return refuse(connection, 411, "Length required");
  // A number too big for 64 bits reads as the largest value and so fails the size test as well.
  const uint64_t declared = declaredLength(*length);
  // Checked before any body is read: the body is held whole in memory.
  if (declared > maxArchiveBytes) return refuse(connection, 413, "Archive too large");
  std::vector<uint8_t> block(kBlock);
  while (body.size() < declared) {
    const long got = connection.receive(block.data(), block.size());
    // A peer that leaves early gets no answer, and neither an upload nor a status is recorded.
    if (got <= 0) return;
    body.insert(body.end(), block.begin(), block.begin() + got);
  }
  // Bytes past the declared length are no part of the archive.
  body.resize(size_t(declared));
  // Tested once the body is in but before the signature, so even a well-signed upload gets the
  // forced status.
  if (const int32_t forced = forcedStatus.load(); forced != 0) return refuse(connection, forced, "Forced");
  if (!signature) return refuse(connection, 403, "Missing signature");
  uint8_t digest[32];
  static const uint8_t kNoKey[1] = {0};
  // data() of an empty vector may be null, and a null secret is how the plain digest is asked for
  // below.
  const uint8_t* secret = key.empty() ? kNoKey : key.data();
  if (!digestSha256(body.data(), body.size(), secret, key.size(), digest) ||
      lower(*signature) != hexLower(digest))
    return refuse(connection, 403, "Invalid signature");
  if (!isWebBuild(body)) return refuse(connection, 400, "Rejected archive: not the apps' web build");
  uint8_t plain[32];
  if (!digestSha256(body.data(), body.size(), nullptr, 0, plain)) return refuse(connection, 403, "Invalid signature");
  // The id comes from the content alone: the same archive sent twice is stored twice under one id,
  // and page() finds the first.
  const std::string id = hexLower(plain).substr(0, 12);
  {
    // Moving the body empties it, so both digests are taken earlier. Storing comes before the
    // answer, so a client that has its answer can already find the upload.
    std::lock_guard<std::mutex> guard(lock);
    uploads.push_back({id, *signature, *length, std::move(body)});
  }
  writeHttpResponse(connection, 200, "{\"url\":\"" + id + "\",\"key\":\"" + id + "\"}", "application/json");
}

void LocalShareEndpoint::page(ShareConnection& connection, const std::string& path) {
  const std::string id = path.substr(1, 12);
  std::lock_guard<std::mutex> guard(lock);
  for (const ShareUpload& u : uploads) {
    if (u.id != id) continue;
    writeHttpResponse(connection, 200, "<!doctype html><title>Kelto share " + id + "</title>", "text/html");
    return;
  }
  writeHttpResponse(connection, 404, "Not found", "text/plain");
}

void LocalShareEndpoint::refuse(ShareConnection& connection, int32_t status, const char* text) {
  {
    // Recorded before the answer goes out, so a test that has seen the refusal finds its status
    // here. The 404 answers don't pass through here.
    std::lock_guard<std::mutex> guard(lock);
    statuses.push_back(status);
  }
  writeHttpResponse(connection, status, text, "text/plain");
}

std::string shareAddress(int port) { return "http://127.0.0.1:" + std::to_string(port) + "/share"; }

std::string httpResponse(int32_t status, const std::string& body, const char* contentType) {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: " + contentType +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void writeHttpResponse(ShareConnection& connection, int32_t status, const std::string& body, const char* contentType) {
  if (connection.send) connection.send(httpResponse(status, body, contentType));
}

std::string hexLower(const uint8_t digest[32]) { return klu::digestHex(digest); }

std::vector<klu::ZipEntry> unzipEntries(const std::vector<uint8_t>& bytes) {
  std::vector<klu::ZipEntry> entries;
  if (!klu::unzipAll(bytes.data(), bytes.size(), entries)) entries.clear();
  return entries;
}

bool hasGameEntry(const std::vector<klu::ZipEntry>& entries) {
  for (const klu::ZipEntry& e : entries)
    if (e.name == "game.kelto") return true;
  return false;
}

uint64_t declaredLength(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  uint64_t value = 0;
  constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const uint64_t digit = uint64_t(text[i] - '0');
    // Tests for overflow before multiplying. At 1844674407370955161 a further 5 still fits and
    // gives the largest value; a further 6 makes the limit 1844674407370955160, so the largest
    // value is returned.
    if (value > (kMost - digit) / 10) return kMost;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace klshell
