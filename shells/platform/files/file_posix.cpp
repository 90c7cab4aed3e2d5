#include "shells/platform/files/file_posix.h"

#include "shells/platform/processes/process_facts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace klshell {
namespace {

std::string failure(const char* what, int code) {
  return std::string(what) + " (error " + std::to_string(unsigned(code)) + ")";
}

// Writes the whole buffer, taking short writes and interruptions in its stride.
bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

std::string parentFolder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A rename is kept across a crash only once the folder that holds it is flushed.
bool syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool readOpenedFile(int fd, std::vector<uint8_t>& out) {
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size >= (int64_t(1) << 31)) {
    ::close(fd);
    return false;
  }
  out.resize(size_t(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(fd);
  return got == out.size();
}

}  // namespace

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  return readOpenedFile(::open(path.c_str(), O_RDONLY | O_CLOEXEC), out);
}

bool readProjectFile(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  return readOpenedFile(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW), out);
}

bool readNonEmptyFile(const std::string& path, std::vector<uint8_t>& out) {
  return readWholeFile(path, out) && !out.empty();
}

std::string readFileText(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes)) return {};
  return std::string(bytes.begin(), bytes.end());
}

int64_t fileSize(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return int64_t(st.st_size);
}

bool readFileInto(const std::string& path, void* buffer, size_t size) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  size_t got = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  while (got < size) {
    ssize_t n = ::read(fd, p + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(fd);
  return got == size;
}

namespace {

// The mode the new file takes over the one it replaces: the replaced file's
// own, kept private when the caller asks for a private file and runnable where
// readable when it asks for a runnable one.
mode_t replacingMode(mode_t old, unsigned asked) {
  mode_t mode = old & 07777;
  if ((asked & 077) == 0) mode &= ~mode_t(077);
  if (asked & 0100) mode |= (mode & 0444) >> 2;
  return mode;
}

// Opens a fresh ".saving" file, never one that is there already (it may be a
// link elsewhere); a leftover of an earlier run is removed first.
int openFreshSaving(const std::string& saving, unsigned mode) {
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
  int fd = ::open(saving.c_str(), flags, mode_t(mode));
  if (fd < 0 && errno == EEXIST && ::unlink(saving.c_str()) == 0) fd = ::open(saving.c_str(), flags, mode_t(mode));
  return fd;
}

}  // namespace

std::string makeScratchFolder(const std::string& prefix) {
  std::string path = temporaryFolder() + "/" + prefix + "-XXXXXX";
  return ::mkdtemp(path.data()) ? path : std::string();
}

bool folderTakesNewFiles(const std::string& folder) {
  std::string probe = folder + "/.kelto-probe-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return errno != EACCES && errno != EPERM && errno != EROFS;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool writeFileSafely(const std::string& path, const void* data, size_t size, std::string* error, unsigned mode) {
  std::string saving = path + ".saving";
  struct stat old;
  const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // A new file takes the mode through the person's umask.
  int fd = openFreshSaving(saving, mode);
  int code = fd < 0 ? errno : 0;
  if (fd >= 0 && replacing && ::fchmod(fd, replacingMode(old.st_mode, mode)) != 0) {
    code = errno;
    ::close(fd);
    ::unlink(saving.c_str());
    fd = -1;
  }
  if (fd < 0) {
    if (error) *error = failure("cannot write beside the file", code);
    return false;
  }
  bool good = size == 0 || writeAll(fd, static_cast<const uint8_t*>(data), size);
  code = good ? 0 : errno;
  // The flush is done even when the write failed, as the close is.
  if (::fsync(fd) != 0 && good) {
    good = false;
    code = errno;
  }
  if (::close(fd) != 0 && good) {
    good = false;
    code = errno;
  }
  if (good && ::rename(saving.c_str(), path.c_str()) != 0) {
    good = false;
    code = errno;
  }
  if (!good) {
    ::unlink(saving.c_str());
    if (error) *error = failure("the file could not be written", code);
    return false;
  }
  // The new bytes are in place; a folder that cannot be flushed only loses the
  // guarantee across a power cut, so it does not undo the write.
  syncFolder(parentFolder(path));
  return true;
}

bool ensureFolder(const std::string& folder) {
  if (folder.empty()) return false;
  if (isDirectory(folder)) return true;
  std::string parent = parentFolder(folder);
  if (parent != folder && !isDirectory(parent) && !ensureFolder(parent)) return false;
  if (::mkdir(folder.c_str(), 0755) == 0) return true;
  return errno == EEXIST && isDirectory(folder);
}

bool pathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool statPath(const std::string& path, FolderEntry* out) {
  struct stat st;
  out->isLink = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  // A dangling link is an entry too: its own times stand for it.
  if (::stat(path.c_str(), &st) != 0 && (!out->isLink || ::lstat(path.c_str(), &st) != 0)) return false;
  out->isFolder = S_ISDIR(st.st_mode);
  out->modifiedSeconds = st.st_mtim.tv_sec;
  out->modifiedNanoseconds = st.st_mtim.tv_nsec;
  return true;
}

std::vector<FolderEntry> listFolder(const std::string& folder) {
  std::vector<FolderEntry> entries;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return entries;
  while (struct dirent* d = ::readdir(dir)) {
    std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry e;
    if (!statPath(folder + "/" + name, &e)) continue;
    e.name = name;
    entries.push_back(std::move(e));
  }
  ::closedir(dir);
  return entries;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool setFileMode(const std::string& path, unsigned mode) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) return false;
  return ::chmod(path.c_str(), mode_t(mode)) == 0;
}

bool setFileTimes(const std::string& path, int64_t seconds) {
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = time_t(seconds);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

bool makeNewFolder(const std::string& folder, unsigned mode) { return ::mkdir(folder.c_str(), mode_t(mode)) == 0; }

bool removeEmptyFolder(const std::string& folder) { return ::rmdir(folder.c_str()) == 0; }

bool renameFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

}  // namespace klshell
