/*
 * Accepts connections on one thread and answers each on a thread of its own, which serves a single
 * request and closes. The mutex guards the replies and the request list, which those threads share
 * with the test. Waits are short so that stop_ is soon noticed.
 */
#include "tests/shells/test_support/loopback_http.h"

#include <chrono>

#include "shells/platform/services/tcp_loopback.h"

namespace klshell::test {

LoopbackHttp::LoopbackHttp() {
  int error = 0;
  listenFd_ = tcpSocket(&error);
  // Port 0 lets the system pick a free one; on failure port_ stays 0 and no thread starts.
  if (listenFd_ < 0 || !tcpBindLoopback(listenFd_, 0, &port_, &error)) {
    port_ = 0;
    return;
  }
  thread_ = std::thread([this] { serve(); });
}

LoopbackHttp::~LoopbackHttp() {
  stop_ = true;
  // The accepting thread must end first, because it adds to connections_.
  if (thread_.joinable()) thread_.join();
  for (std::thread& t : connections_) t.join();
  if (listenFd_ >= 0) tcpClose(listenFd_);
}

std::string LoopbackHttp::base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void LoopbackHttp::set(const std::string& path, const HttpReply& reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_[path] = reply;
}

std::vector<std::string> LoopbackHttp::requested() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requested_;
}

int LoopbackHttp::count(const std::string& path) const {
  int n = 0;
  for (const std::string& p : requested()) n += p == path;
  return n;
}

void LoopbackHttp::serve() {
  while (!stop_) {
    if (tcpWaitReadable(listenFd_, 50) != 1) continue;
    uint32_t peer = 0;
    bool ipv4 = false;
    const int fd = tcpAccept(listenFd_, &peer, &ipv4);
    if (fd >= 0) connections_.emplace_back([this, fd] { answer(fd); });
  }
}

void LoopbackHttp::answer(int fd) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
    if (tcpWaitReadable(fd, 50) != 1) continue;
    const long n = tcpReceive(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    request.append(buffer, size_t(n));
  }
  // Without a space, npos + 1 wraps to 0, hence the test for 0 below. "GET /a HTTP/1.1" gives
  // start 4, end 6 and the path "/a".
  const size_t start = request.find(' ') + 1, end = request.find(' ', start);
  const std::string path = start == 0 || end == std::string::npos ? "" : request.substr(start, end - start);
  HttpReply reply = replyOf(404, "not here");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requested_.push_back(path);
    auto found = replies_.find(path);
    if (found != replies_.end()) reply = found->second;
  }
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Reply\r\nConnection: close\r\n" + reply.headers;
  if (reply.withLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  head += "\r\n";
  tcpSendAll(fd, head.data(), head.size());
  // With a body of 1000 bytes and hangAfter 400, the header still promises 1000, 400 are sent, and
  // the connection stays open until the server stops.
  const size_t sent = reply.body.size() < reply.hangAfter ? reply.body.size() : reply.hangAfter;
  tcpSendAll(fd, reply.body.data(), sent);
  while (sent < reply.body.size() && !stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  tcpShutdown(fd, true);
  tcpClose(fd);
}

}  // namespace klshell::test
