// A desktop a screen reader runs on, for the window's screen reader tests: an
// X server, a session bus and Debian's accessibility bus of their own, and
// kelto on a project there, every child ended with the desktop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/shells/desktop/window/real_window.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell::test {

// A child ended (TERM, then KILL) when it goes.
struct Started {
  Child child;
  Started() = default;
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  ~Started();
};

struct ReaderDesktop {
  klu::testing::TempDir dir;
  std::string runtime = dir.path() + "/run", prefs = dir.path() + "/prefs", project = dir.path() + "/Project";
  std::unique_ptr<XServer> x;
  std::unique_ptr<SessionBus> session;
  std::vector<std::string> environment;
  std::unique_ptr<Started> launcher, kelto;

  // The X server, the buses and the project; empty when all is up, else what is missing.
  std::string startDesktop();
  // kelto on the project; empty when it started.
  std::string startKelto();
  // Both.
  std::string start();
  // Runs the screen reader's script; its report when it ended well.
  ChildResult read(const char* script, int milliseconds = 25000, const std::string& argument = "");
  // The window leaves the bus as it closes, and closes cleanly.
  void closeCleanly();
};

}  // namespace klshell::test
