// How the self-tests drive the UI core without a window, a mouse or a
// person: a frame clock that only grows, elements found by their ids in a
// view's accessibility nodes and clicked, a home card's context-menu command,
// links recorded instead of opened, pointer strokes and key presses through a
// project's chrome, and the scratch folders: refused when they could be the
// person's own projects, emptied otherwise.
#pragma once

#include <string>
#include <vector>

#include "ui/c_interface/klu_handles.h"
#include "ui/view/access_node.h"
#include "ui/view/event.h"

namespace klshell {

class ProjectSession;
struct PaneInfo;

// Seconds of the self-tests' frames: starts at 1.0, grows by 0.05 a frame, never reset.
extern double selfTestClock;

// A copy of an accessibility node whose texts outlive the next frame.
struct FoundNode {
  KLUAccessNode node{};
  std::string key, label, value;
};

// Frames the view at the next clock value and looks the element up: exact
// (the same id) or, with `prefix`, the first node whose id begins with it,
// offers an action and is neither "home.browser.search" nor "home.browser.list".
bool findElementNode(KLUView* view, const std::string& id, FoundNode* out, bool prefix);
// Hover, press and release at the element's centre, then one more frame; false (and nothing sent) when not found.
bool clickElement(KLUView* view, const std::string& id, bool prefix);
// Chooses the command on the context menu of the home card "home.continue.<rowId>":
// 0 when it can't be chosen, else the text-input request it opened, or 1 for none.
int chooseCardCommand(KLUView* view, const std::string& rowId, int command);
// A link opener that keeps the links in the list (a std::vector<std::string>*) instead of opening them.
void recordLink(void* list, const char* url);
// False for the person's projects folder, anything inside it and anything holding it,
// and whenever that folder can't be known.
bool isSafeTestFolder(const std::string& folder);
// Afterwards the folder exists and is empty; what can't be removed stays, links are not followed.
void removeTree(const std::string& folder);

// Frames the chrome and every shown pane at `time` and answers the workspace's events.
void tickSession(ProjectSession& session, double time);
// Gives the pane the keyboard, with at most 8 "pane.focus-next"; whether it has it after.
bool focusPane(ProjectSession& session, int paneId);
// One pointer stroke through the chrome, starting on the element of the pane's view
// (its centre when the element is not there) and going 36 x 18 points down and right.
void strokeAcross(ProjectSession& session, const PaneInfo& pane, const char* elementId);
// A pointer event at (x, y) in the chrome's or the view's points.
KLUEvent pointerAt(int type, float x, float y, int clicks, unsigned modifiers = 0);
// One event through the chrome, the editors flushed before and the events answered after;
// whether the chrome handled it.
bool sendThroughChrome(ProjectSession& session, const KLUEvent& e);
// One key down through the chrome, the editors flushed before and the events answered after;
// whether the chrome handled it.
bool pressKey(ProjectSession& session, int keyCode, int character, unsigned modifiers);
// After one more frame at the next clock value, the chrome's first accessibility node of that id.
bool findChromeElement(ProjectSession& session, const std::string& id, FoundNode* out);
// After one more frame at the next clock value: the chrome's accessibility nodes hold that id.
bool chromeHasElement(ProjectSession& session, const std::string& id);
// The first pane of that view kind that is shown (and main, when asked), else null.
const PaneInfo* shownPane(ProjectSession& session, int viewKind, bool mainOnly = false);
// The whole text of a view's editor.
std::string editorText(KLUView* view);

}  // namespace klshell
