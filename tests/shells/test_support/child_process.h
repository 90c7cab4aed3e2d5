// Runs a program as a child process for the shell's tests: its exit code
// and what it wrote to standard output and standard error, with variables
// added to its environment and, when asked, standard output closed.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace klshell::test {

struct ChildResult {
  int exitCode = -1;  // 128 + the signal when a signal ended it
  std::string out, err;
};

struct ChildOptions {
  std::vector<std::string> environment;  // "NAME=value" added or replacing; "NAME" alone removes it
  bool closeStdout = false;
  int timeoutMs = 60000;
  // Given: the child's standard input is a pipe that carries these bytes, then ends.
  std::optional<std::string> input = std::nullopt;
};

ChildResult runChild(const std::vector<std::string>& argv, const ChildOptions& options = {});

// A started child that runs on; its output is not read.
struct Child {
  int pid = -1;
  // Waits up to timeoutMs; the exit code, or -1 when it still runs.
  int wait(int timeoutMs);
  void kill(int signal);
};
Child startChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

// Variables a test points at its own X server or bus, given back as they
// were when it ends, so the tests after it in the same process start their
// children with no dead display or bus.
struct KeptEnvironment {
  std::vector<std::pair<std::string, std::optional<std::string>>> kept;
  explicit KeptEnvironment(std::initializer_list<const char*> names);
  ~KeptEnvironment();
  KeptEnvironment(const KeptEnvironment&) = delete;
  KeptEnvironment& operator=(const KeptEnvironment&) = delete;
};

// The kelto program this build made.
std::string keltoProgram();
// The QA channel socket of a window started with --qa-channel under the runtime folder,
// once it exists (waits up to 60 s); empty when it never came.
std::string waitForQaSocket(const std::string& runtimeFolder, int pid);
// Tries `ready` every `intervalMs` for up to `timeoutMs`; whether it came
// true. Waits are long: a sanitized run on a busy machine is slow.
bool waitUntil(const std::function<bool()>& ready, int timeoutMs = 20000, int intervalMs = 50);
std::string readText(const std::string& path);
// The text's lines, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

// An X server of its own for tests that open visible windows, stopped when destroyed.
class XServer {
 public:
  explicit XServer(const std::string& screen = "1920x1200x24");
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  bool ok() const { return !display_.empty(); }
  // "DISPLAY=:N".
  std::string displayVariable() const { return "DISPLAY=" + display_; }
  // ":N".
  const std::string& display() const { return display_; }

 private:
  int pid_ = -1;
  std::string display_;
};

// A D-Bus session bus of its own, stopped when destroyed. The services it
// starts get those variables ("NAME=value") added to their environment.
class SessionBus {
 public:
  explicit SessionBus(const std::vector<std::string>& environment = {});
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;
  bool ok() const { return !address_.empty(); }
  const std::string& address() const { return address_; }

 private:
  int pid_ = -1;
  std::string address_;
};

}  // namespace klshell::test
