// "Used in Code": the script lines that use the asset a pane shows, found
// once per document and project revision and kept per pane; the list menu
// of those lines, and opening a script at a chosen one.
#include <cstdio>
#include <string>

#include "project/session/session.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/chrome_text.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

// Gives the uses for the asset in the pane's current tab, or null when the pane is gone, is a Code
// or non-editor pane, or its file has no asset name. An empty list is a different answer: an asset
// that no script uses. The pointer leads into the pane's cache entry, which a later call may
// refill.
const std::vector<code::AssetUse>* Chrome::usagesForPane(unsigned index) {
  if (index >= panes.count || !session) return nullptr;
  const uint32_t id = panes[index].paneId;
  const LayoutPane* pane = layout.findPane(id);
  if (!pane || pane->kind == kPaneCode || !isEditorPaneKind(pane->kind)) return nullptr;
  const uint32_t tab = pane->documentTab();
  if (tab >= pane->tabCount) return nullptr;
  const char* path = pane->tab(tab);
  UsageCacheEntry* entry = nullptr;
  for (UsageCacheEntry& e : usageCache)
    if (e.paneId == id) entry = &e;
  if (!entry) {
    usageCache.push_back({});
    entry = &usageCache.back();
    entry->paneId = id;
  } else if (entry->path == path && entry->revision == session->revision()) {
    // Path and revision must both match, since switching tabs changes the one and editing the
    // other. An empty name is remembered as well, so a file that is no asset is not looked up
    // again at the same revision.
    return entry->name.empty() ? nullptr : &entry->uses;
  }
  bool soundBank = false;
  entry->path = path;
  entry->name = code::assetNameOfFile(path, soundBank);
  entry->revision = session->revision();
  entry->uses = entry->name.empty() ? std::vector<code::AssetUse>() : code::findAssetUses(session->files(), path);
  return entry->name.empty() ? nullptr : &entry->uses;
}

// Reads the last result without searching, so it can lag behind the project until usagesForPane
// runs again.
size_t Chrome::cachedUsageCount(uint32_t paneId) const {
  for (const UsageCacheEntry& e : usageCache)
    if (e.paneId == paneId) return e.uses.size();
  return 0;
}

bool Chrome::openUsedInCodeMenu(uint32_t pane, float x, float y, bool byKeyboard) {
  closeChromeMenu();
  closePicker();
  const int record = paneIndex(pane);
  const std::vector<code::AssetUse>* uses = record >= 0 ? usagesForPane(unsigned(record)) : nullptr;
  if (!uses || uses->empty()) return false;
  menu.rows.allocator = menu.separators.allocator = allocator;
  menu.rows.clear();
  menuPane = pane;
  // The rows carry indexes into this copy, which openAssetUse reads later, so refilling the cache
  // while the menu is open cannot shift them.
  usageCopy = *uses;
  for (size_t i = 0; i < usageCopy.size(); ++i) {
    const code::AssetUse& use = usageCopy[i];
    char place[96];
    const L10nArg args[2] = {{"file", false, use.module.c_str(), 0}, {"line", true, "", use.line + 1}};
    l10n_format(place, sizeof place, chromeText("{file}, line {line}"), args, 2);
    // The row's field cuts the text back to a whole character.
    addMenuRow(kPopupRowPlain, 0, -1, 4, int(i), (std::string(place) + "   " + use.text).c_str(), "", true, false);
  }
  menuKind = 256;
  showMenu(x, y, byKeyboard, -1, 256);
  return true;
}

bool Chrome::openAssetUse(int entry) {
  if (entry < 0 || size_t(entry) >= usageCopy.size()) return false;
  const code::AssetUse& use = usageCopy[size_t(entry)];
  char reveal[24];
  std::snprintf(reveal, sizeof reveal, "line:%d", use.line);
  return openFile((use.module + ".py").c_str(), reveal);
}

}  // namespace klu
