/*
 * Lets a C shell drive one project window's chrome and read its layout tree through opaque
 * handles. Chrome calls pass through onChrome, which answers a null handle with a fallback and
 * otherwise runs a short body on the Chrome behind it; layout calls cast their handle straight
 * back to a Layout. State given by the shell is stored first and shown later, when the shell asks
 * klu_chrome_needs_frame and then fetches the frames. News from the chrome travels the other way,
 * one event for each klu_chrome_next_event that gives 1.
 */
#include "ui/c_interface/workspace/klu_chrome.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "project/session/session.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/pane_kinds.h"

// The record behind a KLUChrome: the chrome as a view first, as every
// function taking either a view or a chrome expects.
struct KLUChrome {
  klu::View* view;
  // The same object as `view`, so klu_chrome_destroy deletes it once, through this pointer.
  klu::Chrome* chrome;
};

using klu::Chrome;
using klu::Layout;
using klu::LayoutPane;

namespace {

// `Result` is deduced from the fallback alone, and the body's value is converted to it. That is
// why callers write 0u for an unsigned result and cast nullptr to the pointer type they return.
template <typename Result, typename Body>
Result onChrome(KLUChrome* handle, Result fallback, Body&& body) noexcept {
  return klu::capi::guarded(fallback, [&]() -> Result { return handle ? body(*handle->chrome) : fallback; });
}

// The form without a result, chosen by its two arguments; a null handle makes the call do nothing.
template <typename Body>
void onChrome(KLUChrome* handle, Body&& body) noexcept {
  klu::capi::guarded([&] {
    if (handle) body(*handle->chrome);
  });
}

// Undoes the cast in klu_chrome_layout. A KLULayout* is the address of a Layout, not of a record
// like KLUChrome, so the two kinds of handle must not be mixed.
Layout* layoutOf(KLULayout* handle) { return reinterpret_cast<Layout*>(handle); }

// Cuts the text to size - 1 bytes and ends it with a NUL; null is stored as an empty text.
void copyText(char* to, size_t size, const char* from) { std::snprintf(to, size, "%s", from ? from : ""); }

// Writes the whole document afresh on each call. A shell that first asks for the length and then
// for the bytes gets two separate writings, so the layouts must not change between the two calls
// if the length is to hold.
unsigned writeDocument(Chrome& c, bool workspaces, char* buffer, unsigned size) {
  klu::LayoutText t(c.allocator);
  if (workspaces)
    c.workspaceLayouts.workspacesJson(t.writer);
  else
    c.workspaceLayouts.layoutsJson(t.writer);
  return klu::capi::copyTerminated(t.text(), t.writer.length, buffer, size);
}

const char* documentBytes(const uint8_t* json) { return reinterpret_cast<const char*>(json); }

}  // namespace

