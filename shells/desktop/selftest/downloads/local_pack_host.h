// The pack catalogue's fixture and the local pack host: a minimal HTTP/1.0
// server on 127.0.0.1 that serves fixed bytes by request path, one request
// a connection, on one thread of its own, so the shell's pack downloads
// fetch catalogues, manifests and archives through their real transport.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace klshell {

// The one-entry catalogue of "sample_pack" on http://127.0.0.1:<port>/, its archive
// at `archivePath` with `archiveDigest` as given (which may be of other bytes).
std::string writeCatalogueFixture(const std::vector<uint8_t>& archive, const std::vector<uint8_t>& manifest,
                                  uint32_t port, const std::string& archivePath, const std::string& archiveDigest);

// The request path of a request's head: after "GET " up to the next blank; empty for any other request.
std::string requestedPath(const std::string& request);
// The host's whole answer to a request, from the files it serves.
std::string packHostAnswer(const std::map<std::string, std::vector<uint8_t>>& files, const std::string& request);

class LocalPackServer {
 public:
  LocalPackServer() = default;
  // Stops it: a connection to its port is refused from then on.
  ~LocalPackServer() { stop(); }
  LocalPackServer(const LocalPackServer&) = delete;
  LocalPackServer& operator=(const LocalPackServer&) = delete;

  // Listens on a free port of 127.0.0.1 and starts serving; false (port 0) when it can't.
  bool start();
  void stop();
  // Served at that request path ("/" and the catalogue path) from now on, in place of what was.
  void serve(const std::string& path, const std::vector<uint8_t>& bytes);
  void serve(const std::string& path, const std::string& text) { serve(path, std::vector<uint8_t>(text.begin(), text.end())); }
  void remove(const std::string& path);
  uint32_t port() const { return port_; }

 private:
  void answer(int socket);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex lock_;
  std::map<std::string, std::vector<uint8_t>> files_;
  std::thread thread_;
};

}  // namespace klshell
