#include "shells/desktop/selftest/files/local_feed_server.h"

#include <algorithm>
#include <vector>

#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/tcp_loopback.h"

namespace klshell {
namespace {

constexpr size_t kChunk = 2048;
constexpr size_t kHeadLimit = 16383;
constexpr size_t kSendPiece = 65536;
// A client that sends nothing does not hold the one serving thread for long.
constexpr int kReadWaitMs = 5000;

bool sendInPieces(int fd, const char* data, size_t size) {
  for (size_t at = 0; at < size; at += kSendPiece) {
    if (!tcpSendAll(fd, data + at, std::min(kSendPiece, size - at))) return false;
  }
  return true;
}

}  // namespace

std::string localFeedUrl(int port, const char* name) {
  return "http://127.0.0.1:" + std::to_string(port) + "/" + name;
}

std::string LocalFeedServer::requestPath(const std::string& head) {
  if (head.size() < 4 || head.compare(0, 4, "GET ") != 0) return {};
  const size_t end = head.find(' ', 4);
  return head.substr(4, end == std::string::npos ? std::string::npos : end - 4);
}

std::string LocalFeedServer::servedName(const std::string& path) {
  if (path.size() < 2) return {};
  const std::string name = path.substr(1);
  for (const char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                         c == '_' || c == '.';
    if (!allowed) return {};
  }
  return name.find("..") == std::string::npos ? name : std::string();
}

bool LocalFeedServer::start() {
  int error = 0;
  const int fd = tcpSocket(&error);
  if (fd < 0) return false;
  uint16_t bound = 0;
  if (!tcpBindLoopback(fd, 0, &bound, &error)) {
    tcpClose(fd);
    return false;
  }
  listener_ = fd;
  port_ = bound;
  thread_ = std::thread([this] { serve(); });
  return true;
}

void LocalFeedServer::stop() {
  if (listener_ >= 0) {
    // The blocked accept wakes and fails, and the thread ends.
    tcpShutdown(listener_, true);
  }
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  if (listener_ >= 0) tcpClose(listener_);
  listener_ = -1;
}

size_t LocalFeedServer::requestCount() {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_.size();
}

std::string LocalFeedServer::lastRequest() {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_.empty() ? std::string() : requests_.back();
}

void LocalFeedServer::serve() {
  for (;;) {
    uint32_t peer = 0;
    bool ipv4 = false;
    const int connection = tcpAccept(listener_, &peer, &ipv4);
    if (connection < 0) return;
    answer(connection);
  }
}

void LocalFeedServer::answer(int connection) {
  std::string head;
  char buffer[kChunk];
  // The head ends with a blank line; a request body is never read.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() <= kHeadLimit) {
    if (tcpWaitReadable(connection, kReadWaitMs) != 1) break;
    const long n = tcpReceive(connection, buffer, sizeof buffer);
    if (n <= 0) break;
    head.append(buffer, size_t(n));
  }
  const std::string path = requestPath(head);
  {
    std::lock_guard<std::mutex> hold(lock_);
    requests_.push_back(path);
  }
  const std::string name = servedName(path);
  std::vector<uint8_t> bytes;
  if (!name.empty() && readWholeFile(folder_ + "/" + name, bytes)) {
    const std::string top = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                            std::to_string(bytes.size()) + "\r\nConnection: close\r\n\r\n";
    if (sendInPieces(connection, top.data(), top.size()))
      sendInPieces(connection, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  } else {
    const std::string missing = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    sendInPieces(connection, missing.data(), missing.size());
  }
  tcpShutdown(connection, false);
  tcpClose(connection);
}

}  // namespace klshell
