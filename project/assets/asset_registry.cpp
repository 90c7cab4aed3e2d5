// The registry's entries and the application of change lists: checks, the
// all-or-nothing rule, the journal and the assets list in the settings.
#include "project/assets/asset_registry.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <unordered_set>
#include <utility>

#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "project/settings/settings_change.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"

namespace klu::game {
namespace {

// Its leading dot fails isValidFileName, so applyChange makes an exception for this name when
// adding.
constexpr const char* kCreditsFile = ".credits.json";

// Orders by bytes. Each binary search in entries_ needs the entries sorted this way.
bool nameLess(const AssetEntry& entry, const std::string& name) { return entry.name < name; }

std::string textOf(const std::vector<uint8_t>* bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Replaced content and settings changes leave ids and names alone, so they don't call for a new
// assets list.
bool changesFileList(const AssetChangeList& changes) {
  return std::any_of(changes.begin(), changes.end(), [](const AssetChange& c) {
    return c.kind == kAddFile || c.kind == kRemoveFile || c.kind == kRenameFile;
  });
}

}  // namespace

uint64_t seedAssetIds(int32_t sessionNumber) {
  uint64_t seed = 0;
  try {
    std::random_device device;
    // Two 32-bit draws fill the upper and lower halves of the seed.
    seed = (uint64_t(device()) << 32) ^ uint64_t(device());
  } catch (...) {
    // Without a random source, the clock at least keeps sessions apart.
    seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) * 0x9e3779b97f4a7c15ull;
  }
  // The number passes through uint32_t so that a negative one isn't sign-extended: -1 sets just
  // the upper 32 bits.
  return 0x9e3779b97f4a7c15ull ^ seed ^ (uint64_t(uint32_t(sessionNumber)) << 32);
}

AssetRegistry::AssetRegistry(Session* session)
    : session_(session), uuidState_(seedAssetIds(session ? session->sessionNumber() : 0)) {}

// Starts over for another session. The entries must be cleared before the refresh, or a file with
// the same path in the new project would inherit the old project's id. The given settings text
// serves as the source of ids while the session has no settings file.
void AssetRegistry::load(Session* session, const char* settingsText, size_t size) {
  session_ = session;
  entries_.clear();
  clearHistory();
  settingsText_.assign(settingsText ? settingsText : "", settingsText ? size : 0);
  // Zero makes refresh rebuild the entries for a session at any other revision.
  revisionSeen_ = 0;
  refresh();
}

// Labels sit at the same index as their groups, so the two are cleared together.
void AssetRegistry::clearHistory() {
  undoGroups_.clear();
  redoGroups_.clear();
  undoLabels_.clear();
  redoLabels_.clear();
}

// The session's current settings are what the list is read from, so a
// settings file put from outside (a package opened into the session) brings
// its ids with it.
void AssetRegistry::readListedIds() {
  if (session_) {
    if (const std::vector<uint8_t>* bytes = session_->fileBytes(kSettingsFileName)) settingsText_ = textOf(bytes);
  }
  // Refreshes are frequent, so the list is parsed again only when the text differs from the last
  // one read.
  if (listedRead_ && listedText_ == settingsText_) return;
  listedRead_ = true;
  listedText_ = settingsText_;
  listedIds_.clear();
  JsonValue root;
  // The ids were cleared above, so unreadable text leaves none listed, and refresh falls back to
  // earlier or derived ids.
  if (!parseJsonWhole(listedText_.data(), listedText_.size(), root)) return;
  const JsonValue* list = jsonMember(root, "assets");
  if (!list || list->type != JsonValue::kArray) return;
  for (const JsonValue& item : list->items) {
    if (item.type != JsonValue::kObject) continue;
    const std::string id = jsonString(item, "id", "");
    if (!id.empty()) listedIds_[jsonString(item, "name", "")] = id;
  }
}

// Rebuilds the entries when the session's revision has moved, and costs one comparison otherwise.
// A path keeps the id it had before, else takes the one listed in the settings, else one derived
// from its name. Pointers from findById and findByName don't survive a rebuild.
void AssetRegistry::refresh() {
  if (!session_ || session_->revision() == revisionSeen_) return;
  revisionSeen_ = session_->revision();
  std::vector<AssetEntry> previous = std::move(entries_);
  entries_.clear();
  readListedIds();
  std::unordered_set<std::string> given;
  // The entries take the order of these paths, so findByName works only if they arrive sorted by
  // name.
  for (const std::string& path : session_->filePaths()) {
    if (path.empty() || path.find('/') != std::string::npos || path == kSettingsFileName) continue;
    std::string id;
    auto known = std::lower_bound(previous.begin(), previous.end(), path, nameLess);
    if (known != previous.end() && known->name == path) {
      id = known->id;
    } else if (auto listed = listedIds_.find(path); listed != listedIds_.end()) {
      id = listed->second;
    }
    // If the settings list the same id for "a.png" and "b.png", the first path keeps it and the
    // second gets its derived id.
    if (!id.empty() && given.count(id)) id.clear();
    if (id.empty()) id = assetIdForPath(path);
    given.insert(id);
    entries_.push_back({std::move(id), path});
  }
}

// The entries are sorted by name, so finding an id takes a full scan.
AssetEntry* AssetRegistry::findById(const std::string& id) {
  for (AssetEntry& e : entries_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

AssetEntry* AssetRegistry::findByName(const std::string& name) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), name, nameLess);
  return it != entries_.end() && it->name == name ? &*it : nullptr;
}

