// The local share endpoint the share self-test uploads to in place of the
// maker's share service: a one-thread HTTP/1.1 server on 127.0.0.1 with an
// upload route and a page route. It checks the declared length against its
// limit, the body's HMAC-SHA-256 signature under the key it shares with the
// test and that the archive is the program's web build; it can refuse every
// upload with a forced status and records what it saw for the test to read.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/zip/zip_reader.h"

namespace klshell {

// One accepted archive.
struct ShareUpload {
  std::string id;             // the first 12 digits of the archive's SHA-256
  std::string signature;      // X-Signature as received, leading blanks removed
  std::string contentLength;  // Content-Length as received, leading blanks removed
  std::vector<uint8_t> archive;
};

// What a connection reads and writes; the endpoint's sockets, or a test's bytes.
struct ShareConnection {
  // Bytes received into the buffer; 0 when the peer ended, -1 on a failure.
  std::function<long(uint8_t* buffer, size_t size)> receive;
  std::function<void(const std::string& bytes)> send;
};

class LocalShareEndpoint {
 public:
  LocalShareEndpoint() = default;
  ~LocalShareEndpoint();
  LocalShareEndpoint(const LocalShareEndpoint&) = delete;
  LocalShareEndpoint& operator=(const LocalShareEndpoint&) = delete;

  std::vector<uint8_t> key;
  uint64_t maxArchiveBytes = 20971520;
  std::atomic<int32_t> forcedStatus{0};
  int listenSocket = -1;
  uint16_t port = 0;
  std::mutex lock;  // guards uploads, statuses and requests
  std::vector<ShareUpload> uploads;
  std::vector<int32_t> statuses;
  std::vector<std::string> requests;
  std::thread thread;
  std::atomic<bool> stopping{false};

  // Binds a free port of 127.0.0.1 and starts serving; false when it can't.
  bool start();
  // Ends serving after the connection in hand; a later connection is refused.
  void stop();
  // One connection, answered at most once.
  void handle(ShareConnection& connection);

 private:
  void serve();
  void refuse(ShareConnection& connection, int32_t status, const char* text);
  void upload(ShareConnection& connection, std::vector<uint8_t>& body, const std::string* length,
              const std::string* signature);
  void page(ShareConnection& connection, const std::string& path);
};

// "http://127.0.0.1:<port>/share"
std::string shareAddress(int port);
// One whole answer: status line with the reason "X", type, length, "Connection: close".
std::string httpResponse(int32_t status, const std::string& body, const char* contentType);
void writeHttpResponse(ShareConnection& connection, int32_t status, const std::string& body, const char* contentType);
std::string hexLower(const uint8_t digest[32]);
// Every entry of the archive in its order; empty when it is no readable archive.
std::vector<klu::ZipEntry> unzipEntries(const std::vector<uint8_t>& bytes);
// An entry is named exactly "game.kelto" (not inside a folder).
bool hasGameEntry(const std::vector<klu::ZipEntry>& entries);
// The Content-Length text as an unsigned number: leading blanks skipped, up to
// the first non-digit, none read as 0, too large read as the largest value.
uint64_t declaredLength(const std::string& text);

}  // namespace klshell
