/*
 * Opens a folder or package into a game, passes each line of standard input to an MCP context over
 * that game, and writes each non-empty answer as a line. The two kinds of project are saved
 * differently: a folder is compared with the game after a message that moved the change count,
 * while a package is written by the callback given to the context. For a folder, the map of known
 * files carries over from one write-back to the next, which is how a removed file is noticed. The
 * context works on the game and holds pointers to the save target and the picture renderer, so it
 * is destroyed before any of them.
 */
#include "shells/desktop/mcp/mcp_stdio.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "project/file_sets/project_file_set.h"
#include "shells/desktop/base/help_docs.h"
#include "shells/desktop/mcp/mcp_log.h"
#include "shells/desktop/mcp/mcp_picture_renderer.h"
#include "shells/desktop/packs/pack_registration.h"
#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/session/unread_entries.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/stdio_channel.h"
#include "shells/platform/files/trash_gio.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/workspace/klu_mcp.h"

namespace klshell {
namespace {

constexpr size_t kReadChunk = 65536;
// Missing packs fetched from the resources folder at most this many times.
constexpr int kPackPasses = 8;
constexpr const char* kNoWindowNote =
    "\n\nHere Kelto runs without its window. Ask Before Changing the Project is for Kelto's window, where the "
    "person accepts each change; here your changes go straight into the project.";

// A folder is packed in memory first, so both kinds of project open through the same archive call.
// `bytes` keeps the archive for the caller, which takes a package's unread entries from it;
// `result` is filled only for a folder.
bool openProject(KLUGame* game, const std::string& path, std::vector<uint8_t>& bytes, PackageResult& result) {
  if (isDirectory(path)) {
    if (!isFolderProject(path) || !makePackage(path, bytes, result)) return false;
  } else if (!readWholeFile(path, bytes)) {
    return false;
  }
  return !bytes.empty() && klu_game_open(game, "", bytes.data(), unsigned(bytes.size())) != 0;
}

void installMissingPacks(KLUGame* game) {
  registerPacksOnce();
  klu_game_install_packs(game);
  // Entry 0 is asked for again on each pass, since opening a pack can change the list of missing
  // ones. A pack opens under its alias as a path prefix, so alias "ui" puts its files under "ui/".
  // The first pack that can't be read or opened ends the whole attempt.
  for (int pass = 0; pass < kPackPasses && klu_game_missing_pack_count(game) > 0; ++pass) {
    std::string folder = resourcesFolder();
    const char* id = klu_game_missing_pack_id(game, 0);
    const char* alias = klu_game_missing_pack_alias(game, 0);
    std::vector<uint8_t> bytes;
    if (folder.empty() || id == nullptr || alias == nullptr ||
        !readWholeFile(folder + "/" + id + ".keltopack", bytes) ||
        klu_game_open(game, (std::string(alias) + "/").c_str(), bytes.data(), unsigned(bytes.size())) == 0)
      return;
  }
}

}  // namespace

// With "a\r\n\nbc" waiting, the first call gives "a"; the second skips the empty line, keeps "bc"
// and returns false. Once "d\n" is appended, the next call gives "bcd".
bool LineReader::next(std::string& line) {
  for (;;) {
    size_t end = pending_.find('\n', start_);
    if (end == std::string::npos) {
      // Keep only what has not been cut yet, so a long session does not grow the buffer.
      pending_.erase(0, start_);
      // The erase moved the uncut text to the front, so the next search has to begin there.
      start_ = 0;
      return false;
    }
    line.assign(pending_, start_, end - start_);
    start_ = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) return true;
  }
}

// Called by the context with the McpSaveTarget as `user`; 1 means the file was written. A null
// `archive` marks failure from any step, so each later step is skipped and control falls through
// to the error text.
int saveMcpPackage(void* user, char* error, int size) {
  auto* target = static_cast<McpSaveTarget*>(user);
  int length = 0;
  const uint8_t* archive = target != nullptr ? klu_game_archive(target->game, &length) : nullptr;
  std::string reason;
  if (target != nullptr && target->unreadLost) {
    archive = nullptr;
    reason = "it holds entries Kelto couldn't read, which saving over it would lose";
  }
  // Declared out here because `archive` may point into it until the write is done.
  std::vector<uint8_t> whole;
  if (archive != nullptr && length > 0 && !target->unread.empty()) {
    whole = archiveWithUnread(target->game, archive, size_t(length), target->unread);
    archive = whole.empty() ? nullptr : whole.data();
    length = int(whole.size());
    if (whole.empty()) reason = "it holds entries Kelto couldn't read, which saving over it would lose";
  }
  if (archive != nullptr && length > 0) {
    if (writeFileSafely(target->path, archive, size_t(length), &reason)) return 1;
  }
  if (error != nullptr && size > 0)
    std::snprintf(error, size_t(size), "the .kelto couldn't be written%s%s", reason.empty() ? "" : ": ",
                  reason.c_str());
  return 0;
}

FolderFiles folderFilesOf(KLUGame* game) {
  FolderFiles files;
  int count = klu_game_file_count(game);
  for (int i = 0; i < count; ++i) {
    const char* p = klu_game_file_path(game, unsigned(i));
    if (p == nullptr) continue;
    std::string path = p;
    // The folder's own files and the credits beside them (a copy from a
    // pack records its author there); pack folders stay the library's.
    if (!klu::game::isProjectFileSetEntry(path) || path.find('/') != std::string::npos) continue;
    const uint8_t* bytes = nullptr;
    int length = 0;
    // The settings text has its own call; every other file is fetched by path.
    if (path == "settings.keltoproj")
      bytes = reinterpret_cast<const uint8_t*>(klu_game_settings_text(game, &length));
    else
      bytes = klu_game_file(game, path.c_str(), &length);
    if (bytes != nullptr) files[path].assign(bytes, bytes + length);
  }
  return files;
}

