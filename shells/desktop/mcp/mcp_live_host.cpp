/*
 * Runs the local MCP server and moves its messages from connection threads onto the window thread.
 * runOnWindowThread queues a job, wakes the window and blocks; runQueuedJobs runs the job and
 * signals that one caller. A job that has to wait for the person is parked and put back in the
 * queue by resumeParkedJobs. jobMutex_ guards the queue, the parked jobs, stopping_ and a job's
 * result, while sessions_, records_ and retired_ are used without a lock and so belong to the
 * window thread.
 */
#include "shells/desktop/mcp/mcp_live_host.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "shells/desktop/base/help_docs.h"
#include "shells/desktop/mcp/mcp_http_message.h"
#include "shells/desktop/mcp/mcp_live_session.h"
#include "shells/desktop/mcp/mcp_log.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/processes/process_facts.h"

namespace klshell {
namespace {

// Counted from the endpoint's own port: starting at 5000, the last one tried is 5019.
constexpr int kPortTries = 20;
// The longest the window thread runs queued jobs before it draws a frame again.
constexpr int kJobSliceMs = 8;

}  // namespace

double performanceSeconds() {
  using namespace std::chrono;
  // The steady clock has no meaningful zero, so only differences count, and setting the computer's
  // time does not disturb them.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The constructing thread is remembered as the window thread, and onWindowThread compares against
// it from then on.
McpLiveHost::McpLiveHost(std::string dataFolder)
    : dataFolder_(std::move(dataFolder)), windowThread_(std::this_thread::get_id()) {}

McpLiveHost::~McpLiveHost() {
  // The owner may be going too: nothing is told of the sessions that end now.
  statusChanged = nullptr;
  workChanged = nullptr;
  projectChanged = nullptr;
  stop();
  // This has to follow stop(): the sessions destroyed there hand their contexts to retired_, and
  // those would leak if the list were freed first.
  for (RetiredContext& r : retired_) klu_mcp_destroy(r.mcp);
  retired_.clear();
  std::lock_guard<std::mutex> lock(jobMutex_);
  jobs_.clear();
}

void McpLiveHost::setEnabled(bool on) {
  if (!mayListen) return;
  if (on)
    start();
  else
    stop();
}

bool McpLiveHost::start() {
  if (server_) return true;
  loadHelpOnce();
  endpoint_ = readMcpEndpoint(dataFolder_, nullptr);
  {
    std::lock_guard<std::mutex> lock(jobMutex_);
    // Cleared before the server listens, because runOnWindowThread gives an empty answer while it
    // is set.
    stopping_ = false;
  }
  auto server = std::make_unique<McpHttpServer>(endpoint_.token, [this] { return makeSessionHandlers(); });
  std::string error;
  if (server->listen(endpoint_.port, kPortTries, error)) {
    // The port bound may be a later one than asked for, so the real one is what gets written for
    // clients to find.
    endpoint_.port = server->port();
    endpoint_.address = mcpEndpointUrl(endpoint_.port);
    endpoint_.write(dataFolder_);
    server_ = std::move(server);
    mcpLog("live: listening on " + endpoint_.address);
    setStatus(Status::Waiting, "");
  } else {
    mcpLog("live: not listening: " + error);
    setStatus(Status::Failed, "");
  }
  return server_ != nullptr;
}

// The order matters: refuse new jobs and wake the waiting threads, join them through the server,
// then drop the jobs and sessions they used.
void McpLiveHost::stop() {
  if (server_) {
    {
      std::lock_guard<std::mutex> lock(jobMutex_);
      stopping_ = true;
      // Waiting connection threads wake now, so the server's stop can join them.
      for (const std::shared_ptr<Job>& job : jobs_) job->finished.notify_one();
      for (const std::shared_ptr<Job>& job : parked_) job->finished.notify_one();
    }
    // jobMutex_ must be free here: a woken thread takes it again before its wait returns, and the
    // server joins that thread, so holding it would deadlock.
    server_->stop();
    server_.reset();
    std::lock_guard<std::mutex> lock(jobMutex_);
    jobs_.clear();
    parked_.clear();
  }
  // Each session's destructor calls close(), so retireContext and workChanged can run from here;
  // the retired contexts outlast the stop.
  sessions_.clear();
  records_.clear();
  setStatus(Status::Off, "");
}

void McpLiveHost::renewToken() {
  McpEndpoint endpoint = readMcpEndpoint(dataFolder_, nullptr);
  std::string token = randomHex(32);
  // If no random text could be made, the old token stays.
  if (!token.empty()) endpoint.token = token;
  if (listening()) endpoint.port = endpoint_.port;
  // start() reads the endpoint back from the folder, so the new token has to be on disk before the
  // restart.
  endpoint.write(dataFolder_);
  bool wasListening = listening();
  endpoint_ = endpoint;
  if (wasListening) {
    stop();
    start();
  }
  if (statusChanged) statusChanged();
}

void McpLiveHost::setStatus(Status status, const std::string& detail) {
  if (status == status_ && detail == detail_) return;
  status_ = status;
  detail_ = detail;
  if (statusChanged) statusChanged();
}

// Sessions that have not named their client, or were refused, are left out. The set sorts the
// names and joins equal ones: sessions B, A and A show as "A, B".
void McpLiveHost::updateConnectedStatus() {
  if (!listening()) return;
  std::set<std::string> names;
  for (const auto& session : sessions_)
    if (!session->clientName().empty() && !session->refused()) names.insert(session->clientDisplayName());
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  if (joined.empty())
    setStatus(Status::Waiting, "");
  else
    setStatus(Status::Connected, joined);
}

std::string McpLiveHost::statusText() const {
  switch (status_) {
    case Status::Waiting: return "waiting";
    case Status::Connected: return "connected:" + detail_;
    case Status::Failed: return "failed";
    default: return "off";
  }
}

std::string McpLiveHost::addressText() const { return listening() ? mcpEndpointUrl(endpoint_.port) : std::string(); }

std::string McpLiveHost::copyText(const std::string& command) const {
  // While listening, the endpoint in memory has the port really in use; otherwise the one on disk
  // is shown.
  McpEndpoint endpoint = listening() ? endpoint_ : readMcpEndpoint(dataFolder_, nullptr);
  std::string address = mcpEndpointUrl(endpoint.port);
  if (command == "ai.copy-address") return address + "\nAuthorization: Bearer " + endpoint.token;
  if (command == "ai.copy-claude-code")
    return "claude mcp add --transport http -s user kelto " + address + " --header \"Authorization: Bearer " +
           endpoint.token + "\"";
  if (command == "ai.copy-claude-desktop") {
    JsonValue kelto = JsonValue::makeObject();
    kelto["command"] = JsonValue(executablePath());
    JsonValue args;
    args.type = JsonValue::kArray;
    args.items.emplace_back("--mcp");
    kelto["args"] = std::move(args);
    JsonValue servers = JsonValue::makeObject();
    servers["kelto"] = std::move(kelto);
    JsonValue root = JsonValue::makeObject();
    root["mcpServers"] = std::move(servers);
    return toJsonText(root);
  }
  return std::string();
}

std::string McpLiveHost::runOnWindowThread(std::function<std::string()> run) {
  // Queueing from the window thread would block the very thread that empties the queue, so the job
  // runs in place.
  if (onWindowThread()) {
    // Run at once there is no queue to wait in: a call that would wait for the person answers that it can't yet.
    const bool waited = currentWaitedLong_;
    currentWaitedLong_ = true;
    std::string result = run();
    currentWaitedLong_ = waited;
    parkCurrent_ = false;
    return result;
  }
  if (!wake) return std::string();
  auto job = std::make_shared<Job>();
  job->run = std::move(run);
  {
    std::lock_guard<std::mutex> lock(jobMutex_);
    if (stopping_) return std::string();
    jobs_.push_back(job);
  }
  wake();
  std::unique_lock<std::mutex> lock(jobMutex_);
  // done is set under the same mutex and tested before sleeping, so a job finished before this
  // line is not missed. stopping_ ends the wait when no answer will come.
  job->finished.wait(lock, [&] { return job->done || stopping_; });
  if (job->done) return job->result;
  // A job the window thread already runs finishes there; its result is dropped.
  jobs_.erase(std::remove(jobs_.begin(), jobs_.end(), job), jobs_.end());
  parked_.erase(std::remove(parked_.begin(), parked_.end(), job), parked_.end());
  return std::string();
}

// The time is checked between jobs, so a long job is not cut short. With jobs of 3 ms, three start
// at 0, 3 and 6 ms; at 9 ms the slice is over and the rest wait for the next wake.
void McpLiveHost::runQueuedJobs() {
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::lock_guard<std::mutex> lock(jobMutex_);
      if (jobs_.empty()) return;
      // Busy clients keep the queue full; the window goes back to its frame and is woken for the rest.
      if (std::chrono::steady_clock::now() - start <= std::chrono::milliseconds(kJobSliceMs)) {
        job = jobs_.front();
        jobs_.pop_front();
      }
    }
    if (!job) {
      if (wake) wake();
      return;
    }
    parkCurrent_ = false;
    currentWaitedLong_ = job->parkedAt >= 0 && now() - job->parkedAt >= kParkSeconds;
    // Run without the lock, so connection threads can go on queueing meanwhile.
    std::string result = job->run();
    const bool parked = parkCurrent_;
    parkCurrent_ = currentWaitedLong_ = false;
    {
      std::lock_guard<std::mutex> lock(jobMutex_);
      if (parked) {
        // The first parking time is kept when a job parks again, so its kParkSeconds run from the
        // first wait and do not start over.
        if (job->parkedAt < 0) job->parkedAt = now();
        // While stopping, the job is let go: its caller returns through stopping_.
        if (!stopping_) parked_.push_back(job);
        continue;
      }
      job->result = std::move(result);
      job->done = true;
    }
    // Only the job's own connection thread wakes: waking them all on every answer cost more than the answers.
    job->finished.notify_one();
  }
}

