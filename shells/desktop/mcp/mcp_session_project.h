// A project the window has open, as the live MCP host sees it: the shell's
// project session behind the host's project interface. Files an AI tool
// changed reach the code editors at once and count as the person's edits,
// so the autosave writes them.
#pragma once

#include "shells/desktop/mcp/mcp_live_project.h"
#include "shells/desktop/session/session_project.h"

namespace klshell {

class McpSessionProject : public McpLiveProject {
 public:
  explicit McpSessionProject(ProjectSession& session) : session_(session) {}
  KLUGame* game() override { return session_.game; }
  std::string path() const override { return session_.place; }
  std::string name() const override { return session_.name; }
  std::string id() const override { return session_.projectId; }
  void flushEditors() override { session_.flushEditors(); }
  void takeChangedFiles(const std::vector<std::string>& paths) override;
  std::vector<std::string> leftOutLinks() const override { return session_.leftOutLinks; }
  ProjectSession& session() { return session_; }

 private:
  ProjectSession& session_;
};

}  // namespace klshell
