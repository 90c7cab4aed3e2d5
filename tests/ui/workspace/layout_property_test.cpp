// 10,000 seeded random steps over the layout's operations and the chrome's
// pane and workspace commands: after every step the tree is valid, every
// pane has exactly one view, and restoring the layout from the document
// written before the step gives that document back byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "tests/ui/workspace/layout_text.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/commands/command_table.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {
namespace {

// Walks the tree checking what every operation must keep; returns the failure or "".
std::string checkNode(const LayoutNode* n, int depth, std::set<uint32_t>& ids, int& mains, bool& editor) {
  if (!n) return "null node";
  // Bounds the recursion should links form a loop. A valid tree stays far below this, since 16
  // panes need at most 15 splits.
  if (depth > 40) return "tree too deep";
  if ((n->a == nullptr) != (n->b == nullptr)) return "split with one child";
  if (n->isPane()) {
    const LayoutPane& p = n->pane;
    // The set is shared by the whole walk, so an id repeated in a distant branch is found as well.
    if (p.id == 0 || !ids.insert(p.id).second) return "pane id 0 or repeated";
    if (p.kind >= kPaneKindCount) return "bad kind";
    if (p.tabCount > kLayoutMaxTabs) return "too many tabs";
    if (p.tabCount && p.selectedTab >= p.tabCount) return "selected tab past the tabs";
    for (uint32_t t = 0; t < p.tabCount; ++t)
      if (!p.tab(t)[0]) return "empty tab";
    // The stored size includes the terminator, so an empty lock has size 1 and a size of 0 is an
    // error.
    if (p.lock.size == 0 || p.lock.data[p.lock.size - 1] != '\0') return "lock not terminated";
    if (p.main) {
      ++mains;
      if (!isEditorPaneKind(p.kind)) return "main pane is no editor";
    }
    editor |= isEditorPaneKind(p.kind) != 0;
    return "";
  }
  // Written as a negated range test so that a NaN ratio, which fails both comparisons, is reported
  // too.
  if (n->direction > 1 || !(n->ratio >= kLayoutMinRatio && n->ratio <= kLayoutMaxRatio)) return "bad split";
  // The second child is visited only when the first has no problem, so the message names the first
  // one met in tree order.
  std::string a = checkNode(n->a, depth + 1, ids, mains, editor);
  return a.empty() ? checkNode(n->b, depth + 1, ids, mains, editor) : a;
}

// Applies the rules that need the whole tree, using the ids and counts gathered by checkNode. A
// focus or maximized value of 0 means none and passes.
std::string checkLayout(const Layout& l) {
  if (!l.root) return "no root";
  std::set<uint32_t> ids;
  int mains = 0;
  bool editor = false;
  std::string problem = checkNode(l.root, 0, ids, mains, editor);
  if (!problem.empty()) return problem;
  if (ids.size() > kLayoutMaxPanes) return "more than 16 panes";
  if (mains > 1) return "two main panes";
  if (editor && mains != 1) return "editor panes without a main one";
  if (l.focused && !ids.count(l.focused)) return "focus names no pane";
  // A maximized pane must exist and have at least one other pane beside it.
  if (l.maximized && (!ids.count(l.maximized) || ids.size() < 2)) return "maximized names no pane";
  // The set is ordered, so its last element is the largest id, and a walk without a problem has
  // met at least one pane.
  if (*ids.rbegin() >= l.nextId) return "next id already taken";
  return "";
}

// Compares the chrome's records with the tree. The counts are compared first, so that index i
// names a pane in both, and the records must follow the tree's order.
std::string checkViews(Chrome& c) {
  if (int(c.panes.count) != c.layout.paneCount()) return "records and panes differ in number";
  std::set<const View*> views;
  for (uint32_t i = 0; i < c.panes.count; ++i) {
    const PaneRecord& r = c.panes[i];
    const LayoutPane* p = c.layout.paneAt(int(i));
    if (r.paneId != p->id || r.kind != p->kind) return "record out of tree order";
    if (!r.view || !r.handle || r.handle->view != r.view) return "record without its view";
    if (!views.insert(r.view).second) return "one view in two panes";
    if (r.view->paneId != int32_t(r.paneId)) return "view given another pane's id";
    if (r.view->focused != (r.paneId == c.layout.focused)) return "focus flag out of step";
  }
  // A view is either shown or waiting in the cache; one in both places could be handed to a second
  // pane.
  for (const CachedView& cv : c.viewCache)
    if (views.count(cv.view)) return "a shown view is also cached";
  if (c.viewCache.count > kViewCacheLimit) return "cache past its bound";
  return "";
}

// Picked by the array's computed size, so entries can be added freely.
const char* const kCommands[] = {
    "pane.split-right", "pane.split-below", "pane.close",       "pane.maximize",    "pane.focus-next",
    "pane.make-main",   "pane.close-tab",   "workspace.code",   "workspace.debug",  "workspace.pixel-art",
    "workspace.sound",  "workspace.update", "workspace.reset",  "view.show-files",  "view.show-console",
    "edit.find-in-project", "help.kelto-help", "help.search:tiles", "run.run",
};
// The steps draw from this list with a literal 11, which has to change along with the number of
// names.
const char* const kFiles[] = {"main.py", "player.py", "hero.png", "level.tilemap", "big.font.json", "jump.wav",
                              "sounds.soundbank", "README.md", "notes.txt", "tiles.png", "enemy.py"};

TEST(LayoutProperty, TenThousandRandomStepsKeepTheTreeValidWithOneViewPerPane) {
  KLUChrome* handle = klu_chrome_create(nullptr);
  // Relies on the handle beginning with a View pointer and on the View part lying at the start of
  // Chrome.
  Chrome& c = *reinterpret_cast<Chrome*>(*reinterpret_cast<View**>(handle));
  klu_chrome_resize(handle, 1200, 800);
  // The seed is fixed and mt19937's sequence is set by the standard, so a failing step comes back
  // on the next run. Taking a plain remainder keeps that across standard libraries, which a
  // distribution class would not.
  std::mt19937 random(47);
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  auto anyPane = [&]() -> uint32_t {
    int n = c.layout.paneCount();
    return pick(5) == 0 ? uint32_t(pick(40)) : c.layout.paneAt(pick(n))->id;  // sometimes an id that is not there
  };
  for (int step = 0; step < 10000; ++step) {
    // The text and the copy must both be taken before the step, as the checks after it compare
    // against them.
    std::string before = layoutText(c.layout);
    Layout snapshot;
    snapshot.allocator = c.allocator;
    snapshot.copyFrom(c.layout);
    int op = pick(16);
    uint32_t id = anyPane();
    switch (op) {
      case 0: {
        // The draws are made in a declaration, in a fixed order; as call arguments their order
        // would be left to the compiler. Both ranges reach one past the valid values, so refusals
        // are exercised too.
        const unsigned side = unsigned(pick(3)), kind = unsigned(pick(18));
        c.layout.split(id, side, kind);
        // An operation called straight on the layout leaves the records behind, so layoutChanged
        // has to follow it before checkViews runs, even when the operation was refused.
        c.layoutChanged(true);
        break;
      }
      case 1: c.layout.close(id); c.layoutChanged(true); break;
      case 2: {
        // One time in three the target is 0, the window's edge; an edge of 5 is out of range.
        const uint32_t target = pick(3) ? anyPane() : 0;
        const unsigned edge = unsigned(pick(6));
        c.layout.move(id, target, edge);
        c.layoutChanged(true);
        break;
      }
      case 3: c.layout.setKind(id, unsigned(pick(18))); c.layoutChanged(true); break;
      case 4: c.focusPane(id); break;
      case 5: c.layout.maximize(pick(2) ? id : 0); c.layoutChanged(true); break;
      case 6: c.layout.makeMain(id); c.layoutChanged(true); break;
      case 7: c.layout.addTab(id, kFiles[pick(11)]); c.layoutChanged(true); break;
      case 8: c.layout.closeTab(id, uint32_t(pick(4))); c.layoutChanged(true); break;
      case 9: c.layout.selectTab(id, uint32_t(pick(4))); c.layoutChanged(true); break;
      case 10: c.openFile(kFiles[pick(11)], nullptr); break;
      case 11: c.setImageKind(id, pick(2) ? kPaneSprite : kPaneTilemap); break;
      case 12: c.layout.setLock(id, pick(2) ? "player" : nullptr); c.layoutChanged(true); break;
      // Takes the draws 13 to 15, so about three steps in sixteen run a command.
      default: c.runCommandById(kCommands[pick(int(sizeof kCommands / sizeof *kCommands))]); break;
    }
    std::string problem = checkLayout(c.layout);
    ASSERT_EQ(problem, "") << "step " << step << " op " << op << "\n" << before << "\n" << layoutText(c.layout);
    problem = checkViews(c);
    ASSERT_EQ(problem, "") << "step " << step << " op " << op;
    // The copy taken before is untouched by the step and writes what was written then.
    ASSERT_EQ(layoutText(snapshot), before) << "step " << step;
    // Taking the change back from the document written before restores it byte for byte.
    Layout restored;
    restored.init(c.allocator);
    ASSERT_TRUE(readLayoutText(restored, before)) << before;
    ASSERT_EQ(layoutText(restored), before) << "step " << step;
    // About one step in eight is really undone in the chrome, so later steps also start from a
    // restored tree whose views had to be matched again.
    if (pick(8) == 0) {
      c.layout.copyFrom(restored);
      c.layoutChanged(false);
      ASSERT_EQ(layoutText(c.layout), before);
      ASSERT_EQ(checkViews(c), "");
    }
    ChromeEventOut e;
    // Empties the event queue so that events do not pile up over the run.
    while (c.nextEvent(&e)) {
    }
  }
  // The reference c points into the chrome behind this handle, so nothing may use it after this
  // call.
  klu_chrome_destroy(handle);
}

}  // namespace
}  // namespace klu
