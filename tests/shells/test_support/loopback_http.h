// A small HTTP server on 127.0.0.1 for the tests of the shell's downloads:
// it answers each path with the reply set for it, and can leave out the
// length, answer in small pieces or stop half way and hang on.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace klshell::test {

struct HttpReply {
  int status = 200;
  std::string body;
  std::string headers;       // more header lines, each ending in "\r\n"
  bool withLength = true;    // a Content-Length header
  size_t hangAfter = SIZE_MAX;  // bytes of the body sent before the server goes silent until it stops
};

inline HttpReply replyOf(int status, std::string body, std::string headers = "") {
  HttpReply r;
  r.status = status;
  r.body = std::move(body);
  r.headers = std::move(headers);
  return r;
}

class LoopbackHttp {
 public:
  LoopbackHttp();
  ~LoopbackHttp();
  LoopbackHttp(const LoopbackHttp&) = delete;
  LoopbackHttp& operator=(const LoopbackHttp&) = delete;
  bool ok() const { return port_ != 0; }
  // "http://127.0.0.1:<port>/".
  std::string base() const;
  void set(const std::string& path, const HttpReply& reply);
  // The paths asked for, in the order the requests came.
  std::vector<std::string> requested() const;
  // Requests of that path so far.
  int count(const std::string& path) const;

 private:
  void serve();
  void answer(int fd);

  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, HttpReply> replies_;
  std::vector<std::string> requested_;
  std::vector<std::thread> connections_;
  std::thread thread_;
};

}  // namespace klshell::test
