// The view's accessibility nodes: a root for the view and one node per
// element in focus order, their change counter, actions and the text dump.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "support/fnv1a.h"
#include "ui/view/hash_bytes.h"
#include "ui/view/view.h"

namespace klu {

namespace {

// The index is the numeric role, so the entries must stay in role order, and a role added at the
// end needs the bound of 19 in accessRoleName raised with it.
constexpr const char* kRoleNames[] = {
    "",        "window",     "group", "title-bar", "button",    "menu-bar", "menu",
    "menu-item", "checkbox", "radio", "text-field", "tab",      "list",     "list-item",
    "document",  "dialog",   "text",  "heading",    "link",     "slider",
};

// The terminator is hashed with the text, so "ab" then "c" feeds other bytes than "a" then "bc". A
// null text hashes like an empty one: FNV-1a over a single zero byte is just one multiplication.
uint64_t hashText(uint64_t h, const char* text) {
  if (!text) return h * kFnv1aPrime;
  return fnv1a64(std::string_view(text, std::strlen(text) + 1), h);
}

}  // namespace

const char* accessRoleName(int role) {
  if (role < 0 || role > 19) return "?";
  return kRoleNames[role];
}

// The root goes in first because child depths are read from nodes_. The change counter moves only
// when the hash of ids, flags, parents, labels and values differs from the last build's.
// Rectangles are not hashed, so a scroll counts only if it alters a flag such as kAccessOffscreen.
uint32_t View::buildAccessNodes() {
  refresh();
  nodes_.clear();
  nodePool_.clear();
  KLUAccessNode root{};
  root.id = elementId("view");
  root.parent = -1;
  root.role = kRoleDocument;
  root.flags = focused ? uint32_t{kAccessFocused} : 0u;
  root.width = width;
  root.height = height;
  nodes_.push(root);
  appendAccessNodes();

  const char* t = title();
  nodePool_.append(t ? t : "", static_cast<uint32_t>(std::strlen(t ? t : "")) + 1);
  nodes_[0].label = nodePool_.data;
  nodes_[0].value = "";
  nodes_[0].idText = "view";

  uint64_t h = kFnv1aOffsetBasis;
  for (const KLUAccessNode& node : nodes_) {
    h = hashValue(h, node.id);
    h = hashValue(h, node.flags);
    h = hashValue(h, node.parent);
    h *= kFnv1aPrime;
    h = hashText(h, node.label);
    h = node.value ? fnv1a64(std::string_view(node.value, std::strlen(node.value) + 1), h) : h * kFnv1aPrime;
  }
  if (h != accessHash_) {
    accessHash_ = h;
    ++accessChanges_;
  }
  return nodes_.count;
}

// Relies on focusOrder listing parents before their children: when a child is reached, nodeOf
// already holds its parent's node index. While a modal element exists, top-level elements of other
// groups are missing from that order and get no node.
void View::appendAccessNodes() {
  Growable<uint32_t> order;
  Growable<int32_t> nodeOf;  // element index -> node index, -1 none
  order.allocator = nodeOf.allocator = allocator;
  focusOrder(&order);
  uint32_t n = elements.count();
  nodeOf.reserve(n);
  nodeOf.count = n;
  for (uint32_t i = 0; i < n; ++i) nodeOf[i] = -1;
  for (uint32_t i : order) {
    const Element& e = elements[i];
    KLUAccessNode node{};
    node.id = e.id;
    // Top-level elements hang from the root, node 0, and so get depth 1.
    node.parent = elements.hasParent(e) && nodeOf[e.parent] >= 0 ? nodeOf[e.parent] : 0;
    node.depth = nodes_[node.parent].depth + 1;
    node.role = e.kind;
    Rect r;
    bool clipped;
    elements.hitRect(e, scrollY, &r, &clipped);
    node.flags = e.flags;
    if (e.id == focusId) node.flags |= kAccessFocused;
    if (r.height() > 0 && clipped) node.flags |= kAccessClipped;
    // Touching an edge from outside counts as offscreen: in a view 400 high, an element with top
    // 400 is offscreen and one with top 399 is not. An element without height is offscreen
    // wherever it lies.
    bool offscreen = r.bottom <= 0 || r.top >= height || r.right <= 0 || r.left >= width || r.height() <= 0 ||
                     (e.clipped && r.width() <= 0);
    if (offscreen) node.flags |= kAccessOffscreen;
    if (e.kind != kRoleDialog && e.actions) {
      node.actions = e.actions;
      if (e.flags & kElementToggle) node.actions |= kActionToggle;
      if (offscreen) node.actions |= kActionScrollIntoView;
    }
    node.x = r.left;
    node.y = r.top;
    node.width = r.width();
    node.height = r.height();
    node.label = elements.text(e.label);
    node.value = elements.text(e.valueText);
    node.idText = elements.text(e.idText);
    node.extent[0] = e.extent.left;
    node.extent[1] = e.extent.top;
    node.extent[2] = e.extent.right;
    node.extent[3] = e.extent.bottom;
    nodeOf[i] = static_cast<int32_t>(nodes_.count);
    nodes_.push(node);
  }
}

KLUAccessNode View::accessNode(uint32_t index) const {
  return index < nodes_.count ? nodes_[index] : KLUAccessNode{};
}

// Answers from the last build and does not rebuild; -1 means the id had no node then.
int View::accessIndexOf(uint32_t nodeId) const {
  for (uint32_t i = 0; i < nodes_.count; ++i) {
    if (nodes_[i].id == nodeId) return static_cast<int>(i);
  }
  return -1;
}

bool View::accessAction(uint32_t nodeId, int flags) {
  refresh();
  int i = elements.indexOf(nodeId);
  if (i < 0) return false;
  // A copy, so e stays usable if scrolling or onAction changes the element list.
  Element e = elements[i];
  // Handled before the disabled check, so a disabled element can still be scrolled to. The answer
  // is true even when nothing had to move.
  if (flags & kActionScrollIntoView) {
    if (e.scrolls) {
      float upperEdge = std::max(elements.scrollTop, 0.0f);
      float lowerEdge = std::min(elements.scrollBottom, height);
      // Keeps a margin of 8. With height 400, scrollY 100 and the whole view free, an element at
      // 560 to 600 ends at 508 with its margin, so the view scrolls to 208 and the bottom lands at
      // 392.
      if (e.rect.top - scrollY - 8 < upperEdge) {
        scrollTo(e.rect.top - 8 - upperEdge);
      } else if (e.rect.bottom - scrollY + 8 > lowerEdge) {
        scrollTo(e.rect.bottom + 8 - lowerEdge);
      }
    }
    if (e.clipped) revealElement(e);
    return true;
  }
  if (!e.actions || (e.flags & kElementDisabled)) return false;
  if (flags & kActionFocus) {
    focusId = e.id;
    redraw = 1;
    if (e.actions & kActionFocus) onAction(e, kActionFocus);
    return true;
  }
  bool toggle = (flags & kActionToggle) && (e.flags & kElementToggle);
  if (!toggle && !(flags & e.actions)) return false;
  redraw = 1;
  // A toggle reaches onAction as 1, the same value a pointer press or Return sends.
  return onAction(e, toggle ? 1 : flags);
}

// Returns the length of the full text without terminator, so a null buffer can be used to measure.
// Once a line does not fit, no later one is copied: with size 100 and lines of 60, 50 and 20
// bytes, only the first is copied and 130 is returned.
uint32_t View::accessText(char* buffer, uint32_t size) {
  if (nodes_.count == 0) buildAccessNodes();
  uint32_t full = 0, copied = 0;
  char line[512];
  for (const KLUAccessNode& node : nodes_) {
    bool hasValue = node.value && *node.value;
    int n = std::snprintf(line, sizeof line, "%*s%s \"%s\"%s%s%s%s%s%s [%g %g %g %g]\n", node.depth * 2, "",
                          accessRoleName(node.role), node.label ? node.label : "", hasValue ? " = " : "",
                          hasValue ? node.value : "", (node.flags & kElementChecked) ? " checked" : "",
                          (node.flags & kElementSelected) ? " selected" : "",
                          (node.flags & kElementDisabled) ? " disabled" : "",
                          (node.flags & kAccessOffscreen) ? " offscreen" : "", node.x, node.y, node.width,
                          node.height);
    if (n < 0) continue;
    // snprintf reports the length before cutting, so it is capped to the 511 bytes that line can
    // really hold.
    uint32_t len = std::min<uint32_t>(static_cast<uint32_t>(n), sizeof line - 1);
    // Only whole lines are copied, leaving room for the terminator.
    if (buffer && copied == full && uint64_t{copied} + len < size) {
      std::memcpy(buffer + copied, line, len);
      copied += len;
    }
    full += len;
  }
  if (buffer && size > 0) buffer[copied] = '\0';
  return full;
}

}  // namespace klu