void McpLiveHost::resumeParkedJobs(bool onlyLong) {
  bool any = false;
  {
    std::lock_guard<std::mutex> lock(jobMutex_);
    const double t = now();
    for (auto it = parked_.begin(); it != parked_.end();) {
      if (onlyLong && t - (*it)->parkedAt < kParkSeconds) {
        ++it;
        continue;
      }
      // Resumed jobs go ahead of newer ones, the last parked foremost: A and B parked with C
      // queued gives B, A, C.
      jobs_.push_front(*it);
      it = parked_.erase(it);
      any = true;
    }
  }
  if (any && wake) wake();
}

bool McpLiveHost::hasParkedJobs() {
  std::lock_guard<std::mutex> lock(jobMutex_);
  return !parked_.empty();
}

// Takes over the context: it is either destroyed here or held in retired_ until pushed out, its
// project closes or the host ends. A ninth entry pushes out the oldest.
void McpLiveHost::retireContext(uint32_t app, McpLiveProject* project, KLUMcp* mcp) {
  // A context that only read leaves nothing for the person to decide or take back.
  if (klu_mcp_change_count(mcp) == 0 && klu_mcp_waiting_proposal(mcp) == 0) {
    klu_mcp_destroy(mcp);
    return;
  }
  retired_.push_back({app, project, mcp});
  if (retired_.size() > kMostRetired) {
    klu_mcp_destroy(retired_.front().mcp);
    retired_.erase(retired_.begin());
  }
  if (workChanged) workChanged(project);
}

