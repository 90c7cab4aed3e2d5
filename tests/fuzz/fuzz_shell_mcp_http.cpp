// The live MCP endpoint's reader of request bytes, its admission rules and
// the bridge's reader of answers: any bytes give a bounded result, and a
// request taken leaves exactly the bytes after it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shells/desktop/mcp/mcp_http_client.h"
#include "shells/desktop/mcp/mcp_http_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string buffer(reinterpret_cast<const char*>(data), size);
  for (int i = 0; i < 4; ++i) {
    klshell::HttpRequest request;
    klshell::HttpResponse refusal;
    size_t before = buffer.size();
    int result = klshell::parseHttpRequest(buffer, request, refusal);
    if (result == 0 || result == 2) {
      if (buffer.size() != before) std::abort();
      if (result == 2 && (refusal.status < 400 || !refusal.hasBody)) std::abort();
      break;
    }
    if (request.body.size() > klshell::kHttpBodyLimit || buffer.size() >= before) std::abort();
    klshell::HttpResponse answer;
    if (!klshell::checkMcpRequest(request, 47820, std::string(64, 'a'), answer)) answer.status = 200;
    std::string text = klshell::responseText(answer, true);
    if (text.compare(0, 9, "HTTP/1.1 ") != 0) std::abort();
  }
  klshell::BridgeReply reply;
  int read = klshell::parseHttpReply(std::string(reinterpret_cast<const char*>(data), size), reply);
  if (read == 1 && reply.body.size() > size) std::abort();
  return 0;
}
