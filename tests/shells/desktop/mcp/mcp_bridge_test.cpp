/*
 * Drives runMcpBridge end to end over two pipes, first with no host to reach, then with a live
 * McpLiveHost in the same process. The bridge runs on a thread of its own while the test's thread
 * writes request lines, runs the host's queued jobs and picks up the answers. A test sends a line,
 * waits for its answer where one is due, and at last closes the input, after which the bridge must
 * end with code 0 and leave no output unread.
 */
#include "shells/desktop/mcp/mcp_bridge.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "shells/desktop/mcp/mcp_live_host.h"
#include "shells/desktop/base/shell_json.h"
#include "tests/support/outside_oracle.h"
#include "tests/shells/desktop/mcp/mcp_test_client.h"
#include "tests/shells/desktop/mcp/mcp_test_project.h"

namespace klshell {
namespace {

const std::string kNotReachable =
    "Kelto isn't reachable: open Kelto on this computer and turn on Settings \xE2\x80\xBA AI (Let AI apps on this computer "
    "use Kelto), then try again.";

// Runs the bridge on a thread of its own over pipes, feeding it lines one at
// a time while this thread serves the host's jobs as the window would.
struct BridgeRun {
  // The bridge reads in[0] and writes out[1]; the test holds in[1] and out[0].
  int in[2], out[2];
  std::thread thread;
  // Set after code, so a thread that sees it true can read code as well.
  std::atomic<bool> ended{false};
  int code = -1;
  std::string output;

  explicit BridgeRun(const std::string& prefs) {
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    thread = std::thread([this, prefs] {
      code = runMcpBridge(prefs, in[0], out[1]);
      ended = true;
    });
  }
  ~BridgeRun() { finish(nullptr); }
  void send(const std::string& line) { EXPECT_EQ(write(in[1], line.data(), line.size()), ssize_t(line.size())); }
  // The next answer line, serving the host meanwhile.
  std::string answer(McpLiveHost* host) {
    // Up to 3000 rounds with a 2 ms pause after each empty read, so about six seconds, then an
    // empty string.
    for (int i = 0; i < 3000; ++i) {
      size_t end = output.find('\n');
      if (end != std::string::npos) {
        std::string line = output.substr(0, end);
        output.erase(0, end + 1);
        return line;
      }
      if (host != nullptr) host->runQueuedJobs();
      char buffer[65536];
      int flags = fcntl(out[0], F_GETFL);
      // A blocking read would stop this thread from running the host's jobs, which the bridge's
      // answer may depend on.
      fcntl(out[0], F_SETFL, flags | O_NONBLOCK);
      ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n > 0) output.append(buffer, size_t(n));
      if (n <= 0) usleep(2000);
    }
    return std::string();
  }
  void finish(McpLiveHost* host) {
    if (in[1] >= 0) close(in[1]);
    // The -1 lets the destructor call this again after a test has: the loop and the join are
    // skipped and no descriptor is closed twice.
    in[1] = -1;
    while (!ended) {
      if (host != nullptr) host->runQueuedJobs();
      usleep(1000);
    }
    if (thread.joinable()) thread.join();
    char buffer[65536];
    ssize_t n;
    // out[1] is still open here, so a blocking read would wait for ever once the pipe is empty.
    int flags = fcntl(out[0], F_GETFL);
    fcntl(out[0], F_SETFL, flags | O_NONBLOCK);
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, size_t(n));
    for (int fd : {in[0], out[0], out[1]})
      if (fd >= 0) close(fd);
    in[0] = out[0] = out[1] = -1;
  }
};

JsonValue parsed(const std::string& text) {
  JsonValue value;
  EXPECT_TRUE(parseJson(text.data(), text.size(), value)) << text;
  return value;
}

TEST(McpBridge, AnswersByItselfWhileKeltoIsNotRunning) {
  klu::testing::TempDir prefs;
  BridgeRun bridge(prefs.path());
  // The empty line after the request must bring no answer, or the later answers would be out of
  // step.
  bridge.send(test::initializeRequest("bridge-test") + "\r\n\n");
  JsonValue init = parsed(bridge.answer(nullptr));
  EXPECT_NE(jsonString(init, "result.instructions", "").find("Live mode"), std::string::npos);
  bridge.send(R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n");
  bridge.send(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})" "\n");
  JsonValue tools = parsed(bridge.answer(nullptr));
  EXPECT_EQ(jsonString(jsonAtPath(&tools, "result.tools")->items[0], "name", ""), "list_projects");
  bridge.send(R"({"jsonrpc":"2.0","id":"c","method":"tools/call","params":{"name":"read_project"}})" "\n");
  JsonValue call = parsed(bridge.answer(nullptr));
  EXPECT_EQ(jsonString(call, "id", ""), "c");
  EXPECT_EQ(jsonString(call, "result.structuredContent.error", ""), kNotReachable);
  bridge.finish(nullptr);
  EXPECT_EQ(bridge.code, 0);
  EXPECT_EQ(bridge.output, "");
}

TEST(McpBridge, RelaysToTheLiveHostAndOpensTheSessionAgainAfterARestart) {
  klu::testing::TempDir prefs;
  test::SampleProject project("Jumper", "J-1");
  McpLiveHost host(prefs.path());
  host.mayListen = true;
  host.openProjects = [&] { return std::vector<McpLiveProject*>{&project}; };
  host.wake = [] {};
  ASSERT_TRUE(host.start());

  BridgeRun bridge(prefs.path());
  // The host is up, yet a tool call sent before initialize still gets the not-reachable error.
  bridge.send(R"({"jsonrpc":"2.0","id":0,"method":"tools/call","params":{"name":"list_projects"}})" "\n");
  EXPECT_EQ(jsonString(parsed(bridge.answer(&host)), "result.structuredContent.error", ""), kNotReachable);

  bridge.send(test::initializeRequest("bridge-test") + "\n");
  bridge.answer(&host);
  EXPECT_EQ(host.sessions().size(), 1u);
  const std::string listProjects =
      R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"list_projects"}})" "\n";
  bridge.send(listProjects);
  JsonValue first = parsed(bridge.answer(&host));
  EXPECT_EQ(jsonString(jsonAtPath(&first, "result.structuredContent.projects")->items[0], "name", ""), "Jumper");

  host.renewToken();  // a restart with a new token: the bridge's session is gone
  EXPECT_TRUE(host.sessions().empty());
  // The same request with no new initialize: the bridge must open a session itself, under the
  // client name it was given before, and pass back only the answer to id 7.
  bridge.send(listProjects);
  JsonValue again = parsed(bridge.answer(&host));
  EXPECT_EQ(jsonNumber(again, "id", 0), 7);
  ASSERT_NE(jsonAtPath(&again, "result.structuredContent.projects"), nullptr) << toJsonText(again);
  EXPECT_EQ(host.sessions().size(), 1u);
  EXPECT_EQ(host.statusText(), "connected:bridge-test");

  // The notification brings no answer, so the next line read belongs to the broken one; -32700 is
  // JSON-RPC's parse error.
  bridge.send(R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n");
  bridge.send("not json\n");
  JsonValue error = parsed(bridge.answer(&host));
  EXPECT_EQ(jsonNumber(error, "error.code", 0), -32700);
  bridge.finish(&host);
  EXPECT_EQ(bridge.code, 0);
  EXPECT_EQ(bridge.output, "");
}

}  // namespace
}  // namespace klshell
