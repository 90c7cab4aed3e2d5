/*
 * Keeps protocol answers apart from stray prints by moving descriptor 1, and reads and writes
 * descriptors with interrupted calls repeated.
 */
#include "shells/platform/processes/stdio_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace klshell {

bool descriptorOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

const char* descriptorKind(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return "closed";
  if (S_ISFIFO(st.st_mode)) return "pipe";
  if (S_ISREG(st.st_mode)) return "file";
  // isatty parts a terminal from other character devices such as /dev/null.
  if (S_ISCHR(st.st_mode)) return ::isatty(fd) ? "terminal" : "device";
  if (S_ISSOCK(st.st_mode)) return "socket";
  return "other";
}

int takeProtocolOutput() {
  // Numbers from 3 up keep the copy off the standard descriptors, even if one is closed.
  int copy = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) return 1;
  // Flushed before the switch, so text already buffered still goes to the original output.
  std::fflush(stdout);
  if (descriptorOpen(2)) ::dup2(2, 1);
  return copy;
}

long readDescriptor(int fd, void* buffer, size_t size, int* error) {
  for (;;) {
    ssize_t n = ::read(fd, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && error != nullptr) *error = errno;
    if (n >= 0 && error != nullptr) *error = 0;
    return long(n);
  }
}

bool writeWholeLine(int fd, const std::string& text) {
  std::string line = text + "\n";
  const char* p = line.data();
  size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= size_t(n);
  }
  return true;
}

void closeDescriptor(int fd) {
  // Leaves the standard descriptors open, including the 1 that takeProtocolOutput may return, and
  // ignores -1.
  if (fd > 2) ::close(fd);
}

}  // namespace klshell
