// Draining the workspace's events: the panes' documents reloaded, layouts
// and workspaces kept in the preferences, edits recorded, and the events
// that need the window answered after all that, in the order they came.
#include <string>
#include <utility>
#include <vector>

#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/session/session_documents.h"
#include "shells/desktop/session/session_project.h"
#include "ui/c_interface/workspace/klu_chrome.h"

namespace klshell {
namespace {

constexpr int kMostEventsPerDrain = 256;

enum EventKind : int {
  kCommand = 1,
  kLayoutChanged = 2,
  kWorkspacesChanged = 3,
  kPanesChanged = 4,
  kFileShown = 5,
  kMinimize = 6,
  kMaximize = 7,
  kClose = 8,
  kFocusWindow = 9,
  kHintClosed = 10,
  kFilesChanged = 11,
  kHintUpdate = 12,
  kOpenUrl = 13,
};

struct PendingEvent {
  int kind = 0;
  int value = 0;
  std::string text, text2;
};

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The workspace runs these on the game session itself before it queues them.
bool carriedOutByWorkspace(const std::string& id) {
  return (startsWith(id, "run.") && id != "run.open-game-window") || startsWith(id, "preview.");
}

// A document of the chrome: a size query, then the text.
std::string chromeDocument(KLUChrome* chrome, unsigned (*read)(KLUChrome*, char*, unsigned)) {
  const unsigned size = read(chrome, nullptr, 0);
  std::string text(size + 1, '\0');
  read(chrome, text.data(), size + 1);
  text.resize(size);
  return text;
}

}  // namespace

void ProjectSession::pollEvents() {
  std::vector<PendingEvent> pending;
  bool reload = false, full = false, filesChanged = false;
  KLUChromeEvent e{};
  for (int taken = 0; taken < kMostEventsPerDrain && klu_chrome_next_event(workspace, &e); ++taken) {
    const std::string text = e.text1 ? e.text1 : "", text2 = e.text2 ? e.text2 : "";
    switch (e.kind) {
      case kCommand:
        if (!carriedOutByWorkspace(text)) pending.push_back({e.kind, e.a, text, text2});
        break;
      case kLayoutChanged:
        reload = true;
        if (prefs) prefs->write("layout." + projectId, chromeDocument(workspace, klu_chrome_layouts_json));
        break;
      case kWorkspacesChanged:
        if (prefs) prefs->write("workspaces", chromeDocument(workspace, klu_chrome_workspaces_json));
        break;
      case kPanesChanged:
        reload = full = true;
        break;
      case kFileShown:
        reload = true;
        break;
      case kMinimize:
      case kMaximize:
      case kClose:
      case kFocusWindow:
        pending.push_back({e.kind, e.a, {}, {}});
        break;
      case kHintClosed:
      case kHintUpdate:
        pending.push_back({e.kind, e.b, {}, {}});
        break;
      case kFilesChanged:
        reload = full = filesChanged = true;
        break;
      case kOpenUrl:
        pending.push_back({e.kind, 0, {}, text2});
        break;
      default:
        break;
    }
  }
  if (reload)
    loadAssets(full);
  else
    panes();
  if (filesChanged) {
    noteScriptsChangedUnseen();
    // Another file's change, a console line or a layout leaves a pane's caret and history as they were.
    syncCodeViews(true);
    stampEdit();
    std::vector<DeletedFile> deleted = takeDeletedFiles(game);
    if (!deleted.empty() && onFilesDeleted) onFilesDeleted(deleted);
  }
  for (const PendingEvent& p : pending) {
    switch (p.kind) {
      case kCommand:
        commandArgument = p.text2;
        if (onCommand) onCommand(p.text, p.value);
        commandArgument.clear();
        break;
      case kFocusWindow:
        if (onFocusWindow) onFocusWindow(p.value);
        break;
      case kHintClosed:
      case kHintUpdate:
        if (onHint) onHint(p.value, p.kind == kHintUpdate);
        break;
      case kOpenUrl:
        if (onOpenLink) onOpenLink(p.text2);
        break;
      default:
        if (onWindowButton) onWindowButton(p.kind);
        break;
    }
  }
}

bool ProjectSession::runWorkspaceCommand(const char* commandId) {
  flushEditors();
  const bool ran = klu_chrome_run_command(workspace, commandId) != 0;
  pollEvents();
  return ran;
}

void ProjectSession::syncCodeViews(bool asEdit) {
  if (!views) return;
  std::vector<std::pair<PaneInfo, std::string>> bothChanged;
  for (const PaneInfo& pane : paneList) {
    if (pane.viewKind != kCodeView) continue;
    PaneDocument* record = recordOf(pane);
    if (!record) continue;
    const std::string text = readFileText(record->path);
    // The file holds what the pane last gave or was given: whatever the person typed since stays as it is.
    if (text == record->text) continue;
    const std::string shown = views->codeText(pane.view);
    if (shown != record->text && shown != text) {
      bothChanged.emplace_back(pane, shown);
      continue;
    }
    if (shown != text) {
      if (asEdit) views->insertCodeText(pane.view, text);
      else views->setCodeText(pane.view, text);
    }
    record->text = text;
  }
  // Keeping the typing beside follows the panes, which reads their list again.
  for (const auto& [pane, typed] : bothChanged) keepTypingBeside(pane, typed);
}

}  // namespace klshell