void AssetRegistry::insertSorted(AssetEntry entry) {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), entry.name, nameLess);
  entries_.insert(at, std::move(entry));
}

// The id must be present, because erasing at end() is undefined. Both uses in applyChange have
// looked the entry up first.
void AssetRegistry::eraseEntry(const std::string& id) {
  entries_.erase(std::find_if(entries_.begin(), entries_.end(), [&](const AssetEntry& e) { return e.id == id; }));
}

// Works on a parsed copy and writes the file as its last step, so a change that doesn't parse,
// read or apply leaves the settings as they were.
bool AssetRegistry::applySettingsChange(const AssetChange& change) {
  SettingsChange settingsChange;
  if (!SettingsChange::parse(std::string(change.bytes.begin(), change.bytes.end()), settingsChange)) return false;
  ProjectSettings settings;
  const std::vector<uint8_t>* file = session_->fileBytes(kSettingsFileName);
  // A file that is there but does not read is never written over.
  if (!settings.read(file ? reinterpret_cast<const char*>(file->data()) : nullptr,
                     file ? uint32_t(file->size()) : 0) &&
      file && !file->empty())
    return false;
  if (!settings.apply(settingsChange)) return false;
  const std::string text = settings.write();
  session_->putText(kSettingsFileName, text);
  return true;
}

// Applies one change. Each case finishes its checks before its first write, so false leaves the
// files and entries as they were, and applyChanges has only the earlier changes of the list to
// take back.
bool AssetRegistry::applyChange(const AssetChange& c) {
  if (!session_) return false;
  refresh();
  bool applied = false;
  switch (c.kind) {
    case kAddFile:
      // The id and the name must both be new, also when case is ignored. Asking the session as
      // well as the entries covers files that have no entry, such as the settings file.
      if ((!isValidFileName(c.name) && c.name != kCreditsFile) || findById(c.id) || findByName(c.name) ||
          session_->fileBytes(c.name) || clashesByCase(c.name, std::string()))
        return false;
      session_->putFile(c.name, c.bytes);
      insertSorted({c.id, c.name});
      applied = true;
      break;
    case kRemoveFile: {
      const AssetEntry* entry = findById(c.id);
      if (!entry || entry->name != c.name) return false;
      // Putting null bytes removes the file.
      session_->putFile(c.name, nullptr, 0);
      eraseEntry(c.id);
      applied = true;
      break;
    }
    case kRenameFile: {
      const AssetEntry* entry = findById(c.id);
      if (!entry || entry->name != c.name || !isValidFileName(c.newName) || findByName(c.newName) ||
          session_->fileBytes(c.newName) || clashesByCase(c.newName, c.name))
        return false;
      const std::vector<uint8_t>* old = session_->fileBytes(c.name);
      // Copied before the removal below, after which old may point at nothing.
      const std::vector<uint8_t> bytes = old ? *old : std::vector<uint8_t>();
      // The old path goes first: a rename that changes only the case of
      // letters would otherwise clash with itself.
      session_->putFile(c.name, nullptr, 0);
      session_->putFile(c.newName, bytes);
      eraseEntry(c.id);
      insertSorted({c.id, c.newName});
      applied = true;
      break;
    }
    case kReplaceFile: {
      const AssetEntry* entry = findById(c.id);
      const std::vector<uint8_t>* current = session_->fileBytes(c.name);
      // The current content must be exactly what the change expects to take away, so a change made
      // against older content can't write over newer work.
      if (!entry || entry->name != c.name || !current || *current != c.oldBytes) return false;
      session_->putFile(c.name, c.bytes);
      applied = true;
      break;
    }
    case kSettingsChange:
      applied = applySettingsChange(c);
      break;
    default:
      return false;
  }
  // The entries were updated by hand above, so the new revision is marked as seen and the next
  // refresh doesn't rebuild them.
  if (applied) revisionSeen_ = session_->revision();
  return applied;
}

