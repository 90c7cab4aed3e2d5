/*
 * Starts a child with its standard streams on pipes or the null device, moves bytes to and from it
 * and collects its exit code. startPipedChild makes both pipes, merges the environment, hands over
 * to spawnChild and fills the PipedChild the other functions work on. The caller closes the
 * child's input to show it the end, reads what is left, then calls waitForChild and closes the
 * output. A pid or descriptor that is gone is held as -1, which turns a later call into an early
 * return or a no-op.
 */
#include "shells/platform/processes/piped_child.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace klshell {
namespace {

// "PATH=/usr/bin" gives "PATH"; an entry without '=' is taken whole.
std::string variableName(const char* entry) {
  const char* equals = std::strchr(entry, '=');
  return equals ? std::string(entry, size_t(equals - entry)) : std::string(entry);
}

}  // namespace

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

int spawnChild(const std::vector<std::string>& argv, char* const* environment, int input, int output,
               bool searchPath) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 leaves the copies at 0 and 1 without close-on-exec, so they outlive the exec, while the
  // pipe ends made with O_CLOEXEC close in the child.
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, 1);
  else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = searchPath ? posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environment)
                                 : posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environment);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? int(pid) : -1;
}

bool startPipedChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
                     PipedChild& child) {
  child = PipedChild{};
  if (argv.empty()) return false;
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  if (pipe2(in, O_CLOEXEC) != 0) return false;
  if (pipe2(out, O_CLOEXEC) != 0) {
    closeFd(in[0]);
    closeFd(in[1]);
    return false;
  }
  std::vector<std::string> names;
  for (const std::string& e : extraEnvironment) names.push_back(variableName(e.c_str()));
  std::vector<char*> environment;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    bool replaced = false;
    // Whole names are compared: an extra "HOME=/x" drops the inherited "HOME=..." but keeps
    // "HOMEPAGE=...".
    for (const std::string& name : names) replaced = replaced || variableName(*e) == name;
    if (!replaced) environment.push_back(*e);
  }
  for (const std::string& e : extraEnvironment) environment.push_back(const_cast<char*>(e.c_str()));
  environment.push_back(nullptr);
  const int pid = spawnChild(argv, environment.data(), in[0], out[1], false);
  // The child holds its own copies by now. If ours stayed open, reading would never reach the end
  // and writing would not fail once the child is gone.
  closeFd(in[0]);
  closeFd(out[1]);
  if (pid < 0) {
    closeFd(in[1]);
    closeFd(out[0]);
    return false;
  }
  child.pid = pid;
  child.input = in[1];
  child.output = out[0];
  return true;
}

bool writeToChild(const PipedChild& child, const std::string& bytes) {
  if (child.input < 0) return false;
  // A child that ended must not end us: SIGPIPE is held while we write, and one raised is taken.
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  size_t written = 0;
  bool ok = true;
  while (written < bytes.size()) {
    const ssize_t w = ::write(child.input, bytes.data() + written, bytes.size() - written);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      ok = false;
      break;
    }
    written += size_t(w);
  }
  // A zero wait takes a pending SIGPIPE without blocking. It must happen before the old mask
  // returns, which would otherwise deliver the signal.
  const timespec zero{0, 0};
  while (sigtimedwait(&pipeSignal, nullptr, &zero) == SIGPIPE) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return ok;
}

long readFromChild(const PipedChild& child, char* buffer, size_t size) {
  if (child.output < 0) return -1;
  for (;;) {
    const ssize_t r = ::read(child.output, buffer, size);
    if (r < 0 && errno == EINTR) continue;
    return long(r);
  }
}

int waitForChildOutput(const PipedChild& child, int timeoutMs) {
  if (child.output < 0) return -1;
  pollfd fd{child.output, POLLIN, 0};
  for (;;) {
    const int ready = poll(&fd, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    return ready < 0 ? -1 : (ready > 0 ? 1 : 0);
  }
}

long childBytesReady(const PipedChild& child) {
  if (child.output < 0) return -1;
  pollfd fd{child.output, POLLIN, 0};
  // The hangup is looked for before the bytes are counted. The other way round, a child could
  // write and close in between, and its last bytes would be taken for the end. With 5 bytes left
  // after the child closed, this gives 5, and -1 once they are read.
  if (poll(&fd, 1, 0) < 0) return errno == EINTR ? 0 : -1;
  int ready = 0;
  if (ioctl(child.output, FIONREAD, &ready) != 0) return -1;
  // Nothing left and no writer: the child closed its output.
  if (ready == 0 && (fd.revents & (POLLHUP | POLLERR)) != 0) return -1;
  return ready;
}

void closeChildInput(PipedChild& child) { closeFd(child.input); }

int waitForChild(PipedChild& child, int timeoutMs, int killedCode) {
  if (child.pid <= 0) return 1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    // The child is looked at before the clock, so one that has already ended gives its own code
    // even with a timeout of 0.
    const pid_t done = waitpid(child.pid, &status, WNOHANG);
    if (done == child.pid) break;
    if (done < 0 && errno != EINTR) {
      child.pid = -1;
      return 1;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(child.pid, SIGKILL);
      while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
      }
      // The child is reaped, so its id may be given to another process; -1 keeps a later call from
      // signalling that one.
      child.pid = -1;
      return killedCode;
    }
    usleep(2000);
  }
  child.pid = -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

void closeChildOutput(PipedChild& child) { closeFd(child.output); }

}  // namespace klshell
