/*
 * Keeps a binary tree of panes, edits it and carries it to and from JSON. Edits find a pane by its
 * id and relink the tree through slotOf, which yields the pointer holding a node, so the root
 * needs no case of its own. The tree owns its nodes and their text buffers, all taken from the
 * layout's allocator. Edits that can change which editors exist end in normaliseMain, which
 * settles the main pane. Reading builds and checks a separate Layout, then takes over its root, so
 * a refused document leaves the current tree alone.
 */
#include "ui/workspace/layout.h"

#include <cmath>
#include <cstring>
#include <new>

#include "support/json/json_number.h"
#include "ui/memory/ui_memory.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

namespace {

void bytesReserve(LayoutBytes& b, uint64_t needed) {
  if (needed <= b.capacity) return;
  uint32_t c = grownCapacity(b.capacity, needed, 8);
  b.data = static_cast<char*>(regrowBlock(b.allocator, b.data, b.capacity, b.size, c, 1, 1));
  b.capacity = c;
}

void bytesRelease(LayoutBytes& b) {
  giveMemory(b.allocator, b.data, b.capacity);
  // The allocator stays set, so the buffer can be filled again.
  b.data = nullptr;
  b.size = b.capacity = 0;
}

void bytesAppend(LayoutBytes& b, const char* text, uint32_t n) {
  // The sum is taken in 64 bits, so it cannot wrap to a small number and skip the growth.
  bytesReserve(b, uint64_t{b.size} + n);
  // An empty source may have null data, which memcpy must not be given even for no bytes.
  if (n) std::memcpy(b.data + b.size, text, n);
  b.size += n;
}

// A copy whose capacity is the smallest power of two from 8 that holds it.
LayoutBytes bytesCopy(const LayoutBytes& from, const Allocator* allocator) {
  LayoutBytes b;
  b.allocator = allocator;
  bytesAppend(b, from.data, from.size);
  return b;
}

void setLockText(LayoutBytes& lock, const char* text) {
  // Only the size is reset, so the block is used again. The NUL is stored and counted: "ab" gives
  // size 3 and "" gives size 1.
  lock.size = 0;
  const char* t = text ? text : "";
  bytesAppend(lock, t, uint32_t(std::strlen(t)) + 1);
}

// Offset of the index-th tab text; the buffer's size past the last.
uint32_t tabOffset(const LayoutPane& p, uint32_t index) {
  uint32_t at = 0;
  // Steps from NUL to NUL, so each stored text must keep its own. With "a.c" and "b.png" the
  // offsets are 0 and 4, and index 2 gives the size, 10.
  for (uint32_t i = 0; i < index && at < p.tabs.size; ++i) at += uint32_t(std::strlen(p.tabs.data + at)) + 1;
  return at;
}

// Visits the leaves, first child before second, and this order defines a pane's index. The walk
// cannot be stopped early, so visitors that want the first match test whether they already have
// one. A visitor must not relink or free nodes.
template <class Visit>
void eachPane(LayoutNode* node, Visit&& visit) {
  if (!node) return;
  if (node->isPane()) {
    visit(node);
    return;
  }
  eachPane(node->a, visit);
  eachPane(node->b, visit);
}

LayoutNode* firstLeaf(LayoutNode* node) {
  while (node && !node->isPane()) node = node->a;
  return node;
}

// Compares kinds, directions and ratios only; ids, tabs, locks and main flags may differ. Two
// empty trees are equal.
bool sameShapeNodes(const LayoutNode* x, const LayoutNode* y, double tolerance) {
  if (!x || !y) return x == y;
  if (x->isPane() != y->isPane()) return false;
  if (x->isPane()) return x->pane.kind == y->pane.kind;
  return x->direction == y->direction && std::fabs(x->ratio - y->ratio) <= tolerance &&
         sameShapeNodes(x->a, y->a, tolerance) && sameShapeNodes(x->b, y->b, tolerance);
}

// Keys are written in alphabetical order. An empty lock, a clear main flag and an empty tab list
// are left out, and readNode fills in the same values when they are absent.
void writeNode(JsonWriter& w, const LayoutNode* node) {
  json_writer_raw(&w, "{");
  if (!node->isPane()) {
    json_writer_key(&w, "a", true);
    writeNode(w, node->a);
    json_writer_key(&w, "b", false);
    writeNode(w, node->b);
    json_writer_key(&w, "ratio", false);
    writeLayoutNumber(w, node->ratio);
    json_writer_key(&w, "split", false);
    json_writer_string(&w, node->direction == 1 ? "v" : "h");
  } else {
    const LayoutPane& p = node->pane;
    json_writer_key(&w, "id", true);
    writeLayoutNumber(w, p.id);
    if (p.lockText()[0]) {
      json_writer_key(&w, "lock", false);
      json_writer_string(&w, p.lockText());
    }
    if (p.main) {
      json_writer_key(&w, "main", false);
      json_writer_raw(&w, "true");
    }
    json_writer_key(&w, "pane", false);
    json_writer_string(&w, paneKindInfo(p.kind).id);
    if (p.tabCount > 0) {
      json_writer_key(&w, "tab", false);
      writeLayoutNumber(w, p.selectedTab);
      json_writer_key(&w, "tabs", false);
      json_writer_raw(&w, "[");
      for (uint32_t i = 0; i < p.tabCount; ++i) {
        if (i) json_writer_raw(&w, ",");
        json_writer_string(&w, p.tab(i));
      }
      json_writer_raw(&w, "]");
    }
  }
  json_writer_raw(&w, "}");
}

// Infinity passes as whole and NaN does not, so callers also bound the value.
bool isWhole(double x) { return std::floor(x) == x; }

}  // namespace