// Writes come before removals, so after a rename the new copy is on disk before the old one goes.
// With `known` holding a and b and the session only a, b is the one considered for the trash; a
// file that was never in `known` is never touched.
bool writeBackFolder(KLUGame* game, const std::string& folder, FolderFiles& known) {
  FolderFiles now = folderFilesOf(game);
  for (const auto& [path, bytes] : now) {
    std::string target = folder + "/" + path;
    std::vector<uint8_t> old;
    // A copy that already matches is not written again.
    if (readWholeFile(target, old) && old == bytes) continue;
    // Returning here leaves `known` as it was, so a later call can still find the removed files.
    if (!writeFileSafely(target, bytes.data(), bytes.size(), nullptr)) return false;
  }
  // A file the project no longer holds (a revert took back its addition) goes as the files pane's delete does:
  // to the trash, where the person can restore it. A copy someone changed since is left alone.
  for (const auto& [path, bytes] : known) {
    if (now.count(path)) continue;
    std::string target = folder + "/" + path;
    std::vector<uint8_t> onDisk;
    if (readWholeFile(target, onDisk) && onDisk == bytes && !trashPath(target, nullptr))
      mcpLog("not moved to the trash: " + path);
  }
  known = std::move(now);
  return true;
}

int runMcpStdio(const std::string& path) {
  mcpLog(std::string("start: stdin 0 (") + descriptorKind(0) + "), stdout 1 (" + descriptorKind(1) + ")");
  if (!descriptorOpen(0) || !descriptorOpen(1)) return 2;
  // Done before the help and the project load, so nothing they print can land among the answers.
  int out = takeProtocolOutput();

  loadHelpDocs(helpFolder(), klu_language());
  KLUGame* game = klu_game_create();
  std::vector<uint8_t> package;
  PackageResult opened;
  if (game == nullptr || !openProject(game, path, package, opened)) {
    JsonValue answer = JsonValue::makeObject();
    answer["jsonrpc"] = JsonValue("2.0");
    // The id is null because no request has been read yet that this error could answer.
    answer["id"] = JsonValue();
    JsonValue error = JsonValue::makeObject();
    error["code"] = JsonValue(-32000.0);
    error["message"] = JsonValue("not a Kelto project: " + path);
    answer["error"] = std::move(error);
    writeWholeLine(out, toJsonText(answer));
    klu_game_destroy(game);
    closeDescriptor(out);
    return 1;
  }
  // Its runs play General MIDI music with the SoundFont beside the program, as the window's do.
  klu_game_set_file_reader(game, resourceFileSource, nullptr);
  bool folder = isDirectory(path);
  McpSaveTarget saveTarget{game, path, {}, false};
  // Taken before the packs open, which the game's record of its last opening then describes.
  if (!folder && klu_game_dropped_count(game) > 0) saveTarget.unreadLost = !takeUnreadEntries(game, package, saveTarget.unread);
  package.clear();
  installMissingPacks(game);
  KLUMcp* mcp = klu_mcp_create(game, mcpNameFromPath(path).c_str());
  for (const std::string& link : opened.links) klu_mcp_add_left_out(mcp, link.c_str(), kLinkLeftOutReason);
  loadMcpSnippets(mcp);
  McpPictureRenderer pictures;
  if (pictures.init())
    pictures.install(mcp);
  else
    mcpLog("no game renderer: no pictures");
  if (!folder) klu_mcp_set_save(mcp, saveMcpPackage, &saveTarget);
  // No window shows proposals here, so no one could accept one: writes go straight in, and the app is told.
  klu_mcp_set_ask_mode(mcp, 0);
  klu_mcp_set_note(mcp, kNoWindowNote);
  // Both baselines are taken after the setup, so only what the messages change leads to a
  // write-back.
  int changes = klu_mcp_change_count(mcp);
  FolderFiles known = folder ? folderFilesOf(game) : FolderFiles();

  LineReader reader;
  std::vector<char> chunk(kReadChunk);
  for (;;) {
    int error = 0;
    // One read may bring several lines or only part of one, so the reader lives outside the loop
    // and holds the rest.
    long n = readDescriptor(0, chunk.data(), chunk.size(), &error);
    if (n <= 0) {
      mcpLog("read ended: " + std::to_string(n < 0 ? 0 : n) + " bytes, error " + std::to_string(error));
      break;
    }
    reader.append(chunk.data(), size_t(n));
    std::string line;
    while (reader.next(line)) {
      int answerLength = 0;
      const char* answer = klu_mcp_handle(mcp, line.data(), int(line.size()), &answerLength);
      std::string text = answer != nullptr && answerLength > 0 ? std::string(answer, size_t(answerLength)) : "";
      // The write-back runs before the answer is sent, so a client that reads the answer finds the
      // folder already updated.
      if (folder && klu_mcp_change_count(mcp) != changes) {
        writeBackFolder(game, path, known);
        changes = klu_mcp_change_count(mcp);
      }
      mcpLog("in " + describeMcpMessage(line) + " (" + std::to_string(line.size()) + " bytes), out " +
             std::to_string(text.size()) + " bytes");
      // A notification has no answer, and an empty line must not be sent in its place.
      if (!text.empty()) writeWholeLine(out, text);
    }
  }
  klu_mcp_destroy(mcp);
  klu_game_destroy(game);
  closeDescriptor(out);
  return 0;
}

// The argument count is not checked here, so the caller must supply at least four.
int runMcpStdioEntry(const ModeCall& call) { return runMcpStdio(call.argv[3]); }

}  // namespace klshell
