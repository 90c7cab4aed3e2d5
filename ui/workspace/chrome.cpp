/*
 * Runs the project window: it keeps a tree of panes, gives each pane a live view, and tells the
 * shell about changes through an event queue. Changes to the tree go through layoutChanged, which
 * has syncPanes match the views to the panes, reusing views by pane and then by document from a
 * cache. Records and cache own their views, and a view is in only one of them at a time. The
 * update step polls the session's counters and run state and asks for a new layout only when
 * something differs. Layouts are remembered per workspace and device class, so the old one must be
 * stored before either is switched.
 */
#include "ui/workspace/chrome.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/code/code_view.h"
#include "ui/commands/command_table.h"
#include "ui/debugger/pane_texts.h"
#include "ui/workspace/pane_kinds.h"
#include "ui/workspace/pane_placeholder_view.h"
#include "ui/sprite/sprite_view.h"
#include "ui/workspace/view_factory.h"
#include "project/assets/asset_registry.h"
#include "project/session/session.h"

namespace klu {

namespace {

// Text that does not fit is cut and still terminated; null becomes empty.
void copyText(char* to, size_t size, const char* from) { std::snprintf(to, size, "%s", from ? from : ""); }

L10nCachedText gTitle, gUntitled;

}  // namespace

Chrome::Chrome() { focus.owner = this; }

Chrome::~Chrome() {
  for (PaneRecord& r : panes) destroyView(r.view, r.handle);
  for (CachedView& c : viewCache) destroyView(c.view, c.handle);
  layout.release();
  workspaceLayouts.release();
}

const char* Chrome::title() { return l10n_cached_lookup(gTitle, fnv1a64("Project Window"), "Project Window"); }

void Chrome::attach(const KLUPlatform* platform, const Allocator* with) {
  if (platform) platformRecord = *platform;
  View::attach(kViewChrome, platform, with);
  overlay.attach(kViewChromeOverlay, platform, with);
  overlay.chrome = this;
  copyText(projectName, sizeof projectName, l10n_cached_lookup(gUntitled, fnv1a64("Untitled"), "Untitled"));
  for (unsigned k = 0; k < kPaneKindCount; ++k) viewKinds[k] = kStartViewKinds[k];
  panes.allocator = viewCache.allocator = events.allocator = eventText.allocator = allocator;
  refusedLayouts.allocator = refusedWorkspaces.allocator = allocator;
  layout.init(allocator);
  workspaceLayouts.init(allocator);
  topBarHeight = 44;
  // These are indices, with -1 for none; zero would mean the first divider or pane.
  hoverDivider = dragDivider = hoverHeader = dragPane = -1;
  buildDefaultLayout(0, 0, layout);
  syncPanes();
}

void Chrome::destroyView(View* view, KLUView* handle) {
  delete view;
  delete handle;
}

// Zero stands for no document, either because the view kind shows none or because the pane has no
// such tab. Views with key 0 are never cached.
uint32_t Chrome::paneDocumentKey(const LayoutPane& pane, int32_t viewKind) const {
  if (!isDocumentViewKind(viewKind)) return 0;
  uint32_t t = pane.documentTab();
  return t < pane.tabCount ? documentKey(pane.tab(t)) : 0;
}

// Hands ownership to the cache, so the caller must null the record's pointers afterwards. The
// stamp grows with each call and marks how recently a view was in use; syncPanes does the
// trimming.
void Chrome::cacheView(const PaneRecord& r) {
  r.view->setFocused(false);
  viewCache.push({r.view, r.handle, r.viewKind, r.documentKey, ++useStamp});
}

int32_t Chrome::paneViewKind(unsigned paneKind) const {
  int32_t v = int32_t(viewKinds[paneKind]);
  return viewKindExists(v) ? v : -1;
}

// The caller owns the result, which is never null: a kind without a view gets a placeholder,
// reported as view kind -1.
View* Chrome::makePaneView(unsigned paneKind, int32_t* viewKind) {
  int32_t v = paneViewKind(paneKind);
  std::unique_ptr<View> made = v >= 0 ? makeView(v) : nullptr;
  if (made) {
    made->attach(v, &platformRecord, allocator);
  } else {
    made = std::make_unique<PanePlaceholderView>(int(paneKind));
    made->attach(208 + int(paneKind), &platformRecord, allocator);
    v = -1;
  }
  *viewKind = v;
  return made.release();
}

// Runs for new and cached views alike. Cached ones need it because dark mode and touch changes are
// not passed on to the cache, and because they may return in a different pane.
void Chrome::readyView(View* view, uint32_t paneId) {
  view->setSystemDark(systemDark);
  view->setTouch(touch);
  view->setPlatform(unsigned(platform));
  view->paneId = int32_t(paneId);
  view->pane = 1;
  // The Guide's steps and the Files pane's mark read the panes' shared counters.
  view->focusContext = &focus;
  hideOwnHeader(view);
}

// Brings records and views in line with the layout tree, moving views rather than rebuilding them
// where it can. Views of changed panes enter the cache before new records are made, so a document
// that moved to another pane can find its view again.
void Chrome::syncPanes() {
  // 1. Old records keep their views only while their pane still shows the same thing.
  for (PaneRecord& r : panes) {
    const LayoutPane* p = layout.findPane(r.paneId);
    // All three must hold: the pane still has its kind, that kind still maps to the same view
    // kind, and a document view still shows the same document.
    bool keep = p && p->kind == r.kind && paneViewKind(p->kind) == r.viewKind &&
                (!isDocumentViewKind(r.viewKind) || paneDocumentKey(*p, r.viewKind) == r.documentKey);
    if (keep || !r.view) continue;
    if (isDocumentViewKind(r.viewKind) && r.documentKey != 0)
      cacheView(r);
    else
      destroyView(r.view, r.handle);
    r.view = nullptr;
    r.handle = nullptr;
  }
  // 2. The cache keeps the most recently used 24.
  while (viewCache.count > kViewCacheLimit) {
    uint32_t oldest = 0;
    // Stamps only grow, so the smallest belongs to the view cached longest ago.
    for (uint32_t i = 1; i < viewCache.count; ++i)
      if (viewCache[i].stamp < viewCache[oldest].stamp) oldest = i;
    destroyView(viewCache[oldest].view, viewCache[oldest].handle);
    std::memmove(&viewCache[oldest], &viewCache[oldest + 1], sizeof(CachedView) * (viewCache.count - oldest - 1));
    --viewCache.count;
  }
  // 3. New records in tree order.
  Growable<PaneRecord> fresh;
  fresh.allocator = allocator;
  bool changed = false;
  int count = layout.paneCount();
  for (int i = 0; i < count; ++i) {
    const LayoutPane& p = *layout.paneAt(i);
    int32_t v = paneViewKind(p.kind);
    PaneRecord r{};
    r.paneId = p.id;
    r.kind = p.kind;
    int old = -1;
    for (uint32_t j = 0; j < panes.count; ++j)
      if (panes[j].paneId == p.id) old = int(j);
    // The view moves to the new record and the old pointers are nulled, so step 4 destroys only
    // what nobody took over.
    if (old >= 0 && panes[uint32_t(old)].view) {
      r = panes[uint32_t(old)];
      panes[uint32_t(old)].view = nullptr;
      panes[uint32_t(old)].handle = nullptr;
      r.documentKey = paneDocumentKey(p, r.viewKind);
      // A pane at another position counts as a change even though its view is kept.
      if (old != i) changed = true;
    } else {
      r.documentKey = paneDocumentKey(p, v);
      int found = -1;
      if (isDocumentViewKind(v) && r.documentKey)
        for (uint32_t j = 0; j < viewCache.count; ++j)
          if (viewCache[j].viewKind == v && viewCache[j].documentKey == r.documentKey) found = int(j);
      if (found >= 0) {
        // Copied out first, since closing the gap overwrites the entry.
        CachedView c = viewCache[uint32_t(found)];
        std::memmove(&viewCache[uint32_t(found)], &viewCache[uint32_t(found) + 1],
                     sizeof(CachedView) * (viewCache.count - uint32_t(found) - 1));
        --viewCache.count;
        r.view = c.view;
        r.handle = c.handle;
        r.viewKind = v;
        readyView(r.view, p.id);
      } else {
        r.view = makePaneView(p.kind, &r.viewKind);
        readyView(r.view, p.id);
        r.handle = new KLUView{r.view, 0};
        // Only new views need this; setSession keeps those in the cache up to date.
        if (session && takesSession(r.viewKind)) r.view->setProject(session);
      }
      // A pane that switched documents keeps its status and note texts, but one that changed kind
      // starts with empty ones.
      if (old >= 0 && panes[uint32_t(old)].kind == p.kind) {
        std::memcpy(r.status, panes[uint32_t(old)].status, sizeof r.status);
        std::memcpy(r.note, panes[uint32_t(old)].note, sizeof r.note);
      }
      changed = true;
    }
    r.view->setFocused(p.id == layout.focused && !popupActive);
    if (r.viewKind == kViewSpriteEditor) {
      // The pane's file decides whether the picture is a pack's, read-only.
      const uint32_t t = p.documentTab();
      static_cast<sprite::SpriteView*>(r.view)->setFile(t < p.tabCount ? p.tab(t) : "");
    }
    fresh.push(r);
  }
  // 4. Views left behind go.
  for (PaneRecord& r : panes) destroyView(r.view, r.handle);
  // Catches panes closed at the end: if the last of three goes, the other two keep their positions
  // and only the count tells.
  if (fresh.count != panes.count) changed = true;
  panes.release();
  panes.allocator = allocator;
  panes.append(fresh.data, fresh.count);
  // 5.
  if (paneIndex(compactPane) < 0) compactPane = layout.focused;
  // These index the old records and would point at the wrong panes after the rebuild.
  hoverDivider = dragDivider = hoverHeader = dragPane = -1;
  if (changed) postEvent(KLU_CHROME_PANES_CHANGED, 0, 0, nullptr, nullptr);
}

// The keyboard may not squeeze the view below 200 unless the window itself is lower: 500 with an
// inset of 350 gives 200 rather than 150, and a window of 180 gives 180. The size is set first
// because the device class is derived from it.
void Chrome::resize(float w, float h) {
  windowWidth = w;
  windowHeight = h;
  float viewHeight = h - keyboardInset;
  if (keyboardInset > 0 && viewHeight < 200) viewHeight = h < 200 ? h : 200;
  setSize(w, viewHeight);
  overlay.setSize(w, viewHeight);
  updateDeviceClass();
}

void Chrome::updateDeviceClass() {
  // On platform 2 the class follows the orientation, 1 when wider than high and 2 otherwise;
  // elsewhere it is 0.
  uint32_t deviceClass = platform == 2 ? (width > height ? 1 : 2) : 0;
  if (deviceClass == workspaceLayouts.deviceClass || width <= 0) return;
  // Stored while the old class is still set; after the switch the layout would be filed under the
  // new one.
  workspaceLayouts.remember(layout);
  workspaceLayouts.deviceClass = deviceClass;
  workspaceLayouts.layoutFor(workspaceLayouts.workspace, layout);
  syncPanes();
  relayout = redraw = 1;
  // One queued event is enough, as it carries no details.
  if (!eventQueued(KLU_CHROME_LAYOUT_CHANGED)) postEvent(KLU_CHROME_LAYOUT_CHANGED, 0, 0, nullptr, nullptr);
}

void Chrome::setPlatformAll(unsigned p) {
  if (p > 3 || int32_t(p) == platform) return;
  closeChromeMenu();
  setPlatform(p);
  overlay.setPlatform(p);
  for (PaneRecord& r : panes) r.view->setPlatform(p);
  for (CachedView& c : viewCache) c.view->setPlatform(p);
  updateDeviceClass();
  relayout = redraw = 1;
}

void Chrome::setSystemDarkAll(int d) {
  setSystemDark(d);
  overlay.setSystemDark(d);
  // Cached views are not told here; readyView gives them the current setting when they return to a
  // pane.
  for (PaneRecord& r : panes) r.view->setSystemDark(d);
}

void Chrome::setTouchAll(bool t) {
  setTouch(t);
  overlay.setTouch(t);
  for (PaneRecord& r : panes) r.view->setTouch(t);
}

// Counters start at the session's present values, so whatever happened before it was attached is
// not reported as new. Cached views get the session too, because syncPanes does not set it on
// views it takes from the cache.
void Chrome::setSession(game::Session* s) {
  session = s;
  if (s) {
    journalPosition = s->assets()->changeCount();
    consoleCount = s->consoleCounter();
  } else {
    journalPosition = 0;
    consoleCount = 0;
  }
  for (PaneRecord& r : panes)
    if (takesSession(r.viewKind)) r.view->setProject(s);
  for (CachedView& c : viewCache)
    if (takesSession(c.viewKind)) c.view->setProject(s);
  update();
  relayout = redraw = 1;
}

void Chrome::update() {
  // The count is read anew on each round, so the index stays in range if serving a request changes
  // the panes.
  for (unsigned i = 0; i < panes.count; ++i) servePaneRequest(i);
  if (!session) return;
  syncJournal();
  if (session->consoleCounter() != consoleCount) {
    consoleCount = session->consoleCounter();
    postEvent(KLU_CHROME_FILES_CHANGED, 0, 0, nullptr, nullptr);
  }
  int state = klu_game_state(capi::handle(session));
  // Any state other than 1 and 2 is treated as 0, not running.
  int32_t now = state == 1 ? 1 : state == 2 ? 2 : 0;
  uint8_t changedCode = uint8_t(session->runFlags() & 1);
  KLUGame* game = capi::handle(session);
  if (now != focus.runState || changedCode != focus.codeChanged) {
    focus.setRunState(unsigned(now));
    focus.codeChanged = changedCode;
  }
  unsigned shown = klu_game_shown_frame(game);
  focus.setShownFrame(int32_t(shown));
  focus.setItem(int32_t(uint32_t(klu_game_selected_entity(game))), "");
  if (now != runState || changedCode != codeChanged) {
    runState = now;
    codeChanged = changedCode;
    if (now != 0) hasRun = 1;
    // The toolbar's Run button is laid out as Stop while the game runs.
    relayout = redraw = 1;
  }
  // One bit per header action of the laid-out panes, set while its command is refused.
  uint64_t refused = 0;
  // Bits are numbered across all laid-out panes in order: if the first has two actions, the second
  // pane's first action is bit 2. Actions from the 65th on are not tracked, which also keeps the
  // shift within 64 bits.
  unsigned bit = 0;
  for (const PaneRecord& r : panes) {
    if (!r.laidOut) continue;
    const PaneKindInfo& info = paneKindInfo(r.kind);
    for (unsigned a = 0; a < info.actionCount; ++a, ++bit)
      if (bit < 64 && commandRefusal(commandIndex(info.actions[a].command))) refused |= uint64_t{1} << bit;
  }
  // A refusal that came or went changes its button's state: the headers are laid out again.
  if (refused != headerActionRefusals) {
    headerActionRefusals = refused;
    relayout = redraw = 1;
  }
  // A Timeline in the workspace shows the shown frame among the kept ones in its header's status chip.
  const std::string frameText = shownFrameText(*session);
  for (PaneRecord& r : panes) {
    // The comparison matters: without it each update would ask for a new layout.
    if (r.kind != kPaneTimeline || std::strcmp(r.status, frameText.c_str()) == 0) continue;
    std::snprintf(r.status, sizeof r.status, "%s", frameText.c_str());
    relayout = redraw = 1;
  }
}

bool Chrome::eventQueued(int32_t kind) const {
  for (const ChromeEvent& e : events)
    if (e.kind == kind) return true;
  return false;
}

// Pass remember as false when the layout was just read from the stored ones, as setWorkspace and
// loadLayouts do. The event is queued at most once until the shell fetches it.
void Chrome::layoutChanged(bool remember) {
  closePicker();
  if (remember) workspaceLayouts.remember(layout);
  syncPanes();
  relayout = redraw = 1;
  if (!eventQueued(KLU_CHROME_LAYOUT_CHANGED)) postEvent(KLU_CHROME_LAYOUT_CHANGED, 0, 0, nullptr, nullptr);
}

void Chrome::setWorkspace(unsigned ws) {
  if (ws >= kWorkspaceCount) return;
  // The layout being left is stored before the workspace index changes, while it is still filed
  // under its own workspace.
  workspaceLayouts.remember(layout);
  workspaceLayouts.workspace = ws;
  workspaceLayouts.layoutFor(ws, layout);
  compactPane = layout.focused;
  layoutChanged(false);
}

void Chrome::focusPane(uint32_t id) {
  if (!layout.findPane(id) || layout.focused == id) return;
  layout.focus(id);
  int index = paneIndex(id);
  // In compact mode the pane on show follows the focus, except that focusing a Preview during a
  // run leaves the shown pane as it was.
  if (compact && !(index >= 0 && panes[uint32_t(index)].kind == kPanePreview && runState != 0 && id != compactPane))
    compactPane = id;
  for (PaneRecord& r : panes) r.view->setFocused(r.paneId == id && !popupActive);
  redraw = 1;
}

int Chrome::paneIndex(uint32_t id) const {
  for (uint32_t i = 0; i < panes.count; ++i)
    if (panes[i].paneId == id) return int(i);
  return -1;
}

View* Chrome::paneView(uint32_t id) const {
  int i = paneIndex(id);
  return i >= 0 ? panes[uint32_t(i)].view : nullptr;
}

// Looks only at views in panes, not at cached ones, and returns null when the file is not open in
// any of them.
View* Chrome::codeViewFor(const std::string& path) const {
  for (const PaneRecord& r : panes) {
    if (r.viewKind != kViewCodeEditor || !r.view) continue;
    auto* code = static_cast<code::CodeView*>(r.view);
    if (code->moduleName + ".py" == path) return code;
  }
  return nullptr;
}

int Chrome::paneAtPoint(float x, float y) const {
  for (uint32_t i = 0; i < panes.count; ++i) {
    const PaneRecord& r = panes[i];
    // Left and top edges belong to the pane, right and bottom ones do not, so a point on a shared
    // border hits just one pane.
    if (r.laidOut && x >= r.headerRect[0] && x < r.headerRect[2] && y >= r.headerRect[1] && y < r.contentRect[3])
      return int(i);
  }
  return -1;
}

// Returns the existing pane of this kind or adds one at the root, and 0 if it cannot. It does not
// sync the views: a caller that added a pane must run layoutChanged, as showPane does.
uint32_t Chrome::ensurePane(unsigned kind, unsigned edge, double ratio) {
  for (int i = 0; i < layout.paneCount(); ++i)
    if (layout.paneAt(i)->kind == kind) return layout.paneAt(i)->id;
  if (layout.paneCount() >= int(kLayoutMaxPanes) || kind >= kPaneKindCount || !layout.root) return 0;
  LayoutNode* added = layout.newPane(kind);
  // Edges 0 and 2 put the new pane first in the split. The ratio is meant as the new pane's share,
  // but a split stores the first child's, so edge 1 with 0.3 is stored as 0.7.
  bool first = edge == 0 || edge == 2;
  layout.root = layout.newSplit(edge >= 2 ? 1 : 0, first ? ratio : 1 - ratio, first ? added : layout.root,
                                first ? layout.root : added);
  layout.maximized = 0;
  return added->pane.id;
}

uint32_t Chrome::showPane(unsigned kind) {
  // The count tells an added pane from a found one, so a pane that was already there causes no
  // layout event.
  const int before = layout.paneCount();
  const uint32_t id = ensurePane(kind, 1, 0.3);
  if (layout.paneCount() != before) layoutChanged(true);
  redraw = 1;
  return id;
}

uint32_t Chrome::ensurePaneBeside(unsigned kind, float w) {
  for (int i = 0; i < layout.paneCount(); ++i)
    if (layout.paneAt(i)->kind == kind) return layout.paneAt(i)->id;
  LayoutPane* m = layout.mainPane();
  if (!m || layout.paneCount() >= int(kLayoutMaxPanes)) {
    if (m) return 0;
    return ensurePane(kind, 0, width > 0 ? w / width : 0.17);
  }
  int index = paneIndex(m->id);
  // Before the first layout the header rectangle has no width, so the window's width stands in.
  float whole = index >= 0 && panes[uint32_t(index)].headerRect[2] - panes[uint32_t(index)].headerRect[0] > 0
                    ? panes[uint32_t(index)].headerRect[2] - panes[uint32_t(index)].headerRect[0]
                    : width;
  // The width asked for becomes a share of the main pane, kept between 0.05 and 0.45: 240 beside a
  // pane of 800 gives 0.3, while 600 would give 0.75 and is held at 0.45.
  double ratio = whole > 0 ? std::min(std::max(double(w / whole), 0.05), 0.45) : 0.3;
  LayoutNode* mainNode = layout.findNode(m->id);
  // The main pane's place in the tree is found first, because it is then refilled with a split
  // that holds both the new pane and the main one.
  LayoutNode** slot = layout.slotOf(mainNode);
  LayoutNode* added = layout.newPane(kind);
  *slot = layout.newSplit(0, ratio, added, mainNode);
  layout.maximized = 0;
  return added->pane.id;
}

void Chrome::postEvent(int32_t kind, int32_t value, int32_t value2, const char* text, const char* text2) {
  const char* a = text ? text : "";
  const char* b = text2 ? text2 : "";
  // Texts are kept as offsets because the pool may move as it grows. Posting "a" and an empty text
  // into an empty pool gives offsets 0 and 2, and the next event starts at 3.
  ChromeEvent e{kind, value, value2, eventText.count, 0};
  eventText.append(a, uint32_t(std::strlen(a)) + 1);
  e.text2 = eventText.count;
  eventText.append(b, uint32_t(std::strlen(b)) + 1);
  events.push(e);
}

// Events come out oldest first, and a null out drops one. The texts lie in two holders that the
// next call overwrites, and longer ones are cut to fit.
bool Chrome::nextEvent(ChromeEventOut* out) {
  if (events.count == 0) return false;
  ChromeEvent e = events[0];
  std::memmove(events.data, events.data + 1, sizeof(ChromeEvent) * (events.count - 1));
  --events.count;
  copyText(eventHolder, sizeof eventHolder, eventText.data + e.text);
  copyText(eventHolder2, sizeof eventHolder2, eventText.data + e.text2);
  // The pool can be emptied only with the queue, as waiting events still hold offsets into it.
  if (events.count == 0) eventText.clear();
  if (out) *out = {e.kind, e.value, e.value2, eventHolder, eventHolder2};
  return true;
}

bool Chrome::wantsFrame() {
  // A tool tip waits for its moment without other input, and the overlay follows it.
  const bool tipMoves = (toolTipId != 0 && !toolTipShown) || (toolTipShown ? toolTipId : 0) != toolTipDrawn;
  return overlay.needsFrame() || peekShown() || tipMoves;
}

bool Chrome::loadLayouts(const char* text, int length) {
  if (!workspaceLayouts.readLayoutsJson(text, length)) {
    // Text that could not be read is kept as it came, replacing any kept earlier, and the open
    // layout is left alone.
    refusedLayouts.clear();
    if (text && length > 0) refusedLayouts.append(text, uint32_t(length));
    return false;
  }
  refusedLayouts.clear();
  // Must be read before layoutChanged, which posts the very event that is looked for here.
  bool queued = eventQueued(KLU_CHROME_LAYOUT_CHANGED);
  workspaceLayouts.layoutFor(workspaceLayouts.workspace, layout);
  layoutChanged(false);
  // Reading is not a change the shell must save; one queued before stays.
  for (uint32_t i = 0; i < events.count && !queued; ++i)
    if (events[i].kind == KLU_CHROME_LAYOUT_CHANGED) {
      std::memmove(&events[i], &events[i + 1], sizeof(ChromeEvent) * (events.count - i - 1));
      --events.count;
      break;
    }
  return true;
}

// Unlike loadLayouts, this leaves the open layout and its panes as they are and only asks for a
// new drawing.
bool Chrome::loadWorkspaces(const char* text, int length) {
  if (!workspaceLayouts.readWorkspacesJson(text, length)) {
    refusedWorkspaces.clear();
    if (text && length > 0) refusedWorkspaces.append(text, uint32_t(length));
    return false;
  }
  refusedWorkspaces.clear();
  relayout = redraw = 1;
  return true;
}

}  // namespace klu