bool isEditorPaneKind(unsigned kind) { return paneKindInfo(kind).editor != 0; }

bool tabFitsPaneKind(unsigned kind, const char* tab) {
  if (!tab) return false;
  if (kind == kPaneSprite) return endsWithNoCase(tab, ".png") || endsWithNoCase(tab, ".jpg") || endsWithNoCase(tab, ".jpeg");
  if (kind == kPaneTilemap) return endsWithNoCase(tab, ".tilemap");
  return true;
}

// The result is either the tab itself or the caller's buffer, so it must not outlive either. The
// ending is 10 characters long: "title.font.json" has 15, so 5 are kept, giving "title". A tab
// that is nothing but the ending is returned whole.
const char* tabLabel(const char* tab, char* buffer, unsigned size) {
  if (!tab) return "";
  size_t n = std::strlen(tab);
  if (n <= 10 || !endsWithNoCase(tab, ".font.json") || size == 0) return tab;
  size_t keep = n - 10;
  // Leaves room for the NUL: a buffer of 4 holds "tit".
  if (keep >= size) keep = size - 1;
  std::memcpy(buffer, tab, keep);
  buffer[keep] = '\0';
  return buffer;
}

void writeLayoutNumber(JsonWriter& w, double value) {
  // Pane ids reach a thousand million: whole numbers are written whole so that
  // what is written always reads back.
  NumberText t = std::isfinite(value) && isWhole(value) && std::fabs(value) < 1e15 ? integerText(int64_t(value))
                                                                                 : numberTextG(value, 6);
  t.bytes[t.size] = '\0';
  json_writer_raw(&w, t.bytes);
}

LayoutText::~LayoutText() { giveMemory(writer.allocator, writer.data, writer.capacity); }

// The pointer leads into the pane's buffer and holds only until the tabs are changed.
const char* LayoutPane::tab(uint32_t index) const {
  if (index >= tabCount) return "";
  return tabs.data + tabOffset(*this, index);
}

uint32_t LayoutPane::documentTab() const {
  return selectedTab < tabCount && tabFitsPaneKind(kind, tab(selectedTab)) ? selectedTab : tabCount;
}

void Layout::init(const Allocator* a) {
  // Must come before the allocator is replaced, since the old nodes go back to the one they were
  // taken from.
  release();
  allocator = allocatorOrDefault(a);
  maximized = 0;
  nextId = 1;
  root = newPane(kPaneCode);
  root->pane.main = 1;
  focused = root->pane.id;
}

void Layout::clear() {
  freeNode(root);
  root = nullptr;
  focused = maximized = 0;
  nextId = 1;
}

void Layout::release() {
  // Only root is reset here. focused, maximized and nextId keep their old values, so a layout that
  // stays in use goes through init or clear.
  freeNode(root);
  root = nullptr;
}

