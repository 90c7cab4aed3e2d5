// A small open project with an MCP server on it, driven through the
// JSON-RPC entry; every tool exchange is kept so that python3's json and
// jsonschema can check the answers against the tools' schemas.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "project/session/session.h"
#include "support/arena.h"
#include "support/json/json_node.h"
#include "ui/mcp/mcp_server.h"

namespace mcp_test {

struct Exchange {
  std::string tool;
  std::string arguments;  // JSON text; empty when none were sent
  std::string answer;     // the answer line
  bool validInput;        // the arguments meet the tool's input schema
};

// What one tools/call gave back.
struct ToolAnswer {
  std::string line;        // the whole JSON-RPC answer
  std::string result;      // structuredContent as text
  bool isError = false;
  const JsonNode* root = nullptr;  // structuredContent, parsed
};

class McpHarness {
 public:
  McpHarness();
  klu::game::Session session;
  std::unique_ptr<klu::mcp::Server> server;
  std::vector<Exchange> exchanges;

  void put(const std::string& path, const std::string& text);
  std::string text(const std::string& path) const;
  // One message through the entry.
  std::string send(const std::string& message);
  // tools/call with the arguments' JSON text (empty for none).
  ToolAnswer call(const std::string& tool, const std::string& arguments, bool validInput = true);
  // The version read_file gives.
  std::string version(const std::string& path);

 private:
  Arena arena_{65536};
  int nextId_ = 1;
};

// Runs python3 over the exchanges: each answer must be one JSON-RPC line
// whose result has content and structuredContent agreeing with each other,
// valid inputs must meet the tool's input schema from tools/list, and each
// structuredContent must meet the tool's output schema (the refusal schema
// when isError). "" when all pass, else what failed.
std::string checkWithPython(const std::vector<Exchange>& exchanges, const std::string& toolsList);

// A plain project: main.py, enemy.py, notes.md, a PNG, a folder file and settings.
void putSampleProject(McpHarness& h);

}  // namespace mcp_test
