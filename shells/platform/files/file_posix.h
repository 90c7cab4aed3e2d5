// The shell's file primitives on POSIX: whole-file reads, safe replacement
// (a ".saving" file beside the target, written, flushed to the disk and
// renamed over it, then the folder flushed), folders and small checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klshell {

// The whole file (below 2 GiB) in `out`; false when it cannot be opened or read in full.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out);
// The same for a file of a project: false when the path itself is a symbolic
// link, which is never followed (nothing outside the project is read through one).
bool readProjectFile(const std::string& path, std::vector<uint8_t>& out);
// The same, false also for an empty file.
bool readNonEmptyFile(const std::string& path, std::vector<uint8_t>& out);
// The file's bytes as text; empty when it cannot be read.
std::string readFileText(const std::string& path);
// The size of a regular file; -1 when it is none or cannot be read.
int64_t fileSize(const std::string& path);
// Reads exactly `size` bytes from the file's start into the buffer; false when it holds fewer.
bool readFileInto(const std::string& path, void* buffer, size_t size);
// Replaces the file so that a reader sees the old bytes or the new ones, never a
// mixture. On failure the ".saving" file is gone, the target untouched and
// `error` (when not null) says which step failed. A new file gets `mode` through
// the person's umask; a replaced one keeps its mode, private still when `mode`
// is (0600: the user's own) and runnable when `mode` is.
bool writeFileSafely(const std::string& path, const void* data, size_t size, std::string* error,
                     unsigned mode = 0644);
// True when the folder exists or could be made with its parents.
bool ensureFolder(const std::string& folder);
// Makes the folder with `mode` through the person's umask (0700: open to its
// owner only); false when it exists already.
bool makeNewFolder(const std::string& folder, unsigned mode = 0777);
// Removes the folder when it is empty.
bool removeEmptyFolder(const std::string& folder);
// A new folder of this run's own in the temporary folder, named `prefix`
// and six random characters, open to its owner only; "" when none could be made.
std::string makeScratchFolder(const std::string& prefix);
bool pathExists(const std::string& path);
bool isDirectory(const std::string& path);
bool removeFile(const std::string& path);
// Sets the permission bits of a regular file or folder the path names itself (no link is followed).
bool setFileMode(const std::string& path, unsigned mode);
// The access and modification times of the path itself, in seconds since 1970.
bool setFileTimes(const std::string& path, int64_t seconds);
struct FolderEntry {
  std::string name;
  bool isFolder = false;  // of the link's target, for a link
  bool isLink = false;    // the entry itself is a symbolic link
  int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
};

// The folder's entries but "." and ".."; empty when it cannot be listed.
std::vector<FolderEntry> listFolder(const std::string& folder);
// The entry of the path (its name left empty); false when it does not exist.
bool statPath(const std::string& path, FolderEntry* out);
// False when the system refuses new files in the folder (its permissions, a
// read-only or locked file system); a probe file is made and taken out again.
bool folderTakesNewFiles(const std::string& folder);
// Renames, replacing the target; false when the system refuses.
bool renameFile(const std::string& from, const std::string& to);

}  // namespace klshell
