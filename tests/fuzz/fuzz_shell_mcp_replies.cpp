// What the MCP self-tests read from their peers: any bytes as an HTTP answer
// (status, session header, body), as a tool answer's readable text and as a
// reply line's pictures (base64 and PNG inside JSON), never crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shells/desktop/selftest/network/mcp_self_test.h"
#include "shells/desktop/selftest/network/mcp_self_test_http.h"
#include "support/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const klshell::McpHttpResponse response = klshell::readHttpResponse(bytes);
  if (response.raw != bytes || response.body.size() > bytes.size() || response.sessionId.size() > bytes.size())
    std::abort();
  if (response.status != 0 && bytes.compare(0, 9, "HTTP/1.1 ") != 0) std::abort();
  bool isError = false;
  klshell::toolResultText(bytes, &isError);
  for (const klshell::McpImage& image : klshell::replyImages(bytes))
    if (image.width <= 0 || image.height <= 0 || image.colours == 0 || image.colours > 65) std::abort();
  std::vector<uint8_t> decoded;
  if (klu::base64Decode(bytes, decoded) && decoded.size() > size) std::abort();
  return 0;
}
