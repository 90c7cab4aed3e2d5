// The change journal: every change an MCP tool makes goes through
// recordChanges, which applies it to the working session (asset files as one
// step of the person's undo history labelled with the app's name) and
// groups a stretch of calls into numbered entries; list_changes shows them
// and revert_change takes an entry, or some of its files, back.
#include "ui/mcp/change_journal.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "project/assets/asset_registry.h"
#include "project/session/clock.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "project/versions/file_versions.h"
#include "support/json/json_fragments.h"
#include "ui/mcp/tool_support.h"

namespace klu::mcp {

namespace {

using game::AssetChange;
using game::AssetChangeList;

// Chooses the route a change takes through recordChanges: true sends it through the asset
// registry's commit, false has it written with putFile. A settings change is an asset change, but
// the settings file changed as an ordinary file under its own name is not.
bool isAssetChange(const AssetChange& change) {
  if (change.kind == game::kSettingsChange) return true;
  if (change.name == ".credits.json") return true;
  return isTopLevel(change.name) && change.name != kSettingsFileName;
}

bool contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

std::string bytesText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// One zero byte marks content as not text; foldedFilesJson then reports a size instead of line
// counts.
bool hasZero(const std::vector<uint8_t>& bytes) { return std::find(bytes.begin(), bytes.end(), 0) != bytes.end(); }

// A file's state: absent, or present with its bytes.
using FileState = std::optional<std::vector<uint8_t>>;

// Copies the bytes, so the result stays as it was when the session's file changes later. An empty
// file is still present: it compares unequal to an absent one.
FileState stateIn(const game::Session& session, const std::string& path) {
  const std::vector<uint8_t>* bytes = session.fileBytes(path);
  return bytes ? FileState(*bytes) : FileState();
}

// The state a change leaves its file in.
FileState stateAfter(const AssetChange& change) {
  // A removal's bytes are what the file held before, so they must not be taken for the result.
  return change.kind == game::kRemoveFile ? FileState() : FileState(change.bytes);
}

// The state its file had before it.
FileState stateBefore(const AssetChange& change) {
  // Where the earlier content sits depends on the kind: an addition has none, a removal keeps it
  // in bytes, the rest in oldBytes. Paired with stateAfter, this lets revertChange step a file
  // back one change at a time.
  if (change.kind == game::kAddFile) return FileState();
  if (change.kind == game::kRemoveFile) return FileState(change.bytes);
  return FileState(change.oldBytes);
}

// A change of the entry folded over the ones before it on the same file.
void mergeInto(AssetChange& folded, const AssetChange& later) {
  // Only the kind matters here, because foldedFilesJson gives no line counts or size for a
  // settings change.
  if (folded.kind == game::kSettingsChange || later.kind == game::kSettingsChange) {
    folded.kind = game::kSettingsChange;
    return;
  }
  // The old content must move out of bytes before the next line overwrites it. A file holding "a"
  // that is removed and then added with "b" ends up with oldBytes "a" and bytes "b", and is listed
  // as changed.
  if (folded.kind == game::kRemoveFile) folded.oldBytes = folded.bytes;
  folded.bytes = later.bytes;
  // Read before the kind is overwritten. A file added and then removed within the entry gets kind
  // 0, which foldedFilesJson skips; one added and then replaced stays an addition with the newest
  // bytes.
  const bool wasAdded = folded.kind == game::kAddFile;
  if (later.kind == game::kRemoveFile) folded.kind = wasAdded ? 0 : game::kRemoveFile;
  else folded.kind = wasAdded ? game::kAddFile : game::kReplaceFile;
}

// Folds copies of the changes into one item per file, in order of first appearance. The entry's
// own list keeps each step, which revertChange needs.
std::string foldedFilesJson(const AssetChangeList& changes) {
  AssetChangeList folded;
  for (const AssetChange& change : changes) {
    // Renames never fold, so each gets an item of its own, and edits made under the new path form
    // a separate item beside it.
    auto same = std::find_if(folded.begin(), folded.end(), [&](const AssetChange& d) {
      return change.kind != game::kRenameFile && d.kind != game::kRenameFile && d.name == change.name;
    });
    if (same != folded.end()) mergeInto(*same, change);
    else folded.push_back(change);
  }
  std::vector<std::string> items;
  for (const AssetChange& change : folded) {
    if (change.kind == 0) continue;
    std::string item = "{";
    appendQuotedField(item, "file", changeFileName(change));
    const char* what = change.kind == game::kAddFile      ? "added"
                       : change.kind == game::kRemoveFile ? "removed"
                       : change.kind == game::kRenameFile ? "renamed"
                                                          : "changed";
    appendQuotedField(item, "what", what);
    if (change.kind == game::kAddFile || change.kind == game::kReplaceFile) {
      // An addition is measured against nothing, so all its lines count as added. Both versions
      // must be free of zero bytes for a line count; otherwise the new size is given.
      const std::vector<uint8_t> before = change.kind == game::kAddFile ? std::vector<uint8_t>() : change.oldBytes;
      if (!hasZero(change.bytes) && !hasZero(before)) {
        int added = 0;
        int removed = 0;
        lineChangeCounts(bytesText(before), bytesText(change.bytes), &added, &removed);
        appendNumberField(item, "lines_added", added);
        appendNumberField(item, "lines_removed", removed);
      } else {
        appendNumberField(item, "bytes", double(change.bytes.size()));
      }
    }
    items.push_back(closeObject(item));
  }
  return jsonArray(items);
}

}  // namespace

std::string changeFileName(const AssetChange& change) {
  return change.kind == game::kRenameFile ? change.newName : change.name;
}

std::vector<std::string> changedFiles(const AssetChangeList& changes) {
  std::vector<std::string> files;
  auto add = [&](const std::string& name) {
    if (!contains(files, name)) files.push_back(name);
  };
  for (const AssetChange& change : changes) {
    // Listed under the settings file's name whatever the change itself is called, because
    // revertChange looks for that name.
    if (change.kind == game::kSettingsChange) {
      add(kSettingsFileName);
      continue;
    }
    add(change.name);
    if (change.kind == game::kRenameFile) add(change.newName);
  }
  return files;
}

void addToTitle(std::string& title, const AssetChangeList& changes) {
  for (const AssetChange& change : changes) {
    const std::string name = changeFileName(change);
    if (name.empty() || title.find(name) != std::string::npos) continue;
    if (!title.empty()) title += ", ";
    title += name;
  }
}

bool filesUnchangedSince(const game::Session& session, const ChangeEntry& entry, const std::vector<std::string>& files,
                         std::string* firstChanged) {
  // A later change overwrites an earlier one, so only the last state counts: after edits from A to
  // B and B to C, the session must hold C. A rename is kept under its new path.
  std::map<std::string, FileState> left;
  for (const AssetChange& change : entry.changes) {
    // Settings changes aren't compared, so a true result says nothing about whether the settings
    // moved on since.
    if (change.kind == game::kSettingsChange) continue;
    const bool touches = contains(files, change.name) ||
                         (change.kind == game::kRenameFile && contains(files, change.newName));
    if (touches) left[changeFileName(change)] = stateAfter(change);
  }
  for (const auto& [file, state] : left) {
    const std::string& name = file;
    const bool removedHere = std::any_of(entry.changes.begin(), entry.changes.end(), [&](const AssetChange& c) {
      return c.kind == game::kRemoveFile && c.name == name;
    });
    const FileState now = stateIn(session, name);
    const bool unchanged = removedHere ? !now.has_value() : (now.has_value() && state.has_value() && *now == *state);
    if (!unchanged) {
      if (firstChanged) *firstChanged = name;
      return false;
    }
  }
  return true;
}

// Takes the list over, so the caller's is empty afterwards even on failure. It fills in ids,
// checks the plain files, commits the assets, writes the plain files and then records the result.
// Each false return comes before the first plain file is written and before the journal is
// touched.
bool Server::recordChanges(game::Session* work, AssetChangeList& changes, uint32_t reverts, bool byPerson) {
  AssetChangeList list = std::move(changes);
  changes.clear();
  if (list.empty() || !work) return false;
  const bool intoProposal = proposalCopy && work == proposalCopy.get();
  std::map<std::string, FileBefore> noted;
  // Has to run before the commit and the writes below, since recordProposal gets these notes only
  // after the copy has changed.
  if (intoProposal) noteBefore(list, noted);
  game::AssetRegistry* registry = work->assets();
  registry->refresh();
  AssetChangeList assets;
  AssetChangeList plain;
  for (AssetChange& change : list) (isAssetChange(change) ? assets : plain).push_back(std::move(change));
  // Changes to an existing asset need its id, so one that came with just a name gets it here. An
  // unknown name ends the call before anything is applied.
  for (AssetChange& change : assets) {
    const bool needsId = change.kind == game::kRemoveFile || change.kind == game::kRenameFile ||
                         change.kind == game::kReplaceFile;
    if (!needsId || !change.id.empty()) continue;
    const game::AssetEntry* entry = registry->findByName(change.name);
    if (!entry) return false;
    change.id = entry->id;
  }
  for (const AssetChange& change : plain) {
    // The write loop below can only remove or write a plain file, so a rename of one is turned
    // down.
    if (change.kind == game::kRenameFile) return false;
    // A plain file is written only after the commit, so its path is checked first.
    if (change.kind == game::kAddFile && !hasFile(*work, change.name) && !work->pathProblem(change.name).empty())
      return false;
    if ((change.kind == game::kRemoveFile || change.kind == game::kReplaceFile || change.kind == game::kSettingsChange) &&
        !hasFile(*work, change.name))
      return false;
  }
  if (!assets.empty()) {
    // The person's changes carry an empty label; an app that gave no name gets "ai:unknown".
    const std::string label = byPerson ? std::string() : "ai:" + (clientName.empty() ? std::string("unknown") : clientName);
    if (!registry->commit(assets, label)) return false;
  }
  for (const AssetChange& change : plain) {
    if (change.kind == game::kRemoveFile) work->putFile(change.name, nullptr, 0);
    else work->putFile(change.name, change.bytes);
  }
  // Recorded with assets first and plain files after, whatever the caller's order. The order
  // within each group is kept, which matters because revertChange walks the list backwards.
  list = std::move(assets);
  for (AssetChange& change : plain) list.push_back(std::move(change));

  if (intoProposal) {
    recordProposal(list, noted);
    return true;
  }
  const double now = groupingClock();
  // Each call renews lastCall, so a long stretch stays one entry as long as each gap is below
  // kJoinSeconds. A revert neither joins an entry nor lets a later call join it, so it keeps a
  // number of its own.
  const bool join = !startNewEntry_ && reverts == 0 && !journal.empty() && journal.back().reverts == 0 &&
                    now - journal.back().lastCall < kJoinSeconds;
  startNewEntry_ = false;
  if (!join) {
    ChangeEntry entry;
    // Numbers start at 1 and follow the position, so entry n is journal[n - 1]. revertChange and
    // revertChangeTool index that way; erasing or reordering entries would break them.
    entry.number = uint32_t(journal.size() + 1);
    entry.started = now;
    entry.reverts = reverts;
    entry.byPerson = byPerson;
    journal.push_back(std::move(entry));
  }
  ChangeEntry& entry = journal.back();
  entry.lastCall = now;
  entry.time = clockSeconds();
  journalChanged = true;
  addToTitle(entry.title, list);
  for (AssetChange& change : list) entry.changes.push_back(std::move(change));
  // Marks the whole entry; revertChange then sets the flag again from the files taken back, so a
  // partial revert doesn't stay marked as a whole one.
  if (reverts != 0 && reverts <= journal.size()) journal[reverts - 1].reverted = true;
  if (changed) changed();
  return true;
}

// Takes an entry back by recording the opposite changes as a new entry, so the old one stays
// listed and the revert has a number too. Null files means all that isn't back yet. On failure
// message says why, while hint is filled only for some refusals.
bool Server::revertChange(uint32_t number, const std::vector<std::string>* files, bool byPerson,
                          std::vector<std::string>* taken, std::string* message, std::string* hint) {
  const std::string n = std::to_string(number);
  // The comma operator fills the message and then yields false as the return value; the same form
  // is used below.
  if (!session) return *message = "no project is open", false;
  if (number == 0 || number > journal.size()) {
    *message = "no such change";
    *hint = "list_changes says which there are";
    return false;
  }
  ChangeEntry& entry = journal[number - 1];
  if (entry.reverted) return *message = "change " + n + " is reverted already", false;
  const std::vector<std::string> touched = changedFiles(entry.changes);
  std::vector<std::string> back;
  if (files) {
    // The names are all checked before anything changes, so one wrong name refuses the whole call.
    // A name given twice is taken once.
    for (const std::string& name : *files) {
      if (!contains(touched, name)) {
        *message = "change " + n + " didn't touch " + name;
        *hint = "its files: " + entry.title;
        return false;
      }
      if (contains(entry.revertedFiles, name)) return *message = name + " of change " + n + " is reverted already", false;
      if (!contains(back, name)) back.push_back(name);
    }
  } else {
    for (const std::string& name : touched) {
      if (!contains(entry.revertedFiles, name)) back.push_back(name);
    }
  }
  std::string changedFile;
  if (!filesUnchangedSince(*session, entry, back, &changedFile)) {
    *message = changedFile + " changed since change " + n;
    *hint = "read it and edit it back by hand";
    return false;
  }
  AssetChangeList inverse;
  std::map<std::string, FileState> tracked;
  std::vector<std::string> diverged;
  // Goes from the newest change to the oldest, tracking the state each file would have by then.
  // With edits A to B and B to C and the session at C, C to B is undone first, the tracked state
  // becomes B, and B to A follows. A change whose result doesn't match the tracked state stops the
  // walk for that file.
  for (auto it = entry.changes.rbegin(); it != entry.changes.rend(); ++it) {
    const AssetChange& change = *it;
    const bool concerns = (change.kind == game::kSettingsChange && contains(back, kSettingsFileName)) ||
                          (change.kind != game::kSettingsChange && contains(back, change.name)) ||
                          (change.kind == game::kRenameFile && contains(back, change.newName));
    if (!concerns) continue;
    // Inverted as they come, without the content check the other kinds go through below.
    if (change.kind == game::kRenameFile || change.kind == game::kSettingsChange) {
      inverse.push_back(change.inverted());
      continue;
    }
    if (contains(diverged, change.name)) continue;
    auto state = tracked.find(change.name);
    if (state == tracked.end()) state = tracked.emplace(change.name, stateIn(*session, change.name)).first;
    if (state->second == stateAfter(change)) {
      inverse.push_back(change.inverted());
      state->second = stateBefore(change);
    } else {
      diverged.push_back(change.name);
    }
  }
  if (inverse.empty() || !recordChanges(session, inverse, number, byPerson)) {
    *message = "change " + n + " couldn't be reverted";
    return false;
  }
  // Looked up again because recordChanges may have appended to the journal, which can move the
  // entries and leave the earlier reference dangling.
  ChangeEntry& reverted = journal[number - 1];
  for (const std::string& name : back) reverted.revertedFiles.push_back(name);
  // True once each touched file is back, whether by this call or by earlier partial ones.
  reverted.reverted = std::all_of(touched.begin(), touched.end(),
                                  [&](const std::string& name) { return contains(reverted.revertedFiles, name); });
  if (taken) *taken = back;
  return true;
}

void Server::listChanges(ToolCall& call) {
  const uint32_t since = uint32_t(intArgument(call.args, "since", 0));
  std::vector<std::string> entries;
  // since filters the changes only; the proposals further down are listed whatever it is.
  for (const ChangeEntry& entry : journal) {
    if (entry.number <= since) continue;
    std::string item = "{";
    appendNumberField(item, "change", entry.number);
    appendQuotedField(item, "title", entry.title);
    appendField(item, "files", foldedFilesJson(entry.changes));
    appendBoolField(item, "reverted", entry.reverted);
    // Given only for a partial revert; with "reverted" true the list would add nothing.
    if (!entry.reverted && !entry.revertedFiles.empty()) {
      const std::vector<std::string>& files = entry.revertedFiles;
      appendField(item, "reverted_files", jsonArray(jsonStrings(files.data(), files.data() + files.size())));
    }
    if (entry.reverts) appendNumberField(item, "reverts", entry.reverts);
    if (entry.byPerson) appendQuotedField(item, "by", "person");
    entries.push_back(closeObject(item));
  }
  std::vector<std::string> open;
  for (const Proposal& proposal : proposals) {
    std::string item = "{";
    appendNumberField(item, "proposal", proposal.number);
    appendQuotedField(item, "title", proposal.title);
    const std::vector<std::string> files = changedFiles(proposal.changes);
    appendField(item, "files", jsonArray(jsonStrings(files.data(), files.data() + files.size())));
    appendQuotedField(item, "state", proposal.state == 0 ? "waiting" : proposal.state == 1 ? "accepted" : "rejected");
    if (proposal.change) appendNumberField(item, "change", proposal.change);
    // Staleness matters only while a decision is pending, so decided proposals aren't checked for
    // it.
    if (proposal.state == 0) {
      const std::string stale = staleFile(proposal);
      if (!stale.empty()) appendQuotedField(item, "stale", stale + " changed since: the person can only reject it");
    }
    open.push_back(closeObject(item));
  }
  std::string object = "{";
  appendField(object, "changes", jsonArray(entries));
  appendBoolField(object, "ask_before_changing", askSetting());
  appendField(object, "proposals", jsonArray(open));
  call.result = closeObject(object);
}

void Server::revertChangeTool(ToolCall& call) {
  if (askingInForce())
    return refuse(call, "the person has Ask Before Changing the Project on: a revert would change the project",
                  "write the files back as they were (that waits as a proposal), or ask the person to revert it in Kelto");
  // A missing number becomes 0 and a negative one wraps to a huge unsigned value, -1 to
  // 4294967295; revertChange answers both with "no such change".
  const int number = intArgument(call.args, "change", 0);
  std::vector<std::string> files;
  const JsonNode* list = argument(call.args, "files");
  if (list && list->type == JsonNode::kArray) {
    // An item that is no string becomes an empty name instead of being dropped. Dropping it could
    // leave the list empty, and an empty list means the whole change below.
    for (const JsonNode* item = list->child; item; item = item->next)
      files.push_back(item->type == JsonNode::kString ? nodeText(item) : std::string());
  }
  std::vector<std::string> taken;
  std::string message;
  std::string hint;
  if (!revertChange(uint32_t(number), files.empty() ? nullptr : &files, false, &taken, &message, &hint))
    return refuse(call, message, hint);
  std::string object = "{";
  appendNumberField(object, "reverted", number);
  appendField(object, "files", jsonArray(jsonStrings(taken.data(), taken.data() + taken.size())));
  appendBoolField(object, "whole", journal[size_t(number) - 1].reverted);
  // A revert never joins an earlier entry, so the last one in the journal is the one just recorded
  // for it.
  appendNumberField(object, "change", journal.back().number);
  call.result = closeObject(object);
}

}  // namespace klu::mcp
