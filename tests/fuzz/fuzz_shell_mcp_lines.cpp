// The standard-input modes' reader of message lines and the live session's
// handling of each message without projects: any bytes are cut into lines
// and answered, never crashing, with one JSON text an answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "shells/desktop/mcp/mcp_live_host.h"
#include "shells/desktop/mcp/mcp_live_session.h"
#include "shells/desktop/mcp/mcp_log.h"
#include "shells/desktop/mcp/mcp_stdio.h"
#include "shells/desktop/base/shell_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static klshell::McpLiveHost* host = [] {
    auto* h = new klshell::McpLiveHost(std::string());
    h->picturesAllowed = false;
    return h;
  }();
  klshell::McpLiveSession session(host);
  klshell::LineReader reader;
  // Arrives in two reads, split in the middle, as a pipe may give it.
  reader.append(reinterpret_cast<const char*>(data), size / 2);
  reader.append(reinterpret_cast<const char*>(data) + size / 2, size - size / 2);
  std::string line;
  int lines = 0;
  while (reader.next(line) && lines++ < 8) {
    if (line.empty() || line.find('\n') != std::string::npos) std::abort();
    klshell::describeMcpMessage(line);
    std::string answer = session.route(line);
    JsonValue parsed;
    if (!answer.empty() && !klshell::parseJson(answer.data(), answer.size(), parsed)) std::abort();
  }
  return 0;
}
