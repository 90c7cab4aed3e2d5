// The layout tree of the workspace: a binary tree whose inner nodes split a
// rectangle in two and whose leaves are panes with their tabs, with the
// focused and maximized pane and the next pane id. Every operation keeps the
// tree valid (unique ids, at most 16 panes of at most 24 tabs, ratios within
// [0.05, 0.95], at most one main editor pane) and refuses by its result.
#pragma once

#include <cstdint>

#include "support/allocator.h"
#include "support/json/json_node.h"
#include "support/json/json_writer.h"

namespace klu {

inline constexpr unsigned kLayoutMaxPanes = 16;
inline constexpr unsigned kLayoutMaxTabs = 24;
inline constexpr int kLayoutMaxDepth = 16;
inline constexpr double kLayoutMinRatio = 0.05;
inline constexpr double kLayoutMaxRatio = 0.95;
// The ratio kept between those two.
inline double clampRatio(double r) {
  return r < kLayoutMinRatio ? kLayoutMinRatio : r > kLayoutMaxRatio ? kLayoutMaxRatio : r;
}

// A text buffer of a pane, grown by doubling from 8 bytes through the
// layout's allocator; plain so that two panes can exchange theirs.
struct LayoutBytes {
  char* data = nullptr;
  uint32_t size = 0;
  uint32_t capacity = 0;
  const Allocator* allocator = nullptr;
};

struct LayoutPane {
  uint32_t id = 0;
  uint8_t kind = 0;
  uint8_t main = 0;
  uint32_t selectedTab = 0;
  uint32_t tabCount = 0;
  LayoutBytes tabs;  // the tab texts back to back, each closed by a NUL
  LayoutBytes lock;  // the Inspector's lock, size counting its NUL; "" when not locked

  // The index-th tab text; "" at or past tabCount.
  const char* tab(uint32_t index) const;
  // The selected tab when it fits the pane's kind, else tabCount (no document).
  uint32_t documentTab() const;
  const char* lockText() const { return lock.size ? lock.data : ""; }
};

struct LayoutNode {
  LayoutNode* a = nullptr;  // left or top; null in a pane leaf
  LayoutNode* b = nullptr;  // right or bottom; null in a pane leaf
  LayoutPane pane;
  uint8_t direction = 0;    // 0 "h": a left of b; 1 "v": a above b
  double ratio = 0.5;
  bool isPane() const { return a == nullptr; }
  // The steps from this node down to the target (0 the first child, 1 the
  // second); false when it is not below or lies deeper than 31 steps.
  bool pathTo(const LayoutNode* target, uint8_t path[], unsigned* length) const;
};

// Whether a tab can be shown by a pane of that kind: Sprite panes show
// pictures, Tilemap panes tilemaps, every other kind anything.
bool tabFitsPaneKind(unsigned kind, const char* tab);
// The text a tab shows: a long font's ".font.json" is left off.
const char* tabLabel(const char* tab, char* buffer, unsigned size);

class Layout {
 public:
  Layout() = default;
  ~Layout() { release(); }
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  void init(const Allocator* allocator);
  void clear();
  void release();
  void copyFrom(const Layout& other);

  LayoutNode* newPane(unsigned kind);
  LayoutNode* newSplit(unsigned direction, double ratio, LayoutNode* a, LayoutNode* b);

  int paneCount() const;
  LayoutPane* paneAt(int index) const;
  LayoutPane* findPane(uint32_t id) const;
  LayoutNode* findNode(uint32_t id) const;
  int indexOfPane(uint32_t id) const;
  LayoutPane* mainPane() const;
  LayoutNode* parentOf(const LayoutNode* node) const;

  void normaliseMain();
  uint32_t split(uint32_t id, unsigned direction, unsigned kind);
  bool close(uint32_t id);
  bool move(uint32_t id, uint32_t target, unsigned edge);
  bool setKind(uint32_t id, unsigned kind);
  bool focus(uint32_t id);
  bool maximize(uint32_t id);
  bool makeMain(uint32_t id);
  bool setLock(uint32_t id, const char* text);
  bool addTab(uint32_t id, const char* text);
  uint32_t openInMain(const char* text, unsigned kind);
  bool selectTab(uint32_t id, uint32_t index);
  bool closeTab(uint32_t id, uint32_t index);
  // Replaces the index-th tab's text in place; false for a bad index or an empty text.
  bool replaceTab(uint32_t id, uint32_t index, const char* text);
  bool sameShape(const Layout& other, double tolerance) const;

  void toJson(JsonWriter& writer) const;
  bool fromJson(const JsonNode* document);

  // The slot that holds a node: the root pointer or its parent's a or b.
  LayoutNode** slotOf(const LayoutNode* node);
  void freeNode(LayoutNode* node);

  const Allocator* allocator = nullptr;
  LayoutNode* root = nullptr;
  uint32_t focused = 0;
  uint32_t maximized = 0;
  uint32_t nextId = 1;

 private:
  LayoutNode* copyNode(const LayoutNode* node);
  LayoutNode* readNode(const JsonNode* node, int depth, int* panesRead, uint32_t* ids);
  void detach(LayoutNode* pane);
};

// The pane kinds that are editors (Code, Sprite, Tilemap, Font, SFX, Sound
// Bank, Audio): only they can be the main pane.
bool isEditorPaneKind(unsigned kind);
// The layout document as text (a NUL after it), through a writer on the layout's allocator.
struct LayoutText {
  JsonWriter writer;
  explicit LayoutText(const Allocator* allocator) { writer.allocator = allocator; }
  ~LayoutText();
  LayoutText(const LayoutText&) = delete;
  LayoutText& operator=(const LayoutText&) = delete;
  // Closes the text with its NUL (not counted) and gives it.
  const char* text() {
    json_writer_finish(&writer);
    return writer.data ? writer.data : "";
  }
};
// Writes a number in the documents' form: whole numbers whole, others with six significant digits.
void writeLayoutNumber(JsonWriter& writer, double value);

}  // namespace klu
