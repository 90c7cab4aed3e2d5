// The asset registry of a session: an id for every top-level file that
// stays with it through renames, every undoable edit applied as a list of
// AssetChange records all or nothing, the undo and redo stacks, and a
// numbered journal of applied changes that views follow by `changeCount`.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "project/assets/asset_change.h"

namespace klu::game {

class Session;

struct AssetEntry {
  std::string id;    // UUID text, upper case
  std::string name;  // a top-level path
};

inline constexpr size_t kJournalLimit = 256;
inline constexpr uint64_t kAssetUndoLimit = 100;

class AssetRegistry {
 public:
  explicit AssetRegistry(Session* session);

  // Forgets entries and history, keeps the settings text and refreshes.
  void load(Session* session, const char* settingsText, size_t size);
  // Brings the entries in line with the session's files; nothing when the
  // session's revision has not moved.
  void refresh();
  AssetEntry* findById(const std::string& id);
  AssetEntry* findByName(const std::string& name);
  const std::vector<AssetEntry>& entries() const { return entries_; }
  Session* session() const { return session_; }

  // --- Names (asset_naming.cpp) ---------------------------------------------------
  // The companion files of an asset that the project holds, in table order.
  std::vector<std::string> companionFiles(const std::string& name);
  // The first free name: the stem itself (only without a companion source),
  // then "stem 2", "stem 3" ... up to 99999, with the suffix; "" when none is.
  // The companion source's companion suffixes must be free too.
  std::string freeName(const std::string& stem, const std::string& suffix, const std::string& companionSource);
  bool isNameFree(const std::string& stem, const std::string& suffix, const std::vector<std::string>& companions);
  // "" when the asset may be renamed to the proposed stem (its suffix kept),
  // else the reason in the current language.
  const char* checkRename(const std::string& oldName, const std::string& proposedStem);
  // "" when a top-level file may take the name (in place of `except`, which
  // may be empty), else the naming rule's reason in the current language: a
  // dot at the start, / \ or :, a name Windows can't hold (CON, COM1 ...),
  // or a file of that name, or of it with its case folded, already there.
  const char* nameProblem(const std::string& name, const std::string& except);
  // True when a top-level file other than `except` has the name with ASCII
  // case folded: two such names cannot live side by side in a Windows folder.
  bool clashesByCase(const std::string& name, const std::string& except) const;

  // --- Edits of the files pane (asset_edits.cpp) -----------------------------------
  // Each treats an asset with its companions, keeps what refers to it in
  // step, and commits one undo group with an empty label.
  // Renames the asset to the proposed stem, its suffix kept.
  bool rename(const std::string& oldName, const std::string& proposedStem);
  // Tilemap things that show the sprite of that stem, directly or by kind.
  int countThingUses(const std::string& stem);
  // Renames those things; `mark` is `changeCount` right after the rename,
  // whose undo group this one joins when nothing came in between.
  bool renameThings(const std::string& oldStem, const std::string& newStem, uint64_t mark);
  // The copy's name ("hero 2.png"), "" when nothing was made.
  std::string duplicate(const std::string& name);
  bool deleteFiles(const std::vector<std::string>& names);
  bool deleteFile(const std::string& name) { return deleteFiles({name}); }

  // Checks and applies one change; no journal, no undo.
  bool applyChange(const AssetChange& change);
  // All or nothing: when a change fails, the files and entries are put back
  // as they were before the list. With `record`, journals the list.
  bool applyChanges(AssetChangeList& changes, bool record);
  // Applies and records the list as one undo group; the list is consumed.
  bool commit(AssetChangeList changes, const std::string& label);
  // Records a list the caller has already applied as one undo group.
  void recordApplied(AssetChangeList changes);
  void mergeUndoGroups(size_t first);
  // Takes back the newest group. A group that no longer applies is dropped
  // and the answer is false: an older group is never undone in its place.
  bool undo();
  bool redo();
  void clearHistory();

  uint64_t changeCount() const { return dropped_ + journal_.size(); }
  uint64_t droppedCount() const { return dropped_; }
  const std::vector<AssetChange>& journal() const { return journal_; }
  size_t undoGroupCount() const { return undoGroups_.size(); }
  size_t redoGroupCount() const { return redoGroups_.size(); }
  const std::vector<std::string>& undoLabels() const { return undoLabels_; }
  // Drawn from by whoever makes files with fresh ids (klu::makeUuid).
  uint64_t& uuidState() { return uuidState_; }
  // Remove changes with their bytes, appended by deletions, drained by the shell.
  std::vector<AssetChange> removedFiles;

 private:
  void insertSorted(AssetEntry entry);
  void eraseEntry(const std::string& id);
  void journalChanges(const AssetChangeList& changes);
  void writeAssetsList(const AssetChangeList& changes);
  void pushUndo(AssetChangeList group, std::string label);
  bool applySettingsChange(const AssetChange& change);
  // The (name -> id) pairs of the settings' "assets" list, read again only
  // when the settings text changed.
  void readListedIds();

  Session* session_;
  std::vector<AssetEntry> entries_;  // sorted by name, byte order
  uint64_t uuidState_;
  uint32_t revisionSeen_ = 0;
  std::string settingsText_;
  std::string listedText_;
  bool listedRead_ = false;
  std::unordered_map<std::string, std::string> listedIds_;  // the last listed id of each name
  std::vector<AssetChange> journal_;
  uint64_t dropped_ = 0;
  std::vector<AssetChangeList> undoGroups_;
  std::vector<AssetChangeList> redoGroups_;
  std::vector<std::string> undoLabels_;
  std::vector<std::string> redoLabels_;
  uint64_t undoLimit_ = kAssetUndoLimit;
};

// A fresh uuid state from the system's random source, mixed with the
// session number so two sessions started together still differ.
uint64_t seedAssetIds(int32_t sessionNumber);

}  // namespace klu::game
