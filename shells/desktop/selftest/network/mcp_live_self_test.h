// `kelto --selftest-mcp-live DIR`: the live MCP host of a hidden application
// window end to end, as a person and an AI app use it over real HTTP on
// 127.0.0.1: Settings > AI and its switch, the endpoint file, every refusal
// of the HTTP gate, the MCP session, the tools on the project in the window
// and the person's typing, pictures, the `project` argument, the texts
// Settings copies, the bridge started as `--mcp`, and switching off.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "shells/desktop/selftest/network/mcp_self_test_http.h"
#include "shells/desktop/base/mode_call.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class AppWindow;
class McpLiveHost;
class ProjectSession;

// What both halves of the run share.
struct McpLiveRun {
  Checks checks;
  std::string folder, prefs;
  std::unique_ptr<AppWindow> window;
  std::string copied;  // every text the window copies for the person
  KLUView* settingsView = nullptr;
  uint16_t port = 0;
  std::string token;
  McpClientContext context;
  EventPump pump;
  KLUView* pane = nullptr;  // the code pane showing main.py
  std::string typed;        // the pane's text after the person's typing
  std::string version;      // main.py's version as read_file gave it
  bool toolError = true;    // the last tool answer's isError

  McpLiveHost* host() const;
  // The window's project session; null without one.
  ProjectSession* session() const;
  // One tools/call through the session; the answer's text, `toolError` updated.
  std::string call(int id, const char* tool, const std::string& arguments, std::string* body = nullptr);
  void frames(int count);
};

// The frame pump of the window-driving helpers, under the name these modes first gave it.
void pumpWindowFrames(AppWindow*& window, int count);
// The view's accessibility text dump.
std::string accessText(KLUView* view);
// Invokes the first node with exactly that element id, as a press; whether it acted.
bool pressAccessNode(KLUView* view, const std::string& elementId);

// The second half: the tools, pictures, projects, copy texts, the bridge and switching off.
void liveToolChecks(McpLiveRun& run);

int runMcpLiveSelfTest(const std::string& folder, FILE* out);
int runMcpLiveSelfTestEntry(const ModeCall& call);

}  // namespace klshell