// A failed list is taken back from a copy of every file it touched, not by
// inverses alone: an inverse that could not apply would otherwise leave part
// of the list in place.
bool AssetRegistry::applyChanges(AssetChangeList& changes, bool record) {
  if (!session_) return false;
  refresh();
  // No value means that the file was not there, which taking back must restore by removing it.
  std::map<std::string, std::optional<std::vector<uint8_t>>> before;
  auto keep = [&](const std::string& path) {
    // Each path is copied once, before the first change runs, however often the list names it.
    if (path.empty() || before.count(path)) return;
    const std::vector<uint8_t>* bytes = session_->fileBytes(path);
    before.emplace(path, bytes ? std::optional<std::vector<uint8_t>>(*bytes) : std::nullopt);
  };
  for (const AssetChange& c : changes) {
    // A settings change always writes the settings file, whatever its name field holds.
    keep(c.kind == kSettingsChange ? std::string(kSettingsFileName) : c.name);
    if (c.kind == kRenameFile) keep(c.newName);
  }
  const std::vector<AssetEntry> entriesBefore = entries_;
  for (const AssetChange& c : changes) {
    if (applyChange(c)) continue;
    // If "a.png" was renamed to "b.png" and a later change fails, "a.png" gets its bytes back and
    // "b.png", which had none, is removed.
    for (const auto& [path, bytes] : before) {
      if (bytes) {
        session_->putFile(path, *bytes);
      } else {
        session_->putFile(path, nullptr, 0);
      }
    }
    // The old entries match the restored files again, so the revision reached by restoring them
    // counts as seen.
    entries_ = entriesBefore;
    revisionSeen_ = session_->revision();
    return false;
  }
  if (record) {
    // Recording waits until the whole list has applied, so the journal holds no change that was
    // taken back and the assets list is written from the final entries.
    journalChanges(changes);
    writeAssetsList(changes);
  }
  return true;
}

void AssetRegistry::journalChanges(const AssetChangeList& changes) {
  for (const AssetChange& c : changes) {
    AssetChange entry;
    entry.kind = c.kind;
    entry.id = c.id;
    entry.name = c.name;
    entry.newName = c.newName;
    // File contents stay out of the journal; for a settings change the text is the change itself,
    // so it is kept.
    if (c.kind == kSettingsChange) entry.bytes = c.bytes;
    journal_.push_back(std::move(entry));
  }
  if (journal_.size() > kJournalLimit) {
    // The oldest entries go first. With 3 over the limit, 3 are erased and dropped_ grows by 3, so
    // the sum of dropped_ and the journal's size is unaffected by the trim.
    const size_t drop = journal_.size() - kJournalLimit;
    journal_.erase(journal_.begin(), journal_.begin() + std::ptrdiff_t(drop));
    dropped_ += drop;
  }
}

// Writes the ids and names of all entries into the settings, so that a later load gives files the
// same ids. This write is not part of the undo group: undo and redo pass through here themselves
// and write the list anew.
void AssetRegistry::writeAssetsList(const AssetChangeList& changes) {
  if (!session_ || !changesFileList(changes)) return;
  const std::vector<uint8_t>* file = session_->fileBytes(kSettingsFileName);
  ProjectSettings settings;
  // Settings that can't be read are left alone here too. The file changes stand, and just the list
  // goes unwritten.
  if (!settings.read(file ? reinterpret_cast<const char*>(file->data()) : nullptr,
                     file ? uint32_t(file->size()) : 0) &&
      file && !file->empty())
    return;
  JsonValue list;
  list.type = JsonValue::kArray;
  for (const AssetEntry& e : entries_) {
    JsonValue item = JsonValue::makeObject();
    item["id"] = JsonValue(e.id);
    item["name"] = JsonValue(e.name);
    list.items.push_back(std::move(item));
  }
  // An equal list is not written, which keeps the session's revision from moving for nothing.
  if (const JsonValue* current = jsonMember(settings.json, "assets"); current && toJsonText(*current) == toJsonText(list))
    return;
  settings.json["assets"] = std::move(list);
  const std::string text = settings.write();
  session_->putText(kSettingsFileName, text);
  // The list came from the entries, so the text and revision are noted as seen and no rebuild
  // follows.
  settingsText_ = text;
  revisionSeen_ = session_->revision();
}

