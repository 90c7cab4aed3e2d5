/*
 * Syncs the code views before stamping one edit, however many paths changed.
 */
#include "shells/desktop/mcp_session_project.h"

namespace klshell {

void McpSessionProject::takeChangedFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  session_.syncCodeViews();
  session_.stampEdit();
}

}  // namespace klshell
