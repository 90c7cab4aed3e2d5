// `kelto --selftest-mcp DIR`: MCP over standard input and output end to end.
// The program starts itself again as `--mcp --project` over pipes, first on
// a copy of the platformer starter and then on a folder project, sends
// JSON-RPC lines and checks the replies, the pictures in them and what the
// project holds on disk afterwards. Also the check line and summary both MCP
// self-tests print.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "shells/desktop/base/mode_call.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/platform/processes/piped_child.h"

namespace klshell {

// The JSON-RPC texts both MCP self-tests send as they stand.
inline const std::string kToolsList = "{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"tools/list\"}";
inline const std::string kInitialized = "{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}";

// One check line of the MCP self-tests: the detail cut to its first 300 bytes.
void mcpChecks(Checks& checks, const char* name, bool ok, const std::string& detail = std::string());
// "PASS" or "FAIL", the checks made and the failures; the mode's exit code.
int mcpSummary(Checks& checks);

// The first `count` bytes of the text, all of it when shorter; for check details.
std::string leadingBytes(const std::string& text, size_t count);
// True when the needle is empty or occurs in the text.
bool textContains(const std::string& text, const std::string& needle);
// A file's bytes as text; empty when it can't be read.
std::string fileText(const std::string& path);

// One server started as `--mcp --project`.
struct McpChild {
  PipedChild process;
  std::string pending;   // read and not yet handed out as a line
  std::string leftover;  // what the output still held when the child was ended
};

// One picture found in a reply.
struct McpImage {
  int32_t width = 0, height = 0;
  uint32_t colours = 0;  // distinct colours among every other pixel of every other row, at most 65
};

bool startMcpChild(McpChild& child, const std::string& project);
// The reply line to the request; empty when none came. A notification reads none.
std::string mcpRequest(McpChild& child, const std::string& request);
void mcpNotify(McpChild& child, const std::string& notification);
// Closes its input, waits up to 30 s (then kills it: 9) and keeps what it still wrote.
int endMcpChild(McpChild& child);
// The PNG pictures of a tools/call reply's content, in order.
std::vector<McpImage> replyImages(const std::string& reply);
// "no PNG", or "320x180 (40 colours), ..." for check details.
std::string describeImages(const std::vector<McpImage>& images);
// One file of a .kelto package; empty when it can't be read or lacks the file.
std::string packageFile(const std::string& package, const char* name);

int runMcpSelfTest(const std::string& folder, FILE* out);
int runMcpSelfTestEntry(const ModeCall& call);

}  // namespace klshell
