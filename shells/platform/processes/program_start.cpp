/*
 * Launches a program detached from this one's session and streams, and can wait a limited time for
 * its exit code. startProgram returns as soon as the process is spawned; waitForProgram polls the
 * id it gave and leaves a program that is still running alone, so it can be called again.
 */
#include "shells/platform/processes/program_start.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace klshell {

int startProgram(const std::vector<std::string>& argv, const std::string& workingFolder) {
  // Only a path starting with '/' is taken, so the working folder set for the child can't change
  // which program is meant.
  if (argv.empty() || argv[0].empty() || argv[0][0] != '/') return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own session: the terminal or desktop session ending this program leaves it running.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? int(pid) : -1;
}

int waitForProgram(int pid, int timeoutMs) {
  // waitpid reads 0 and negative ids as groups of children, so they are turned away.
  if (pid <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    // Looking before the deadline test makes a timeout of 0 a single check. A successful look
    // reaps the child, so a later call for the same id gives -1.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
      continue;
    }
    if (done < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    // A short nap between looks; the child's end is seen within 2 ms.
    const timespec nap{0, 2000000};
    ::nanosleep(&nap, nullptr);
  }
}

}  // namespace klshell
