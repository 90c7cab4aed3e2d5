// The MCP tools that change the project's files: write_file replaces a text
// file or makes a new one, edit_file replaces exact pieces of one, and
// create_file makes a new asset as the New Asset sheet does. A write never
// overwrites the person's newer edit (it merges or refuses), a script that
// doesn't check never reaches the project, and every change is one journal step.
#include <cstdint>

#include "project/assets/asset_kinds.h"
#include "project/assets/asset_names.h"
#include "project/assets/asset_registry.h"
#include "project/assets/new_asset.h"
#include "project/session/session.h"
#include "project/versions/file_versions.h"
#include "project/versions/line_merge.h"
#include "support/json/json_fragments.h"
#include "support/uuid.h"
#include "support/zip/archive_path.h"
#include "ui/mcp/tool_support.h"

namespace klu::mcp {

namespace {

// Counted in bytes, so a name in a script that takes three bytes a character reaches the limit at
// 42 characters.
constexpr size_t kLongestFileName = 128;
// Each edit searches the whole text, so a call's edits are bounded.
constexpr uint32_t kMostEdits = 1000;
// Shared by the refusals where the caller's copy of the file is out of date, so they all give the
// same next step.
constexpr const char* kReadAgain = "read_file again and make your change on what it has now";

// Whether the app may write a file of that name: top level, and one every
// system's folders can hold. When it may not, `reason` says which rule it
// breaks, as the files pane says it (empty for a missing name).
bool isProjectFileName(const std::string& name, std::string* reason) {
  // The one refusal that leaves `reason` untouched; writeFile therefore tests the result as well
  // as the reason.
  if (name.empty()) return false;
  // In these returns the assignment binds tighter than the comma, so the reason is stored first
  // and the value returned is false.
  if (name.size() > kLongestFileName) return *reason = "longer than 128 bytes", false;
  if (name.find('/') != std::string::npos) return *reason = "a file in a folder", false;
  if (name[0] == '.') return *reason = "a name beginning with a full stop is hidden", false;
  // Read as unsigned, so the bytes of a UTF-8 character, all 128 or more, aren't taken for control
  // characters.
  for (unsigned char c : name) {
    if (c < 32) return *reason = "it holds a control character", false;
    if (std::string("\\:*?\"<>|").find(char(c)) != std::string::npos)
      return *reason = "some systems can't hold a name with \\ : * ? \" < > or |", false;
  }
  if (name.back() == ' ' || name.back() == '.')
    return *reason = "some systems drop a space or a full stop at the end of a name", false;
  // A device name counts even with an ending, so the message names only the part before the first
  // full stop: for aux.py it says aux.
  if (isWindowsDeviceName(name))
    return *reason = name.substr(0, name.find('.')) + " names a device on some systems", false;
  return true;
}

// Why a new file of that name can't join the project ("" when it can): the
// session's path rule, with a name that differs only in case named.
std::string newFileReason(game::Session& work, const std::string& name) {
  // An empty problem means the name can be used. Otherwise the loop looks for a clash in case,
  // such as Enemy.py against enemy.py, to name the file in the way; any other problem gets the
  // general reason.
  if (work.pathProblem(name).empty()) return {};
  const std::string folded = game::foldedName(name);
  for (const std::string& path : work.filePaths()) {
    if (game::foldedName(path) == folded)
      return "the project has " + path + ", and two names that differ only in case are one file on some systems";
  }
  return "some systems can't hold a file of this name";
}

// Applies the edits in order to the text; false with the call refused.
bool applyEdits(ToolCall& call, const JsonNode* edits, std::string& text) {
  int number = 0;
  // Each edit works on the text the edits before it left, so a later one may match what an earlier
  // one put in. After a refusal the text may hold some of the edits already, and the caller must
  // drop it.
  for (const JsonNode* edit = edits->child; edit; edit = edit->next) {
    ++number;
    const JsonNode* old = edit->type == JsonNode::kObject ? json_node_member(edit, "old") : nullptr;
    const JsonNode* replacement = edit->type == JsonNode::kObject ? json_node_member(edit, "new") : nullptr;
    // An empty `old` would be found at the very start of any text, so it is refused. An empty
    // `new` is allowed and deletes the piece.
    if (!old || old->type != JsonNode::kString || !replacement || replacement->type != JsonNode::kString ||
        old->size == 0) {
      refuse(call, "each edit: {old, new}, old not empty");
      return false;
    }
    const std::string piece = nodeText(old);
    const size_t at = text.find(piece);
    const std::string n = std::to_string(number);
    if (at == std::string::npos) {
      refuse(call, "edit " + n + ": old is not in the file", "read_file again: copy old exactly, spaces and all");
      return false;
    }
    // Searching from one character further on also finds a second match that overlaps the first:
    // "aa" stands twice in "aaa". Either place could be meant, so the edit is refused.
    if (text.find(piece, at + 1) != std::string::npos) {
      refuse(call, "edit " + n + ": old is there more than once", "give a few more lines around it, so it is unique");
      return false;
    }
    text.replace(at, piece.size(), nodeText(replacement));
  }
  return true;
}

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

// Serves both write_file and edit_file. The steps run from name, version and new text to merge,
// script check and recording; every refusal before the recording leaves the project as it was.
void Server::writeFile(ToolCall& call, bool edit) {
  game::Session& work = *call.work;
  const std::string name = stringArgument(call.args, "file");
  std::string reason;
  const bool nameOk = isProjectFileName(name, &reason);
  const bool exists = nameOk && hasFile(work, name);
  // Only a new name is held to the session's path rule; a file already in the project skips it.
  if (nameOk && !exists) reason = newFileReason(work, name);
  if (!nameOk || !reason.empty())
    return refuse(call, "not a name a project file can have: " + name + (reason.empty() ? "" : " (" + reason + ")"),
                  "a name like enemy.py, at the top of the project (no folders)");
  const std::string current = fileText(work, name);
  const std::string currentVersion = fileVersion(current);
  // Three texts are in play: `base` is what the caller read, `text` what the caller wants, and
  // `current` what the file holds now. They need merging only when base and current differ.
  std::string base = current;
  bool merge = false;
  // A version that matches the current text needs no merge. An older one must still be in
  // `versions`, because without the text it stands for there is no base to merge from. For a new
  // file the version is ignored.
  if (exists && hasString(call.args, "version") && stringArgument(call.args, "version") != currentVersion) {
    auto known = versions.find(stringArgument(call.args, "version"));
    if (known == versions.end())
      return refuse(call, "the file changed since you read it (its version is " + currentVersion + ")", kReadAgain);
    base = known->second;
    merge = true;
  }
  // Replacing the whole text could silently drop changes the caller never saw, so it needs a
  // version. An edit may go without one: its pieces must then match the current text.
  if (!edit && exists && !hasString(call.args, "version"))
    return refuse(call, "writing over a file needs the version a read gave you", "read_file first");
  std::string text;
  if (!edit) {
    if (!hasString(call.args, "text")) return refuse(call, "text: the file's whole new content");
    text = stringArgument(call.args, "text");
  } else {
    if (!exists) return refuse(call, "no such file: " + name, "write_file makes one");
    const JsonNode* edits = argument(call.args, "edits");
    if (!edits || edits->type != JsonNode::kArray || !edits->child) return refuse(call, "edits: a list of {old, new}");
    if (edits->count > kMostEdits) return refuse(call, "edits: at most 1000 in one call", "edit_file again for the rest");
    // The edits go on the text the caller read, not the current one, so `old` matches what was
    // seen. The merge below then carries the result over to the current text.
    text = base;
    if (!applyEdits(call, edits, text)) return;
  }
  if (merge) {
    std::string merged;
    uint64_t conflict[2] = {0, 0};
    if (!mergeLines(base, text, current, &merged, conflict)) {
      // With the conflict still at 0-0 there are no lines to name, so the refusal is the general
      // one.
      if (conflict[0] == 0 && conflict[1] == 0)
        return refuse(call, "the file changed since you read it, too much to merge", kReadAgain);
      return refuse(call,
                    "the person changed lines " + std::to_string(conflict[0]) + "-" + std::to_string(conflict[1]) +
                        " of " + name + " since you read it, where your change goes (their edit wins)",
                    kReadAgain);
    }
    text = std::move(merged);
  }
  // Stays an empty list for files that aren't scripts, so the reply has the same field either way.
  std::string check = "[]";
  // This comes after the merge because two changes that each check can fail once put together, and
  // the merged text is what would be stored.
  if (endsWith(name, ".py") && !scriptChecks(call, work, name, text, "the script doesn't check: nothing changed", &check))
    return;
  game::AssetRegistry* registry = work.assets();
  // Refreshed before the name is looked up, since the entry's id decides which file the change
  // replaces.
  registry->refresh();
  game::AssetChange change;
  change.name = name;
  change.bytes = bytesOf(text);
  if (exists) {
    const game::AssetEntry* entry = registry->findByName(name);
    if (!entry) return refuse(call, "the project's files couldn't be read");
    // Writing the same text records nothing, so it adds no journal step; the reply says changed is
    // false. A merge can end here too, when the current text already has the caller's change.
    if (text == current) {
      std::string object = "{";
      appendQuotedField(object, "file", name);
      appendQuotedField(object, "version", currentVersion);
      appendBoolField(object, "changed", false);
      appendField(object, "check", check);
      call.result = closeObject(object);
      return;
    }
    change.kind = game::kReplaceFile;
    change.id = entry->id;
    // The old bytes are the current text, not `base`: after a merge the two differ, and the change
    // has to start from what the file really held.
    change.oldBytes = bytesOf(current);
  } else {
    change.kind = game::kAddFile;
    change.id = makeUuid(registry->uuidState());
  }
  game::AssetChangeList changes;
  changes.push_back(std::move(change));
  if (!recordChanges(&work, changes, 0, false)) return refuse(call, "the change couldn't be applied");
  // The caller gets this text's version in the reply and may send it back later, when the file has
  // moved on; the text is then needed as the merge base.
  rememberVersion(text);
  std::string object = "{";
  appendQuotedField(object, "file", name);
  appendQuotedField(object, "version", fileVersion(text));
  appendBoolField(object, "changed", true);
  appendBoolField(object, "created", !exists);
  appendBoolField(object, "merged", merge);
  appendField(object, "check", check);
  call.result = closeObject(object);
}

void Server::createFile(ToolCall& call) {
  game::Session& work = *call.work;
  // The position in this list is the kind number handed to the asset functions below, so the order
  // must match theirs. The loop's bound of 6 goes with it when a kind is added.
  static const char* const kinds[] = {"script", "page", "font", "sprite", "sound_bank", "tilemap"};
  const std::string kindName = stringArgument(call.args, "kind");
  int kind = -1;
  for (int i = 0; i < 6; ++i) {
    if (kindName == kinds[i]) kind = i;
  }
  if (kind < 0) return refuse(call, "kind: script, page, sprite, tilemap, sound_bank or font");
  // Without a name the base is empty, and the name check below decides whether this kind can do
  // with that.
  const std::string base = hasString(call.args, "name") ? newAssetBaseName(unsigned(kind), stringArgument(call.args, "name")) : "";
  // The check may answer with null or an empty string when there is no problem, so both are
  // tested.
  const char* problem = checkNewAssetName(unsigned(kind), base, work.filePaths());
  if (problem && *problem) return refuse(call, problem, "another name");
  NewAssetRequest request;
  request.kind = kind;
  request.name = base;
  // A missing size becomes 16, which lies inside the range tested below, so only a size the caller
  // gave can be refused.
  request.width = intArgument(call.args, "width", 16);
  request.height = intArgument(call.args, "height", 16);
  if (request.width < 1 || request.width > 1024 || request.height < 1 || request.height > 1024)
    return refuse(call, "width and height: 1 to 1024");
  const std::string background = stringArgument(call.args, "background");
  // Anything but black or white, including no background at all, becomes 0.
  request.background = background == "black" ? 1 : background == "white" ? 2 : 0;
  request.palette = projectDefaultPalette(&work);
  if (hasString(call.args, "tileset")) request.tileset = stringArgument(call.args, "tileset");
  request.cellSize = intArgument(call.args, "cell", 16);
  request.rows = intArgument(call.args, "rows", 16);
  request.columns = intArgument(call.args, "columns", 16);
  // One request can make several files, and the first one stands for the asset in the reply.
  std::vector<ZipEntry> files = newAssetFiles(request);
  if (files.empty()) return refuse(call, "those starting values make no file");
  game::AssetChangeList changes;
  std::vector<std::string> paths;
  for (ZipEntry& file : files) {
    // Every file is tested while the list is still being built, before anything is recorded, so a
    // clash on the second file doesn't leave the first one made.
    if (hasFile(work, file.name)) return refuse(call, "the project has " + file.name + " already", "another name");
    game::AssetChange change;
    change.kind = game::kAddFile;
    change.id = game::assetIdForPath(file.name);
    change.name = file.name;
    // The bytes are moved out, so from here on they must be read from `changes`, not `files`.
    change.bytes = std::move(file.bytes);
    paths.push_back(file.name);
    changes.push_back(std::move(change));
  }
  // There is a first change because an empty file list was refused above. The version is worked
  // out before the list is handed on, and covers the first file only.
  const std::string firstVersion = fileVersion(std::string(changes[0].bytes.begin(), changes[0].bytes.end()));
  // All the files go in as one list, so they join the project in a single step.
  if (!recordChanges(&work, changes, 0, false)) return refuse(call, "the file couldn't be made");
  std::string object = "{";
  appendQuotedField(object, "file", paths[0]);
  appendField(object, "files", jsonArray(jsonStrings(paths.data(), paths.data() + paths.size())));
  appendQuotedField(object, "version", firstVersion);
  call.result = closeObject(object);
}

}  // namespace klu::mcp
