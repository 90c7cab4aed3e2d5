/*
 * Runs a program to its end in two phases and returns what happened as a ProgramRun. The first
 * phase polls both pipes, feeding input and gathering output until both are closed, the deadline
 * passes or a stop is asked. The second waits for the process itself under the same deadline,
 * since a child may close its streams and go on running. A stop leads to SIGTERM and then, if
 * needed, SIGKILL; a passed deadline leads straight to SIGKILL.
 */
#include "shells/platform/processes/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "shells/platform/processes/piped_child.h"

extern char** environ;

namespace klshell {
namespace {

using Clock = std::chrono::steady_clock;

// The next poll's wait: short slices while someone must be called meanwhile.
int msLeft(Clock::time_point deadline, bool unlimited, bool sliced) {
  // -1 lets poll wait without end. With 3000 ms left a sliced wait is 10, with 4 ms left it is 4.
  int left = -1;
  if (!unlimited) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    left = ms > 0 ? int(ms) : 0;
  }
  if (sliced && (left < 0 || left > 10)) left = 10;
  return left;
}

int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

bool stopAsked(const ProgramOptions& options) { return options.stop != nullptr && options.stop->load(); }

// A stopped dialog is asked to end as the desktop asks (SIGTERM) and given a
// moment before it is killed.
bool endsOnTerm(pid_t pid, int* status) {
  // True means the child is reaped or can't be waited for, so its id must not be signalled again.
  // False leaves it unreaped, so the SIGKILL that follows still meets the same process.
  kill(pid, SIGTERM);
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(1000);
  while (Clock::now() < until) {
    const pid_t done = waitpid(pid, status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return true;
    usleep(2000);
  }
  return false;
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& argv, const ProgramOptions& options) {
  ProgramRun result;
  if (argv.empty()) return result;
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  if (pipe2(in, O_CLOEXEC) != 0) return result;
  if (options.readOutput && pipe2(out, O_CLOEXEC) != 0) {
    closeFd(in[0]);
    closeFd(in[1]);
    return result;
  }
  const int pid = spawnChild(argv, environ, in[0], options.readOutput ? out[1] : -1, true);
  closeFd(in[0]);
  closeFd(out[1]);
  if (pid < 0) {
    closeFd(in[1]);
    closeFd(out[0]);
    return result;
  }
  result.started = true;
  const bool unlimited = options.timeoutMs < 0;
  // Without a limit this value is never compared; each test looks at `unlimited` first.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(unlimited ? 0 : options.timeoutMs);
  // A helper that stops reading must not stop us: SIGPIPE is held on this
  // thread while it writes, and a pending one taken before it is let go.
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  size_t written = 0;
  // A blocking write of a large input could hang while the child itself waits for us to read its
  // full output pipe. Non-blocking, the loop can serve both sides in turn.
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  if (options.input.empty()) closeFd(in[1]);
  while ((in[1] >= 0 || out[0] >= 0) && !result.timedOut) {
    pollfd fds[2];
    int n = 0;
    if (in[1] >= 0) fds[n++] = {in[1], POLLOUT, 0};
    if (out[0] >= 0) fds[n++] = {out[0], POLLIN, 0};
    if (stopAsked(options)) {
      result.stopped = true;
      break;
    }
    const bool sliced = options.whileWaiting != nullptr || options.stop != nullptr;
    if (options.whileWaiting) options.whileWaiting(options.context);
    const int ready = poll(fds, nfds_t(n), msLeft(deadline, unlimited, sliced));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    // A wait that ran out is often only the end of a slice; it counts as a timeout only past the
    // deadline.
    if (ready == 0) {
      if (!unlimited && Clock::now() >= deadline) result.timedOut = true;
      continue;
    }
    for (int i = 0; i < n; ++i) {
      // Any event leads to a write, an error too: the write then fails and closes this end, while
      // output is still read.
      if (fds[i].fd == in[1] && fds[i].revents) {
        const ssize_t w = ::write(in[1], options.input.data() + written, options.input.size() - written);
        if (w > 0) written += size_t(w);
        if (w < 0 && errno != EAGAIN) closeFd(in[1]);
        if (written == options.input.size()) closeFd(in[1]);
      } else if (fds[i].fd == out[0] && fds[i].revents) {
        char buffer[65536];
        const ssize_t r = ::read(out[0], buffer, sizeof buffer);
        if (r > 0) result.out.append(buffer, size_t(r));
        else if (r == 0 || errno != EAGAIN) closeFd(out[0]);
      }
    }
  }
  // Closed before the wait, so that a child still reading sees the end and one still writing isn't
  // stuck on a full pipe.
  closeFd(in[1]);
  closeFd(out[0]);
  const timespec zero{0, 0};
  while (sigtimedwait(&pipeSignal, nullptr, &zero) == SIGPIPE) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  int status = 0;
  for (;;) {
    if (!result.timedOut && !result.stopped) {
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid || (done < 0 && errno != EINTR)) break;
      if (stopAsked(options)) {
        result.stopped = true;
      } else if (unlimited || Clock::now() < deadline) {
        if (options.whileWaiting) options.whileWaiting(options.context);
        usleep(2000);
        continue;
      }
      if (!result.stopped) result.timedOut = true;
    }
    if (result.stopped && endsOnTerm(pid, &status)) break;
    kill(pid, SIGKILL);
    // SIGKILL can't be refused, so this wait without a deadline reaps the child; the exit code is
    // then usually 128 + 9 = 137.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    break;
  }
  result.exitCode = exitCodeOf(status);
  return result;
}

}  // namespace klshell
