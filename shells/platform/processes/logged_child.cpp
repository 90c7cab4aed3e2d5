/*
 * Starts a program with its output and errors going to one log file, and checks or signals it
 * later by pid. The caller keeps the pid and must wait for the child itself.
 */
#include "shells/platform/processes/logged_child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace klshell {

int startLoggedChild(const std::vector<std::string>& argv, const std::string& logPath, bool* noLog) {
  if (noLog) *noLog = false;
  if (argv.empty()) return -1;
  const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log < 0) {
    if (noLog) *noLog = true;
    return -1;
  }
  // These pointers reach into argv's strings, which stay alive through the spawn.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies on 1 and 2 survive the exec, while the original descriptor closes through
  // O_CLOEXEC.
  posix_spawn_file_actions_adddup2(&actions, log, 1);
  posix_spawn_file_actions_adddup2(&actions, log, 2);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child holds the log now; ours goes at once.
  ::close(log);
  return spawned == 0 ? int(pid) : -1;
}

bool childRunning(int pid) {
  if (pid <= 0) return false;
  // A look that leaves an ended child to the caller's wait.
  siginfo_t info{};
  if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
  // With WNOHANG, si_pid stays 0 while the child has not ended.
  return info.si_pid == 0;
}

void killChild(int pid) {
  // kill would take 0 or -1 as a whole group of processes, and -1 is what a failed start returns.
  if (pid > 0) ::kill(pid_t(pid), SIGKILL);
}

void askChildToEnd(int pid) {
  if (pid > 0) ::kill(pid_t(pid), SIGTERM);
}

}  // namespace klshell
