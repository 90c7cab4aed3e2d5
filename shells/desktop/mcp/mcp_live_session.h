// One MCP session of the live host, on the window thread: a context of the
// core's MCP server over an empty game for what needs no project, one per
// open project made on first use, the list_projects tool, a `project`
// argument on every project tool, and the project named in every answer.
#pragma once

#include <map>
#include <string>

#include "shells/desktop/mcp/mcp_live_project.h"
#include "support/json/json_value.h"
#include "ui/c_interface/workspace/klu_mcp.h"

namespace klshell {

class McpLiveHost;

class McpLiveSession {
 public:
  explicit McpLiveSession(McpLiveHost* host);
  ~McpLiveSession();
  McpLiveSession(const McpLiveSession&) = delete;
  McpLiveSession& operator=(const McpLiveSession&) = delete;

  void close();
  // The answer (empty for notifications), with a line in the MCP log.
  std::string handle(const std::string& message);
  std::string route(const std::string& message);
  // Null for a name no open project has, or one several have.
  McpLiveProject* resolveProject(const std::string* requested);
  KLUMcp* contextFor(McpLiveProject* project);
  JsonValue listProjects();
  std::string clientDisplayName() const;
  const std::string& clientName() const { return clientName_; }
  // The project closed in the window: its context goes.
  void forgetProject(McpLiveProject* project);
  // The project's context when the app has worked there, else null.
  KLUMcp* contextIfAny(McpLiveProject* project) const;
  // The app's number in the assistant pane (1 for the host's first session).
  uint32_t number() const { return number_; }
  // The person stopped this app's work: its later tool calls are refused.
  void stopWork() { stopped_ = true; }
  bool stopped() const { return stopped_; }
  // The person didn't allow this connection's app: it is not connected, and
  // its tool calls are refused.
  void refuse() { refused_ = true; }
  bool refused() const { return refused_; }

 private:
  std::string callTool(const JsonValue* id, JsonValue& message);
  void install(KLUMcp* mcp);

  McpLiveHost* host_;
  KLUGame* ownGame_ = nullptr;
  KLUMcp* ownContext_ = nullptr;
  std::string initializeMessage_;
  std::string clientName_;
  std::map<McpLiveProject*, KLUMcp*> contexts_;
  McpLiveProject* current_ = nullptr;
  double lastCall_ = -1000.0;
  bool closed_ = false;
  uint32_t number_ = 0;
  bool stopped_ = false;
  bool refused_ = false;
};

// The notification a client sends after the answer to its initialize.
inline constexpr const char* kMcpInitializedNotification =
    "{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}";

bool isProjectFreeTool(const std::string& name);
bool isPackTool(const std::string& name);
JsonValue listProjectsTool();
// The answer of a tools/call: the value as text content and as structured content.
std::string mcpToolResult(const JsonValue* id, const JsonValue& value, bool isError);
// A tool result with isError set whose structured content is {"error": text}.
std::string mcpToolErrorText(const JsonValue* id, const std::string& text);
// The context's answer to the message; empty when it gives none.
std::string callMcp(KLUMcp* mcp, const std::string& message);
// "Claude" for any client whose name begins with "claude" in any letter case.
std::string mcpClientDisplayName(const std::string& client);

}  // namespace klshell
