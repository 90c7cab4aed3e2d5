/*
 * Cuts HTTP requests out of a byte buffer, decides whether one may use the MCP endpoint, and
 * builds responses and JSON-RPC errors. parseHttpRequest is called again as bytes arrive and takes
 * one request at a time; checkMcpRequest judges it, and responseText turns the chosen response
 * into bytes. The functions keep no state between calls, so unread bytes stay in the caller's
 * buffer.
 */
#include "shells/desktop/mcp/mcp_http_message.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "shells/desktop/base/shell_json.h"
#include "shells/platform/processes/process_facts.h"

namespace klshell {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Returns 2, the parser's code for a refusal, so that parseHttpRequest can fill the answer and
// leave in one statement.
int refuse(HttpResponse& refusal, int status, const char* message) {
  refusal = errorResponse(status, message);
  return 2;
}

bool validRequestLine(std::string_view line, HttpRequest& request) {
  size_t first = line.find(' ');
  if (first == std::string_view::npos || first + 1 >= line.size()) return false;
  size_t second = line.find(' ', first + 1);
  if (second == std::string_view::npos) return false;
  std::string_view version = line.substr(second + 1);
  if (version.find(' ') != std::string_view::npos) return false;
  if (version.size() < 7 || version.substr(0, 7) != "HTTP/1.") return false;
  request.method = std::string(line.substr(0, first));
  request.target = std::string(line.substr(first + 1, second - first - 1));
  return true;
}

// A decimal Content-Length within the body bound; false for anything else.
bool readContentLength(const std::string& value, size_t* length) {
  if (value.empty() || value[0] == '-') return false;
  unsigned long long n = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n, 10);
  // The value must be digits to its end and within the bound: "12a" stops early, a number too big
  // for the type sets an error, and 8388609 is one over the limit.
  if (error != std::errc() || end != value.data() + value.size() || n > kHttpBodyLimit) return false;
  *length = size_t(n);
  return true;
}

const char* reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 202: return "Accepted";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

}  // namespace

std::string lowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

