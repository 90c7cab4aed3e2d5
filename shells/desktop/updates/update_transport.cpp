/*
 * Adapts the platform's httpFetch to the Transport interface: it turns the byte limit, agent and
 * Progress into HttpLimits and a progress callback, waits for the fetch to end and translates the
 * outcome into a Response. Only a 200 answer that ended normally sets ok and hands over the body;
 * the other ends leave a short text in error instead. A Progress passed in is used for as long as
 * the fetch runs, so it must outlive the call.
 */
#include "shells/desktop/updates/update_transport.h"

#include <cstdio>
#include <vector>

#include "shells/desktop/updates/update_build.h"
#include "shells/platform/services/http_curl.h"

namespace klshell::updates {

std::string errorText(const char* message, unsigned long code) {
  char text[96];
  std::snprintf(text, sizeof text, "%s (error %lu)", message, code);
  return text;
}

std::string userAgent() { return std::string("Kelto/") + kRunningVersion + " (Linux)"; }

bool isAcceptableAddress(const std::string& url) { return isFetchableAddress(url); }

std::unique_ptr<Transport> makeTransport() { return std::make_unique<CurlTransport>(); }

Response CurlTransport::fetch(const std::string& url, uint64_t limit, Progress* progress) {
  Response r;
  std::vector<uint8_t> body;
  // limits holds a bare pointer into this string, so it has to live until httpFetch returns.
  const std::string agent = userAgent();
  HttpLimits limits;
  limits.maxBytes = limit;
  limits.userAgent = agent.c_str();
  // A cancel asked before the first byte ends the fetch before it is sent.
  if (progress && progress->cancel.load()) {
    r.error = "cancelled";
    return r;
  }
  if (progress) limits.cancel = &progress->cancel;
  HttpProgress counters;
  if (progress) {
    counters = [progress](uint64_t received, uint64_t total) {
      progress->received.exchange(received);
      // A zero total is not stored, so one reported earlier stays and a reader can take 0 as
      // length unknown.
      if (total != 0) progress->total.exchange(total);
    };
  }
  const HttpOutcome o = httpFetch(url, body, counters, limits);
  r.status = int(o.status);
  const auto code = static_cast<unsigned long>(o.errorCode);
  switch (o.end) {
    case HttpEnd::done:
      // A complete answer with another status, say 204, is an error too, and its body is dropped.
      if (o.status == 200) {
        r.ok = true;
        r.body.assign(body.begin(), body.end());
      } else {
        r.error = "the server answered " + std::to_string(o.status);
      }
      break;
    case HttpEnd::refused: r.error = "not an https address: " + url; break;
    case HttpEnd::badAddress: r.error = errorText("not an address", code); break;
    case HttpEnd::notStarted: r.error = errorText("libcurl did not start", code); break;
    case HttpEnd::noAnswer: r.error = errorText("no answer", code); break;
    case HttpEnd::status: r.error = "the server answered " + std::to_string(o.status); break;
    case HttpEnd::stopped: r.error = errorText("the answer stopped", code); break;
    case HttpEnd::tooLong: r.error = "more than " + std::to_string(limit) + " bytes"; break;
    case HttpEnd::cancelled: r.error = "cancelled"; break;
  }
  return r;
}

}  // namespace klshell::updates
