/*
 * Starts programs with posix_spawn and follows them by process number, for tests that need a
 * command's output, a running player or a private X or bus server. A spawn helper merges the
 * environment and is shared by the run-to-end path, the run-on path and the server path, which
 * differ in the file actions they hand it. Child then does the waiting and signalling for all
 * three. Server objects take their display or address from a line written to descriptor 3 and stop
 * their process in the destructor.
 */
#include "tests/shells/test_support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace klshell::test {
namespace {

// The name is matched together with its '=', so changing DISPLAY leaves a variable such as
// DISPLAYX alone. "DISPLAY=:5" drops the inherited entry and appends the new one; a bare "DISPLAY"
// drops it and appends nothing.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  for (const std::string& change : changes) {
    std::string name = change.substr(0, change.find('='));
    for (size_t i = 0; i < env.size(); ++i) {
      if (env[i].compare(0, name.size() + 1, name + "=") == 0) {
        env.erase(env.begin() + ptrdiff_t(i));
        break;
      }
    }
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

// The pointers reach into the strings of `texts`, which must outlive them unchanged. The closing
// null is how posix_spawn finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  for (std::string& t : texts) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

// Follows the shell's convention: exit code 3 stays 3, and an end by SIGKILL (9) becomes 137.
int decodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// No PATH search takes place, so argv[0] has to be a path to the program. Gives the process
// number, or -1 when nothing was started.
int spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          posix_spawn_file_actions_t* actions) {
  std::vector<std::string> args = argv, env = mergedEnvironment(environment);
  std::vector<char*> a = pointers(args), e = pointers(env);
  pid_t pid = -1;
  if (posix_spawn(&pid, a[0], actions, nullptr, a.data(), e.data()) != 0) return -1;
  return pid;
}

}  // namespace

ChildResult runChild(const std::vector<std::string>& argv, const ChildOptions& options) {
  ChildResult result;
  int outPipe[2], errPipe[2];
  // Close-on-exec keeps the pipes' original descriptors out of the child; the copies that dup2
  // makes at 0, 1 and 2 lack the flag and survive.
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.closeStdout) {
    posix_spawn_file_actions_addclose(&actions, 1);
  } else {
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  }
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  int inPipe[2] = {-1, -1};
  if (options.input && pipe2(inPipe, O_CLOEXEC) == 0) posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
  int pid = spawn(argv, options.environment, &actions);
  posix_spawn_file_actions_destroy(&actions);
  // Our copies of the write ends must go, or the reads below would never meet the end of the
  // output.
  close(outPipe[1]);
  close(errPipe[1]);
  std::thread feeder;
  if (inPipe[0] >= 0) {
    close(inPipe[0]);
    // Written from a thread of its own, so a child that answers before it reads everything never blocks us.
    signal(SIGPIPE, SIG_IGN);  // a child that ends without reading all makes the write fail, not us
    feeder = std::thread([fd = inPipe[1], text = *options.input] {
      size_t done = 0;
      while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += size_t(n);
      }
      // Closing the pipe is what tells the child that its input has ended.
      close(fd);
    });
  }
  if (pid < 0) {
    // With no child, the input pipe has no reader left, so the write fails at once and the join
    // returns.
    if (feeder.joinable()) feeder.join();
    close(outPipe[0]);
    close(errPipe[0]);
    return result;
  }
  // One deadline covers both reading the output and waiting for the exit.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeoutMs);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0 && std::chrono::steady_clock::now() < deadline) {
    // Sleeps at most 100 ms at a time, so the deadline is looked at even while the child is
    // silent.
    if (poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A hang-up may come without data; it still needs the read, whose 0 marks that stream as
      // finished.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, size_t(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& f : fds) {
    if (f.fd >= 0) close(f.fd);
  }
  Child child{pid};
  // The exit gets what is left of the time: output that ends after 2 s of 60 leaves 58 s. Past the
  // deadline this is 0, which still checks once.
  result.exitCode = child.wait(int(std::max<int64_t>(
      0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count())));
  if (result.exitCode == -1) {
    child.kill(SIGKILL);
    result.exitCode = child.wait(5000);
    // A SIGKILL of ours says so; any other came from outside the test (the kernel's out-of-memory killer).
    result.err += "\n[the test killed the child (SIGKILL) after its " + std::to_string(options.timeoutMs) + " ms]\n";
  }
  if (feeder.joinable()) feeder.join();
  return result;
}