void AssetRegistry::pushUndo(AssetChangeList group, std::string label) {
  if (group.empty()) return;
  // At the limit the oldest group makes room, and its label goes with it to keep the indexes in
  // step.
  if (undoGroups_.size() >= undoLimit_) {
    undoGroups_.erase(undoGroups_.begin());
    if (!undoLabels_.empty()) undoLabels_.erase(undoLabels_.begin());
  }
  undoGroups_.push_back(std::move(group));
  undoLabels_.push_back(std::move(label));
  // The redo groups were built on the state before this edit, so they no longer fit.
  redoGroups_.clear();
  redoLabels_.clear();
}

// The usual way in for an edit: applies the list, records it and makes it one undo group. An empty
// list or one that fails gives false and leaves the undo and redo groups alone.
bool AssetRegistry::commit(AssetChangeList changes, const std::string& label) {
  if (!session_ || changes.empty()) return false;
  refresh();
  if (!applyChanges(changes, true)) return false;
  pushUndo(std::move(changes), label);
  return true;
}

// For changes whose effect is already in the session: they are journalled and can be undone, but
// not applied again. The entries must already show them, because the assets list is written from
// the entries without a refresh.
void AssetRegistry::recordApplied(AssetChangeList changes) {
  if (changes.empty()) return;
  journalChanges(changes);
  writeAssetsList(changes);
  pushUndo(std::move(changes), std::string());
}

void AssetRegistry::mergeUndoGroups(size_t first) {
  // At least two groups are needed from first on. The second test catches a huge first, where
  // first + 2 wraps: the largest size_t plus 2 is 1, which would pass the first test.
  if (undoGroups_.size() < first + 2 || first > undoGroups_.size()) return;
  AssetChangeList merged;
  for (size_t i = first; i < undoGroups_.size(); ++i) {
    // Oldest changes come first, so undo, which walks the list backwards, still takes back the
    // newest one first.
    for (AssetChange& c : undoGroups_[i]) merged.push_back(std::move(c));
  }
  // The merged group goes by the label of its earliest part.
  std::string label = first < undoLabels_.size() ? undoLabels_[first] : std::string();
  undoGroups_.resize(first);
  if (undoLabels_.size() > first) undoLabels_.resize(first);
  undoGroups_.push_back(std::move(merged));
  undoLabels_.push_back(std::move(label));
}

namespace {

// Takes the newest group and its label (empty when the labels ran short).
void popGroup(std::vector<AssetChangeList>& groups, std::vector<std::string>& labels, AssetChangeList& group,
              std::string& label) {
  group = std::move(groups.back());
  groups.pop_back();
  if (labels.empty()) return;
  label = std::move(labels.back());
  labels.pop_back();
}

}  // namespace

// Applies the inverses of the newest group as a recorded list of their own, so the journal shows
// the undo as further changes. On success the original group, not the inverses, moves to the redo
// list.
bool AssetRegistry::undo() {
  refresh();
  if (undoGroups_.empty()) return false;
  AssetChangeList group;
  std::string label;
  popGroup(undoGroups_, undoLabels_, group, label);
  AssetChangeList inverses;
  inverses.reserve(group.size());
  // Last change first: a file that was added and then renamed must get its old name back before
  // the add can be taken back.
  for (auto it = group.rbegin(); it != group.rend(); ++it) inverses.push_back(it->inverted());
  if (!applyChanges(inverses, true)) return false;
  redoGroups_.push_back(std::move(group));
  redoLabels_.push_back(std::move(label));
  return true;
}

// Applies the group again in its original order. Its adds carry their ids and bytes, so the files
// return under the ids they had.
bool AssetRegistry::redo() {
  refresh();
  if (redoGroups_.empty()) return false;
  AssetChangeList group;
  std::string label;
  popGroup(redoGroups_, redoLabels_, group, label);
  if (!applyChanges(group, true)) return false;
  // Put back directly, because pushUndo would clear the redo groups still waiting.
  undoGroups_.push_back(std::move(group));
  undoLabels_.push_back(std::move(label));
  return true;
}

}  // namespace klu::game
