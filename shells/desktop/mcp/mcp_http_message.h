// The HTTP layer of the live MCP endpoint: one request at a time cut out of
// a connection's bytes within fixed bounds, the admission rules of /mcp (no
// Origin, a loopback Host with our port, the Bearer token compared in
// constant time) and the answer's bytes, with the JSON-RPC error bodies.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/json/json_value.h"

namespace klshell {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

inline constexpr size_t kHttpHeadLimit = 16384;
inline constexpr size_t kHttpBodyLimit = 8388608;

struct HttpRequest {
  std::string method;
  std::string target;
  HttpHeaders headers;  // names trimmed and lower-cased, values trimmed, in arrival order
  std::string body;
};

struct HttpResponse {
  int status = 200;
  bool hasBody = false;
  std::string body;
  HttpHeaders headers;  // written after the fixed ones
};

// 0: more bytes are needed; 1: a request was cut from the buffer's front;
// 2: refused, `refusal` holds the answer and the buffer is as it was.
int parseHttpRequest(std::string& buffer, HttpRequest& request, HttpResponse& refusal);
// The first header of that lower-case name, or null.
const std::string* findHeader(const HttpRequest& request, const char* name);
std::string trimBlanks(const std::string& text);
// A-Z made a-z; every other byte kept.
std::string lowerAscii(std::string text);
// `status` with the -32600 JSON-RPC error body for a null id.
HttpResponse errorResponse(int status, const char* message);
// True when refused (the refusal filled); false when the request may go on.
bool checkMcpRequest(const HttpRequest& request, uint16_t port, const std::string& token, HttpResponse& refusal);
bool bearerMatches(const std::string* authorization, const std::string& token);
std::string responseText(const HttpResponse& response, bool close);
// A compact JSON-RPC 2.0 error; a null `id` pointer writes null.
std::string jsonRpcErrorText(const JsonValue* id, int code, const std::string& message);
// `count` random bytes in lower-case hexadecimal; empty when the system gives no random bytes.
std::string randomHex(size_t count);
std::string mcpEndpointUrl(uint16_t port);
// `status` with `hasBody` set and that body.
HttpResponse jsonResponse(int status, std::string body);

}  // namespace klshell
