#include "shells/platform/services/http_curl.h"

#include <curl/curl.h>

#include <mutex>

namespace klshell {
namespace {

// The host part of an address already known to have a scheme, lower-cased;
// empty when the authority breaks a rule.
std::string hostOf(const std::string& lowered, size_t schemeLength) {
  const size_t end = lowered.find_first_of("/?#", schemeLength);
  const std::string authority = lowered.substr(schemeLength, end == std::string::npos ? end : end - schemeLength);
  if (authority.empty()) return {};
  for (const char c : authority) {
    if (static_cast<unsigned char>(c) < '!' || c == '\\' || c == '@') return {};
  }
  if (authority[0] == '[') {
    const size_t close = authority.find(']');
    return close == std::string::npos ? std::string() : authority.substr(0, close + 1);
  }
  return authority.substr(0, authority.find(':'));
}

// A dotted IPv4 address of four decimal parts of 0 to 255 whose first part is 127:
// the whole of 127.0.0.0/8 is this machine.
bool isLoopbackIpv4(const std::string& host) {
  int parts = 0, value = -1, first = -1;
  for (size_t i = 0; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '.') {
      if (value < 0 || ++parts > 4) return false;
      if (parts == 1) first = value;
      value = -1;
      continue;
    }
    if (host[i] < '0' || host[i] > '9' || value == 0) return false;  // no leading zeros
    value = (value < 0 ? 0 : value * 10) + (host[i] - '0');
    if (value > 255) return false;
  }
  return parts == 4 && first == 127;
}

bool isLoopbackHost(const std::string& host) {
  return isLoopbackIpv4(host) || host == "localhost" || host == "[::1]";
}

// The address's host, lower-cased, with `secure` telling https; empty for
// another scheme or a broken authority.
std::string schemeAndHost(const std::string& url, bool* secure) {
  std::string lowered = url;
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  *secure = lowered.rfind("https://", 0) == 0;
  if (*secure) return hostOf(lowered, 8);
  return lowered.rfind("http://", 0) == 0 ? hostOf(lowered, 7) : std::string();
}

struct Transfer {
  CURL* curl = nullptr;
  std::vector<uint8_t>* out = nullptr;
  const HttpProgress* progress = nullptr;
  HttpLimits limits;
  bool errorStatus = false;  // a status of 300 or more
  bool tooLong = false;
};

size_t takeBody(char* data, size_t size, size_t count, void* user) {
  Transfer& t = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  long status = 0;
  curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
  // An error page or an unfollowed redirect is no answer; its body is not kept.
  if (status >= 300) {
    t.errorStatus = true;
    return 0;
  }
  if (t.limits.maxBytes != 0 && n > t.limits.maxBytes - t.out->size()) {
    t.tooLong = true;
    return 0;
  }
  t.out->insert(t.out->end(), data, data + n);
  if (*t.progress) {
    curl_off_t length = -1;
    curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    (*t.progress)(t.out->size(), length > 0 ? uint64_t(length) : 0);
  }
  return n;
}

// Called about once a second even while nothing arrives, so a cancel is seen.
int checkCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const Transfer& t = *static_cast<const Transfer*>(user);
  return t.limits.cancel && t.limits.cancel->load() ? 1 : 0;
}

HttpEnd endOf(CURLcode code, const Transfer& t, long status) {
  if (t.errorStatus || (code == CURLE_OK && status >= 300)) return HttpEnd::status;
  if (t.tooLong) return HttpEnd::tooLong;
  switch (code) {
    case CURLE_OK: return HttpEnd::done;
    case CURLE_ABORTED_BY_CALLBACK: return HttpEnd::cancelled;
    case CURLE_URL_MALFORMAT: return HttpEnd::badAddress;
    default:
      // Once an answer's head came, a failure broke off its body.
      return status != 0 ? HttpEnd::stopped : HttpEnd::noAnswer;
  }
}

struct Answer {
  std::vector<uint8_t>* out;
  uint64_t maxBytes;
  bool tooLong = false;
};

