// The update client's fetch: one HTTP GET whose whole answer is kept in
// memory, through the platform's libcurl transport (https only, plain http
// only to this machine), with a byte limit, progress counters and a cancel
// flag shared with the window thread, and the short English error texts the
// update dialogs show in their details.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace klshell::updates {

struct Response {
  bool ok = false;    // the whole body of a 200 answer, within the limit
  int status = 0;     // the final answer's status; 0 when none came
  std::string body;   // empty unless ok
  std::string error;  // empty when ok
};

// Shared between a fetching thread and the window thread's progress bar.
struct Progress {
  std::atomic<uint64_t> received{0};
  std::atomic<uint64_t> total{0};  // the Content-Length, when the answer gives one
  std::atomic<bool> cancel{false};
};

class Transport {
 public:
  virtual ~Transport() = default;
  virtual Response fetch(const std::string& url, uint64_t limit, Progress* progress) = 0;
};

// The program's transport; it holds nothing between fetches.
class CurlTransport : public Transport {
 public:
  Response fetch(const std::string& url, uint64_t limit, Progress* progress) override;
};

std::unique_ptr<Transport> makeTransport();
// Whether the update client may fetch the address: https with a host, or plain
// http to this machine (the platform's rule, which the transport applies too).
bool isAcceptableAddress(const std::string& url);
// The agent the fetches name: "Kelto/" + the version + " (Linux)".
std::string userAgent();
// "%s (error %lu)", at most 95 characters.
std::string errorText(const char* message, unsigned long code);

}  // namespace klshell::updates
