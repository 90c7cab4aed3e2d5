#include "shells/desktop/mcp/mcp_session_project.h"

namespace klshell {

void McpSessionProject::takeChangedFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  // An AI app's change is an edit the person can take back in the pane.
  session_.syncCodeViews(true);
  session_.stampEdit();
}

}  // namespace klshell
