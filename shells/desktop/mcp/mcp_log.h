// The MCP log that the standard-input mode, the live host and the bridge
// append to (the file KELTO_MCP_LOG names), the short description of a
// message for its lines, and the snippet projects every MCP context offers.
#pragma once

#include <string>

#include "ui/c_interface/workspace/klu_mcp.h"

namespace klshell {

// Appends one line; nothing when KELTO_MCP_LOG is unset, empty or 260 bytes or longer.
void mcpLog(const std::string& line);
// The method ("tools/call" with the tool's name), "(a reply)" or "?", cut
// out of the text without parsing it.
std::string describeMcpMessage(const std::string& message);
// Offers resources/Snippets.json's projects to the context; how many it took.
int loadMcpSnippets(KLUMcp* mcp);
// The last path component, cut before its first dot unless the dot opens it.
std::string mcpNameFromPath(const std::string& path);

}  // namespace klshell
