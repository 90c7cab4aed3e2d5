// Which pane a project file, a help page or the Read Me opens in, and how
// the chrome follows the project's renamed and removed files so that tabs
// and open views stay true.
#include <cstring>
#include <string>
#include <vector>

#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "support/l10n/l10n.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/help/help_view.h"
#include "ui/help/readme_file.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

// Gives the name a tab goes by: "main.py" becomes "main", other endings stay, and null gives an
// empty text. A bare ".py" is kept whole, since it would leave nothing.
std::string documentText(const char* path) {
  std::string text = path ? path : "";
  if (text.size() > 3 && text.compare(text.size() - 3, 3, ".py") == 0) text.resize(text.size() - 3);
  return text;
}

// Renames the matching tabs of one layout, or closes them when the new name is null or empty, and
// tells whether anything changed.
bool renameTabs(Layout& layout, const char* from, const char* to) {
  if (!from || !*from) return false;
  bool changed = false;
  for (int i = 0; i < layout.paneCount(); ++i) {
    LayoutPane* p = layout.paneAt(i);
    // Runs from the last tab down, because closing one moves those after it: once tab 2 is closed,
    // tabs 1 and 0 still have their numbers.
    for (uint32_t t = p->tabCount; t-- > 0;) {
      if (std::strcmp(p->tab(t), from) != 0) continue;
      // With |= the call on the right runs even when changed is already true; a || would skip the
      // remaining tabs.
      changed |= to && *to ? layout.replaceTab(p->id, t, to) : layout.closeTab(p->id, t);
    }
  }
  return changed;
}

// Returns the pane that took the document, or 0. When the layout has no main pane to open it in,
// the focused pane is split, the new one is made main and the opening is tried once more.
uint32_t Chrome::openDocument(const char* text, unsigned kind) {
  if (!text || !*text) return 0;
  uint32_t id = layout.openInMain(text, kind);
  if (!id && kind < kPaneKindCount) {
    // Only an editor kind may earn a new main pane; for other kinds the first failure is final.
    if (!isEditorPaneKind(kind)) return 0;
    uint32_t added = layout.split(layout.focused, 0, kind);
    if (!added || !layout.makeMain(added)) return 0;
    id = layout.openInMain(text, kind);
    if (!id) return 0;
  }
  if (!id) return 0;
  if (compact) compactPane = id;
  layoutChanged(true);
  const LayoutPane* p = layout.findPane(id);
  postEvent(KLU_CHROME_FILE_SHOWN, int32_t(id), p ? int32_t(p->selectedTab) : 0, nullptr, text);
  return id;
}

// False means that no pane kind suits the file. True does not promise a tab, as the result of
// openDocument decides only whether to reveal.
bool Chrome::openFile(const char* path, const char* reveal) {
  int kind = paneKindForAssetKind(assetKindOf(path));
  if (kind < 0) return false;
  std::string text = documentText(path);
  uint32_t id = openDocument(text.c_str(), unsigned(kind));
  if (id && reveal && *reveal)
    if (View* v = paneView(id)) v->reveal(path, reveal);
  return true;
}

// Returns the help pane's id, or 0 if there is none to be had. A null page leaves the shown page
// alone, which openReadMe relies on.
uint32_t Chrome::openHelp(const char* page, bool focus) {
  uint32_t before = layout.focused;
  int count = layout.paneCount();
  uint32_t id = ensurePane(kPaneHelp, 1, 0.34);
  if (!id) return 0;
  // A changed pane count means that ensurePane made the pane. The focus goes back to where it was,
  // and moves to help only if the caller asked for that.
  if (layout.paneCount() != count) {
    layout.focused = before;
    layoutChanged(true);
  }
  if (focus) {
    focusPane(id);
    if (compact) compactPane = id;
  }
  if (auto* help = page ? dynamic_cast<help::HelpView*>(paneView(id)) : nullptr) help->openLink(page);
  redraw = 1;
  return id;
}

std::string Chrome::readMePath() const {
  return session ? findReadme(capi::handle(session), l10n_language_code()) : std::string();
}

