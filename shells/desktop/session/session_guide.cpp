// Showing the Guide pane as a person would: split the focused pane, offer
// the view picker and pick the Guide in it.
#include <cstring>

#include "shells/desktop/session/session_documents.h"
#include "shells/desktop/session/session_project.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {

namespace {

bool hasGuidePane(ProjectSession& session) {
  for (const PaneInfo& pane : session.panes())
    if (pane.viewKind == kGuideView) return true;
  return false;
}

}  // namespace

bool ProjectSession::showGuidePane() {
  if (hasGuidePane(*this)) return true;
  if (!runWorkspaceCommand("pane.split-right-with")) return false;
  klu_chrome_frame(workspace, 0);
  klu_chrome_overlay_frame(workspace);
  const int count = klu_chrome_access_build(workspace);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(workspace, unsigned(i), &node) || node.idText == nullptr) continue;
    if (std::strcmp(node.idText, "picker.guide") == 0 && klu_view_access_act(workspace, int(node.id), 1) == 1) break;
  }
  pollEvents();
  return hasGuidePane(*this);
}

void ProjectSession::openHelpGuideAndFind() {
  runWorkspaceCommand("help.reference");
  showGuidePane();
  runWorkspaceCommand("edit.find-in-project");
}

}  // namespace klshell
