// The window's content as a screen reader sees it: one root per core
// context the window shows (the workspace, each pane's view, a sheet over
// them, or the home view), their accessibility nodes read afresh each
// picture, compared with the last picture for what changed, and laid out as
// the accessible objects of one application with one window. Requests a
// screen reader makes come back here as the core's accessibility actions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shells/platform/access/atspi_objects.h"
#include "ui/c_interface/klu_handles.h"
#include "ui/view/access_node.h"

namespace klshell {

// One context the window shows, as the window gives it for one picture.
struct AccessContext {
  KLUView* view = nullptr;        // a pane's view, a sheet or the home view
  KLUChrome* chrome = nullptr;    // the workspace, with a null view
  int paneId = 0;                 // for a pane's view
  float x = 0, y = 0;             // its top-left in points
  bool modal = false;             // a sheet over everything
  bool codeEditor = false;        // its "code.text" node holds the editor's text
};

// A node as last read, with its texts.
struct NodeSnapshot {
  uint32_t id = 0;
  uint32_t parentId = 0;
  int32_t role = 0;
  uint32_t flags = 0;
  std::string name, value;
  float current = 0;
};

struct AccessNodeCopy {
  KLUAccessNode node{};
  std::string name, value, key;
};

struct AccessRoot {
  AccessContext context;
  int id = 0;
  unsigned serial = 0;  // the view's number, so that a new view at a freed one's address is a new root
  std::vector<AccessNodeCopy> nodes;
  std::vector<NodeSnapshot> snapshot;
  uint32_t paneNodeId = 0;  // the workspace node the pane's view hangs under
  std::string text;         // the code editor's text, for a code editor's root
  int caret = 0, selectionStart = 0, selectionEnd = 0;  // in characters
  int lastCaret = 0;
  std::string lastText;  // the editor's text at the last picture
};

// What the window is for a picture: its title, its place on the screen and its scale.
struct AccessWindow {
  std::string appName = "Kelto";
  std::string title;
  int screenX = 0, screenY = 0, width = 0, height = 0;  // the client area, pixels
  float scale = 1;
  bool focused = false;
};

class AccessTree {
 public:
  // The contexts shown now: roots are kept for contexts seen before, made for
  // new ones and dropped for those gone; a context that comes back is a new root.
  void setContexts(const std::vector<AccessContext>& contexts);
  // Reads every root's nodes afresh and lays them out as objects; `events`
  // (null: none wanted) gets what changed since the last picture.
  std::vector<AtspiObject> picture(const AccessWindow& window, std::vector<AtspiEvent>* events);
  // Carries out a screen reader's request; false when the object is gone or the core refused.
  bool perform(const AtspiRequest& request);
  // The next picture tells the window coming to the front and its focus afresh, as to a screen reader that was
  // listening before the window was first pictured.
  void forgetFront();
  void clear();

  // The object path of a root's node.
  static std::string pathOf(int rootId, uint32_t nodeId);

 private:
  AccessRoot* rootOf(const std::string& path, uint32_t* nodeId);
  void readNodes(AccessRoot& root);
  bool act(AccessRoot& root, uint32_t nodeId, uint32_t action);
  // The root and node that hold the keyboard focus; false when none does.
  bool findFocus(int* rootId, uint32_t* nodeId);

  std::vector<AccessRoot> roots_;
  int nextRootId_ = 1;
  int focusRootId_ = 0;
  uint32_t focusNodeId_ = 0;
  bool baseline_ = false;  // a picture was compared before
  bool windowFocused_ = false;
};

}  // namespace klshell