McpLiveSession* McpLiveHost::sessionNumbered(uint32_t app) {
  for (auto& session : sessions_)
    if (session->number() == app) return session.get();
  return nullptr;
}

void McpLiveHost::noteProject(McpLiveProject* project, const std::string& client, bool changed) {
  ProjectRecord& record = records_[project];
  record.client = client;
  record.lastCall = now();
  // Set but not cleared by later calls that only read; the mark lasts until the project closes or
  // the server stops.
  if (changed) record.changedByAi = true;
  if (statusChanged) statusChanged();
  if (workChanged) workChanged(project);
}

void McpLiveHost::noteAcceptedChange(McpLiveProject* project) {
  records_[project].changedByAi = true;
  if (statusChanged) statusChanged();
}

// Drops the raw pointers to a closing project held by sessions, retired contexts and records.
// Otherwise a new project at the same address could inherit them.
void McpLiveHost::projectClosed(McpLiveProject* project) {
  for (auto& session : sessions_) session->forgetProject(project);
  for (auto it = retired_.begin(); it != retired_.end();) {
    if (it->project != project) {
      ++it;
      continue;
    }
    klu_mcp_destroy(it->mcp);
    it = retired_.erase(it);
  }
  if (records_.erase(project) > 0 && statusChanged) statusChanged();
}

// The renderer is made on first need and tried once; after a failed init this keeps giving null,
// which callers must expect. While pictures are not allowed the one try is not used up.
McpPictureRenderer* McpLiveHost::pictureRenderer() {
  if (!rendererTried_ && picturesAllowed) {
    rendererTried_ = true;
    renderer_ = std::make_unique<McpPictureRenderer>();
    if (!renderer_->init()) renderer_.reset();
  }
  return renderer_.get();
}

}  // namespace klshell
