// The live MCP host: lets AI apps on this computer work in the projects open
// in the window. It listens on 127.0.0.1 while the AI setting is on,
// publishes its port and sealed token in mcp-endpoint.json, and runs every
// MCP message on the window thread, which owns the UI core: connection
// threads queue jobs, wake the window and wait.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shells/desktop/mcp/mcp_endpoint.h"
#include "shells/desktop/mcp/mcp_http_server.h"
#include "shells/desktop/mcp/mcp_live_project.h"
#include "shells/desktop/mcp/mcp_picture_renderer.h"

namespace klshell {

class McpLiveSession;

// Seconds of a monotonic clock.
double performanceSeconds();

// The person's leave for an app to work in Kelto.
enum McpConsent { kConsentAsked = 0, kConsentAllowed = 1, kConsentRefused = 2 };

class McpLiveHost {
 public:
  enum class Status { Off = 0, Waiting = 1, Connected = 2, Failed = 3 };
  struct ProjectRecord {
    std::string client;
    double lastCall = 0;
    bool changedByAi = false;
  };

  std::function<std::vector<McpLiveProject*>()> openProjects;
  std::function<void()> statusChanged;
  std::function<void(McpLiveProject*)> projectChanged;
  bool mayListen = false;
  bool picturesAllowed = true;
  std::function<double()> clock;
  // Wakes the window thread, which then calls runQueuedJobs (the window posts
  // itself an event). Without it nothing is marshalled: calls answer empty.
  std::function<void()> wake;
  // Whether the session's app may work in Kelto; kConsentAsked while the
  // person has not answered, and the app's call waits for the answer (see
  // resumeParkedJobs). Empty: every app may.
  std::function<McpConsent(McpLiveSession& session)> consent;
  // Called on the window thread after a tool call reached a project, and
  // after the person decided or reverted: what the assistant pane shows changed.
  std::function<void(McpLiveProject*)> workChanged;

  // Constructed on the window thread; `dataFolder` holds mcp-endpoint.json.
  explicit McpLiveHost(std::string dataFolder);
  ~McpLiveHost();
  McpLiveHost(const McpLiveHost&) = delete;
  McpLiveHost& operator=(const McpLiveHost&) = delete;

  void setEnabled(bool on);
  bool start();
  void stop();
  void renewToken();
  std::string statusText() const;
  std::string addressText() const;
  std::string copyText(const std::string& command) const;
  // Any thread; runs the job on the window thread and gives its result (empty while stopping).
  std::string runOnWindowThread(std::function<std::string()> job);
  // Window thread: runs every queued job. The window calls it when woken.
  void runQueuedJobs();
  void updateConnectedStatus();
  void noteProject(McpLiveProject* project, const std::string& client, bool changed);
  // The person accepted an app's proposal: the project was changed by the AI.
  void noteAcceptedChange(McpLiveProject* project);
  void projectClosed(McpLiveProject* project);
  McpPictureRenderer* pictureRenderer();
  // Inside a job on the window thread: the job is kept aside, its caller still
  // waiting, until resumeParkedJobs runs it again.
  void parkCurrentJob() { parkCurrent_ = true; }
  bool jobParked() const { return parkCurrent_; }
  // The job running was kept aside longer than a caller waits (kParkSeconds).
  bool jobWaitedLong() const { return currentWaitedLong_; }
  // Window thread: the jobs kept aside run again; with `onlyLong`, only those
  // kept longer than kParkSeconds (which then answer that the person hasn't answered).
  void resumeParkedJobs(bool onlyLong = false);
  bool hasParkedJobs();
  static constexpr double kParkSeconds = 40.0;
  uint32_t nextAppNumber() { return ++appNumbers_; }
  // A context whose session ended, kept with the project it worked in.
  struct RetiredContext {
    uint32_t app = 0;
    McpLiveProject* project = nullptr;
    KLUMcp* mcp = nullptr;
  };
  // Keeps the ended session's context of a project that it worked in (it is
  // destroyed otherwise); the oldest go past kMostRetired.
  void retireContext(uint32_t app, McpLiveProject* project, KLUMcp* mcp);
  const std::vector<RetiredContext>& retired() const { return retired_; }
  static constexpr size_t kMostRetired = 8;
  McpLiveSession* sessionNumbered(uint32_t app);
  // The per-session handlers the server makes for every initialize.
  std::shared_ptr<McpSessionHandlers> makeSessionHandlers();

  Status status() const { return status_; }
  const McpEndpoint& endpoint() const { return endpoint_; }
  bool listening() const { return server_ != nullptr; }
  std::vector<std::unique_ptr<McpLiveSession>>& sessions() { return sessions_; }
  const std::map<McpLiveProject*, ProjectRecord>& records() const { return records_; }
  double now() const { return clock ? clock() : performanceSeconds(); }
  McpHttpServer* server() { return server_.get(); }
  bool onWindowThread() const { return std::this_thread::get_id() == windowThread_; }

 private:
  struct Job {
    std::function<std::string()> run;
    std::string result;
    bool done = false;
    std::condition_variable finished;  // with jobMutex_
    double parkedAt = -1;              // when it was first kept aside
  };
  void setStatus(Status status, const std::string& detail);

  std::string dataFolder_;
  std::unique_ptr<McpHttpServer> server_;
  McpEndpoint endpoint_;
  Status status_ = Status::Off;
  std::string detail_;
  std::vector<std::unique_ptr<McpLiveSession>> sessions_;
  std::map<McpLiveProject*, ProjectRecord> records_;
  std::unique_ptr<McpPictureRenderer> renderer_;
  bool rendererTried_ = false;
  std::thread::id windowThread_;
  std::mutex jobMutex_;
  std::deque<std::shared_ptr<Job>> jobs_;
  std::vector<std::shared_ptr<Job>> parked_;  // under jobMutex_
  bool stopping_ = false;  // under jobMutex_; set until the next start
  bool parkCurrent_ = false, currentWaitedLong_ = false;
  uint32_t appNumbers_ = 0;
  std::vector<RetiredContext> retired_;
};

}  // namespace klshell
