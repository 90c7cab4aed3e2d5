// A web build opened as a person opens it: a static server on 127.0.0.1 over
// its folder and headless Chromium on the page, with the page's console.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/shells/test_support/child_process.h"

namespace klshell::test {

// The runtime folder beside the program this build made (runtimes/WebFull).
std::filesystem::path webRuntimeFolder();

// The runtime's three files and game.kelto with these bytes, in `site`.
void layOutWebBuild(const std::filesystem::path& site, const std::vector<uint8_t>& package);

// Serves the folder at a port the system picks, until destroyed; port 0 when it did not start.
class StaticServer {
 public:
  explicit StaticServer(const std::filesystem::path& folder);
  ~StaticServer();
  StaticServer(const StaticServer&) = delete;
  StaticServer& operator=(const StaticServer&) = delete;
  int port() const { return port_; }
  std::string url(const std::string& page) const;

 private:
  Child child_;
  int port_ = 0;
};

// Headless Chromium on the address with a profile in `profile`; `extra` are
// further switches (--screenshot=..., --dump-dom). The page's console lines
// are in the result's standard error.
ChildResult openInChromium(const std::filesystem::path& profile, const std::string& url,
                           const std::vector<std::string>& extra);

// Chromium's lines for what the page wrote to its console at warning or
// error level, and for uncaught exceptions.
std::vector<std::string> consoleErrors(const std::string& log);

}  // namespace klshell::test
