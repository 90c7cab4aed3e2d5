/*
 * Turns a session's files into the flat list of rows the files pane shows, with section headers
 * and file rows in display order. buildFilesTree first reads packs and mechanics from the
 * settings, then adds the Read Me, scripts, mechanics, assets and one section per pack folder.
 * Builder appends the rows and says whether a section is expanded; a collapsed one keeps its
 * header but gets no file rows. noteArt and noteCredits then add details to asset rows, in that
 * order, because the second respects the placeholder mark set by the first.
 */
#include "ui/files/files_rows.h"

#include <algorithm>
#include <cstring>

#include "project/art/art_settings.h"
#include "project/assets/asset_names.h"
#include "project/assets/asset_registry.h"
#include "project/credits/credits.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"
#include "support/l10n/l10n.h"
#include "ui/files/files_texts.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

using files::tr;

namespace {


char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// A missing member and one of another type both give an empty string, so callers need a single
// test for either.
std::string stringMember(const JsonValue& object, const char* key) {
  const JsonValue* v = jsonMember(object, key);
  return v && v->type == JsonValue::kString ? v->text : std::string();
}

// A mechanic as the settings record it. module is the file name without ".py", and hook holds a
// translated word ready for display, or nothing.
struct Mechanic {
  std::string id, module, version, hook;
};

// Appends to the tree it refers to, so the order of the calls is the order on screen.
struct Builder {
  FilesTree& tree;
  const std::vector<std::string>& collapsed;

  bool addSection(const std::string& key, const std::string& title) {
    FilesRow row;
    row.kind = 1;
    // A header takes the next section number and the file rows after it inherit that number. With
    // a Read Me row in section 0 Scripts becomes 1; without one Scripts is 0.
    row.section = tree.rows.empty() ? 0 : tree.rows.back().section + 1;
    row.key = key;
    row.label = title;
    tree.rows.push_back(std::move(row));
    // True means expanded: the key is absent from the collapsed list. The header has been added in
    // either case.
    return std::find(collapsed.begin(), collapsed.end(), key) == collapsed.end();
  }

  // The returned reference points into tree.rows and holds only until the next row is added, so a
  // row must be completed first.
  FilesRow& addFileRow(const std::string& path, const std::string& label) {
    FilesRow row;
    row.section = tree.rows.empty() ? 0 : tree.rows.back().section;
    row.key = path;
    row.label = label;
    row.icon = fileIconOf(path.c_str());
    tree.rows.push_back(std::move(row));
    return tree.rows.back();
  }
};

// A made picture's state, and the mark of one still as the art made it in
// the placeholders style.
void noteArt(FilesRow& row, const art::ArtSettings& art, const std::vector<uint8_t>* bytes) {
  // Without art, or for a picture not made by it, the row gets no placeholder mark or detail.
  if (!art.hasArt) return;
  row.artState = uint8_t(art.fileState(row.key, bytes));
  if (row.artState == art::kNotMade) return;
  row.placeholder = art.isUntouchedPlaceholder(row.key, bytes);
  if (row.placeholder) row.detail = tr("Placeholder");
}

// A file's credit entry: whether it has one, the pack it came from and
// whether it changed since it arrived.
void noteCredits(FilesRow& row, const Credits& credits, game::AssetRegistry* assets,
                 const std::vector<uint8_t>* bytes) {
  // Credits are looked up by asset id, so the name must first be resolved through the registry.
  const game::AssetEntry* asset = assets ? assets->findByName(row.key) : nullptr;
  const CreditEntry* entry = asset ? credits.find(asset->id) : nullptr;
  // An entry with neither an origin nor contents counts as no credits.
  if (!entry || (!entry->hasFrom && entry->contains.empty())) return;
  row.hasCredits = true;
  if (!entry->hasFrom) return;
  row.packId = entry->from.id;
  row.changed = entry->isEdited(bytes);
  // The pack id and changed flag are already set, but the detail text stays "Placeholder".
  if (row.placeholder) return;
  const packs::Pack* pack = packs::findPack(entry->from.id);
  // Prefers the registered pack's title, then the title stored in the credit entry, then the bare
  // id. A changed file from a pack titled Forest reads "Forest · Changed" in English.
  row.detail = pack                       ? pack->title
               : !entry->from.title.empty() ? entry->from.title
                                            : entry->from.id;
  if (row.changed) row.detail += std::string(" \xC2\xB7 ") + tr("Changed");
}

}  // namespace

