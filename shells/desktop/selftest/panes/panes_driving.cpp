/*
 * Drives a project session with no window by calling the view and workspace interface directly.
 * Elements are looked up by id in a view's accessibility tree and acted on by node id, and what an
 * action asks of the shell is read from the next frame. Frames here are stamped from panesClock,
 * which moves forward before each one, so time never repeats. After an action, pumpPanes carries
 * edits and events between the views and the session, so callers pump before they check the
 * result.
 */
#include "shells/desktop/selftest/panes/panes_driving.h"

#include <cstring>

#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/command_routing.h"
#include "shells/desktop/base/help_docs.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/workspace/klu_guide_view.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {

double panesClock = 1.0;

namespace {

// False for a node without an element id too, so the searches below can compare idText without a
// null check.
bool nodeAt(KLUView* view, unsigned index, KLUAccessNode* node) {
  return klu_view_access_node(view, index, node) && node->idText != nullptr;
}

bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::unique_ptr<ProjectSession> openPanesProject(const std::string& package, const std::string& name,
                                                 PrefsStore* prefs, const KLUPlatform* platform) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(package, bytes)) return nullptr;
  std::unique_ptr<ProjectSession> session = ProjectSession::open(bytes, package, name, prefs, platform);
  if (session) klu_chrome_resize(session->workspace, 1440, 900);
  return session;
}

void pumpPanes(ProjectSession& session) {
  // Each round keeps one order: pending editor text is flushed first, then the chrome, the visible
  // panes and the overlay are framed, and the events this raised are polled last.
  for (int frame = 0; frame < 2; ++frame) {
    panesClock += 0.05;
    session.flushEditors();
    klu_chrome_frame(session.workspace, panesClock);
    const std::vector<PaneInfo> panes = session.panes();
    for (const PaneInfo& pane : panes) {
      if (pane.shown && pane.width > 0 && pane.height > 0 && pane.view) klu_view_frame(pane.view, panesClock);
    }
    klu_chrome_overlay_frame(session.workspace);
    session.pollEvents();
  }
}

const KLUFrame* nextViewFrame(KLUView* view) {
  panesClock += 0.05;
  return view ? klu_view_frame(view, panesClock) : nullptr;
}

unsigned findNode(KLUView* view, const char* elementId, std::string* name) {
  if (view == nullptr) return 0;
  // The tree is built anew for each search, and the count it returns bounds the indexes read
  // below.
  const int count = klu_view_access_build(view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!nodeAt(view, unsigned(i), &node) || std::strcmp(node.idText, elementId) != 0) continue;
    if (name) *name = node.label ? node.label : "";
    return node.id;
  }
  return 0;
}

unsigned findNodeWithPrefix(KLUView* view, const char* prefix, std::string* name) {
  if (view == nullptr) return 0;
  const int count = klu_view_access_build(view);
  const size_t length = std::strlen(prefix);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!nodeAt(view, unsigned(i), &node) || std::strncmp(node.idText, prefix, length) != 0) continue;
    if (name) *name = node.label ? node.label : "";
    return node.id;
  }
  return 0;
}

bool actThroughReader(KLUView* view, const char* elementId, unsigned action) {
  const unsigned id = findNode(view, elementId, nullptr);
  return id != 0 && klu_view_access_act(view, int(id), action) == 1;
}

bool pressElement(KLUView* view, const char* elementId) { return actThroughReader(view, elementId, 1); }

bool toggleElement(KLUView* view, const char* elementId) {
  // Action bit 2 is toggle and 1 is invoke; the second is sent only when the first was not taken.
  return actThroughReader(view, elementId, 2) || actThroughReader(view, elementId, 1);
}

const PaneInfo* findPaneOfKind(ProjectSession& session, int viewKind, bool mainOnly) {
  return shownPane(session, viewKind, mainOnly);
}

std::string guideProgress(KLUView* view) {
  if (view == nullptr) return std::string();
  // The first call only measures. The buffer gets one byte more for the terminator, which the
  // resize then cuts off.
  const int length = klu_view_guide_progress(view, nullptr, 0);
  if (length <= 0) return std::string();
  std::string text(size_t(length) + 1, '\0');
  klu_view_guide_progress(view, text.data(), length + 1);
  text.resize(size_t(length));
  return text;
}

bool focusPaneById(ProjectSession& session, int paneId) {
  for (int round = 0; round < 10; ++round) {
    session.panes();
    const PaneInfo* focused = session.focusedPane();
    if (focused && focused->paneId == paneId) return true;
    session.runWorkspaceCommand("pane.focus-next");
  }
  return false;
}

bool typeIntoField(ProjectSession& session, KLUView* view, const char* elementId, const std::string& text) {
  // Bit 4 focuses. The field's text request shows only in a frame made afterwards, and its number
  // must be handed back when the text is committed.
  if (!actThroughReader(view, elementId, 4) && !actThroughReader(view, elementId, 1)) return false;
  const KLUFrame* frame = nextViewFrame(view);
  if (frame == nullptr || frame->textInputRequest == 0) return false;
  const int request = int(frame->textInputRequest);
  klu_view_paste_text(view, text.data(), unsigned(text.size()));
  klu_view_text_input_done(view, request, text.c_str(), 0);
  pumpPanes(session);
  return true;
}

bool containsWord(const std::string& text, const std::string& word) {
  if (word.empty()) return false;
  // In "HEROES HERO" the match at 0 is refused because 'E' follows it; the one at 7 has a space
  // before it and ends at the text's end, so it counts. The search resumes one byte on, so
  // overlapping matches are tried too.
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool before = at > 0 && isWordByte(text[at - 1]);
    const size_t end = at + word.size();
    const bool after = end < text.size() && isWordByte(text[end]);
    if (!before && !after) return true;
  }
  return false;
}

void emptyFolder(const std::string& folder) { removeTree(folder); }

bool openFrameLink(const KLUFrame* frame) {
  if (frame == nullptr || frame->shellRequest == 0 || frame->shellRequestKind != kRequestOpenLink ||
      frame->shellRequestText == nullptr)
    return false;
  return openLink(frame->shellRequestText);
}

}  // namespace klshell
