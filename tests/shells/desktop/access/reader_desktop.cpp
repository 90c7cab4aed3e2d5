/*
 * Brings up a private desktop in a fixed order, since what comes later needs what came before: X
 * server, session bus, accessibility bus, then kelto. Startup stops at the first step found to
 * fail and returns a short reason, an empty string meaning success. The environment list built on
 * the way is handed to the launcher, to kelto and to the reading script, so all three meet on the
 * same display and buses. Children held in Started end with it, unless closeCleanly has already
 * ended kelto and checked its exit code.
 */
#include "tests/shells/desktop/access/reader_desktop.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace klshell::test {
namespace {

constexpr const char* kBusLauncher = "/usr/libexec/at-spi-bus-launcher";

// True once a name is owned on the session bus at that address.
bool busHasName(const std::string& address, const std::string& name) {
  ChildResult r = runChild({"/usr/bin/dbus-send", "--bus=" + address, "--print-reply", "--dest=org.freedesktop.DBus",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name},
                           {{}, false, 5000});
  // dbus-send also exits with 0 when the answer is false, so the reply's text decides.
  return r.exitCode == 0 && r.out.find("boolean true") != std::string::npos;
}

}  // namespace

Started::~Started() {
  if (child.pid <= 0) return;
  child.kill(SIGTERM);
  // A result of -1 is taken as not ended within 10 seconds, and KILL follows.
  if (child.wait(10000) == -1) {
    child.kill(SIGKILL);
    child.wait(5000);
  }
}

std::string ReaderDesktop::startDesktop() {
  if (access(kBusLauncher, X_OK) != 0) return "at-spi2-core is missing (tools/install-deps installs it)";
  // mkdir fails on a folder that exists, so a second call on the same desktop ends here.
  if (mkdir(runtime.c_str(), 0700) != 0 || !writeProject(project, "Reader")) return "no project";
  x = std::make_unique<XServer>("1600x1000x24");
  if (!x->ok()) return "no X server";
  // The accessibility bus keeps its socket in the runtime folder, so runs side by side never meet.
  session = std::make_unique<SessionBus>(std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime, x->displayVariable()});
  if (!session->ok()) return "no session bus";
  environment = {x->displayVariable(), "DBUS_SESSION_BUS_ADDRESS=" + session->address(), "XDG_RUNTIME_DIR=" + runtime,
                 "AT_SPI_BUS_ADDRESS", "SDL_VIDEODRIVER", "LANG=C.UTF-8"};
  launcher = std::make_unique<Started>();
  launcher->child = startChild({kBusLauncher, "--launch-immediately"}, environment);
  // A started launcher does not yet mean a bus, so its name is awaited for up to 10 seconds before
  // kelto may start.
  if (!waitUntil([&] { return busHasName(session->address(), "org.a11y.Bus"); }, 10000)) return "no accessibility bus";
  return "";
}

std::string ReaderDesktop::startKelto() {
  std::vector<std::string> keltoEnvironment = environment;
  keltoEnvironment.push_back("KELTO_SHELL_PREFS=" + prefs);
  kelto = std::make_unique<Started>();
  kelto->child = startChild({keltoProgram(), project, "--new-instance", "--no-audio", "--scale", "1", "--size",
                             "1200,800", "--at", "0,0"},
                            keltoEnvironment);
  return kelto->child.pid > 0 ? "" : "kelto did not start";
}

std::string ReaderDesktop::start() {
  const std::string missing = startDesktop();
  return missing.empty() ? startKelto() : missing;
}

ChildResult ReaderDesktop::read(const char* script, int milliseconds, const std::string& argument) {
  std::vector<std::string> command = {"/usr/bin/python3", std::string(KELTO_TEST_DATA_DIR) + "/desktop/access/" + script};
  if (!argument.empty()) command.push_back(argument);
  return runChild(command, {environment, false, milliseconds});
}

void ReaderDesktop::closeCleanly() {
  kelto->child.kill(SIGTERM);
  EXPECT_EQ(kelto->child.wait(20000), 0);
  // With no pid left, the destructor returns at once instead of signalling a child that was
  // already waited for.
  kelto->child.pid = -1;
}

}  // namespace klshell::test
