// `kelto --mcp`: for AI apps that speak MCP only on standard input and
// output, each line is relayed as one POST to the running window's live host
// (found through mcp-endpoint.json) and each answer written as one line. The
// session survives the program's restart; while the program can't be
// reached, a local session with no projects answers.
#pragma once

#include <string>

#include "shells/desktop/base/mode_call.h"

namespace klshell {

// 0 at the end of input, 2 without usable standard streams. The streams are
// descriptors so tests can give pipes of their own.
int runMcpBridge(const std::string& prefsFolder, int input = 0, int output = -1);
int runMcpBridgeEntry(const ModeCall& call);

}  // namespace klshell
