#include "shells/desktop/access/access_tree.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shells/platform/access/atspi_text.h"
#include "support/text/utf8.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// The core's flag and action bits.
constexpr uint32_t kDisabled = 0x1, kToggleable = 0x2, kChecked = 0x4, kExpandable = 0x8, kExpanded = 0x10,
                   kFocused = 0x20, kSelected = 0x40, kOffscreen = 0x200;
constexpr uint32_t kInvoke = 0x1, kToggle = 0x2, kFocus = 0x4, kExpand = 0x8, kCollapse = 0x10, kIncrement = 0x20,
                   kDecrement = 0x40;
constexpr int32_t kMenuItem = 7, kRadio = 9, kTextField = 10, kTab = 11, kListItem = 13, kSlider = 19;
// AT-SPI2's state numbers told as events.
constexpr uint32_t kStateActive = 1, kStateEnabled = 8, kStateFocused = 12, kStateSensitive = 24,
                   kStateShowing = 25, kStateVisible = 30;
constexpr AtspiRole kApplicationRole{75, "application"};
constexpr AtspiRole kFrameRole{23, "frame"};
// The code editor's text and the note it shows over a file too large to edit.
constexpr const char* kEditorTextKey = "code.text";
constexpr const char* kReadOnlyNoteKey = "code.readonly";
// The most steps a value is moved by in one request.
constexpr int kMostSteps = 1000;

bool isChoice(int32_t role) { return role == kRadio || role == kTab || role == kListItem; }

// A root's node as a screen reader may act on it: the action names with the core's bits.
void addActions(const KLUAccessNode& n, AtspiObject* o) {
  const uint32_t actions = uint32_t(n.actions), flags = n.flags;
  auto add = [&](const char* name, uint32_t bits) {
    o->actionNames.push_back(name);
    o->actionBits.push_back(bits);
  };
  if (isChoice(n.role)) {
    if (actions & kInvoke) add("click", kInvoke);
    else if (actions & kToggle) add("click", kToggle);
  } else if (flags & kToggleable) {
    add("toggle", kToggle);
  } else if ((actions & kInvoke) && n.role != kTextField && !(n.role == kMenuItem && (flags & kExpandable))) {
    add("click", kInvoke);
  }
  if (flags & kExpandable) {
    add("expand", kExpand);
    add("collapse", kCollapse);
  }
  if (n.role == kSlider) {
    if (actions & kIncrement) add("increment", kIncrement);
    if (actions & kDecrement) add("decrement", kDecrement);
  }
  if (!o->actionNames.empty()) o->interfaces |= kAtspiAction;
}

void setState(AtspiStates& s, uint32_t state, bool on) {
  if (on) s.words[state / 32] |= 1u << (state % 32);
  else s.words[state / 32] &= ~(1u << (state % 32));
}

// The changes of one node's flags a screen reader is told of, as AT-SPI2 names them.
struct FlagState {
  uint32_t flag;
  const char* name;
  bool whenSet;  // the state holds while the flag is set (else while it is clear)
};
constexpr FlagState kFlagStates[] = {{kChecked, "checked", true},   {kSelected, "selected", true},
                                     {kExpanded, "expanded", true}, {kDisabled, "enabled", false},
                                     {kDisabled, "sensitive", false}, {kOffscreen, "showing", false}};

int findNode(const AccessRoot& root, uint32_t id) {
  for (size_t i = 0; i < root.nodes.size(); ++i)
    if (root.nodes[i].node.id == id) return int(i);
  return -1;
}

// The focused node of a context's root: the view's focus, else the last node flagged focused, else node 0.
bool readOnly(const AccessRoot& root) {
  for (const AccessNodeCopy& n : root.nodes)
    if (n.key == kReadOnlyNoteKey) return true;
  return false;
}

