/*
 * Looks for Node and the installed packages by their files alone, starting nothing, and reports
 * the first one missing as text for the test's message.
 */
#include "tests/shells/test_support/mcp_peers.h"

#include <cstdlib>

#include "shells/platform/files/file_posix.h"

namespace klshell::test {

std::string mcpPeersFolder() { return std::string(KELTO_TEST_DATA_DIR) + "/../mcp"; }

std::string nodeProgram() {
  for (const char* path : {"/usr/bin/node", "/usr/local/bin/node"})
    if (pathExists(path)) return path;
  return std::string();
}

std::string missingMcpPeers(bool conformanceToo) {
  if (nodeProgram().empty()) return "node is missing";
  const std::string modules = mcpPeersFolder() + "/node_modules/@modelcontextprotocol/";
  if (!pathExists(modules + "sdk/package.json")) return "the MCP SDK client is missing from tests/mcp/node_modules";
  if (conformanceToo && !pathExists(modules + "conformance/package.json"))
    return "the MCP conformance suite is missing from tests/mcp/node_modules";
  return std::string();
}

bool mcpPeersRequired() {
  const char* need = std::getenv("KELTO_TESTS_NEED_PEERS");
  // Unset, empty and exactly "0" mean no; other values, even "false", mean yes.
  return need != nullptr && *need != '\0' && std::string(need) != "0";
}

}  // namespace klshell::test