size_t takeAnswer(char* data, size_t size, size_t count, void* user) {
  Answer& a = *static_cast<Answer*>(user);
  const size_t n = size * count;
  if (n > a.maxBytes - a.out->size()) {
    a.tooLong = true;
    return 0;
  }
  a.out->insert(a.out->end(), data, data + n);
  return n;
}

bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n", 0, 3) != std::string::npos; }

void startCurl() {
  static std::once_flag started;
  std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool isServiceAddress(const std::string& url) {
  bool secure = false;
  const std::string host = schemeAndHost(url, &secure);
  return secure ? !host.empty() : host == "127.0.0.1";
}

int httpExchange(const HttpExchange& request, std::vector<uint8_t>& answer, uint64_t maxBytes) {
  answer.clear();
  if (!isServiceAddress(request.url) || request.method.empty() || hasLineBreak(request.method)) return 0;
  for (const auto& [name, value] : request.headers)
    if (name.empty() || hasLineBreak(name) || hasLineBreak(value)) return 0;
  startCurl();
  CURL* curl = curl_easy_init();
  if (!curl) return 0;
  bool secure = false;
  const bool local = schemeAndHost(request.url, &secure) == "127.0.0.1";
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  // The body goes at once; no wait for a "100 Continue".
  headers = curl_slist_append(headers, "Expect:");
  Answer a{&answer, maxBytes};
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Kelto (Linux)");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (!request.body.empty() || (request.method != "GET" && request.method != "DELETE")) {
    // A body, or an empty one announced as such (POST, PATCH, PUT).
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS,
                     request.body.empty() ? "" : reinterpret_cast<const char*>(request.body.data()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // Ten seconds to find the host and ten to reach it; an answer that stops
  // for two minutes has ended.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 20000L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 120L);
  if (local) curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, takeAnswer);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &a);
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  if (code != CURLE_OK || a.tooLong || status < 100 || status > 599) {
    answer.clear();
    return 0;
  }
  return int(status);
}

bool isFetchableAddress(const std::string& url) {
  bool secure = false;
  const std::string host = schemeAndHost(url, &secure);
  return secure ? !host.empty() : isLoopbackHost(host);
}

int httpGet(const std::string& url, std::vector<uint8_t>& out, const HttpProgress& progress,
            const HttpLimits& limits) {
  const HttpOutcome o = httpFetch(url, out, progress, limits);
  switch (o.end) {
    case HttpEnd::done: return kHttpDone;
    case HttpEnd::refused:
    case HttpEnd::badAddress:
    case HttpEnd::status:
    case HttpEnd::tooLong: return kHttpRefused;
    default:
      // A redirect to another scheme, or one too many, is an address not to follow.
      return o.errorCode == CURLE_UNSUPPORTED_PROTOCOL || o.errorCode == CURLE_TOO_MANY_REDIRECTS ? kHttpRefused
                                                                                                  : kHttpNetworkFailure;
  }
}

HttpOutcome httpFetch(const std::string& url, std::vector<uint8_t>& out, const HttpProgress& progress,
                      const HttpLimits& limits) {
  out.clear();
  HttpOutcome outcome;
  if (!isFetchableAddress(url)) {
    outcome.end = HttpEnd::refused;
    return outcome;
  }
  startCurl();
  CURL* curl = curl_easy_init();
  if (!curl) return outcome;
  Transfer t{curl, &out, &progress, limits};
  bool secure = false;
  const bool local = isLoopbackHost(schemeAndHost(url, &secure));
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, limits.userAgent ? limits.userAgent : "Kelto (Linux)");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Ten seconds to find the host and ten to reach it; an answer that stops
  // for thirty seconds has ended.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 20000L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
  if (local) {
    // This machine is reached directly, and a local server sends nobody elsewhere.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  } else {
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, takeBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkCancel);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.status);
  curl_easy_cleanup(curl);
  outcome.end = endOf(code, t, outcome.status);
  outcome.errorCode = int(code);
  if (outcome.end != HttpEnd::done) out.clear();
  return outcome;
}

}  // namespace klshell
