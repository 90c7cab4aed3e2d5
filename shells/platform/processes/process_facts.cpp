/*
 * Small queries to the system about this process and its machine, each independent of the others
 * and reporting failure through its return value where it can fail.
 */
#include "shells/platform/processes/process_facts.h"

#include <fcntl.h>
#include <sys/random.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace klshell {

bool standardOutputIsOpen() { return fcntl(STDOUT_FILENO, F_GETFL) != -1; }

std::string executablePath() {
  char buffer[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  return std::string(buffer, size_t(n));
}

std::string temporaryFolder() {
  // A relative TMPDIR is ignored; "/var/tmp" becomes "/var/tmp/".
  const char* t = std::getenv("TMPDIR");
  std::string folder = t != nullptr && *t == '/' ? t : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

uint64_t monotonicMilliseconds() {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t physicalMemoryBytes() {
  long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : 0;
}

std::string absolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) return path;
  std::string folder = buffer;
  if (folder.back() != '/') folder += '/';
  // Nothing is normalised: "../a" in "/home/u" gives "/home/u/../a".
  return folder + path;
}

bool randomBytes(void* buffer, size_t size) {
  auto* out = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    // getrandom may give fewer bytes than asked or be interrupted, so the loop goes on from where
    // it stopped.
    const ssize_t n = ::getrandom(out, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace klshell