std::string trimBlanks(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

int parseHttpRequest(std::string& buffer, HttpRequest& request, HttpResponse& refusal) {
  if (buffer.size() < 4) return 0;
  size_t headEnd = buffer.find("\r\n\r\n");
  if (headEnd == std::string::npos) {
    // Up to 16384 bytes may wait for the end of the head; one more is refused, which bounds the
    // buffer when no blank line comes.
    if (buffer.size() <= kHttpHeadLimit) return 0;
    return refuse(refusal, 431, "Headers too large.");
  }
  // Tested again because one read can bring an oversized head together with its blank line.
  if (headEnd > kHttpHeadLimit) return refuse(refusal, 431, "Headers too large.");

  // A view into `buffer`, so it must not be used after the erase below; `taken` holds copies.
  std::string_view head(buffer.data(), headEnd);
  size_t lineEnd = head.find("\r\n");
  HttpRequest taken;
  if (!validRequestLine(head.substr(0, lineEnd), taken)) return refuse(refusal, 400, "Bad request line.");
  // `lineEnd` is the line break before the next header. The last header has none after it, so the
  // search gives npos and the loop ends once that header is stored.
  while (lineEnd != std::string_view::npos) {
    size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    std::string_view line = head.substr(start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return refuse(refusal, 400, "Bad header.");
    taken.headers.emplace_back(lowerAscii(trimBlanks(std::string(line.substr(0, colon)))),
                               trimBlanks(std::string(line.substr(colon + 1))));
  }
  // Chunked bodies aren't read here. Were the header ignored, the chunks would be taken for the
  // next request.
  if (findHeader(taken, "transfer-encoding") != nullptr) return refuse(refusal, 411, "Send a Content-Length.");
  size_t length = 0;
  if (const std::string* value = findHeader(taken, "content-length")) {
    if (!readContentLength(*value, &length)) return refuse(refusal, 413, "Too large.");
  }
  size_t bodyStart = headEnd + 4;
  // The subtraction can't wrap, as the blank line was found inside the buffer. While the body is
  // incomplete nothing is kept, and the head is parsed again on the next call.
  if (buffer.size() - bodyStart < length) return 0;
  taken.body = buffer.substr(bodyStart, length);
  // The buffer changes only here, so every earlier return leaves it whole. Bytes of a following
  // request move to the front.
  buffer.erase(0, bodyStart + length);
  request = std::move(taken);
  return 1;
}

// The pointer leads into the request and lasts only while its headers stay unchanged.
const std::string* findHeader(const HttpRequest& request, const char* name) {
  for (const auto& [key, value] : request.headers)
    if (key == name) return &value;
  return nullptr;
}

HttpResponse errorResponse(int status, const char* message) {
  HttpResponse response;
  response.status = status;
  response.hasBody = true;
  response.body = jsonRpcErrorText(nullptr, -32600, message);
  return response;
}

HttpResponse jsonResponse(int status, std::string body) {
  HttpResponse response;
  response.status = status;
  response.hasBody = true;
  response.body = std::move(body);
  return response;
}

// The first rule that fails decides the status, so a wrong path gives 404 whatever the token.
bool checkMcpRequest(const HttpRequest& request, uint16_t port, const std::string& token, HttpResponse& refusal) {
  std::string_view path(request.target);
  // A query is ignored: "/mcp?x=1" is judged as "/mcp".
  path = path.substr(0, path.find('?'));
  if (path != "/mcp") {
    refuse(refusal, 404, "Not found: the endpoint is /mcp.");
    return true;
  }
  if (findHeader(request, "origin") != nullptr) {
    refuse(refusal, 403, "Requests from a web page are refused.");
    return true;
  }
  const std::string* hostHeader = findHeader(request, "host");
  std::string host = hostHeader != nullptr ? lowerAscii(*hostHeader) : std::string();
  std::string portText = std::to_string(port);
  // Another name that resolves to this computer is refused, and so is a missing Host, which counts
  // as empty.
  if (host != "127.0.0.1:" + portText && host != "localhost:" + portText) {
    refuse(refusal, 403, "Wrong Host.");
    return true;
  }
  if (!bearerMatches(findHeader(request, "authorization"), token)) {
    refuse(refusal, 401, "Kelto needs its token: Authorization: Bearer <token>.");
    refusal.headers.emplace_back("WWW-Authenticate", "Bearer realm=\"Kelto\"");
    return true;
  }
  return false;
}

bool bearerMatches(const std::string* authorization, const std::string& token) {
  if (authorization == nullptr || authorization->size() <= 7) return false;
  if (lowerAscii(authorization->substr(0, 7)) != "bearer ") return false;
  std::string presented = trimBlanks(authorization->substr(7));
  // An empty token must match nothing; otherwise a header with only blanks after "Bearer" would
  // pass. Equal sizes keep the loop's index inside both strings.
  if (token.empty() || presented.size() != token.size()) return false;
  // Every byte is compared, so the time taken says nothing of where they differ.
  unsigned char difference = 0;
  for (size_t i = 0; i < token.size(); ++i) difference |= (unsigned char)(presented[i] ^ token[i]);
  return difference == 0;
}

std::string responseText(const HttpResponse& response, bool close) {
  // The longest line, for status 431, has 13 + 31 + 2 = 46 characters and fits; a longer phrase
  // must still leave room for the final null.
  char statusLine[64];
  std::snprintf(statusLine, sizeof statusLine, "HTTP/1.1 %d %s\r\n", response.status, reasonPhrase(response.status));
  std::string text = statusLine;
  if (response.hasBody) text += "Content-Type: application/json\r\n";
  text += "Content-Length: ";
  // The length is written even without a body, so that on a connection kept open the peer knows
  // where the answer ends.
  text += response.hasBody ? std::to_string(response.body.size()) : "0";
  text += "\r\nCache-Control: no-store\r\n";
  for (const auto& [name, value] : response.headers) text += name + ": " + value + "\r\n";
  text += close ? "Connection: close\r\n\r\n" : "\r\n";
  if (response.hasBody) text += response.body;
  return text;
}

std::string jsonRpcErrorText(const JsonValue* id, int code, const std::string& message) {
  JsonValue answer = JsonValue::makeObject();
  answer["jsonrpc"] = JsonValue("2.0");
  answer["id"] = id != nullptr ? *id : JsonValue();
  JsonValue error = JsonValue::makeObject();
  error["code"] = JsonValue(double(code));
  error["message"] = JsonValue(message);
  answer["error"] = std::move(error);
  return toJsonText(answer);
}

// Callers must check for an empty result: the server, for one, answers initialize with 503 instead
// of starting a session without an id.
std::string randomHex(size_t count) {
  std::vector<uint8_t> bytes(count);
  if (count > 0 && !randomBytes(bytes.data(), count)) return std::string();
  static const char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (uint8_t b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

std::string mcpEndpointUrl(uint16_t port) { return "http://127.0.0.1:" + std::to_string(port) + "/mcp"; }

}  // namespace klshell