uint32_t focusIn(const AccessRoot& root) {
  if (root.nodes.empty()) return 0;
  const int focus = root.context.view ? klu_view_access_focus(root.context.view) : 0;
  const int at = focus != 0 ? findNode(root, uint32_t(focus)) : -1;
  if (at > 0) return root.nodes[size_t(at)].node.id;
  for (size_t i = root.nodes.size(); i-- > 1;)
    if (root.nodes[i].node.flags & kFocused) return root.nodes[i].node.id;
  // The code editor with the keyboard in its text: the text is what is focused, so a screen reader reads the code.
  if (root.context.codeEditor)
    for (const AccessNodeCopy& n : root.nodes)
      if (n.key == kEditorTextKey) return n.node.id;
  return root.nodes[0].node.id;
}

// What an edit did to the editor's text, told as the characters deleted and then those inserted at one place.
void addTextChanges(const std::string& before, const std::string& after, int object, std::vector<AtspiEvent>* events) {
  if (before == after) return;
  auto inside = [](const std::string& s, size_t i) { return i < s.size() && (uint8_t(s[i]) & 0xC0) == 0x80; };
  size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
  // The change starts and ends on whole characters.
  while (prefix > 0 && (inside(before, prefix) || inside(after, prefix))) --prefix;
  size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  while (suffix > 0 && (inside(before, before.size() - suffix) || inside(after, after.size() - suffix))) --suffix;
  const int at = characterCount(std::string_view(after).substr(0, prefix));
  const std::string removed = before.substr(prefix, before.size() - prefix - suffix);
  const std::string added = after.substr(prefix, after.size() - prefix - suffix);
  if (!removed.empty()) {
    AtspiEvent e{AtspiEvent::textChanged, object, "delete", at};
    e.detail2 = characterCount(removed);
    e.text = removed;
    events->push_back(std::move(e));
  }
  if (!added.empty()) {
    AtspiEvent e{AtspiEvent::textChanged, object, "insert", at};
    e.detail2 = characterCount(added);
    e.text = added;
    events->push_back(std::move(e));
  }
}

}  // namespace

std::string AccessTree::pathOf(int rootId, uint32_t nodeId) {
  char path[96];
  std::snprintf(path, sizeof path, "%s/%d_%u", kAtspiObjectPrefix, rootId, nodeId);
  return path;
}

void AccessTree::forgetFront() {
  windowFocused_ = false;
  focusRootId_ = 0;
  focusNodeId_ = 0;
}

void AccessTree::clear() {
  roots_.clear();
  focusRootId_ = 0;
  focusNodeId_ = 0;
  baseline_ = false;
  windowFocused_ = false;
}

void AccessTree::setContexts(const std::vector<AccessContext>& contexts) {
  std::vector<AccessRoot> kept;
  kept.reserve(contexts.size());
  for (const AccessContext& c : contexts) {
    if (c.view == nullptr && c.chrome == nullptr) continue;
    const unsigned serial = c.view ? klu_view_serial(c.view) : 0;
    auto same = [&](const AccessRoot& r) {
      return r.context.view == c.view && r.context.chrome == c.chrome && r.serial == serial;
    };
    auto old = std::find_if(roots_.begin(), roots_.end(), same);
    if (old != roots_.end()) {
      kept.push_back(std::move(*old));
      kept.back().context = c;
      roots_.erase(old);
      continue;
    }
    AccessRoot root;
    root.context = c;
    root.serial = serial;
    root.id = nextRootId_++;
    kept.push_back(std::move(root));
  }
  roots_ = std::move(kept);
}

