// The assistant pane's record of one app, made from the MCP server of that
// app's connection: its client name, its activity lines, its journal entries
// and its proposals, for a host that feeds the pane.
#pragma once

#include <cstdint>
#include <string>

#include "ui/mcp/assistant_view.h"
#include "ui/mcp/mcp_server.h"

namespace klu::mcp {

// The app record of the server's work; `state` is "working", "stopped", "gone" or "".
AssistantApp assistantApp(const Server& server, uint32_t id, const std::string& state);

}  // namespace klu::mcp

namespace klu {

// Equal records show alike, so a host can leave the pane as it is.
bool operator==(const AssistantStep& a, const AssistantStep& b);
bool operator==(const AssistantChange& a, const AssistantChange& b);
bool operator==(const AssistantProposal& a, const AssistantProposal& b);
bool operator==(const AssistantApp& a, const AssistantApp& b);

}  // namespace klu
