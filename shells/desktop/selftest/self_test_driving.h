// How the self-tests drive the UI core without a window, a mouse or a
// person: a frame clock that only grows, elements found by their ids in a
// view's accessibility nodes and clicked, a home card's context-menu command,
// links recorded instead of opened, pointer strokes and key presses through a
// project's chrome, and the scratch folders: refused when they could be the
// person's own projects, emptied otherwise. For the modes that drive a whole
// application window: its frame pump, its popup menus answered by label and
// the Files pane's row menus.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "shells/desktop/window/window_options.h"
#include "ui/c_interface/klu_handles.h"
#include "ui/view/access_node.h"
#include "ui/view/event.h"

namespace klshell {

class AppWindow;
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

// One run of a mode that drives an application window: the window first, so
// the record serves wherever the window pointer is asked for (`pumpFrames`).
struct WindowDriver {
  AppWindow* window = nullptr;
  FILE* out = nullptr;
  int failed = 0;
  int checks = 0;
  // The label of the row to choose in the next popup menu; empty for none.
  std::string wantedRow;
  // The labels of the last popup menu shown, for failure details.
  std::vector<std::string> menuRows;

  // "ok  " or "FAIL", the name, then ": " and the detail when there is one; flushed.
  void check(const std::string& name, bool ok, const std::string& detail = std::string());
};

// A self-test's window: never shown nor activated, at scale 1 and 1280 × 800
// points, silent, in the look `theme` (1 light, 2 dark), with the preferences
// and library folders of its own scratch folder.
WindowOptions hiddenSelfTestWindow(int theme, bool warp, const std::string& prefsFolder,
                                   const std::string& libraryFolder);

// Up to `count` frames of the window, its pending events handled before each
// frame and once more after the last (also for a count of 0); stops at a
// window that has gone. No waiting of its own: the frames keep their pace.
void pumpFrames(AppWindow*& window, int count);
// Frames of the window until `done` holds or `seconds` of the shell clock
// passed, waiting between frames only for the window's next event (its
// timers among them); `done`'s last answer.
bool pumpUntil(AppWindow*& window, const std::function<bool()>& done, double seconds);
// The window's menu hook: chooses the driver's wanted row by its label (the first
// of equal labels), keeps the menu's labels; nothing is chosen when none matches.
void answerMenu(void* driver);
// Popup menus of the window are answered by `answerMenu` from now on, never shown.
void answerMenusFromDriver(WindowDriver& driver);
// The window's open project session; null over the home.
ProjectSession* windowSession(AppWindow* window);
// The first Files pane of the session's panes as they stand; null without one.
const PaneInfo* filesPane(ProjectSession* session);
// The Files pane's node of the row "files.row.<fileName>" (the whole id compared),
// its texts valid until the pane's nodes are built again.
bool findFilesRow(ProjectSession* session, const std::string& fileName, KLUAccessNode* out);
// A context-menu press at (x, y) of the Files pane, then the row of that label chosen;
// whether a menu opened and held the row.
bool chooseFromFilesMenu(WindowDriver& driver, float x, float y, const std::string& row);
// The Files row of the file scrolled into view, then its context menu's row of that label chosen.
bool chooseFromRowMenu(WindowDriver& driver, const std::string& fileName, const std::string& row);
// The texts joined with "," (no blank).
std::string joinWithComma(const std::string* first, const std::string* last);
std::string joinWithComma(const std::vector<std::string>& texts);

}  // namespace klshell
