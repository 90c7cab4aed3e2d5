// The update self-test's local feed: its feed folder served over plain
// HTTP/1.1 on 127.0.0.1, one connection after another on one thread, so the
// updater fetches appcasts and installers through its real transport. Every
// request's path is logged, so a check can tell whether one was made.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace klshell {

class LocalFeedServer {
 public:
  explicit LocalFeedServer(const std::string& folder) : folder_(folder) {}
  ~LocalFeedServer() { stop(); }
  LocalFeedServer(const LocalFeedServer&) = delete;
  LocalFeedServer& operator=(const LocalFeedServer&) = delete;

  // Listens on a free port of 127.0.0.1 and starts serving; false when it cannot.
  bool start();
  // Closes the listener, which ends the serving thread, and waits for it.
  void stop();
  int port() const { return port_; }
  bool started() const { return listener_ >= 0; }
  size_t requestCount();
  std::string lastRequest();

  // A request's path: "GET " then the text up to the next space; empty for any other request.
  static std::string requestPath(const std::string& head);
  // The file a path names in the folder: letters, digits, "-", "_" and "." only, never ".."; empty otherwise.
  static std::string servedName(const std::string& path);

 private:
  void serve();
  void answer(int connection);

  std::string folder_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::mutex lock_;
  std::vector<std::string> requests_;
};

// "http://127.0.0.1:" + the port + "/" + the name.
std::string localFeedUrl(int port, const char* name);

}  // namespace klshell
