/*
 * Keeps one layout for each pairing of workspace and device class, both as the workspace's own and
 * as last remembered, and turns both sets to and from JSON. Built-in trees are written as short
 * text and parsed into a layout's nodes, which fill the own slots at start and again where a read
 * document has no entry. A lookup prefers the remembered layout and falls back to the own one.
 * Methods that take no workspace act on the slot picked by the current workspace and device class,
 * so those two fields must be set first. Init has to run before the other methods, as it supplies
 * the allocator and the own layouts.
 */
#include "ui/workspace/workspace_layouts.h"

#include <cstdlib>
#include <cstring>

#include "support/arena.h"
#include "support/fnv1a.h"
#include "support/json/json_node.h"
#include "support/l10n/l10n.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

namespace {

const char* const kWorkspaceIds[kWorkspaceCount] = {"code", "pixel-art", "sound", "debug"};
const char* const kWorkspaceTitles[kWorkspaceCount] = {"Code", "Pixel Art", "Sound", "Debug"};
const char* const kDeviceClassIds[kDeviceClassCount] = {"desktop", "tablet-landscape", "tablet-portrait"};
// The order workspaces are written in within a device class.
const unsigned kWrittenOrder[kWorkspaceCount] = {0, 3, 1, 2};

// The built-in trees: h(r; A, B) splits side by side, v(r; A, B) stacked;
// Kind#n is a pane of that kind with id n; a star marks the main pane.
// Every tree is focused on pane 1.
const char* const kBuiltIn[kDeviceClassCount][kWorkspaceCount] = {
    {
        "h(0.17; Files#4, h(0.6; Code#1*, v(0.52; Preview#3, Console#2)))",
        "h(0.17; Files#4, h(0.6; Sprite#1*, v(0.52; Preview#3, Code#2)))",
        "h(0.17; Files#4, h(0.6; SFX#1*, v(0.5; Sound Bank#3, Preview#2)))",
        "h(0.2; Outliner#5, h(0.62; v(0.72; Preview#1, Timeline#4), v(0.6; Inspector#3, Console#2)))",
    },
    {
        "h(0.2; Files#4, h(0.55; Code#1*, v(0.55; Preview#3, Help#2)))",
        "h(0.62; Sprite#1*, v(0.55; Preview#3, Files#2))",
        "h(0.22; Files#4, h(0.55; Sound Bank#1*, v(0.5; Preview#3, SFX#2)))",
        "h(0.34; Code#1*, h(0.55; v(0.8; Preview#2, Timeline#5), v(0.45; Outliner#4, Inspector#3)))",
    },
    {
        "v(0.6; Code#1*, h(0.55; Preview#4, h(0.5; Files#3, Help#2)))",
        "v(0.62; Sprite#1*, h(0.5; Preview#3, Files#2))",
        "v(0.6; Sound Bank#1*, h(0.5; SFX#3, Preview#2))",
        "v(0.6; v(0.6; Preview#1, Inspector#4), h(0.5; Outliner#3, Code#2))",
    },
};

// Matches the whole title, case included, so a name in a built-in tree must be spelled exactly as
// in the pane kind table; otherwise the result is -1.
int paneKindFromTitle(const char* title) {
  for (unsigned k = 0; k < kPaneKindCount; ++k)
    if (std::strcmp(paneKindInfo(k).title, title) == 0) return int(k);
  return -1;
}

// Cursor and results shared by the two passes over one tree text. The arrays are indexed by pane
// id, which starts at 1, so entry 0 stays unused.
struct TreeText {
  const char* at;
  bool building;  // false: only the kinds of the ids are noted
  int kinds[kLayoutMaxPanes + 1];
  LayoutNode* panes[kLayoutMaxPanes + 1];
  uint8_t starred[kLayoutMaxPanes + 1];
};

// Separators carry no meaning of their own; commas and semicolons are skipped like blanks.
void skipSpaces(TreeText& t) {
  while (*t.at == ' ' || *t.at == ',' || *t.at == ';') ++t.at;
}

// Reads one node at the cursor and leaves the cursor just behind it. It expects well-formed text,
// as in the built-in table. While kinds are being noted it returns null and makes no nodes; while
// building it joins the panes already made.
LayoutNode* parseTree(TreeText& t, Layout& out) {
  skipSpaces(t);
  // The bracket tells a split from a pane title that happens to start with the same letter.
  if ((t.at[0] == 'h' || t.at[0] == 'v') && t.at[1] == '(') {
    unsigned direction = t.at[0] == 'v' ? 1 : 0;
    t.at += 2;
    char* end = nullptr;
    double ratio = std::strtod(t.at, &end);
    t.at = end;
    // The children share one cursor, so the first must be read completely before the second.
    LayoutNode* a = parseTree(t, out);
    LayoutNode* b = parseTree(t, out);
    skipSpaces(t);
    ++t.at;  // ')'
    return t.building ? out.newSplit(direction, ratio, a, b) : nullptr;
  }
  const char* hash = std::strchr(t.at, '#');
  char title[16] = {};
  // Copies at most 15 characters, which leaves the zeroed last byte as terminator.
  std::memcpy(title, t.at, size_t(hash - t.at) < sizeof title - 1 ? size_t(hash - t.at) : sizeof title - 1);
  char* end = nullptr;
  long id = std::strtol(hash + 1, &end, 10);
  t.at = end;
  if (*t.at == '*') {
    t.starred[id] = 1;
    ++t.at;
  }
  if (!t.building) {
    t.kinds[id] = paneKindFromTitle(title);
    return nullptr;
  }
  return t.panes[id];
}

// Reads a grid of layouts into twelve temporaries; nothing changes unless
// the whole grid reads.
bool readGrid(const JsonNode* grid, Layout* slots, uint8_t* flags, const Allocator* allocator) {
  // A missing grid counts as a failure, while an empty object is accepted and clears every flag.
  if (!grid || grid->type != JsonNode::kObject) return false;
  Layout read[kWorkspaceSlots];
  uint8_t present[kWorkspaceSlots] = {};
  for (Layout& l : read) l.init(allocator);
  for (const JsonNode* device = grid->child; device; device = device->next) {
    int d = deviceClassFromId(device->key);
    if (d < 0 || device->type != JsonNode::kObject) return false;
    for (const JsonNode* ws = device->child; ws; ws = ws->next) {
      int w = workspaceFromId(ws->key);
      if (w < 0) return false;
      unsigned s = unsigned(d) * kWorkspaceCount + unsigned(w);
      // A workspace given twice under one device class fails the whole grid, as does a layout that
      // can't be read.
      if (present[s] || !read[s].fromJson(ws)) return false;
      present[s] = 1;
    }
  }
  for (unsigned s = 0; s < kWorkspaceSlots; ++s) {
    flags[s] = present[s];
    // A slot absent from the grid only loses its flag; its old layout stays in place, so callers
    // must go by the flag or rebuild the slot.
    if (present[s]) slots[s].copyFrom(read[s]);
  }
  return true;
}

void writeGrid(JsonWriter& w, const Layout* slots, const uint8_t* flags) {
  json_writer_raw(&w, "{");
  bool firstDevice = true;
  for (unsigned d = 0; d < kDeviceClassCount; ++d) {
    const uint8_t* row = flags + d * kWorkspaceCount;
    // A device class with no flagged workspace is left out entirely, so no empty object is written
    // for it.
    if (!(row[0] | row[1] | row[2] | row[3])) continue;
    json_writer_key(&w, kDeviceClassIds[d], firstDevice);
    firstDevice = false;
    json_writer_raw(&w, "{");
    bool first = true;
    for (unsigned ws : kWrittenOrder) {
      if (!row[ws]) continue;
      json_writer_key(&w, kWorkspaceIds[ws], first);
      first = false;
      slots[d * kWorkspaceCount + ws].toJson(w);
    }
    json_writer_raw(&w, "}");
  }
  json_writer_raw(&w, "}");
}

// The document's root when it parses as an object of version 1.
const JsonNode* readDocument(const char* text, int length, Arena& arena) {
  if (!text || length < 0) return nullptr;
  const JsonNode* doc = json_node_parse(text, length, &arena);
  // A missing version reads as -1 and is refused like any other wrong version.
  if (!doc || doc->type != JsonNode::kObject || json_node_number(doc, "version", -1) != 1) return nullptr;
  return doc;
}

L10nCachedText gWorkspaceTitles[kWorkspaceCount];

}  // namespace

