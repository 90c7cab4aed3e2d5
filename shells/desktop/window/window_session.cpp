/*
 * Wraps one owned session as the window's open project. The constructor fills in the keeping's
 * hooks and folder, then attaches the session to it. Pane lookups flatten the session's PaneInfo
 * into a PaneSpot, and callbacks are put straight onto the session.
 */
#include "shells/desktop/window/window_session.h"

namespace klshell {
namespace {

PaneSpot spotOf(const PaneInfo& pane) {
  return PaneSpot{pane.view, pane.paneId, pane.viewKind, pane.x, pane.y, pane.width, pane.height, pane.shown};
}

}  // namespace

SessionProject::SessionProject(std::unique_ptr<ProjectSession> session, const std::string& unsavedFolder,
                               KeepingHooks hooks)
    : session_(std::move(session)) {
  keeping_.hooks = std::move(hooks);
  keeping_.unsavedFolder = unsavedFolder;
  // With the home library's save sheet, a first Save names the project there.
  keeping_.hasLibrary = static_cast<bool>(keeping_.hooks.openSaveSheet);
  // Attached last, once the hooks, folder and library flag are in place; the keeping gets a plain
  // pointer and session_ stays the owner.
  keeping_.attach(session_.get());
}

bool SessionProject::paneAt(int index, PaneSpot* out) {
  const std::vector<PaneInfo>& panes = session_->panes();
  // With three panes, 0 to 2 pass; -1 and 3 return false and leave *out as it was.
  if (index < 0 || size_t(index) >= panes.size()) return false;
  *out = spotOf(panes[size_t(index)]);
  return true;
}

bool SessionProject::focusedPane(PaneSpot* out) {
  const PaneInfo* pane = session_->focusedPane();
  if (pane == nullptr) return false;
  *out = spotOf(*pane);
  return true;
}

void SessionProject::setCallbacks(const ProjectCallbacks& c) {
  session_->onCommand = c.onCommand;
  session_->onWindowButton = c.onWindowButton;
  session_->onFocusWindow = c.onFocusWindow;
  session_->onEditedChanged = c.onEditedChanged;
  session_->onFilesDeleted = c.onFilesDeleted;
  session_->recycleFile = c.recycleFile;
  session_->onOpenLink = c.onOpenLink;
  session_->onHint = c.onHint;
}

}  // namespace klshell
