// Round trip of a small MCP tool call: over standard input and output to
// `kelto --mcp --project` as a child process, and over HTTP to the live
// host's endpoint on 127.0.0.1 (one client, and eight side by side, with
// their p50 and p99 latencies as counters); and a ping and a tool call over
// HTTP to the window itself, kelto with a project open under an X server of
// the benchmark's own. Goal: p50 under 1 ms, p99 under 5 ms.
// KELTO_BENCH_PROGRAM names another kelto to time in the window's place.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "shells/desktop/mcp/mcp_endpoint.h"
#include "shells/desktop/mcp/mcp_http_client.h"
#include "shells/desktop/mcp/mcp_live_host.h"
#include "tests/shells/test_support/child_process.h"
#include "shells/platform/services/tcp_loopback.h"
#include "support/zip/zip_writer.h"
#include "ui/c_interface/game/klu_game_files.h"

// Each server here is set up by an object whose lifetime spans the benchmark, and each pipe or
// connection to it carries one request at a time, the next going out only after the whole answer
// is in. The stdio child is sent kInitialize first and then gives one line per message. Over HTTP,
// kInitialize yields a session id, which Connection repeats in every POST. The live host runs
// inside this process with its jobs on a thread of LiveServer, while the window is a child process
// whose endpoint is read from its prefs folder. The HTTP benchmarks time each call themselves for
// the percentiles; the stdio one leaves timing to the library.
extern char** environ;

namespace {

const std::string kInitialize =
    R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},)"
    R"("clientInfo":{"name":"bench","version":"1"}}})";
const std::string kCall = R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"read_storage","arguments":{}}})";

// The library may run a benchmark function several times while it settles the iteration count, and
// the process id gives the same folder each time. An existing folder is therefore no error, and
// the files are simply written again. Each temporary stream closes at the end of its statement, so
// both files are complete before a child starts.
std::string sampleFolder() {
  std::string folder = "/tmp/kelto-bench-mcp-" + std::to_string(getpid());
  mkdir(folder.c_str(), 0700);
  std::ofstream(folder + "/settings.keltoproj") << R"({"title":"Bench","sceneSize":{"width":320,"height":180}})";
  std::ofstream(folder + "/main.py") << "def start():\n    pass\n\ndef update():\n    pass\n";
  return folder;
}

// Owns the child process and the parent's two pipe ends; in and out are named from the child's
// side, so the parent writes to in and reads from out.
struct StdioServer {
  pid_t pid = -1;
  int in = -1, out = -1;
  std::string pending;

  explicit StdioServer(const std::string& folder) {
    int toChild[2], fromChild[2];
    // Close-on-exec keeps the child from inheriting the original pipe ends. If it held a write end
    // of its own standard input, closing in would never give it end of file. The copies that dup2
    // makes at 0 and 1 do not carry the flag and stay open.
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = KELTO_PROGRAM;
    std::vector<std::string> args = {program, "--mcp", "--project", folder};
    // These pointers lead into the strings of args, so args must stay alive and unchanged until
    // posix_spawn returns. The closing null ends the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up the child's ends. With its own copy of the output's write end still
    // open, read would block instead of returning 0 once the child has exited.
    close(toChild[0]);
    close(fromChild[1]);
    in = toChild[1];
    out = fromChild[0];
  }
  ~StdioServer() {
    // Closing the child's input first tells it that no more messages come, and only then is its
    // exit waited for; the other way round, both sides could wait forever. The output stays open
    // until the child is gone, so a last write does not hit a closed pipe.
    close(in);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out);
  }
  // Sends one message and returns the first whole line that comes back, without its newline; an
  // empty string means a failed or short write, or the end of the output. The message itself must
  // hold no newline, since that ends it. Bytes after the answer's newline stay in pending for the
  // next call: reading "A\nB" returns "A" and keeps "B".
  std::string call(const std::string& message) {
    std::string line = message + "\n";
    if (write(in, line.data(), line.size()) != ssize_t(line.size())) return std::string();
    for (;;) {
      size_t end = pending.find('\n');
      if (end != std::string::npos) {
        std::string answer = pending.substr(0, end);
        pending.erase(0, end + 1);
        return answer;
      }
      char buffer[65536];
      ssize_t n = read(out, buffer, sizeof buffer);
      if (n <= 0) return std::string();
      pending.append(buffer, size_t(n));
    }
  }
};

