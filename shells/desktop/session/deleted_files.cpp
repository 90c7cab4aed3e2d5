/*
 * Carries files an edit removed out of the core and into the trash. takeDeletedFiles copies them
 * and clears the core's list, so the caller then holds the only record of them here.
 * recycleDeletedFiles writes them one at a time into a new private folder, offers each to the
 * callback and cleans up behind it.
 */
#include "shells/desktop/session/deleted_files.h"

#include <cstdio>

#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {

std::vector<DeletedFile> takeDeletedFiles(KLUGame* game) {
  std::vector<DeletedFile> files;
  const int count = klu_game_deleted_count(game);
  if (count <= 0) return files;
  for (unsigned i = 0; i < unsigned(count); ++i) {
    const char* path = klu_game_deleted_path(game, i);
    if (!path) continue;
    DeletedFile file;
    file.path = path;
    unsigned length = 0;
    const uint8_t* bytes = klu_game_deleted_bytes(game, i, &length);
    // The bytes are copied because the core's list is cleared below. A file with no bytes is still
    // recorded, as an empty one.
    if (bytes && length > 0) file.bytes.assign(bytes, bytes + length);
    files.push_back(std::move(file));
  }
  klu_game_clear_deleted(game);
  return files;
}

std::string newBracedGuid() {
  uint8_t b[16];
  if (!randomBytes(b, sizeof b)) return std::string();
  // The low four bits stay random and the high four become 4: 0xAB turns into 0x4B.
  b[6] = uint8_t((b[6] & 0x0F) | 0x40);  // version 4
  // Sets the top two bits to 10, so this byte's first digit is 8, 9, A or B: 0xFF turns into 0xBF.
  b[8] = uint8_t((b[8] & 0x3F) | 0x80);
  // 32 digits, 4 dashes and 2 braces make 38 characters, plus the terminator.
  char text[39];
  std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0],
                b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

int recycleDeletedFiles(const std::vector<DeletedFile>& files, const std::function<bool(const std::string&)>& recycle,
                        const std::string& temporaryFolder) {
  if (files.empty() || !recycle || temporaryFolder.empty()) return 0;
  const std::string guid = newBracedGuid();
  if (guid.empty()) return 0;
  std::string folder = temporaryFolder;
  if (folder.back() != '/') folder += '/';
  folder += "Kelto Deleted " + guid;
  // The deleted files wait in the shared temporary folder: for the person's eyes only.
  if (!makeNewFolder(folder, 0700)) return 0;
  int recycled = 0;
  for (const DeletedFile& file : files) {
    // "art/hero.png" becomes "art_hero.png", so no subfolders are needed. Two paths that flatten
    // to the same name don't collide, because each file is removed before the next is written.
    std::string name = file.path;
    for (char& c : name)
      if (c == '/' || c == ':' || c == '\\') c = '_';
    const std::string full = folder + "/" + name;
    // A file that can't be written is left out of the count, and the rest still get their turn.
    if (!writeFileSafely(full, file.bytes.data(), file.bytes.size(), nullptr)) continue;
    if (recycle(full)) ++recycled;
    removeFile(full);
  }
  removeEmptyFolder(folder);
  return recycled;
}

int recycleDeletedFiles(const std::vector<DeletedFile>& files, const std::function<bool(const std::string&)>& recycle) {
  return recycleDeletedFiles(files, recycle, temporaryFolder());
}

}  // namespace klshell