void AccessTree::readNodes(AccessRoot& root) {
  void* either = root.context.chrome ? static_cast<void*>(root.context.chrome) : static_cast<void*>(root.context.view);
  const int count = root.context.chrome ? klu_chrome_access_build(root.context.chrome)
                                        : klu_view_access_build(root.context.view);
  root.nodes.clear();
  root.nodes.reserve(size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    AccessNodeCopy copy;
    if (!klu_view_access_node(either, unsigned(i), &copy.node)) break;
    copy.name = klu::toValidUtf8(copy.node.label ? copy.node.label : "");
    copy.value = klu::toValidUtf8(copy.node.value ? copy.node.value : "");
    copy.key = klu::toValidUtf8(copy.node.idText ? copy.node.idText : "");
    copy.node.label = copy.node.value = copy.node.idText = nullptr;
    root.nodes.push_back(std::move(copy));
  }
  if (root.context.codeEditor && root.context.view) {
    KLUView* view = root.context.view;
    const unsigned size = klu_view_code_text(view, nullptr, 0);
    root.text.assign(size + 1, '\0');
    klu_view_code_text(view, root.text.data(), size + 1);
    root.text.resize(size);
    root.text = klu::toValidUtf8(root.text);
    const KLUTextState* state = klu_view_text_state(view);
    root.selectionStart = charactersAtUtf16(root.text, state->selectionStart);
    root.selectionEnd = charactersAtUtf16(root.text, state->selectionStart + state->selectionLength);
    root.caret = root.selectionEnd;
  }
}

bool AccessTree::findFocus(int* rootId, uint32_t* nodeId) {
  for (const AccessRoot& r : roots_) {
    if (!r.context.modal || r.nodes.empty()) continue;
    *rootId = r.id;
    *nodeId = focusIn(r);
    return true;
  }
  for (const AccessRoot& r : roots_) {
    if (r.context.chrome == nullptr || r.nodes.empty()) continue;
    if (!klu_chrome_popup_active(r.context.chrome)) break;
    const int focus = klu_chrome_access_focus(r.context.chrome);
    const int at = findNode(r, uint32_t(focus));
    *rootId = r.id;
    *nodeId = r.nodes[size_t(std::max(at, 0))].node.id;
    return true;
  }
  for (const AccessRoot& r : roots_) {
    if (r.context.chrome != nullptr || r.nodes.empty() || !(r.nodes[0].node.flags & kFocused)) continue;
    *rootId = r.id;
    *nodeId = focusIn(r);
    return true;
  }
  return false;
}

