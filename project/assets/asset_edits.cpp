// Rename, duplicate and delete as the files pane offers them: an asset goes
// with its companion files, and what names it (tilemaps, credits, art
// settings) follows a rename, all in one undo group.
#include <set>
#include <string>
#include <vector>

#include "project/art/art_files.h"
#include "project/assets/asset_credits.h"
#include "project/assets/asset_names.h"
#include "project/assets/asset_registry.h"
#include "project/assets/tilemap_references.h"
#include "project/session/session.h"
#include "support/uuid.h"

namespace klu::game {
namespace {

// Carries no bytes: applyChange reads the content from the session at the moment it moves the
// file.
AssetChange renameChange(const std::string& id, const std::string& from, const std::string& to) {
  AssetChange c;
  c.kind = kRenameFile;
  c.id = id;
  c.name = from;
  c.newName = to;
  return c;
}

// Lets a companion keep its own suffix under a new stem: "hero.meta.json" gives ".meta.json".
std::string suffixOf(const std::string& name) {
  std::string stem, suffix;
  splitAssetName(name, stem, suffix);
  return suffix;
}

}  // namespace

// Gathers every change first and commits them as one list, so the asset, its companions and what
// refers to it move together or not at all. The stem alone is proposed; the suffix always stays.
// False means that nothing was renamed.
bool AssetRegistry::rename(const std::string& oldName, const std::string& proposedStem) {
  refresh();
  const AssetEntry* entry = findByName(oldName);
  if (!entry || !session_) return false;
  // The id is copied out because checkRename refreshes, and a rebuild of the entries would leave
  // the pointer dangling.
  const std::string id = entry->id;
  if (checkRename(oldName, proposedStem)[0] != '\0') return false;
  const std::string stem = trimmedStem(proposedStem);
  std::string oldStem, suffix;
  splitAssetName(oldName, oldStem, suffix);
  // checkRename accepts an unchanged stem with "", so that case has to be stopped here.
  if (stem == oldStem) return false;
  const std::string newName = stem + suffix;

  AssetChangeList changes = {renameChange(id, oldName, newName)};
  for (const std::string& companion : companionFiles(oldName)) {
    const AssetEntry* file = findByName(companion);
    // Renaming "hero.png" to "knight" also turns "hero.meta.json" into "knight.meta.json". The
    // companion keeps its own id.
    changes.push_back(renameChange(file ? file->id : assetIdForPath(companion), companion, stem + suffixOf(companion)));
  }
  if (suffix == ".png") {
    for (AssetChange& change : tilesetRenameChanges(*this, oldStem, stem)) changes.push_back(std::move(change));
  }
  AssetChange credits;
  // Credits are looked up by the id, which a rename leaves alone; the art settings are looked up
  // by the old and new names.
  if (creditsRenameChange(*this, id, newName, credits)) changes.push_back(std::move(credits));
  AssetChange art;
  if (session_ && art::renameArtFile(*session_, oldName, newName, art)) changes.push_back(std::move(art));
  return commit(std::move(changes), std::string());
}

int AssetRegistry::countThingUses(const std::string& stem) {
  refresh();
  if (!session_) return 0;
  return countTilemapThingUses(*this, stem);
}

// Commits the new names as one group, then may join it to the group before. The caller's mark is
// compared with changeCount() from before this commit: if they are equal and an undo group already
// existed, one undo takes both back. An empty change list makes commit fail, so the result is
// false when there was nothing to rename.
bool AssetRegistry::renameThings(const std::string& oldStem, const std::string& newStem, uint64_t mark) {
  refresh();
  if (!session_ || oldStem.empty() || newStem.empty() || oldStem == newStem) return false;
  AssetChangeList changes = thingRenameChanges(*this, oldStem, newStem);
  const uint64_t countBefore = changeCount();
  const bool hadUndo = undoGroupCount() > 0;
  if (!commit(std::move(changes), std::string())) return false;
  // The new group is last, so count - 2 is the index of the one before it: with 5 groups, merging
  // from 3 joins groups 3 and 4.
  if (countBefore == mark && hadUndo) mergeUndoGroups(undoGroupCount() - 2);
  return true;
}

// Adds a copy of the asset and its companions under a numbered name and returns that name, or an
// empty string when nothing was added.
std::string AssetRegistry::duplicate(const std::string& name) {
  refresh();
  const AssetEntry* entry = findByName(name);
  if (!entry || !session_) return {};
  const std::string sourceId = entry->id;
  std::string stem, suffix;
  splitAssetName(name, stem, suffix);
  // Passing the name as the companion source makes freeName always add a number and also test the
  // companions' names: "hero.png" becomes "hero 2.png" only if its ".meta.json", when it has one,
  // fits as well.
  const std::string copyName = freeName(stem, suffix, name);
  if (copyName.empty()) return {};
  std::string copyStem, copySuffix;
  splitAssetName(copyName, copyStem, copySuffix);

  AssetChangeList changes;
  auto addCopy = [&](const std::string& from, const std::string& to) {
    AssetChange add;
    add.kind = kAddFile;
    // Each copied file gets a fresh id, since applyChange refuses to add one that is in use.
    add.id = makeUuid(uuidState_);
    add.name = to;
    if (const std::vector<uint8_t>* bytes = session_->fileBytes(from)) add.bytes = *bytes;
    changes.push_back(std::move(add));
  };
  addCopy(name, copyName);
  for (const std::string& companion : companionFiles(name)) addCopy(companion, copyStem + suffixOf(companion));
  AssetChange credits;
  // The asset's own copy was added first, so front() holds the id its credits entry must carry.
  if (creditsDuplicateChange(*this, sourceId, changes.front().id, copyName, credits)) changes.push_back(std::move(credits));
  return commit(std::move(changes), std::string()) ? copyName : std::string();
}

// Checks every name before building a change, so one unknown name refuses the whole call.
// Companions go along with their asset.
bool AssetRegistry::deleteFiles(const std::vector<std::string>& names) {
  refresh();
  if (!session_) return false;
  std::vector<std::string> collected;
  std::set<std::string> seen;
  // A name given twice, or an asset given with its own companion, is removed once.
  auto collect = [&](const std::string& file) {
    if (seen.insert(file).second) collected.push_back(file);
  };
  for (const std::string& name : names) {
    if (!findByName(name)) return false;
    collect(name);
    for (const std::string& companion : companionFiles(name)) collect(companion);
  }
  AssetChangeList changes;
  std::vector<std::string> removedIds;
  for (const std::string& file : collected) {
    const AssetEntry* entry = findByName(file);
    AssetChange remove;
    remove.kind = kRemoveFile;
    remove.id = entry ? entry->id : assetIdForPath(file);
    remove.name = file;
    // The content travels in the change, so that undoing the removal can put the file back.
    if (const std::vector<uint8_t>* bytes = session_->fileBytes(file)) remove.bytes = *bytes;
    removedIds.push_back(remove.id);
    changes.push_back(std::move(remove));
  }
  const size_t removes = changes.size();
  AssetChange credits;
  if (creditsDeleteChange(*this, removedIds, credits)) changes.push_back(std::move(credits));
  // The removals are copied out now because commit takes the list away. Cutting at removes leaves
  // out the credits change, and removedFiles grows only once the commit has succeeded.
  const AssetChangeList removed(changes.begin(), changes.begin() + long(removes));
  if (changes.empty() || !commit(std::move(changes), std::string())) return false;
  removedFiles.insert(removedFiles.end(), removed.begin(), removed.end());
  return true;
}

}  // namespace klu::game