// Polls without blocking every 5 ms, so a timeout of 0 is a single look at whether the child has
// ended.
int Child::wait(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) {
      // The exit status can be collected once; forgetting the number also turns a later kill into
      // a no-op.
      pid = -1;
      return decodeStatus(status);
    }
    if (got < 0 && errno != EINTR) {
      // Not our child (any more): its number may be another process's by now, which no kill must reach.
      pid = -1;
      return -1;
    }
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void Child::kill(int signal) {
  // For the system call, 0 and -1 mean whole groups of processes, so they must not get through.
  if (pid > 0) ::kill(pid, signal);
}

// Standard output is discarded while standard error stays the test's own. Child has no destructor
// that ends the process, so the caller waits for it or kills it.
Child startChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  Child c{spawn(argv, environment, &actions)};
  posix_spawn_file_actions_destroy(&actions);
  return c;
}

std::string keltoProgram() { return KELTO_PROGRAM; }

std::string readText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A final line end adds no empty line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

namespace {

// Starts a server that writes one line (its display or address) to file descriptor 3.
std::string startServer(const std::vector<std::string>& argv, int* pid,
                        const std::vector<std::string>& environment = {}) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  *pid = spawn(argv, environment, &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string line;
  pollfd p{fds[0], POLLIN, 0};
  // The 10 s limit applies to the wait for each byte, not to the whole line. The end of the pipe
  // also stops the loop, so a server that exits early leaves the line empty or cut short.
  while (*pid > 0 && poll(&p, 1, 10000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    line += c;
  }
  close(fds[0]);
  return line;
}

// SIGTERM lets the server shut down in order; SIGKILL follows after 5 s. The waits also collect
// the ended process, so no zombie remains.
void stopServer(int pid) {
  if (pid <= 0) return;
  Child c{pid};
  c.kill(SIGTERM);
  if (c.wait(5000) == -1) {
    c.kill(SIGKILL);
    c.wait(5000);
  }
}

}  // namespace

// The server picks a free display number itself and writes it once it takes connections,
// so tests side by side never share a server or reach one that is still starting; it never
// resets, so a window opened after the last one closed does not meet a server starting over.
XServer::XServer(const std::string& screen) {
  std::string number =
      startServer({"/usr/bin/Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", screen, "-nolisten", "tcp"}, &pid_);
  if (!number.empty()) display_ = ":" + number;
}

XServer::~XServer() { stopServer(pid_); }

SessionBus::SessionBus(const std::vector<std::string>& environment) {
  // With --nofork the daemon keeps the process number that was spawned, which the destructor needs
  // to stop it.
  address_ = startServer({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=3"}, &pid_,
                         environment);
}

SessionBus::~SessionBus() { stopServer(pid_); }

std::string waitForQaSocket(const std::string& runtimeFolder, int pid) {
  std::string socket = runtimeFolder + "/kelto/Tolvane.Kelto.QA." + std::to_string(pid);
  // A sanitized program on a busy machine can take this long to start.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (access(socket.c_str(), F_OK) != 0) {
    if (std::chrono::steady_clock::now() >= deadline) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return socket;
}

KeptEnvironment::KeptEnvironment(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = getenv(name);
    // An unset variable is kept as nullopt, apart from one set to an empty text, so the destructor
    // knows whether to unset or set it.
    kept.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
}

KeptEnvironment::~KeptEnvironment() {
  for (const auto& [name, value] : kept) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
}

// The condition is tried before the clock is read, so it runs at least once even with a timeout of
// 0.
bool waitUntil(const std::function<bool()>& ready, int timeoutMs, int intervalMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
  }
  return true;
}

}  // namespace klshell::test