const char* workspaceId(unsigned workspace) { return workspace < kWorkspaceCount ? kWorkspaceIds[workspace] : ""; }

const char* deviceClassId(unsigned deviceClass) {
  return deviceClass < kDeviceClassCount ? kDeviceClassIds[deviceClass] : "";
}

int workspaceFromId(const char* id) {
  // A document without a workspace member arrives here as null and is thereby refused.
  if (!id) return -1;
  for (unsigned i = 0; i < kWorkspaceCount; ++i)
    if (std::strcmp(kWorkspaceIds[i], id) == 0) return int(i);
  return -1;
}

int deviceClassFromId(const char* id) {
  if (!id) return -1;
  for (unsigned i = 0; i < kDeviceClassCount; ++i)
    if (std::strcmp(kDeviceClassIds[i], id) == 0) return int(i);
  return -1;
}

const char* workspaceTitle(unsigned workspace) {
  if (workspace >= kWorkspaceCount) return "";
  const char* english = kWorkspaceTitles[workspace];
  return l10n_cached_lookup(gWorkspaceTitles[workspace], fnv1a64(english), english);
}

// Works in two passes because panes must be created in id order, while the text lists them in tree
// order. For the desktop code tree the text gives 4, 1, 3, 2; the first pass notes their kinds,
// the loop creates 1 to 4, and the second pass links them into splits.
void buildDefaultLayout(unsigned workspace, unsigned deviceClass, Layout& out) {
  if (!out.allocator) out.allocator = defaultAllocator();
  out.clear();
  // Out-of-range arguments fall back to index 0, the desktop class or the code workspace.
  const char* text = kBuiltIn[deviceClass < kDeviceClassCount ? deviceClass : 0][workspace < kWorkspaceCount ? workspace : 0];
  TreeText t{text, false, {}, {}, {}};
  // -1 marks an id as unused, since 0 is a valid kind; the creation loop stops at the first such
  // id, so ids must run without gaps.
  for (int& k : t.kinds) k = -1;
  parseTree(t, out);
  // Panes are made in the order of their ids, so every built-in id is fixed.
  for (unsigned id = 1; id <= kLayoutMaxPanes && t.kinds[id] >= 0; ++id) t.panes[id] = out.newPane(unsigned(t.kinds[id]));
  t.at = text;
  t.building = true;
  out.root = parseTree(t, out);
  out.focused = 1;
  out.maximized = 0;
  for (unsigned id = 1; id <= kLayoutMaxPanes; ++id) {
    if (!t.starred[id]) continue;
    t.panes[id]->pane.main = 1;
    // Only a starred code pane gets the tab; the code pane beside the sprite editor has no star
    // and starts without it.
    if (t.panes[id]->pane.kind == kPaneCode) out.addTab(id, "main");
  }
  out.normaliseMain();
}