// Frees the whole subtree. A caller that wants to keep the children must unhook them first, and
// the pointer that held the node is not cleared.
void Layout::freeNode(LayoutNode* node) {
  if (!node) return;
  freeNode(node->a);
  freeNode(node->b);
  bytesRelease(node->pane.tabs);
  bytesRelease(node->pane.lock);
  // The node was made by placement new, so its destructor is called by hand before the memory goes
  // back.
  node->~LayoutNode();
  giveMemory(allocator, node, sizeof(LayoutNode));
}

// Fields are copied one by one because assigning the whole pane would share its text blocks, and
// both trees would then free them.
LayoutNode* Layout::copyNode(const LayoutNode* from) {
  if (!from) return nullptr;
  LayoutNode* n = new (takeMemory(allocator, sizeof(LayoutNode), alignof(LayoutNode))) LayoutNode;
  n->direction = from->direction;
  n->ratio = from->ratio;
  n->pane.id = from->pane.id;
  n->pane.kind = from->pane.kind;
  n->pane.main = from->pane.main;
  n->pane.selectedTab = from->pane.selectedTab;
  n->pane.tabCount = from->pane.tabCount;
  n->pane.tabs = bytesCopy(from->pane.tabs, allocator);
  n->pane.lock = bytesCopy(from->pane.lock, allocator);
  n->a = copyNode(from->a);
  n->b = copyNode(from->b);
  return n;
}

void Layout::copyFrom(const Layout& other) {
  // Copying onto itself would free the source before it is read.
  if (&other == this) return;
  // An allocator already set is kept, so the two layouts may use different ones.
  if (!allocator) allocator = allocatorOrDefault(other.allocator);
  freeNode(root);
  root = copyNode(other.root);
  focused = other.focused;
  maximized = other.maximized;
  nextId = other.nextId;
}

// The pane is not in the tree yet; the caller owns it until it is linked into a slot.
LayoutNode* Layout::newPane(unsigned kind) {
  if (!allocator) allocator = defaultAllocator();
  LayoutNode* n = new (takeMemory(allocator, sizeof(LayoutNode), alignof(LayoutNode))) LayoutNode;
  n->pane.id = nextId++;
  n->pane.kind = uint8_t(kind);
  n->pane.tabs.allocator = allocator;
  n->pane.lock.allocator = allocator;
  setLockText(n->pane.lock, "");
  return n;
}

// Both children must be non-null, because isPane judges a node by its first child alone. The ratio
// is clamped, so 0.01 becomes 0.05.
LayoutNode* Layout::newSplit(unsigned direction, double ratio, LayoutNode* a, LayoutNode* b) {
  if (!allocator) allocator = defaultAllocator();
  LayoutNode* n = new (takeMemory(allocator, sizeof(LayoutNode), alignof(LayoutNode))) LayoutNode;
  n->direction = uint8_t(direction);
  n->ratio = clampRatio(ratio);
  n->a = a;
  n->b = b;
  return n;
}

int Layout::paneCount() const {
  int n = 0;
  eachPane(root, [&](LayoutNode*) { ++n; });
  return n;
}

LayoutPane* Layout::paneAt(int index) const {
  LayoutPane* found = nullptr;
  int i = 0;
  eachPane(root, [&](LayoutNode* n) {
    if (i++ == index) found = &n->pane;
  });
  return found;
}

// Ids start at 1, so 0 finds nothing; split nodes carry id 0 but are not visited.
LayoutNode* Layout::findNode(uint32_t id) const {
  LayoutNode* found = nullptr;
  eachPane(root, [&](LayoutNode* n) {
    if (!found && n->pane.id == id) found = n;
  });
  return found;
}

LayoutPane* Layout::findPane(uint32_t id) const {
  LayoutNode* n = findNode(id);
  return n ? &n->pane : nullptr;
}

int Layout::indexOfPane(uint32_t id) const {
  int i = 0, found = -1;
  eachPane(root, [&](LayoutNode* n) {
    if (found < 0 && n->pane.id == id) found = i;
    ++i;
  });
  return found;
}

LayoutPane* Layout::mainPane() const {
  LayoutPane* found = nullptr;
  eachPane(root, [&](LayoutNode* n) {
    if (!found && n->pane.main) found = &n->pane;
  });
  return found;
}