void BM_StdioToolCall(benchmark::State& state) {
  StdioServer server(sampleFolder());
  // This answer must be read though it is not used; left in the pipe, it would be taken for the
  // answer to the first timed call.
  server.call(kInitialize);
  for (auto _ : state) {
    std::string answer = server.call(kCall);
    if (answer.empty()) state.SkipWithError("no answer");
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_StdioToolCall)->Unit(benchmark::kMicrosecond);

class BenchProject : public klshell::McpLiveProject {
 public:
  BenchProject() : game_(klu_game_create()) {
    std::string settings = R"({"title":"Bench","sceneSize":{"width":320,"height":180}})";
    std::string main = "def start():\n    pass\n\ndef update():\n    pass\n";
    std::vector<klu::ZipEntry> files = {{"settings.keltoproj", {settings.begin(), settings.end()}},
                                        {"main.py", {main.begin(), main.end()}}};
    // The project exists only in memory: its two files are packed into a stored zip and opened
    // from there, which is why path() is empty.
    std::vector<uint8_t> zip = klu::writeStoredZip(files, 0);
    klu_game_open(game_, "", zip.data(), unsigned(zip.size()));
  }
  ~BenchProject() override { klu_game_destroy(game_); }
  KLUGame* game() override { return game_; }
  std::string path() const override { return std::string(); }
  std::string name() const override { return "Bench"; }
  std::string id() const override { return "B-1"; }

 private:
  KLUGame* game_;
};

// The live host served by a window thread of its own, woken for every job.
struct LiveServer {
  // Declared before host, so it is destroyed after it; the host gets a pointer to this project
  // through openProjects.
  BenchProject project;
  klshell::McpLiveHost host{"/tmp/kelto-bench-mcp-prefs-" + std::to_string(getpid())};
  std::atomic<bool> stop{false};
  std::atomic<int> wakes{0};
  std::thread window;

  LiveServer() {
    host.openProjects = [this] { return std::vector<klshell::McpLiveProject*>{&project}; };
    host.wake = [this] {
      // The count must change before the notify, because a waiter that finds the old value goes
      // back to sleep.
      ++wakes;
      wakes.notify_one();
    };
    host.start();
    // The host belongs to the thread that made it; this one stands in for the window's loop.
    window = std::thread([this] {
      while (!stop) {
        // The count is read before the jobs run. A job queued during runQueuedJobs raises it past
        // seen, so the wait returns at once; read afterwards, the count would already include that
        // wake and the job would lie there until the next one.
        int seen = wakes.load();
        host.runQueuedJobs();
        wakes.wait(seen);
      }
    });
  }
  ~LiveServer() {
    stop = true;
    ++wakes;
    wakes.notify_one();
    window.join();
    host.stop();
  }
};

// One keep-alive connection: a whole POST and its answer.
struct Connection {
  int fd;
  uint16_t port;
  std::string token, session, pending;
  Connection(uint16_t p, std::string t, std::string s) : fd(klshell::tcpConnectLoopback(p, 5000)), port(p), token(std::move(t)), session(std::move(s)) {}
  ~Connection() { klshell::tcpClose(fd); }
  bool call(const std::string& body) {
    std::string request = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                          "\r\nAuthorization: Bearer " + token + "\r\nMcp-Session-Id: " + session +
                          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    if (!klshell::tcpSendAll(fd, request.data(), request.size())) return false;
    for (;;) {
      klshell::BridgeReply reply;
      // Only a result of 1 counts as a whole reply; after anything else more bytes are read and
      // the gathered text is parsed again from its start. Clearing pending afterwards relies on
      // there being no second request under way on this connection.
      if (klshell::parseHttpReply(pending, reply) == 1) {
        pending.clear();
        return reply.status == 200;
      }
      char buffer[65536];
      long n = klshell::tcpReceive(fd, buffer, sizeof buffer);
      if (n <= 0) return false;
      pending.append(buffer, size_t(n));
    }
  }
};

std::string openSession(klshell::McpLiveHost& host) {
  klshell::BridgeReply reply;
  klshell::postToLiveHost(host.endpoint(), kInitialize, "", reply);
  return reply.sessionId;
}

void BM_HttpToolCall(benchmark::State& state) {
  LiveServer server;
  const int clients = int(state.range(0));
  // The server keeps four sessions; clients share them.
  std::vector<std::string> sessions;
  // One client opens one session and eight open four, so clients 0 and 4 both use session 0.
  for (int i = 0; i < std::min(clients, 4); ++i) sessions.push_back(openSession(server.host));
  std::vector<double> latencies;
  for (auto _ : state) {
    constexpr int kCalls = 200;
    // Each thread appends only to its own list, so no lock is needed; the lists are merged after
    // the join.
    std::vector<std::vector<double>> perClient(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back([&, c] {
        // Connecting happens outside the timed span of a call, so it adds to the iteration's time
        // but not to the latencies.
        Connection connection(server.host.endpoint().port, server.host.endpoint().token, sessions[size_t(c) % sessions.size()]);
        for (int i = 0; i < kCalls; ++i) {
          auto start = std::chrono::steady_clock::now();
          // A failed call ends this client's round, but the latencies it has gathered still count.
          if (!connection.call(kCall)) return;
          perClient[size_t(c)].push_back(
              std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
      });
    }
    for (std::thread& t : threads) t.join();
    for (auto& list : perClient) latencies.insert(latencies.end(), list.begin(), list.end());
  }
  std::sort(latencies.begin(), latencies.end());
  if (latencies.empty()) {
    state.SkipWithError("no answers");
    return;
  }
  state.counters["p50_us"] = latencies[latencies.size() / 2];
  // The index stays below the size for any non-empty list. One round of eight clients gives 1,600
  // samples, so index 1584 is taken and 15 samples lie above it.
  state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
  state.counters["calls"] = double(latencies.size());
}
// The calls are made on other threads, so the main thread's CPU time would miss them; wall time is
// used instead.
BENCHMARK(BM_HttpToolCall)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::string kPing = R"({"jsonrpc":"2.0","id":3,"method":"ping"})";

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// kelto's own window on a sample project with the AI setting on, the bench's client allowed before.
struct WindowProgram {
  klshell::test::XServer x;
  std::string runtime = "/tmp/kelto-bench-window-" + std::to_string(getpid());
  klshell::test::Child child;
  klshell::McpEndpoint endpoint;
  bool ok = false;

  WindowProgram() {
    const std::string prefs = runtime + "/prefs", project = runtime + "/Bench";
    // The order matters, since mkdir makes no parents: runtime has to exist before the two folders
    // inside it.
    for (const std::string& folder : {runtime, prefs, project}) mkdir(folder.c_str(), 0700);
    writeText(prefs + "/settings.json", R"({"kelto.ai.enabled": true})");
    // The name has to match the clientInfo name in kInitialize.
    writeText(prefs + "/ai-allowed.json", R"([{"name":"bench","allowed":0}])");
    writeText(project + "/settings.keltoproj", R"({"title":"Bench","sceneSize":{"width":320,"height":180}})");
    writeText(project + "/main.py", "def start():\n    pass\n\ndef update():\n    pass\n");
    const char* other = std::getenv("KELTO_BENCH_PROGRAM");
    // A variable that is set but empty counts as not set.
    const std::string program = other && *other ? other : KELTO_PROGRAM;
    if (!x.ok()) return;
    child = klshell::test::startChild({program, project, "--new-instance", "--no-audio", "--scale", "1", "--size", "1280,800"},
                                      {x.displayVariable(), "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=" + runtime,
                                       "DBUS_SESSION_BUS_ADDRESS", "KELTO_SHELL_PREFS=" + prefs, "LANG=C.UTF-8"});
    // Tries up to 600 times with 50 ms between, about 30 seconds of sleeping besides the probes. A
    // valid endpoint alone is not enough: ok is set only once its port accepts a connection, and
    // that probe is closed at once.
    for (int wait = 0; wait < 600 && !ok; ++wait) {
      bool valid = false;
      endpoint = klshell::readMcpEndpoint(prefs, &valid);
      const int probe = valid ? klshell::tcpConnectLoopback(endpoint.port, 100) : -1;
      ok = probe >= 0;
      if (ok) klshell::tcpClose(probe);
      if (!ok) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~WindowProgram() {
    // The child is ended here, before the members are destroyed, so its X server outlives it.
    // SIGKILL follows only when the wait after SIGTERM gives -1.
    if (child.pid > 0) {
      child.kill(SIGTERM);
      if (child.wait(20000) == -1) child.kill(SIGKILL), child.wait(5000);
    }
  }
};

// Arg 0: ping; arg 1: a tool call in the window's project.
void BM_HttpWindowRoundTrip(benchmark::State& state) {
  WindowProgram window;
  if (!window.ok) {
    state.SkipWithError("the window's endpoint did not come up");
    return;
  }
  const std::string session = [&] {
    klshell::BridgeReply reply;
    klshell::postToLiveHost(window.endpoint, kInitialize, "", reply);
    return reply.sessionId;
  }();
  Connection connection(window.endpoint.port, window.endpoint.token, session);
  const std::string& message = state.range(0) == 0 ? kPing : kCall;
  // The first call makes the project's MCP context; it is not timed.
  connection.call(message);
  std::vector<double> latencies;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!connection.call(message)) {
      state.SkipWithError("no answer");
      return;
    }
    latencies.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(latencies.begin(), latencies.end());
  if (latencies.empty()) return;
  state.counters["p50_us"] = latencies[latencies.size() / 2];
  state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
}
// The fixed count gives the percentiles 1,000 samples: p50 is index 500 and p99 index 990, with
// nine samples above it.
BENCHMARK(BM_HttpWindowRoundTrip)->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