extern "C" {

KLUChrome* klu_chrome_create(const KLUPlatform* platform) {
  return klu::capi::guarded(static_cast<KLUChrome*>(nullptr), [&] {
    auto* c = new Chrome();
    c->attach(platform);
    // Both members get the one Chrome, the first converted to its View base.
    return new KLUChrome{c, c};
  });
}

// Frees the Chrome and then its record. Pointers taken from the chrome, such as its layout handle
// and event texts, end with it.
void klu_chrome_destroy(KLUChrome* chrome) {
  klu::capi::guarded([&] {
    if (!chrome) return;
    delete chrome->chrome;
    delete chrome;
  });
}

// The handle is the address of the chrome's own layout: the shell does not free it and must drop
// it before klu_chrome_destroy.
KLULayout* klu_chrome_layout(KLUChrome* chrome) {
  return onChrome(chrome, static_cast<KLULayout*>(nullptr), [](Chrome& c) { return reinterpret_cast<KLULayout*>(&c.layout); });
}

void klu_chrome_resize(KLUChrome* chrome, float width, float height) {
  onChrome(chrome, [&](Chrome& c) { c.resize(width, height); });
}

void klu_chrome_set_system_dark(KLUChrome* chrome, int dark) {
  onChrome(chrome, [&](Chrome& c) { c.setSystemDarkAll(dark); });
}

void klu_chrome_set_touch(KLUChrome* chrome, int touch) {
  onChrome(chrome, [&](Chrome& c) { c.setTouchAll(touch != 0); });
}

void klu_chrome_set_platform(KLUChrome* chrome, unsigned platform) {
  onChrome(chrome, [&](Chrome& c) { c.setPlatformAll(platform); });
}

void klu_chrome_set_window_state(KLUChrome* chrome, int maximized, int second) {
  onChrome(chrome, [&](Chrome& c) {
    c.windowMaximized = maximized != 0;
    // `second` is the full-screen flag.
    c.fullScreen = second != 0;
    c.relayout = c.redraw = 1;
  });
}

void klu_chrome_set_game(KLUChrome* chrome, KLUGame* game) {
  onChrome(chrome, [&](Chrome& c) { c.setSession(klu::capi::session(game)); });
}

int klu_chrome_needs_frame(KLUChrome* chrome) {
  return onChrome(chrome, 0, [](Chrome& c) {
    c.update();
    bool needs = c.needsFrame();
    // One pane that wants a frame is enough for 1, even when the chrome itself is unchanged. The
    // |= does not stop early, so needsFrame is called on each pane.
    for (const klu::PaneRecord& r : c.panes) needs |= r.view->needsFrame();
    return needs ? 1 : 0;
  });
}

const KLUFrame* klu_chrome_frame(KLUChrome* chrome, double now) {
  return onChrome(chrome, static_cast<const KLUFrame*>(nullptr), [&](Chrome& c) {
    c.update();
    return c.frame(now);
  });
}

const KLUFrame* klu_chrome_overlay_frame(KLUChrome* chrome) {
  // The overlay shows the menus, the view picker and the pane drag over the panes.
  return onChrome(chrome, static_cast<const KLUFrame*>(nullptr), [](Chrome& c) {
    c.refresh();
    // The overlay is given time 0 rather than the shell's clock, since this call has no `now`.
    return c.overlay.frame(0);
  });
}

int klu_chrome_event(KLUChrome* chrome, const KLUEvent* event) {
  return onChrome(chrome, 0, [&](Chrome& c) { return event && c.handleEvent(event) ? 1 : 0; });
}

// Gives 1 for a point in the top bar that no element covers. Platforms 2 and 3 (ipad and web)
// always give 0.
int klu_chrome_hit_test(KLUChrome* chrome, float x, float y) {
  return onChrome(chrome, 0, [&](Chrome& c) {
    // The far edges are outside: with a topBarHeight of 40, y 39.5 goes on to the element test and
    // y 40 gives 0.
    if (c.platform >= 2 || x < 0 || x >= c.width || y < 0 || y >= c.topBarHeight) return 0;
    return c.elements.hitTest(x, y, 0, 0) < 0 ? 1 : 0;
  });
}

int klu_chrome_run_command(KLUChrome* chrome, const char* id) {
  return onChrome(chrome, 0, [&](Chrome& c) { return c.runCommandById(id) ? 1 : 0; });
}

void klu_chrome_menu_done(KLUChrome* chrome, int requestId, int value) {
  onChrome(chrome, [&](Chrome& c) { c.menuDone(unsigned(requestId), value); });
}

int klu_chrome_next_event(KLUChrome* chrome, KLUChromeEvent* out) {
  return onChrome(chrome, 0, [&](Chrome& c) {
    if (!out) return 0;
    c.syncJournal();
    klu::ChromeEventOut e{};
    // With nothing to report `out` keeps what it held. Otherwise the text pointers are passed on
    // as they are, so the shell must copy the texts it wants to keep before asking again.
    if (!c.nextEvent(&e)) return 0;
    *out = {e.kind, e.value, e.value2, e.text, e.text2};
    return 1;
  });
}

void klu_chrome_open_file(KLUChrome* chrome, const char* path, int paneKind) {
  onChrome(chrome, [&](Chrome& c) {
    std::string text = klu::documentText(path);
    // A negative kind is passed as 255, so -1 becomes 255 while 4 stays 4.
    c.openDocument(text.c_str(), paneKind < 0 ? 255u : unsigned(paneKind));
  });
}

int klu_chrome_show_pane(KLUChrome* chrome, int paneKind) {
  // A negative kind is refused before the cast, which would turn -1 into 4294967295.
  return onChrome(chrome, 0, [&](Chrome& c) { return paneKind < 0 ? 0 : int(c.showPane(unsigned(paneKind))); });
}

int klu_chrome_show_file(KLUChrome* chrome, const char* path) {
  return onChrome(chrome, 0, [&](Chrome& c) { return c.openFile(path, nullptr) ? 1 : 0; });
}

int klu_chrome_rename_file(KLUChrome* chrome, const char* from, const char* to) {
  return onChrome(chrome, 0, [&](Chrome& c) {
    // The names are tested first, so renameDocument runs only with two texts that are not empty.
    // The layout change is announced only when it succeeded.
    if (!from || !*from || !to || !*to || !c.renameDocument(from, to)) return 0;
    c.layoutChanged(true);
    return 1;
  });
}

void klu_chrome_set_workspace(KLUChrome* chrome, unsigned workspace) {
  onChrome(chrome, [&](Chrome& c) { c.setWorkspace(workspace); });
}

unsigned klu_chrome_layouts_json(KLUChrome* chrome, char* buffer, unsigned size) {
  return onChrome(chrome, 0u, [&](Chrome& c) { return writeDocument(c, false, buffer, size); });
}

int klu_chrome_load_layouts(KLUChrome* chrome, const uint8_t* json, int length) {
  return onChrome(chrome, 0, [&](Chrome& c) {
    return c.loadLayouts(documentBytes(json), int(klu::capi::length(json, length))) ? 1 : 0;
  });
}

unsigned klu_chrome_workspaces_json(KLUChrome* chrome, char* buffer, unsigned size) {
  return onChrome(chrome, 0u, [&](Chrome& c) { return writeDocument(c, true, buffer, size); });
}

int klu_chrome_load_workspaces(KLUChrome* chrome, const uint8_t* json, int length) {
  return onChrome(chrome, 0, [&](Chrome& c) {
    return c.loadWorkspaces(documentBytes(json), int(klu::capi::length(json, length))) ? 1 : 0;
  });
}

unsigned klu_chrome_refused_document(KLUChrome* chrome, int which, char* buffer, unsigned size) {
  return onChrome(chrome, 0u, [&](Chrome& c) -> unsigned {
    // Any `which` other than 1 means the layouts.
    const klu::Growable<char>& kept = which == 1 ? c.refusedWorkspaces : c.refusedLayouts;
    // The buffer is not written in this case, so the shell must look at the result before reading
    // it.
    if (kept.count == 0) return 0;
    return klu::capi::copyTerminated(kept.data, kept.count, buffer, size);
  });
}

int klu_chrome_pane_count(KLUChrome* chrome) {
  return onChrome(chrome, 0, [](Chrome& c) { return int(c.panes.count); });
}

// `index` counts the chrome's pane records, which are matched to the layout tree by pane id; it
// need not be the index klu_layout_pane takes. `out` is left alone when the result is 0.
int klu_chrome_pane(KLUChrome* chrome, unsigned index, KLUPaneFrame* out) {
  return onChrome(chrome, 0, [&](Chrome& c) {
    if (!out || index >= c.panes.count) return 0;
    const klu::PaneRecord& r = c.panes[index];
    const LayoutPane* p = c.layout.findPane(r.paneId);
    out->id = int32_t(r.paneId);
    out->kind = r.kind;
    out->viewKind = r.viewKind;
    out->focused = r.paneId == c.layout.focused ? 1 : 0;
    // Both are needed: a folded pane is not shown even when it has been laid out.
    out->shown = r.laidOut && !r.folded ? 1 : 0;
    // The layout may have no pane of that id, in which case `main` is 0.
    out->main = p && p->main ? 1 : 0;
    // contentRect holds left, top, right and bottom. So {10, 40, 310, 240} gives x 10, y 40, width
    // 300 and height 200.
    out->x = r.contentRect[0];
    out->y = r.contentRect[1];
    out->width = r.contentRect[2] - r.contentRect[0];
    out->height = r.contentRect[3] - r.contentRect[1];
    return 1;
  });
}

KLUView* klu_chrome_pane_handle(KLUChrome* chrome, unsigned index) {
  return onChrome(chrome, static_cast<KLUView*>(nullptr),
                  [&](Chrome& c) { return index < c.panes.count ? c.panes[index].handle : nullptr; });
}

void klu_chrome_set_pane_note(KLUChrome* chrome, int paneId, const char* text) {
  onChrome(chrome, [&](Chrome& c) {
    // Ids start at 1 here: 0 and negative ids are taken as no pane, without a search.
    int i = paneId > 0 ? c.paneIndex(uint32_t(paneId)) : -1;
    if (i < 0) return;
    char* note = c.panes[unsigned(i)].note;
    char fresh[64];
    // The text is cut before it is compared. A text of 70 bytes is kept as its first 63, and
    // giving it again compares equal; compared uncut it would differ each time and ask for a
    // redraw on every call.
    copyText(fresh, sizeof fresh, text);
    if (std::strcmp(note, fresh) == 0) return;
    // Copies the full 64 bytes, so `note` in the pane record must be at least as large as `fresh`.
    std::memcpy(note, fresh, sizeof fresh);
    c.redraw = 1;
  });
}

void klu_chrome_set_project_title(KLUChrome* chrome, const char* name, const char* badge) {
  onChrome(chrome, [&](Chrome& c) {
    copyText(c.projectName, sizeof c.projectName, name);
    copyText(c.projectSubtitle, sizeof c.projectSubtitle, badge);
    // Marked on each call, even for the same title, unlike the pane note, which is compared first.
    c.relayout = c.redraw = 1;
  });
}

void klu_chrome_set_project_location(KLUChrome* chrome, unsigned kind, const char* text) {
  onChrome(chrome, [&](Chrome& c) {
    // A kind above 2 is stored as 0: 3 becomes 0, 2 stays 2.
    c.folderState = kind > 2 ? 0 : kind;
    copyText(c.folderText, sizeof c.folderText, text);
    // A shell that tells where projects are kept gets the title's menu of the project's place.
    if (!c.hasLocation) c.relayout = c.redraw = 1;
    // Must come after the test above, which is there to catch the first call.
    c.hasLocation = 1;
  });
}

void klu_chrome_set_updates(KLUChrome* chrome, int available) {
  onChrome(chrome, [&](Chrome& c) {
    c.canCheckUpdates = available != 0;
    c.relayout = c.redraw = 1;
  });
}

void klu_chrome_show_hint(KLUChrome* chrome, int stage) {
  onChrome(chrome, [&](Chrome& c) {
    // Negative stages are ignored; 0 is passed on and means no hint.
    if (stage >= 0) c.setHintStage(unsigned(stage));
  });
}

void klu_chrome_note_conversion(KLUChrome* chrome, int kind, const char* newName, const char* oldName) {
  onChrome(chrome, [&](Chrome& c) { c.noteConversion(kind, newName ? newName : "", oldName ? oldName : ""); });
}

// The names issue 47 gave the same two calls.
void klu_chrome_show_notice(KLUChrome* chrome, int notice) { klu_chrome_show_hint(chrome, notice); }

// `name` is taken as the new name and `detail` as the old one.
void klu_chrome_show_converted(KLUChrome* chrome, int kind, const char* name, const char* detail) {
  klu_chrome_note_conversion(chrome, kind, name, detail);
}

// Reads back the stage number that klu_chrome_show_hint sets.
int klu_chrome_notice(KLUChrome* chrome) {
  return onChrome(chrome, 0, [](Chrome& c) { return int(c.hintStage); });
}

int klu_chrome_popup_active(KLUChrome* chrome) {
  return onChrome(chrome, 0, [](Chrome& c) { return c.holdsKeyboard() ? 1 : 0; });
}

int klu_chrome_access_build(KLUChrome* chrome) {
  return onChrome(chrome, 0, [](Chrome& c) {
    // While the chrome's menu is open its keyboard row is the focused node.
    uint32_t kept = c.focusId;
    // An open submenu's row wins over the menu's own. With keyboardRow 2 and subKeyboardRow -1 the
    // id is "menu.row.2"; with subKeyboardRow 0 it is "menu.row.0".
    int row = c.menu.open ? (c.menu.subKeyboardRow >= 0 ? c.menu.subKeyboardRow : c.menu.keyboardRow) : -1;
    if (row >= 0) {
      char id[32];
      std::snprintf(id, sizeof id, "menu.row.%u", unsigned(row));
      c.focusId = klu::elementId(id);
    }
    int count = int(c.buildAccessNodes());
    // Puts the real focus back; without this the keyboard focus would stay on a menu row after the
    // build.
    c.focusId = kept;
    return count;
  });
}

int klu_chrome_access_find(KLUChrome* chrome, int nodeId) {
  return onChrome(chrome, -1, [&](Chrome& c) { return c.accessIndexOf(uint32_t(nodeId)); });
}

// Chooses the row and spells its id just as klu_chrome_access_build does. The two must change
// together, or the focus reported here would differ from the node built as focused.
int klu_chrome_access_focus(KLUChrome* chrome) {
  return onChrome(chrome, 0, [](Chrome& c) {
    int row = c.menu.open ? (c.menu.subKeyboardRow >= 0 ? c.menu.subKeyboardRow : c.menu.keyboardRow) : -1;
    if (row < 0) return int(c.accessFocusId());
    char id[32];
    std::snprintf(id, sizeof id, "menu.row.%u", unsigned(row));
    return int(klu::elementId(id));
  });
}

// Layout handles have no KLUChrome record, so these functions test for null themselves instead of
// using onChrome.
int klu_layout_pane_count(KLULayout* layout) {
  return klu::capi::guarded(0, [&] { return layout ? layoutOf(layout)->paneCount() : 0; });
}

// Fills `out` only when there is a pane at `index`. Focused and maximized come from comparing the
// pane's id with the ids the layout holds, and locked means that the lock text is not empty.
int klu_layout_pane(KLULayout* layout, int index, KLUPaneInfo* out) {
  return klu::capi::guarded(0, [&] {
    if (!layout || !out) return 0;
    Layout* l = layoutOf(layout);
    const LayoutPane* p = l->paneAt(index);
    if (!p) return 0;
    *out = {int32_t(p->id), p->kind, p->main, p->id == l->focused, p->id == l->maximized, int32_t(p->tabCount),
            int32_t(p->documentTab()), p->lockText()[0] != 0};
    return 1;
  });
}

// Gives "" and not null for a null layout, a missing pane or a negative tab, so the result can be
// read without a test.
const char* klu_layout_tab(KLULayout* layout, int pane, int tab) {
  return klu::capi::guarded("", [&]() -> const char* {
    if (!layout || tab < 0) return "";
    const LayoutPane* p = layoutOf(layout)->paneAt(pane);
    return p ? p->tab(uint32_t(tab)) : "";
  });
}

}  // extern "C"