std::vector<AtspiObject> AccessTree::picture(const AccessWindow& window, std::vector<AtspiEvent>* events) {
  for (AccessRoot& r : roots_) readNodes(r);
  // Each pane's view hangs under the workspace node laid out for it.
  const AccessRoot* workspace = nullptr;
  for (const AccessRoot& r : roots_)
    if (r.context.chrome != nullptr) workspace = workspace ? workspace : &r;
  for (AccessRoot& r : roots_) {
    r.paneNodeId = 0;
    if (workspace == nullptr || r.context.chrome != nullptr || r.context.paneId == 0) continue;
    char key[48];
    std::snprintf(key, sizeof key, "pane.%u.content", unsigned(r.context.paneId));
    for (const AccessNodeCopy& n : workspace->nodes)
      if (n.key == key) r.paneNodeId = n.node.id;
  }
  int focusRoot = 0;
  uint32_t focusNode = 0;
  if (!findFocus(&focusRoot, &focusNode)) focusRoot = 0;

  std::vector<AtspiObject> objects(2);
  AtspiObject& app = objects[0];
  app.path = kAtspiRootPath;
  app.role = kApplicationRole;
  app.name = window.appName;
  app.interfaces = kAtspiApplication;
  for (uint32_t s : {kStateEnabled, kStateSensitive}) setState(app.states, s, true);
  app.children = {1};
  AtspiObject& frame = objects[1];
  frame.path = std::string(kAtspiObjectPrefix) + "/window";
  frame.parent = 0;
  frame.role = kFrameRole;
  frame.name = window.title;
  frame.interfaces = kAtspiComponent;
  for (uint32_t s : {kStateEnabled, kStateSensitive, kStateShowing, kStateVisible}) setState(frame.states, s, true);
  setState(frame.states, kStateActive, window.focused);
  frame.x = window.screenX;
  frame.y = window.screenY;
  frame.width = window.width;
  frame.height = window.height;

  const float scale = window.scale > 0 ? window.scale : 1.0f;
  std::vector<size_t> firstObject(roots_.size());
  int focusObject = -1;
  for (size_t ri = 0; ri < roots_.size(); ++ri) {
    const AccessRoot& r = roots_[ri];
    firstObject[ri] = objects.size();
    for (size_t i = 0; i < r.nodes.size(); ++i) {
      const KLUAccessNode& n = r.nodes[i].node;
      AtspiObject o;
      o.path = pathOf(r.id, n.id);
      o.role = atspiRoleFor(n.role);
      o.name = r.nodes[i].name;
      o.accessibleId = r.nodes[i].key;
      o.states = atspiStatesFor(n.role, n.flags, n.actions);
      setState(o.states, kStateFocused, false);
      if (r.id == focusRoot && n.id == focusNode) {
        setState(o.states, kStateFocused, true);
        focusObject = int(objects.size());
      }
      o.x = window.screenX + int(std::lround((r.context.x + n.x) * scale));
      o.y = window.screenY + int(std::lround((r.context.y + n.y) * scale));
      o.width = int(std::lround(n.width * scale));
      o.height = int(std::lround(n.height * scale));
      o.interfaces = kAtspiComponent;
      addActions(n, &o);
      if (n.role == kSlider) {
        o.interfaces |= kAtspiValue;
        o.minimum = n.extent[0];
        o.maximum = n.extent[1];
        o.current = n.extent[2];
        o.step = n.extent[3];
        o.valueText = r.nodes[i].value;
      } else if (n.role == kTextField) {
        o.interfaces |= kAtspiText;
        o.text = r.nodes[i].value;
        o.caret = characterCount(o.text);
      } else if (n.role == kMenuItem) {
        o.keyBinding = r.nodes[i].value;
      } else {
        o.description = r.nodes[i].value;
      }
      // A sheet over everything is known as "modal", whatever its own key.
      if (i == 0 && r.context.modal) o.accessibleId = "modal";
      if (i == 0 && r.context.modal) {
        // A sheet is the window the person works in while it shows: a screen reader reads it as the active one.
        const bool focused = o.states.has(kStateFocused);
        o.role = kAtspiDialogRole;
        o.states = atspiSheetStates(n.flags);
        setState(o.states, kStateFocused, focused);
        setState(o.states, kStateActive, window.focused);
      }
      if (r.context.codeEditor && r.nodes[i].key == kEditorTextKey) {
        o.role = kAtspiTextRole;
        const bool focused = o.states.has(kStateFocused);
        o.states = atspiEditorStates(n.flags, readOnly(r));
        setState(o.states, kStateFocused, focused);
        o.interfaces |= kAtspiText;
        o.text = r.text;
        o.caret = r.caret;
        o.selectionStart = r.selectionStart;
        o.selectionEnd = r.selectionEnd;
      }
      objects.push_back(std::move(o));
    }
  }
  // Parents and children: node 0 of a root under the window or its workspace node, the rest under their parents.
  std::vector<int> modalTops;
  for (size_t ri = 0; ri < roots_.size(); ++ri) {
    const AccessRoot& r = roots_[ri];
    for (size_t i = 0; i < r.nodes.size(); ++i) {
      const int self = int(firstObject[ri] + i);
      int parent = 1;
      if (i == 0) {
        if (r.paneNodeId != 0 && workspace != nullptr) {
          const int at = findNode(*workspace, r.paneNodeId);
          const size_t wi = size_t(workspace - roots_.data());
          if (at >= 0) parent = int(firstObject[wi] + size_t(at));
        }
      } else {
        const int32_t p = r.nodes[i].node.parent;
        parent = int(firstObject[ri] + size_t(p >= 0 && size_t(p) < i ? p : 0));
      }
      objects[size_t(self)].parent = parent;
      if (parent == 1 && r.context.modal) modalTops.push_back(self);
      else objects[size_t(parent)].children.push_back(self);
    }
  }
  for (int m : modalTops) objects[1].children.push_back(m);
  // A parent that offers a choice among its children lets a screen reader choose.
  for (AtspiObject& o : objects) {
    for (int child : o.children) {
      const uint32_t role = objects[size_t(child)].role.number;
      if (role == atspiRoleFor(kRadio).number || role == atspiRoleFor(kTab).number ||
          role == atspiRoleFor(kListItem).number) {
        o.interfaces |= kAtspiSelection;
        break;
      }
    }
  }

  // What changed since the last picture.
  if (events != nullptr && baseline_) {
    for (size_t ri = 0; ri < roots_.size(); ++ri) {
      const AccessRoot& r = roots_[ri];
      const std::vector<NodeSnapshot>& old = r.snapshot;
      bool structure = old.size() != r.nodes.size();
      for (size_t i = 0; !structure && i < r.nodes.size(); ++i) {
        const KLUAccessNode& n = r.nodes[i].node;
        const uint32_t parentId =
            n.parent >= 0 && size_t(n.parent) < i ? r.nodes[size_t(n.parent)].node.id : 0;
        structure = old[i].id != n.id || old[i].parentId != parentId || old[i].role != n.role;
      }
      if (structure && !r.nodes.empty()) events->push_back({AtspiEvent::childrenChanged, int(firstObject[ri]), ""});
      for (size_t i = 0; i < r.nodes.size(); ++i) {
        const AccessNodeCopy& n = r.nodes[i];
        auto twin = std::find_if(old.begin(), old.end(), [&](const NodeSnapshot& s) { return s.id == n.node.id; });
        if (twin == old.end()) continue;
        const int self = int(firstObject[ri] + i);
        if (twin->name != n.name) events->push_back({AtspiEvent::nameChanged, self, ""});
        const float current = n.node.extent[2];
        if (twin->value != n.value || !(twin->current == current)) events->push_back({AtspiEvent::valueChanged, self, ""});
        const uint32_t changed = (twin->flags ^ n.node.flags) & ~(kFocused | kOffscreen);
        for (const FlagState& f : kFlagStates) {
          if (!(changed & f.flag)) continue;
          const bool on = ((n.node.flags & f.flag) != 0) == f.whenSet;
          events->push_back({AtspiEvent::stateChanged, self, f.name, on ? 1 : 0});
        }
        if ((twin->flags ^ n.node.flags) & kOffscreen)
          events->push_back({AtspiEvent::stateChanged, self, "showing", (n.node.flags & kOffscreen) ? 0 : 1});
      }
      if (r.context.codeEditor) {
        for (size_t i = 0; i < r.nodes.size(); ++i) {
          if (r.nodes[i].key != kEditorTextKey) continue;
          const int self = int(firstObject[ri] + i);
          // A view just shown tells its children, not its whole text as typed.
          if (!old.empty()) addTextChanges(r.lastText, r.text, self, events);
          if (r.caret != r.lastCaret) events->push_back({AtspiEvent::caretMoved, self, ""});
        }
      }
    }
    // The window coming to the front or going to the back, told before its focus as a desktop tells it.
    if (window.focused != windowFocused_) {
      events->push_back({AtspiEvent::stateChanged, 1, "active", window.focused ? 1 : 0});
      events->push_back({window.focused ? AtspiEvent::windowActivated : AtspiEvent::windowDeactivated, 1, ""});
    }
    // The focus moved: the old object loses it; the new one is announced while the window has the keyboard, and
    // again when the window comes to the front, so a screen reader reads where the keyboard is.
    const bool cameForward = window.focused && !windowFocused_;
    const bool moved = focusRoot != focusRootId_ || focusNode != focusNodeId_;
    if (moved) {
      const std::string oldPath = pathOf(focusRootId_, focusNodeId_);
      for (size_t i = 2; focusRootId_ != 0 && i < objects.size(); ++i)
        if (objects[i].path == oldPath) events->push_back({AtspiEvent::stateChanged, int(i), "focused", 0});
    }
    if ((moved || cameForward) && focusObject >= 0 && window.focused) {
      events->push_back({AtspiEvent::stateChanged, focusObject, "focused", 1});
      events->push_back({AtspiEvent::focus, focusObject, ""});
    }
  }
  if (events != nullptr) {
    windowFocused_ = window.focused;
    baseline_ = true;
    focusRootId_ = focusRoot;
    focusNodeId_ = focusNode;
  }
  for (AccessRoot& r : roots_) {
    r.snapshot.clear();
    for (size_t i = 0; i < r.nodes.size(); ++i) {
      const KLUAccessNode& n = r.nodes[i].node;
      NodeSnapshot s;
      s.id = n.id;
      s.parentId = n.parent >= 0 && size_t(n.parent) < i ? r.nodes[size_t(n.parent)].node.id : 0;
      s.role = n.role;
      s.flags = n.flags;
      s.name = r.nodes[i].name;
      s.value = r.nodes[i].value;
      s.current = n.extent[2];
      r.snapshot.push_back(std::move(s));
    }
    r.lastCaret = r.caret;
    r.lastText = r.text;
  }
  return objects;
}