// The bytes are fetched before the help pane is opened, so a missing file returns false and leaves
// the workspace as it was.
bool Chrome::openReadMe(bool focus, const char* path) {
  const std::string p = path && path[0] ? std::string(path) : readMePath();
  const std::vector<uint8_t>* bytes = p.empty() || !session ? nullptr : session->fileBytes(p);
  if (!bytes) return false;
  uint32_t id = openHelp(nullptr, focus);
  if (auto* help = dynamic_cast<help::HelpView*>(paneView(id)))
    help->showReadme(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                     capi::handle(session));
  redraw = 1;
  return true;
}

// Turns a pane to the sprite or the tilemap kind and refuses others. A pane that already has the
// kind counts as success, with no event sent.
bool Chrome::setImageKind(uint32_t id, unsigned kind) {
  if (kind != kPaneSprite && kind != kPaneTilemap) return false;
  LayoutPane* p = layout.findPane(id);
  if (!p) return false;
  if (p->kind == kind) return true;
  layout.setKind(id, kind);
  // Searches from the end, so the last tab that fits the new kind is selected; if none fits, the
  // selection stays.
  for (uint32_t t = p->tabCount; t-- > 0;)
    if (tabFitsPaneKind(kind, p->tab(t))) {
      p->selectedTab = t;
      break;
    }
  focusPane(id);
  layoutChanged(true);
  // Looked up again, as the pointer from before layoutChanged may no longer hold.
  p = layout.findPane(id);
  if (p && p->documentTab() < p->tabCount)
    postEvent(KLU_CHROME_FILE_SHOWN, int32_t(id), int32_t(p->selectedTab), nullptr, p->tab(p->selectedTab));
  return true;
}

void Chrome::servePaneRequest(unsigned index) {
  if (index >= panes.count) return;
  View* view = panes[index].view;
  int32_t id = int32_t(panes[index].paneId);
  int kind = 0;
  const char* text = nullptr;
  const char* data = nullptr;
  if (!view->pendingShellRequest(&kind, &text, &data)) return;
  // Copies: serving may remake the pane views, and the view with them.
  std::string first = text, second = data;
  bool taken = true;
  // This must come before the general case of kind 3, which would open the text as a help page.
  // The 10 is the length of the prefix "workspace:".
  if (kind == 3 && first.compare(0, 10, "workspace:") == 0) {
    int ws = workspaceFromId(first.c_str() + 10);
    // Cleared before the call that may remake the views, since the pointer could be gone
    // afterwards.
    view->clearShellRequest();
    if (ws >= 0) setWorkspace(unsigned(ws));
    return;
  }
  if (kind == 3 && panes[index].viewKind != 70) {
    view->clearShellRequest();
    openHelp(first.c_str(), false);
    return;
  }
  if (kind == 4 && !first.empty()) {
    view->clearShellRequest();
    openFile(first.c_str(), second.c_str());
    return;
  }
  switch (kind) {
    case 6: postEvent(KLU_CHROME_COMMAND, id, 0, "file.new-asset", first.c_str()); break;
    case 11: postEvent(KLU_CHROME_COMMAND, id, 0, "run.open-game-window", nullptr); break;
    case 13: postEvent(KLU_CHROME_COMMAND, id, 0, "file.mechanics", first.c_str()); break;
    case 14:
      // "help.read-me:" is 13 characters long, so "help.read-me:a.md" passes "a.md" on. With
      // nothing after the colon null is passed, and openReadMe picks the file itself.
      if (first == "help.read-me" || first.compare(0, 13, "help.read-me:") == 0) {
        openReadMe(true, first.size() > 13 ? first.c_str() + 13 : nullptr);
      } else if (first == "guide.close") {
        view->clearShellRequest();
        restoreAfterGuide(id);
        return;
      } else if (!first.empty()) {
        postEvent(KLU_CHROME_COMMAND, id, 0, first.c_str(), nullptr);
      } else {
        taken = false;
      }
      break;
    // An unknown request is not cleared and stays pending with the view; so does one of kind 3
    // from a view of kind 70.
    default: taken = false; break;
  }
  if (taken) view->clearShellRequest();
}

