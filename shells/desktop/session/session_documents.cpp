// Giving each pane view its document from the project files, and writing
// what the editors changed back into them. Records of what each view was
// given keep an unchanged pane from being read or touched again.
#include "shells/desktop/session/session_documents.h"

#include <set>

#include "project/settings/project_settings.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/c_interface/workspace/klu_chrome.h"

namespace klshell {
namespace {

constexpr const char kFontEnding[] = ".font.json";
constexpr size_t kFontEndingLength = sizeof(kFontEnding) - 1;

bool endsWith(const std::string& text, const char* ending) {
  const size_t n = std::char_traits<char>::length(ending);
  return text.size() >= n && text.compare(text.size() - n, n, ending) == 0;
}

bool isTopLevelScript(const std::string& path) {
  return path.size() > 2 && endsWith(path, ".py") && path.find('/') == std::string::npos;
}

// The lower-case extension after the last '.', when it lies after the last '/'.
std::string extensionOf(const std::string& path) {
  const size_t dot = path.rfind('.'), slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return ext;
}

bool isTextExtension(const std::string& ext) { return ext == "json" || ext == "txt" || ext == "py" || ext == "md"; }

std::string fontBase(const std::string& path) {
  return path.size() < kFontEndingLength ? path : path.substr(0, path.size() - kFontEndingLength);
}

// Whether the pane's document reads the file besides its own: a picture's
// metadata, a font's atlas and source.
bool readsCompanion(int viewKind, const std::string& document, const std::string& file) {
  if (viewKind == kSpriteView) return file == stripExtension(document) + ".meta.json";
  if (viewKind != kFontView) return false;
  const std::string base = fontBase(document);
  return file == base + ".font.png" || file == base + ".ttf" || file == base + ".otf";
}

// The tileset picture a map's editor shows with the map.
std::string tilesetOf(const ProjectSession& session, KLUView* view) {
  const std::string image = session.views->tilemapImage(view);
  if (image.empty()) return {};
  const std::string tileset = session.resolveFilePath(image);
  return endsWith(tileset, ".py") ? image + ".png" : tileset;
}

// One fingerprint of every file a picture, map or font editor shows: when
// the project's bytes no longer match it, the editor is given them again.
std::string documentStamp(const ProjectSession& session, int viewKind, KLUView* view, const std::string& path) {
  std::vector<std::string> files = {path};
  if (viewKind == kSpriteView) files.push_back(stripExtension(path) + ".meta.json");
  if (viewKind == kTilemapView) files.push_back(tilesetOf(session, view));
  if (viewKind == kFontView)
    for (const char* ending : {".font.png", ".ttf", ".otf"}) files.push_back(fontBase(path) + ending);
  uint64_t stamp = klu::kFnv1aOffsetBasis;
  std::vector<uint8_t> bytes;
  for (const std::string& file : files) {
    const bool found = session.readFileBytes(file, bytes);
    stamp = klu::fnv1a64(file + (found ? "+" : "-"), stamp);
    if (found) stamp = klu::fnv1a64({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, stamp);
  }
  return std::to_string(stamp);
}

}  // namespace

bool ProjectSession::showsItsFiles(const PaneInfo& pane, const PaneDocument& record) const {
  // An editor with changes of its own not yet written keeps them: its next flush writes them.
  if (!views || views->editing(pane.view) || views->generation(pane.view) != record.counter) return true;
  return record.text == documentStamp(*this, pane.viewKind, pane.view, record.path);
}

void ProjectSession::stampDocument(const PaneInfo& pane, PaneDocument& record) const {
  record.text = documentStamp(*this, pane.viewKind, pane.view, record.path);
}

std::string ProjectSession::resolveFilePath(const std::string& tabName) const {
  if (tabName.empty()) return {};
  const std::vector<std::string> names = fileNames();
  const std::set<std::string> all(names.begin(), names.end());
  if (all.count(tabName)) return tabName;
  if (all.count(tabName + ".py")) return tabName + ".py";
  for (const std::string& path : all)
    if (stripExtension(path) == tabName) return path;
  return tabName + ".py";
}

std::map<int, std::string> ProjectSession::layoutTabs() {
  std::map<int, std::string> tabs;
  if (views && views->listTabs(tabs)) return tabs;
  KLULayout* layout = klu_chrome_layout(workspace);
  for (int i = 0, n = klu_layout_pane_count(layout); i < n; ++i) {
    KLUPaneInfo pane{};
    if (!klu_layout_pane(layout, i, &pane)) continue;
    tabs[pane.id] = pane.tabCount > 0 ? klu_layout_tab(layout, i, pane.currentTab) : "";
  }
  return tabs;
}

void ProjectSession::loadAssets(bool full) {
  const std::map<int, std::string> tabs = layoutTabs();
  std::set<int> seen;
  panes();
  const std::vector<std::string> names = fileNames();
  for (const PaneInfo& pane : paneList) {
    seen.insert(pane.paneId);
    auto tabAt = tabs.find(pane.paneId);
    const std::string tab = tabAt == tabs.end() ? std::string() : tabAt->second;
    PaneDocument* current = recordOf(pane);
    if (pane.paneKind == kPreviewPaneKind) klu_chrome_set_pane_note(workspace, pane.paneId, sceneSizeText.c_str());
    if (loadSoundPane(pane, tab, current)) continue;
    if (!views) continue;
    KLUView* view = pane.view;
    switch (pane.viewKind) {
      case kCodeView: {
        const std::string path = tab.empty() ? mainScript : resolveFilePath(tab);
        // A pane that shows its file keeps its text, caret and history: what the
        // person typed since is theirs. A clean pane follows its changed file.
        if (current && current->path == path &&
            (!full || views->codeText(view) != current->text || readFileText(path) == current->text))
          break;
        bool found = false;
        std::string text = isTextExtension(extensionOf(path)) ? readFileText(path, &found) : std::string();
        if (text.empty() || text != views->codeText(view)) showScriptInView(view, path, text);
        views->setCodeModule(view, moduleName(path));
        for (const std::string& other : names)
          if (isTopLevelScript(other) && other != path) views->setModuleSource(view, moduleName(other), readFileText(other));
        views->setSettingsText(view, readFileText(klu::kSettingsFileName));
        documents[pane.paneId] = {view, path, views->codeText(view), 0, false};
        break;
      }
      case kSpriteView:
      case kTilemapView: {
        const std::string path = resolveFilePath(tab);
        if (current && current->path == path && showsItsFiles(pane, *current)) break;
        if (pane.viewKind == kTilemapView &&
            (!endsWith(path, ".tilemap") || std::find(names.begin(), names.end(), path) == names.end())) {
          // No map of the project in the pane: nothing painted there could be kept.
          views->showNoTilemap(view);
          documents[pane.paneId] = {view, path, {}, views->generation(view), false, false};
          stampDocument(pane, documents[pane.paneId]);
          break;
        }
        if (path.empty()) break;
        views->setDocumentName(view, fileStem(path));
        bool unreadable = false;
        if (pane.viewKind == kSpriteView) {
          std::vector<uint8_t> bytes;
          readFileBytes(path, bytes);
          unreadable = !views->loadSprite(view, bytes, readFileText(stripExtension(path) + ".meta.json")) &&
                       !bytes.empty();
        } else {
          const std::string text = readFileText(path);
          unreadable = !views->loadTilemap(view, text) && !text.empty();
          const std::string tileset = tilesetOf(*this, view);
          std::vector<uint8_t> bytes;
          if (!tileset.empty() && readFileBytes(tileset, bytes)) views->setTileset(view, bytes);
        }
        documents[pane.paneId] = {view, path, {}, views->generation(view), false, unreadable};
        stampDocument(pane, documents[pane.paneId]);
        // The picture editor says so in its own banner.
        notePane(pane.paneId, unreadable && pane.viewKind != kSpriteView);
        break;
      }
      case kFontView: {
        const std::string path = resolveFilePath(tab);
        if (path.size() <= kFontEndingLength || !endsWith(path, kFontEnding)) break;
        if (current && current->path == path && showsItsFiles(pane, *current)) break;
        const std::string base = fontBase(path);
        std::vector<uint8_t> atlas, source;
        readFileBytes(base + ".font.png", atlas);
        std::string type = "ttf";
        if (!readFileBytes(base + ".ttf", source)) type = readFileBytes(base + ".otf", source) ? "otf" : "";
        views->setDocumentName(view, fileStem(base));
        const std::string json = readFileText(path);
        const bool read = views->loadFont(view, json, atlas, source, type);
        for (const std::string& other : names)
          if (endsWith(other, ".py") && other.find('/') == std::string::npos)
            views->setModuleSource(view, other, readFileText(other));
        // An atlas that did not decode the view gives back as nothing; the
        // font's description is kept too, as one document.
        const bool unreadable = (!read && !json.empty()) || (!atlas.empty() && views->fontAtlasPng(view).empty());
        documents[pane.paneId] = {view, path, {}, views->generation(view), false, unreadable};
        stampDocument(pane, documents[pane.paneId]);
        notePane(pane.paneId, unreadable);
        break;
      }
      case kGuideView:
        if (!current) documents[pane.paneId] = {view, "guide", {}, 0, false};
        break;
      default:
        documents.erase(pane.paneId);
        break;
    }
  }
  for (auto at = documents.begin(); at != documents.end();)
    at = seen.count(at->first) ? std::next(at) : documents.erase(at);
}

void ProjectSession::flushCodePane(const PaneInfo& pane) {
  PaneDocument* record = recordOf(pane);
  if (!record) return;
  record->counter = views->codeRevision(pane.view);
  std::string text = views->codeText(pane.view);
  if (text == record->text) return;
  record->text = text;
  setFile(record->path, text);
  clearDiskNotes(true);
  // Every other pane on the same script shows the new text too.
  for (const PaneInfo& other : paneList) {
    if (other.viewKind != kCodeView || other.paneId == pane.paneId) continue;
    auto at = documents.find(other.paneId);
    if (at == documents.end() || at->second.path != record->path || at->second.text == text) continue;
    views->setCodeText(other.view, text);
    at->second.text = text;
    at->second.counter = views->codeRevision(other.view);
  }
}

void ProjectSession::notePane(int paneId, bool unreadable) {
  static const char kUnreadable[] = "Unreadable file: not saved";
  klu_chrome_set_pane_note(workspace, paneId,
                           unreadable ? l10n_text(kUnreadable) : "");
}

void ProjectSession::followKeptFile(const std::string& path, const std::string& beside) {
  panes();
  bool changed = false;
  for (const PaneInfo& pane : paneList) {
    PaneDocument* record = recordOf(pane);
    if (!record) continue;
    if (record->path == path) {
      record->path = beside;
      if (pane.viewKind == kCodeView && views) views->setCodeModule(pane.view, moduleName(beside));
      changed = true;
    } else if (readsCompanion(pane.viewKind, record->path, path)) {
      documents.erase(pane.paneId);
      changed = true;
    }
  }
  klu_chrome_rename_file(workspace, path.c_str(), beside.c_str());
  // A pane whose tab does not follow (a main pane without a tab) shows the
  // other program's version from here on; the session's own is beside it.
  if (changed) loadAssets(false);
}

void ProjectSession::flushEditors() {
  flushSoundBanks();
  if (!views) {
    textChanged = false;
    return;
  }
  if (textChanged) {
    textChanged = false;
    const PaneInfo* focused = focusedPane();
    if (focused && focused->viewKind == kCodeView) flushCodePane(*focused);
  }
  // A script the core changed by itself (Find in Project's Replace All, as
  // that pane's own edit) reaches the project too, and so does its undo.
  for (const PaneInfo& pane : paneList) {
    PaneDocument* record = pane.viewKind == kCodeView ? recordOf(pane) : nullptr;
    if (record && views->codeRevision(pane.view) != record->counter) flushCodePane(pane);
  }
  for (const PaneInfo& pane : paneList) {
    if (pane.viewKind != kSpriteView && pane.viewKind != kTilemapView && pane.viewKind != kFontView) continue;
    PaneDocument* record = recordOf(pane);
    if (!record || record->unreadable || views->editing(pane.view)) continue;
    const uint32_t generation = views->generation(pane.view);
    if (generation == record->counter) continue;
    record->counter = generation;
    if (pane.viewKind == kSpriteView) {
      // A picture that gives no PNG could not be read: its metadata stays too.
      const std::vector<uint8_t> png = views->spritePng(pane.view);
      if (png.empty()) continue;
      setFile(record->path, png.data(), png.size());
      setFile(stripExtension(record->path) + ".meta.json", views->spriteMeta(pane.view));
    } else if (pane.viewKind == kTilemapView) {
      setFile(record->path, views->tilemapText(pane.view));
    } else {
      const std::string base = fontBase(record->path);
      setFile(record->path, views->fontJson(pane.view));
      const std::vector<uint8_t> atlas = views->fontAtlasPng(pane.view);
      if (!atlas.empty()) setFile(base + ".font.png", atlas.data(), atlas.size());
      std::string type;
      const std::vector<uint8_t> source = views->fontSource(pane.view, &type);
      if ((type == "ttf" || type == "otf") && !source.empty()) setFile(base + "." + type, source.data(), source.size());
    }
    stampDocument(pane, *record);
  }
  for (const PaneInfo& pane : paneList)
    if (pane.viewKind == kGuideView) syncGuideProgress(pane);
}

}  // namespace klshell