AccessRoot* AccessTree::rootOf(const std::string& path, uint32_t* nodeId) {
  const std::string prefix = std::string(kAtspiObjectPrefix) + "/";
  if (path.compare(0, prefix.size(), prefix) != 0) return nullptr;
  int rootId = 0;
  unsigned node = 0;
  if (std::sscanf(path.c_str() + prefix.size(), "%d_%u", &rootId, &node) != 2) return nullptr;
  for (AccessRoot& r : roots_) {
    if (r.id != rootId) continue;
    *nodeId = node;
    return &r;
  }
  return nullptr;
}

bool AccessTree::act(AccessRoot& root, uint32_t nodeId, uint32_t action) {
  void* either = root.context.chrome ? static_cast<void*>(root.context.chrome) : static_cast<void*>(root.context.view);
  return klu_view_access_act(either, int(nodeId), action) == 1;
}

bool AccessTree::perform(const AtspiRequest& request) {
  uint32_t nodeId = 0;
  AccessRoot* root = rootOf(request.path, &nodeId);
  if (root == nullptr) return false;
  // The nodes are read afresh: the request was made on the last picture, the core may have moved on.
  readNodes(*root);
  const int at = findNode(*root, nodeId);
  if (at < 0) return false;
  const KLUAccessNode& n = root->nodes[size_t(at)].node;
  switch (request.kind) {
    case AtspiRequest::action: return act(*root, nodeId, request.actionBits);
    case AtspiRequest::focus: return act(*root, nodeId, kFocus);
    case AtspiRequest::select: {
      // The child of that place among the node's children.
      int seen = 0;
      for (size_t i = size_t(at) + 1; i < root->nodes.size(); ++i) {
        const KLUAccessNode& child = root->nodes[i].node;
        if (child.parent != at) continue;
        if (seen++ != request.index) continue;
        if (child.flags & (kChecked | kSelected)) return true;
        return act(*root, child.id, (uint32_t(child.actions) & kInvoke) ? kInvoke : kToggle);
      }
      return false;
    }
    case AtspiRequest::deselect: return false;
    case AtspiRequest::setValue: {
      const float step = n.extent[3];
      if (n.role != kSlider || !(step > 0)) return false;
      const double steps = std::floor((request.value - double(n.extent[2])) / double(step) + 0.5);
      const int count = int(std::min(std::fabs(steps), double(kMostSteps)));
      for (int i = 0; i < count; ++i)
        if (!act(*root, nodeId, steps > 0 ? kIncrement : kDecrement)) return i > 0;
      return true;
    }
    case AtspiRequest::setCaret: {
      if (!root->context.codeEditor || root->context.view == nullptr) return false;
      const unsigned offset = unsigned(utf16AtCharacters(root->text, request.index));
      klu_view_set_selection(root->context.view, offset, offset);
      return true;
    }
  }
  return false;
}

}  // namespace klshell
