// A project open in a pretend window for the live MCP host's tests: a game
// session holding a small sample project, with the calls the host makes
// into the window counted.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "shells/desktop/mcp/mcp_live_host.h"
#include "shells/desktop/mcp/mcp_live_project.h"

namespace klshell::test {

class SampleProject : public McpLiveProject {
 public:
  SampleProject(std::string name, std::string id);
  ~SampleProject() override;
  SampleProject(const SampleProject&) = delete;
  SampleProject& operator=(const SampleProject&) = delete;

  KLUGame* game() override { return game_; }
  std::string path() const override { return std::string(); }
  std::string name() const override { return name_; }
  std::string id() const override { return id_; }
  void flushEditors() override { ++flushes; }
  void takeChangedFiles(const std::vector<std::string>& paths) override { changed = paths; }

  int flushes = 0;
  std::vector<std::string> changed;

 private:
  KLUGame* game_ = nullptr;
  std::string name_, id_;
};

// The test's thread is the window thread: it runs the host's jobs as the
// window would when woken.
struct WindowThread {
  std::mutex mutex;
  std::condition_variable woken;
  bool pending = false;

  void attach(McpLiveHost& host);
  // Runs jobs until `done` holds.
  template <class Done>
  void pumpUntil(McpLiveHost& host, Done done) {
    while (!done()) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        woken.wait_for(lock, std::chrono::milliseconds(5), [this] { return pending; });
        pending = false;
      }
      host.runQueuedJobs();
    }
  }
};

}  // namespace klshell::test