// Nodes keep no link upwards, so the parent is searched for from the root. The root itself and a
// node outside the tree both give null.
LayoutNode* Layout::parentOf(const LayoutNode* node) const {
  if (!root || !node || node == root) return nullptr;
  // An explicit stack, grown by doubling from 8 entries.
  uint32_t capacity = 8, count = 0;
  LayoutNode** stack = static_cast<LayoutNode**>(takeMemory(allocator, sizeof(LayoutNode*) * capacity, alignof(LayoutNode*)));
  LayoutNode* found = nullptr;
  stack[count++] = root;
  while (count && !found) {
    LayoutNode* n = stack[--count];
    if (n->isPane()) continue;
    if (n->a == node || n->b == node) {
      found = n;
      break;
    }
    // Each split taken off the stack may put two children on it, so room for both is made first.
    if (count + 2 > capacity) {
      uint32_t c = capacity * 2;
      stack = static_cast<LayoutNode**>(regrowBlock(allocator, stack, capacity, count, c, sizeof(LayoutNode*), alignof(LayoutNode*)));
      capacity = c;
    }
    // The first child is pushed last so that it is looked at first.
    stack[count++] = n->b;
    stack[count++] = n->a;
  }
  giveMemory(allocator, stack, sizeof(LayoutNode*) * capacity);
  return found;
}

// The pointer lies inside the parent node, so it is dead once that parent is freed.
LayoutNode** Layout::slotOf(const LayoutNode* node) {
  if (node == root) return &root;
  LayoutNode* parent = parentOf(node);
  if (!parent) return nullptr;
  return parent->a == node ? &parent->a : &parent->b;
}

// A single flagged editor stays as it is. With none or several flagged, all flags are cleared and
// the first editor in tree order becomes main; without an editor there is no main pane.
void Layout::normaliseMain() {
  LayoutNode* firstEditor = nullptr;
  int mains = 0;
  eachPane(root, [&](LayoutNode* n) {
    bool editor = isEditorPaneKind(n->pane.kind);
    if (!editor) n->pane.main = 0;
    if (editor && !firstEditor) firstEditor = n;
    if (n->pane.main) ++mains;
  });
  if (mains == 1) return;
  eachPane(root, [](LayoutNode* n) { n->pane.main = 0; });
  if (firstEditor) firstEditor->pane.main = 1;
}

uint32_t Layout::split(uint32_t id, unsigned direction, unsigned kind) {
  // 0 is free to mean refusal, because no pane is given that id.
  if (kind >= kPaneKindCount || direction > 1) return 0;
  LayoutNode* pane = findNode(id);
  if (!pane || paneCount() >= int(kLayoutMaxPanes)) return 0;
  // Found while the pane still hangs there; the new split then takes that place, with the old pane
  // left or above and the added one right or below.
  LayoutNode** slot = slotOf(pane);
  LayoutNode* added = newPane(kind);
  *slot = newSplit(direction, 0.5, pane, added);
  focused = added->pane.id;
  maximized = 0;
  normaliseMain();
  return added->pane.id;
}

// Takes a pane that is not the root out of the tree: its parent's place goes
// to its sibling and the parent is freed; the pane itself stays allocated.
void Layout::detach(LayoutNode* pane) {
  LayoutNode* parent = parentOf(pane);
  LayoutNode* sibling = parent->a == pane ? parent->b : parent->a;
  // The parent's own slot has to be found while the parent is still in the tree.
  LayoutNode** slot = slotOf(parent);
  *slot = sibling;
  // Unhooked first, otherwise freeNode would free the pane and its sibling along with the parent.
  parent->a = parent->b = nullptr;
  freeNode(parent);
}

bool Layout::close(uint32_t id) {
  LayoutNode* pane = findNode(id);
  // The root pane cannot be closed, so closing never empties the tree.
  if (!pane || pane == root) return false;
  LayoutNode* parent = parentOf(pane);
  // Read before detach, which frees the parent.
  LayoutNode* sibling = parent->a == pane ? parent->b : parent->a;
  detach(pane);
  freeNode(pane);
  // Focus moves to the first pane of the sibling, which takes over the closed pane's space.
  if (focused == id) focused = firstLeaf(sibling)->pane.id;
  if (maximized == id) maximized = 0;
  normaliseMain();
  return true;
}