void WorkspaceLayouts::init(const Allocator* a) {
  allocator = allocatorOrDefault(a);
  workspace = deviceClass = 0;
  for (unsigned s = 0; s < kWorkspaceSlots; ++s) {
    // Set before building, or the build would pick the default allocator instead.
    own[s].allocator = allocator;
    // Slot 6, for example, splits into workspace 2 and device class 1: sound on tablet-landscape.
    buildDefaultLayout(s % kWorkspaceCount, s / kWorkspaceCount, own[s]);
    remembered[s].init(allocator);
    ownSet[s] = rememberedSet[s] = 0;
  }
}

void WorkspaceLayouts::release() {
  for (unsigned s = 0; s < kWorkspaceSlots; ++s) {
    own[s].release();
    remembered[s].release();
  }
}

// The workspace asked for need not be the current one, but the device class always is the current
// one.
void WorkspaceLayouts::layoutFor(unsigned ws, Layout& out) const {
  unsigned s = deviceClass * kWorkspaceCount + (ws < kWorkspaceCount ? ws : 0);
  out.copyFrom(rememberedSet[s] ? remembered[s] : own[s]);
}

void WorkspaceLayouts::remember(const Layout& layout) {
  remembered[slot()].copyFrom(layout);
  rememberedSet[slot()] = 1;
}

