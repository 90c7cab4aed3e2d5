/*
 * Builds the stamped line in memory first, so that it reaches the shared file in a single write;
 * O_APPEND places that write at the file's current end.
 */
#include "shells/platform/files/append_log.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace klshell {

void appendStampedLine(const std::string& path, const std::string& line) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  timeval now;
  ::gettimeofday(&now, nullptr);
  std::tm local;
  time_t seconds = now.tv_sec;
  ::localtime_r(&seconds, &local);
  char stamp[32];
  // Microseconds are cut, not rounded, to milliseconds: 45678 prints as 045.
  std::snprintf(stamp, sizeof stamp, "%02u:%02u:%02u.%03u ", unsigned(local.tm_hour), unsigned(local.tm_min),
                unsigned(local.tm_sec), unsigned(now.tv_usec / 1000));
  std::string text = stamp + line + "\r\n";
  ssize_t written = ::write(fd, text.data(), text.size());
  (void)written;
  ::close(fd);
}

}  // namespace klshell