// Edges 0 to 3 put the pane left of, right of, above or below the target, and a target of 0 means
// the whole layout. Edge 4 makes the two panes change places.
bool Layout::move(uint32_t id, uint32_t target, unsigned edge) {
  if (edge > 4 || id == target) return false;
  LayoutNode* pane = findNode(id);
  if (!pane) return false;
  if (edge == 4) {
    LayoutNode* other = target ? findNode(target) : nullptr;
    if (!other) return false;
    // The nodes stay and their contents are exchanged, ids included, so the splits and ratios
    // hold. The text blocks go along with the contents, and LayoutPane has no destructor that
    // would free them from the temporary.
    LayoutPane t = pane->pane;
    pane->pane = other->pane;
    other->pane = t;
  } else {
    LayoutNode* reference = target ? findNode(target) : nullptr;
    // Every refusal comes before detach, so a failed move changes nothing. The root pane has no
    // parent to be taken out of.
    if ((target && !reference) || pane == root) return false;
    detach(pane);
    double share = 0.5;
    if (!reference) {
      // Read after detach, which may have put the sibling in the root's place.
      reference = root;
      share = 0.3;
    }
    LayoutNode** slot = slotOf(reference);
    bool first = edge == 0 || edge == 2;
    // The ratio is the first child's share. At edge 1 of the whole layout it is 1 - 0.3 = 0.7,
    // leaving the moved pane the right 30%.
    double ratio = first ? share : 1 - share;
    *slot = newSplit(edge >= 2 ? 1 : 0, ratio, first ? pane : reference, first ? reference : pane);
  }
  // The panes and their flags are the same as before, so normaliseMain is not needed.
  focused = id;
  maximized = 0;
  return true;
}

bool Layout::setKind(uint32_t id, unsigned kind) {
  LayoutPane* p = findPane(id);
  if (!p || kind >= kPaneKindCount) return false;
  // The tabs stay even if they do not fit the new kind; documentTab then reports no document.
  p->kind = uint8_t(kind);
  normaliseMain();
  return true;
}

bool Layout::focus(uint32_t id) {
  if (!findPane(id)) return false;
  focused = id;
  return true;
}

bool Layout::maximize(uint32_t id) {
  if (id == 0) {
    maximized = 0;
    return true;
  }
  // A lone pane already fills the layout, so maximizing it is refused.
  if (!findPane(id) || paneCount() < 2) return false;
  maximized = focused = id;
  return true;
}

bool Layout::makeMain(uint32_t id) {
  LayoutPane* p = findPane(id);
  if (!p || !isEditorPaneKind(p->kind)) return false;
  eachPane(root, [](LayoutNode* n) { n->pane.main = 0; });
  p->main = 1;
  return true;
}

bool Layout::setLock(uint32_t id, const char* text) {
  LayoutPane* p = findPane(id);
  if (!p || p->kind != kPaneInspector) return false;
  setLockText(p->lock, text);
  return true;
}

bool Layout::addTab(uint32_t id, const char* text) {
  LayoutPane* p = findPane(id);
  if (!p || !text || !*text || p->tabCount >= kLayoutMaxTabs) return false;
  // A text already open is selected instead of being added twice. The comparison is exact, so case
  // matters.
  for (uint32_t i = 0; i < p->tabCount; ++i)
    if (std::strcmp(p->tab(i), text) == 0) {
      p->selectedTab = i;
      return true;
    }
  bytesAppend(p->tabs, text, uint32_t(std::strlen(text)) + 1);
  p->selectedTab = p->tabCount++;
  return true;
}

uint32_t Layout::openInMain(const char* text, unsigned kind) {
  // Run first so that a main pane is found whenever the tree has an editor.
  normaliseMain();
  LayoutPane* m = mainPane();
  if (!m || !text || !*text) return 0;
  if (!addTab(m->id, text)) return 0;
  // Only an editor kind is taken on, since the main pane must remain an editor.
  if (kind < kPaneKindCount && isEditorPaneKind(kind)) m->kind = uint8_t(kind);
  focused = m->id;
  if (maximized != m->id) maximized = 0;
  return m->id;
}

bool Layout::selectTab(uint32_t id, uint32_t index) {
  LayoutPane* p = findPane(id);
  if (!p || index >= p->tabCount) return false;
  p->selectedTab = index;
  return true;
}