// Compares with the workspace's own layout, even when a remembered one exists for the slot.
bool WorkspaceLayouts::differsFromOwn(const Layout& layout) const { return !layout.sameShape(own[slot()], 0.02); }

void WorkspaceLayouts::updateOwn(const Layout& layout) {
  own[slot()].copyFrom(layout);
  ownSet[slot()] = 1;
}

// Returns the layout to the workspace's own arrangement but carries over the tabs open in its main
// pane, then remembers the result. The own layout itself is not changed.
void WorkspaceLayouts::resetToOwn(Layout& layout) {
  Layout copy;
  copy.allocator = allocator;
  copy.copyFrom(own[slot()]);
  LayoutPane* given = layout.mainPane();
  LayoutPane* target = copy.mainPane();
  if (given && target && given->tabCount > 0) {
    for (uint32_t i = 0; i < given->tabCount; ++i) copy.addTab(target->id, given->tab(i));
    // Select the tab the given main pane had selected, wherever it now stands.
    const char* selected = given->tab(given->selectedTab);
    // The old index can't be reused, because the own layout's main pane may already hold tabs; the
    // tab is found by its text instead.
    for (uint32_t i = 0; i < target->tabCount; ++i)
      if (std::strcmp(target->tab(i), selected) == 0) target->selectedTab = i;
  }
  // Must come after the tab copying, since the given pane and the selected text are read from this
  // layout.
  layout.copyFrom(copy);
  remember(copy);
}

void WorkspaceLayouts::layoutsJson(JsonWriter& w) const {
  json_writer_raw(&w, "{");
  json_writer_key(&w, "layouts", true);
  writeGrid(w, remembered, rememberedSet);
  json_writer_key(&w, "version", false);
  json_writer_raw(&w, "1");
  json_writer_key(&w, "workspace", false);
  json_writer_string(&w, workspaceId(workspace));
  json_writer_raw(&w, "}");
}

// Only slots set by an update or an earlier read are written, so untouched built-in layouts stay
// out of the document.
void WorkspaceLayouts::workspacesJson(JsonWriter& w) const {
  json_writer_raw(&w, "{");
  json_writer_key(&w, "version", true);
  json_writer_raw(&w, "1");
  json_writer_key(&w, "workspaces", false);
  writeGrid(w, own, ownSet);
  json_writer_raw(&w, "}");
}

bool WorkspaceLayouts::readLayoutsJson(const char* text, int length) {
  Arena arena(16 * 1024);
  const JsonNode* doc = readDocument(text, length, arena);
  if (!doc) return false;
  int ws = workspaceFromId(json_node_string(doc, "workspace", nullptr));
  // The workspace is checked before the grid is read, because a successful grid read already
  // overwrites the remembered slots. A false return thus leaves everything as it was.
  if (ws < 0 || !readGrid(json_node_member(doc, "layouts"), remembered, rememberedSet, allocator)) return false;
  workspace = uint32_t(ws);
  return true;
}

bool WorkspaceLayouts::readWorkspacesJson(const char* text, int length) {
  Arena arena(16 * 1024);
  const JsonNode* doc = readDocument(text, length, arena);
  if (!doc || !readGrid(json_node_member(doc, "workspaces"), own, ownSet, allocator)) return false;
  // Slots the document doesn't mention go back to the built-in layout, dropping what they held
  // before the read.
  for (unsigned s = 0; s < kWorkspaceSlots; ++s)
    if (!ownSet[s]) buildDefaultLayout(s % kWorkspaceCount, s / kWorkspaceCount, own[s]);
  return true;
}

}  // namespace klu
