/*
 * Answers HTTP requests on the loopback address from a map of files in memory, and writes a
 * catalogue that points at them. Starting opens the listener and a thread that hands sockets to
 * answer(), which gathers a request head, builds the reply from the map and sends it. The map is
 * changed and read under one lock, so a test can swap files while the server runs. Stopping raises
 * a flag shared with the thread, waits for the thread and only then closes the listener.
 */
#include "shells/desktop/selftest/downloads/local_pack_host.h"

#include "shells/desktop/selftest/network/loopback_serving.h"
#include "shells/platform/crypto/digest_sodium.h"
#include "shells/platform/services/tcp_loopback.h"

namespace klshell {
namespace {

constexpr size_t kReadChunk = 4096;
constexpr size_t kSendChunk = 65536;
// A request head past this is no request of the pack downloads'.
constexpr size_t kMostRequest = 65536;
// The longest wait on a silent client before the stop flag is looked at again.
constexpr int kReadSliceMs = 100;

}  // namespace

std::string writeCatalogueFixture(const std::vector<uint8_t>& archive, const std::vector<uint8_t>& manifest,
                                  uint32_t port, const std::string& archivePath, const std::string& archiveDigest) {
  // The base ends with a slash and the paths start without one, so the files must be served under
  // "/" plus the path. The arguments go in without JSON escaping and must need none.
  return "{\"version\":1,\"base\":\"http://127.0.0.1:" + std::to_string(port) +
         "/\",\"packs\":[{\"id\":\"sample_pack\",\"title\":\"Sample Pack\",\"version\":\"1.0\",\"bundled\":false,"
         "\"size\":" + std::to_string(archive.size()) + ",\"sha256\":\"" + archiveDigest +
         "\",\"manifestSize\":" + std::to_string(manifest.size()) + ",\"manifestSha256\":\"" + sha256Hex(manifest) +
         "\",\"path\":\"" + archivePath + "\",\"manifest\":\"sp/1.0/sample_pack.json\"}]}";
}

std::string requestedPath(const std::string& request) {
  // For "GET /Packs.json HTTP/1.0" the next blank is at 15, so 11 characters from 4 on are taken.
  // Without a second blank the rest of the request is the path.
  if (request.compare(0, 4, "GET ") != 0) return std::string();
  const size_t end = request.find(' ', 4);
  return request.substr(4, end == std::string::npos ? std::string::npos : end - 4);
}

std::string packHostAnswer(const std::map<std::string, std::vector<uint8_t>>& files, const std::string& request) {
  const std::string path = request.size() >= 4 ? requestedPath(request) : std::string();
  const auto hit = path.empty() ? files.end() : files.find(path);
  if (hit == files.end()) return "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
  std::string answer = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(hit->second.size()) + "\r\n\r\n";
  answer.append(hit->second.begin(), hit->second.end());
  return answer;
}

bool LocalPackServer::start() {
  if (listener_ >= 0) return true;
  // stop() leaves the flag raised, so it is lowered before the new thread reads it.
  stopping_ = false;
  if (!listenOnLoopback(&listener_, &port_)) {
    listener_ = -1;
    port_ = 0;
    return false;
  }
  thread_ = std::thread([this] { serveConnections(listener_, stopping_, [this](int socket) { answer(socket); }); });
  return true;
}

void LocalPackServer::stop() {
  stopping_ = true;
  // The listener is closed after the join, as the thread uses it until then. Calling this twice or
  // without a start does no harm.
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) tcpClose(listener_);
  listener_ = -1;
}

void LocalPackServer::serve(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> guard(lock_);
  files_[path] = bytes;
}

void LocalPackServer::remove(const std::string& path) {
  std::lock_guard<std::mutex> guard(lock_);
  files_.erase(path);
}

void LocalPackServer::answer(int socket) {
  std::string request;
  char chunk[kReadChunk];
  // Up to the blank line, or what came before the client ended.
  while ((request.size() < 4 || request.find("\r\n\r\n") == std::string::npos) && request.size() < kMostRequest &&
         !stopping_) {
    const int ready = tcpWaitReadable(socket, kReadSliceMs);
    if (ready < 0) break;
    // Nothing came within the slice: the loop goes round to test the stop flag.
    if (ready == 0) continue;
    const long n = tcpReceive(socket, chunk, sizeof chunk);
    if (n <= 0) break;
    request.append(chunk, size_t(n));
  }
  std::string reply;
  {
    // The reply is a copy, so the lock is free again before the sending, however slow the client
    // is.
    std::lock_guard<std::mutex> guard(lock_);
    reply = packHostAnswer(files_, request);
  }
  for (size_t at = 0; at < reply.size();) {
    // A send may take less than it was offered, so the position moves by what was taken. A reply
    // of 150000 bytes needs at least three sends.
    const long sent = tcpSend(socket, reply.data() + at, std::min(kSendChunk, reply.size() - at));
    if (sent <= 0) break;
    at += size_t(sent);
  }
}

}  // namespace klshell