bool Layout::closeTab(uint32_t id, uint32_t index) {
  LayoutPane* p = findPane(id);
  if (!p || index >= p->tabCount) return false;
  uint32_t at = tabOffset(*p, index);
  uint32_t n = uint32_t(std::strlen(p->tabs.data + at)) + 1;
  // Moves the later texts down over the closed one, NULs included. With "a", "bc" and "d" (7
  // bytes), closing index 1 moves 7 - 2 - 3 = 2 bytes.
  std::memmove(p->tabs.data + at, p->tabs.data + at + n, p->tabs.size - at - n);
  p->tabs.size -= n;
  --p->tabCount;
  uint32_t s = p->selectedTab;
  // tabCount is already one less here. Of three tabs, closing 0 with 2 selected gives 1, the same
  // tab; closing 1 while selected keeps 1, now the former third; closing 2 while selected steps
  // back to 1.
  if (!(s <= index && s < p->tabCount)) p->selectedTab = s > 0 ? s - 1 : 0;
  return true;
}

bool Layout::replaceTab(uint32_t id, uint32_t index, const char* text) {
  LayoutPane* p = findPane(id);
  if (!p || index >= p->tabCount || !text || !*text) return false;
  // The texts are rebuilt in a new buffer because the lengths may differ. The old one is released
  // only afterwards, so text may point into it.
  LayoutBytes rebuilt;
  rebuilt.allocator = allocator;
  for (uint32_t i = 0; i < p->tabCount; ++i) {
    const char* t = i == index ? text : p->tab(i);
    bytesAppend(rebuilt, t, uint32_t(std::strlen(t)) + 1);
  }
  bytesRelease(p->tabs);
  p->tabs = rebuilt;
  return true;
}

bool Layout::sameShape(const Layout& other, double tolerance) const {
  return sameShapeNodes(root, other.root, tolerance);
}

void Layout::toJson(JsonWriter& w) const {
  json_writer_raw(&w, "{");
  json_writer_key(&w, "focused", true);
  writeLayoutNumber(w, focused);
  json_writer_key(&w, "maximized", false);
  writeLayoutNumber(w, maximized);
  json_writer_key(&w, "root", false);
  // An empty tree is written as null, which fromJson refuses.
  if (root)
    writeNode(w, root);
  else
    json_writer_raw(&w, "null");
  json_writer_key(&w, "version", false);
  json_writer_raw(&w, "1");
  json_writer_raw(&w, "}");
}

// Returns null for anything malformed, with whatever it had built already freed. ids holds the
// pane ids read so far across the whole tree, and panesRead counts them.
LayoutNode* Layout::readNode(const JsonNode* node, int depth, int* panesRead, uint32_t* ids) {
  if (depth > kLayoutMaxDepth || !node || node->type != JsonNode::kObject) return nullptr;
  if (const JsonNode* split = json_node_member(node, "split")) {
    if (split->type != JsonNode::kString) return nullptr;
    unsigned direction;
    if (std::strcmp(split->text, "v") == 0)
      direction = 1;
    else if (std::strcmp(split->text, "h") == 0)
      direction = 0;
    else
      return nullptr;
    double ratio = json_node_number(node, "ratio", -1);
    // A missing ratio reads as -1 and is refused, and the negated test refuses NaN too. A ratio
    // such as 0.01 is accepted and then clamped by newSplit.
    if (!(ratio > 0 && ratio < 1)) return nullptr;
    LayoutNode* a = readNode(json_node_member(node, "a"), depth + 1, panesRead, ids);
    if (!a) return nullptr;
    LayoutNode* b = readNode(json_node_member(node, "b"), depth + 1, panesRead, ids);
    if (!b) {
      // No split owns the first child yet, so it has to be freed here.
      freeNode(a);
      return nullptr;
    }
    return newSplit(direction, ratio, a, b);
  }
  int kind = paneKindFromId(json_node_string(node, "pane", nullptr));
  if (kind < 0) return nullptr;
  double id = json_node_number(node, "id", -1);
  // The bound keeps the cast exact and leaves room for a next id. The count is tested before ids
  // is written, as that array has only kLayoutMaxPanes entries.
  if (!(id >= 1 && id < 1e9) || !isWhole(id) || *panesRead >= int(kLayoutMaxPanes)) return nullptr;
  for (int i = 0; i < *panesRead; ++i)
    if (ids[i] == uint32_t(id)) return nullptr;
  const JsonNode* tabs = json_node_member(node, "tabs");
  double tab = 0;
  if (tabs) {
    if (tabs->type != JsonNode::kArray || tabs->count > kLayoutMaxTabs) return nullptr;
    for (const JsonNode* t = tabs->child; t; t = t->next)
      if (t->type != JsonNode::kString || !t->text[0]) return nullptr;
    const JsonNode* tabMember = json_node_member(node, "tab");
    if (tabMember) {
      if (tabMember->type != JsonNode::kNumber) return nullptr;
      tab = tabMember->number;
    }
    // An empty tab list still accepts tab 0, hence the limit of 1.
    if (!(tab >= 0) || !isWhole(tab) || tab >= double(tabs->count ? tabs->count : 1)) return nullptr;
  }
  // All checks on a pane are done by now, so nothing after this has to be undone.
  ids[(*panesRead)++] = uint32_t(id);
  LayoutNode* n = newPane(unsigned(kind));
  // Replaces the id newPane handed out; fromJson sets nextId from the ids read.
  n->pane.id = uint32_t(id);
  n->pane.main = json_node_bool(node, "main", 0) ? 1 : 0;
  const char* lock = json_node_string(node, "lock", "");
  if (*lock) setLockText(n->pane.lock, lock);
  if (tabs) {
    for (const JsonNode* t = tabs->child; t; t = t->next) bytesAppend(n->pane.tabs, t->text, uint32_t(std::strlen(t->text)) + 1);
    n->pane.tabCount = tabs->count;
    n->pane.selectedTab = tabs->count ? uint32_t(tab) : 0;
  }
  return n;
}