// Recognises "readme.md" as English and "readme.de.md" as German if "de" is a listed language. The
// word and the ending ignore case, but the code must match exactly. language may be null and is
// written only when the result is true.
bool readMeLanguage(const char* name, std::string* language) {
  if (!name || std::strchr(name, '/')) return false;
  size_t n = std::strlen(name);
  // Nine is the length of "readme.md"; anything shorter would make the fixed indexes below run
  // outside the name.
  if (n < 9) return false;
  static const char kWord[] = "readme.";
  for (size_t i = 0; i < 7; ++i)
    if (lowerAscii(name[i]) != kWord[i]) return false;
  if (lowerAscii(name[n - 2]) != 'm' || lowerAscii(name[n - 1]) != 'd') return false;
  if (n == 9) {
    if (language) *language = "en";
    return true;
  }
  if (name[n - 3] != '.') return false;
  // The code lies between the 7 characters of "readme." and the 3 of ".md". For "readme.de.md", n
  // is 12, so 2 characters are taken from position 7. Here n is at least 10, so the length cannot
  // wrap.
  std::string code(name + 7, n - 10);
  for (const L10nLanguage& l : kL10nLanguages)
    if (code == l.code) {
      if (language) *language = code;
      return true;
    }
  return false;
}

uint8_t fileIconOf(const char* path) {
  std::string kind = assetKindOf(path);
  if (kind == "image") return 3;
  if (kind == "tilemap") return 15;
  if (kind == "audio" || kind == "sounds") return 34;
  if (kind == "font") return 27;
  // Scripts and every kind not named above share this icon.
  return 26;
}