// Moves the keys of the live panes and of the cached views to the new name, so both stay matched
// to the document. A pane key of 0 means no document and is passed over.
void Chrome::followRename(const char* from, const char* to) {
  uint32_t fromKey = documentKey(from), toKey = documentKey(to);
  for (PaneRecord& r : panes)
    if (r.documentKey && r.documentKey == fromKey) r.documentKey = toKey;
  for (CachedView& c : viewCache)
    if (c.documentKey == fromKey) c.documentKey = toKey;
}

void Chrome::showTab(uint32_t paneId, uint32_t index) {
  LayoutPane* p = layout.findPane(paneId);
  if (!p || !layout.selectTab(paneId, index)) return;
  std::string tab = p->tab(index);
  int wanted = paneKindForPath(tab.c_str());
  // A pane changes kind to suit the tab's file only from one editor kind to another. A sound bank
  // shown in an sfx pane stays there.
  if (wanted >= 0 && unsigned(wanted) != p->kind && isEditorPaneKind(unsigned(wanted)) && isEditorPaneKind(p->kind) &&
      !(wanted == kPaneSoundBank && p->kind == kPaneSfx))
    layout.setKind(paneId, unsigned(wanted));
  postEvent(KLU_CHROME_FILE_SHOWN, int32_t(paneId), int32_t(index), tab.c_str(), tab.c_str());
  layoutChanged(true);
}

// An empty new path means that the file was removed: its tabs close instead of being renamed.
bool Chrome::renameDocument(const std::string& fromPath, const std::string& toPath) {
  const std::string from = documentText(fromPath.c_str());
  const std::string to = toPath.empty() ? std::string() : documentText(toPath.c_str());
  // The panes that show the file: once its tab closes, each shows the tab it selects then.
  std::vector<uint32_t> showing;
  // Gathered before renameTabs, since closing tabs changes what is selected. For a rename the loop
  // ends at once, as the same tab stays in view.
  for (int i = 0; to.empty() && i < layout.paneCount(); ++i) {
    const LayoutPane* p = layout.paneAt(i);
    if (p->selectedTab < p->tabCount && from == p->tab(p->selectedTab)) showing.push_back(p->id);
  }
  bool changed = renameTabs(layout, from.c_str(), to.c_str());
  for (uint32_t id : showing) {
    const LayoutPane* p = layout.findPane(id);
    // A pane may have gone or been left without tabs by now. Otherwise showTab adapts its kind to
    // the tab it fell back to.
    if (p && p->tabCount > 0) showTab(id, p->selectedTab);
  }
  // The layouts remembered for the workspaces are changed too, or the old name would return with
  // them.
  for (unsigned s = 0; s < kWorkspaceSlots; ++s)
    if (workspaceLayouts.rememberedSet[s]) changed |= renameTabs(workspaceLayouts.remembered[s], from.c_str(), to.c_str());
  followRename(from.c_str(), to.c_str());
  return changed;
}

// Works through the registry's changes from journalPosition up to the end, so each is handled
// once. Any change posts one event; only renames and removals touch the tabs.
void Chrome::syncJournal() {
  if (!session) return;
  game::AssetRegistry* assets = session->assets();
  uint64_t first = assets->droppedCount();
  uint64_t end = assets->changeCount();
  // Entries below first are dropped from the journal. With 100 dropped, a position of 90 moves up
  // to 100, and entry 100 is then read at index 100 - 100 = 0.
  if (journalPosition < first) journalPosition = first;
  bool renamed = false;
  for (uint64_t n = journalPosition; n < end; ++n) {
    const game::AssetChange& c = assets->journal()[size_t(n - first)];
    if (c.kind != game::kRemoveFile && c.kind != game::kRenameFile) continue;
    renamed |= renameDocument(c.name, c.kind == game::kRenameFile ? c.newName : std::string());
  }
  bool moved = journalPosition != end;
  journalPosition = end;
  if (!moved) return;
  postEvent(KLU_CHROME_FILES_CHANGED, 0, 0, nullptr, nullptr);
  if (renamed) layoutChanged(true);
}

}  // namespace klu
