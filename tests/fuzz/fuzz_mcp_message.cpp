// JSON-RPC messages from an AI app, one per line, handled by an MCP server
// on a small project (the first byte's low bit turns Ask Before Changing on).
// Whatever the bytes, every answer is one line of JSON or empty, and no file
// outside the project's own top level is ever written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "project/session/session.h"
#include "support/arena.h"
#include "support/json/json_node.h"
#include "ui/mcp/mcp_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  klu::game::Session session;
  session.putText("settings.keltoproj", R"({"mechanics":[{"id":"bounce","module":"bounce"}]})");
  session.putText("main.py", "SPEED = 2\n\ndef update():\n    pass\n");
  session.putText("bounce.py", "HEIGHT: tune(1, 20) = 4\n");
  session.putText("notes.md", "a\nb\n");
  session.putText("levels/boss.py", "X = 1\n");
  klu::mcp::Server server(&session, "fuzz.kelto");
  server.askMode = (data[0] & 1) ? 1 : 0;
  server.save = [](std::string*) { return true; };
  const std::string all(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string answer;
    server.handle(all.substr(start, end - start), &answer);
    if (!answer.empty()) {
      if (answer.find('\n') != std::string::npos || answer.find('\r') != std::string::npos) abort();
      Arena arena(65536);
      // An answer may carry an escaped NUL of the request (its id, a refused name).
      const JsonNode* root = json_node_parse_keeping_nul(answer.data(), int(answer.size()), &arena);
      if (!root || root->type != JsonNode::kObject) abort();
    }
    start = end + 1;
  }
  for (const std::string& path : session.filePaths()) {
    if (path == "levels/boss.py") continue;
    if (path.empty() || path[0] == '.' || path.find('/') != std::string::npos || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
      abort();
  }
  if (session.fileBytes("levels/boss.py") == nullptr) abort();
  return 0;
}
