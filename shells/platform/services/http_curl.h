// One HTTP GET through libcurl, its whole answer kept in memory: https to
// any host, plain http only to this machine (local test servers), with
// fixed time-outs, a byte limit and a way to give up from another thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace klshell {

// Results of httpGet.
enum HttpResult : int {
  kHttpDone = 0,
  kHttpNetworkFailure = 1,  // no connection, or sending or receiving failed (also a cancelled fetch)
  kHttpRefused = 2,         // an address not to fetch, a status of 300 or more, or more bytes than allowed
};

// Bytes of the body so far and the Content-Length (0 when the answer gives none).
using HttpProgress = std::function<void(uint64_t received, uint64_t total)>;

struct HttpLimits {
  uint64_t maxBytes = 0;                    // 0: no limit
  const std::atomic<bool>* cancel = nullptr;  // set: the fetch ends within about a second
  const char* userAgent = nullptr;          // null: "Kelto (Linux)"
};

// How one fetch ended, in the detail a caller's messages may give.
enum class HttpEnd : uint8_t {
  done,        // the whole body of an answer below 300
  refused,     // an address not to fetch: nothing was sent
  badAddress,  // libcurl could not read the address
  notStarted,  // libcurl could not be set up
  noAnswer,    // no connection, or the request was not sent or not answered
  status,      // an answer of 300 or more (an unfollowed redirect too); its body is not kept
  stopped,     // the answer broke off while its body arrived
  tooLong,     // more bytes than the limit
  cancelled,
};

struct HttpOutcome {
  HttpEnd end = HttpEnd::notStarted;
  long status = 0;      // the final answer's status; 0 when none came
  int errorCode = 0;    // libcurl's error number, where the end has one
};

// "https://" with a host, or "http://" whose host is 127.0.0.1, localhost or
// [::1]; no user name in the authority, no blank or backslash in it.
bool isFetchableAddress(const std::string& url);
// Redirects are followed only to https addresses, and never from this machine.
// `out` is emptied first and again on any failure.
int httpGet(const std::string& url, std::vector<uint8_t>& out, const HttpProgress& progress,
            const HttpLimits& limits = {});
// The same fetch, telling how it ended.
HttpOutcome httpFetch(const std::string& url, std::vector<uint8_t>& out, const HttpProgress& progress,
                      const HttpLimits& limits = {});

// One request to a web service, with its method, headers and body, whose
// answer is kept whatever its status.
struct HttpExchange {
  std::string method, url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<uint8_t> body;
};

// "https://" with a host, or "http://127.0.0.1" (a local test service): a
// service's tokens never travel in the clear over a network.
bool isServiceAddress(const std::string& url);
// Sends the request and returns the answer's HTTP status with its body in
// `answer`; 0 (and `answer` empty) when no usable answer came: a refused
// address, a header with a line break, no connection, a time-out, or an
// answer longer than maxBytes. Redirects are not followed.
int httpExchange(const HttpExchange& request, std::vector<uint8_t>& answer, uint64_t maxBytes);

}  // namespace klshell