bool Layout::fromJson(const JsonNode* document) {
  if (!document || document->type != JsonNode::kObject) return false;
  if (json_node_number(document, "version", -1) != 1) return false;
  const JsonNode* rootNode = json_node_member(document, "root");
  if (!rootNode || rootNode->type != JsonNode::kObject) return false;
  Layout read;
  // Both must use the same allocator, because this layout will later free the nodes read here.
  read.allocator = allocatorOrDefault(allocator);
  int panesRead = 0;
  uint32_t ids[kLayoutMaxPanes];
  read.root = read.readNode(rootNode, 0, &panesRead, ids);
  if (!read.root) return false;
  // Two main panes are refused; a main flag on a pane that is no editor is
  // moved by normaliseMain instead, so that a Preview marked main still reads.
  int mains = 0;
  eachPane(read.root, [&](LayoutNode* n) { mains += n->pane.main; });
  if (mains >= 2) return false;
  uint32_t largest = 0;
  for (int i = 0; i < panesRead; ++i) largest = ids[i] > largest ? ids[i] : largest;
  // Ids 3, 8 and 5 give 9, so a later pane cannot repeat one that was read.
  read.nextId = largest + 1;
  double f = json_node_number(document, "focused", 0);
  // The range is tested before the cast, since converting a double that does not fit is undefined.
  // A missing or unknown id falls back to the first pane.
  read.focused = f >= 1 && f < 4294967296.0 && read.findPane(uint32_t(f)) ? uint32_t(f) : firstLeaf(read.root)->pane.id;
  double m = json_node_number(document, "maximized", 0);
  read.maximized = m >= 1 && m < 4294967296.0 && read.findPane(uint32_t(m)) && read.paneCount() >= 2 ? uint32_t(m) : 0;
  read.normaliseMain();
  freeNode(root);
  root = read.root;
  // Otherwise the destructor of read would free the tree this layout has just taken over.
  read.root = nullptr;
  focused = read.focused;
  maximized = read.maximized;
  nextId = read.nextId;
  if (!allocator) allocator = read.allocator;
  return true;
}

namespace {

// Each step is written before going down and overwritten after a wrong turn, so only the first
// length entries count. The first child of the second child gives 1, 0 with length 2, and the node
// itself gives length 0. The path needs room for 31 steps.
bool findPath(const LayoutNode* node, const LayoutNode* target, uint8_t path[], unsigned depth, unsigned* length) {
  if (node == target) {
    *length = depth;
    return true;
  }
  if (!node || node->isPane() || depth >= 31) return false;
  path[depth] = 0;
  if (findPath(node->a, target, path, depth + 1, length)) return true;
  path[depth] = 1;
  return findPath(node->b, target, path, depth + 1, length);
}

}  // namespace

bool LayoutNode::pathTo(const LayoutNode* target, uint8_t path[], unsigned* length) const {
  *length = 0;
  return target && findPath(this, target, path, 0, length);
}

}  // namespace klu