// Rebuilds the tree from nothing, so rows from an earlier call never remain and a null session
// leaves it empty.
void buildFilesTree(game::Session* session, const std::vector<std::string>& collapsed, FilesTree& tree) {
  tree.rows.clear();
  tree.readMes.clear();
  if (!session) return;
  Builder b{tree, collapsed};
  const game::FileMap& files = session->files();

  // The settings' packs and mechanics.
  std::vector<std::pair<std::string, std::string>> packs;
  std::vector<Mechanic> mechanics;
  std::vector<std::string> mechanicFiles;
  // Missing or unreadable settings leave the lists empty; the sections are then built from the
  // files alone.
  if (const std::vector<uint8_t>* settings = session->fileBytes("settings.keltoproj")) {
    JsonValue root;
    if (parseJson(reinterpret_cast<const char*>(settings->data()), settings->size(), root) &&
        root.type == JsonValue::kObject) {
      if (const JsonValue* list = jsonMember(root, "packs"); list && list->type == JsonValue::kArray)
        for (const JsonValue& p : list->items) {
          std::string id = stringMember(p, "id");
          // A pack needs an id, while a missing title falls back to it. The order in the settings
          // becomes the order of the pack sections.
          if (id.empty()) continue;
          std::string title = stringMember(p, "title");
          packs.push_back({id, title.empty() ? id : title});
        }
      if (const JsonValue* list = jsonMember(root, "mechanics"); list && list->type == JsonValue::kArray)
        for (const JsonValue& m : list->items) {
          Mechanic record{stringMember(m, "id"), stringMember(m, "module"), stringMember(m, "version"), ""};
          if (record.id.empty() || record.module.empty()) continue;
          if (const JsonValue* hooks = jsonMember(m, "hooks")) {
            std::string update = stringMember(*hooks, "update");
            if (update == "late") record.hook = tr("after");
            else if (update == "early") record.hook = tr("before");
          }
          // The file name is noted before record is moved from. Scripts and Assets use this list
          // to leave out files that belong to a mechanic.
          mechanicFiles.push_back(record.module + ".py");
          mechanics.push_back(std::move(record));
        }
    }
  }
  auto isMechanicFile = [&](const std::string& path) {
    return std::find(mechanicFiles.begin(), mechanicFiles.end(), path) != mechanicFiles.end();
  };

  // The Read Me: the one of the UI language, else English, else the first.
  for (const L10nLanguage& l : kL10nLanguages)
    for (const auto& [path, bytes] : files) {
      // Languages form the outer loop, so readMes follows the order of kL10nLanguages rather than
      // that of the file names. The language menu numbers its commands by this order.
      std::string language;
      if (!isSupportFile(path) && readMeLanguage(path.c_str(), &language) && language == l.code)
        tree.readMes.push_back(path);
    }
  if (!tree.readMes.empty()) {
    std::string chosen;
    for (const char* wanted : {l10n_language_code(), "en"}) {
      for (const std::string& path : tree.readMes) {
        std::string language;
        readMeLanguage(path.c_str(), &language);
        if (language == wanted) {
          chosen = path;
          break;
        }
      }
      if (!chosen.empty()) break;
    }
    if (chosen.empty()) chosen = tree.readMes.front();
    // One row stands for the Read Me in all its languages; the others are reached through readMes.
    FilesRow& row = b.addFileRow(chosen, tr("Read Me"));
    row.icon = 27;
    row.readMe = true;
    row.section = 0;
  }

  auto topLevel = [](const std::string& path) { return path.find('/') == std::string::npos; };
  if (b.addSection("scripts", tr("Scripts")))
    for (const auto& [path, bytes] : files)
      if (topLevel(path) && !isSupportFile(path) && std::strcmp(assetKindOf(path.c_str()), "script") == 0 &&
          !isMechanicFile(path) && !readMeLanguage(path.c_str(), nullptr))
        b.addFileRow(path, path);

  if (!mechanics.empty() && b.addSection("mechanics", tr("Mechanics")))
    for (const Mechanic& m : mechanics) {
      std::string path = m.module + ".py";
      // A mechanic whose file is absent gets no row, although the section header is already there.
      // The detail joins version and hook, as in "1.2 · after".
      if (!files.count(path)) continue;
      FilesRow& row = b.addFileRow(path, path);
      row.mechanicId = m.id;
      row.detail = m.hook.empty() ? m.version : m.version + " \xC2\xB7 " + m.hook;
    }

  const Credits credits = Credits::load(*session);
  game::AssetRegistry* assets = session->assets();
  // The registry is refreshed before noteCredits looks up assets by file name.
  if (assets) assets->refresh();
  art::ArtSettings art;
  session->artSettings(art);
  if (b.addSection("assets", tr("Assets")))
    for (const auto& [path, bytes] : files)
      if (topLevel(path) && !isSupportFile(path) && std::strcmp(assetKindOf(path.c_str()), "script") != 0 &&
          !isMechanicFile(path)) {
        FilesRow& row = b.addFileRow(path, path);
        noteArt(row, art, &bytes);
        noteCredits(row, credits, assets, &bytes);
      }

  // Pack sections: the settings' packs, then every other first folder name.
  for (const auto& [path, bytes] : files) {
    size_t slash = path.find('/');
    // Skips top-level files, paths with an empty first folder and paths that begin with a dot.
    if (slash == std::string::npos || slash == 0 || path[0] == '.') continue;
    std::string name = path.substr(0, slash);
    bool known = false;
    for (const auto& p : packs) known = known || p.first == name;
    // A folder added here is found by the next file inside it, so each folder gives one section,
    // titled with its own name.
    if (!known) packs.push_back({name, name});
  }
  for (const auto& [id, title] : packs) {
    std::string prefix = id + "/";
    std::vector<std::string> inside;
    // The map is ordered by path, so all files under the prefix sit together and the walk can stop
    // at the first mismatch. The slash in the prefix keeps "forest/" from matching
    // "forest2/oak.png".
    for (auto it = files.lower_bound(prefix); it != files.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
      if (!isSupportFile(it->first)) inside.push_back(it->first);
    // Collecting the visible files first avoids a header for a pack that has none to show.
    if (inside.empty()) continue;
    if (!b.addSection("pack:" + id, title)) continue;
    for (const std::string& path : inside) {
      std::string packId;
      // The key keeps the full path while the label drops the folder: "forest/trees/oak.png" is
      // shown as "trees/oak.png".
      FilesRow& row = b.addFileRow(path, path.substr(prefix.size()));
      // packId stays empty when the session does not take the path as a pack's, which disables the
      // pack commands in the context menu.
      if (session->splitPackPath(path, &packId, nullptr)) row.packId = packId;
    }
  }
}

}  // namespace klu
