// Kelto's MCP transports against outside peers: the official TypeScript
// SDK's client over standard input and output and over Streamable HTTP, and
// the MCP conformance suite's server scenarios over HTTP. They are skipped
// when Node or the peers (tools/install-deps puts them in tests/mcp) are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "shells/desktop/mcp/mcp_live_host.h"
#include "tests/shells/desktop/mcp/mcp_test_client.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/mcp/mcp_test_project.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/shells/test_support/mcp_peers.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

const std::string kPeers = test::mcpPeersFolder();

std::string node() { return test::nodeProgram(); }

// Runs a Node script while this thread serves the live host as its window; the script's report file.
std::string runBesideHost(McpLiveHost& host, test::WindowThread& window, const std::vector<std::string>& argv,
                          const std::string& reportVariable, const std::string& reportPath, int* exitCode) {
  test::Child child = test::startChild(argv, {reportVariable + "=" + reportPath});
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
  int code = -1;
  window.pumpUntil(host, [&] {
    code = child.wait(0);
    return code != -1 || std::chrono::steady_clock::now() > deadline;
  });
  if (code == -1) {
    child.kill(9);
    code = child.wait(5000);
  }
  *exitCode = code;
  return test::readText(reportPath);
}

struct McpPeersTest : ::testing::Test {
  klu::testing::TempDir prefs;
  McpLiveHost host{prefs.path()};
  test::WindowThread window;
  test::SampleProject project{"Sample", "S-1"};

  void SetUp() override {
    KELTO_NEED_MCP_PEERS(true);
    window.attach(host);
    host.openProjects = [this] { return std::vector<McpLiveProject*>{&project}; };
    ASSERT_TRUE(host.start());
  }
  // Runs the peer script on the endpoint with the token; its report and exit code.
  std::string runPeer(const char* script, std::vector<std::string> arguments, const char* reportVariable, int* code) {
    std::vector<std::string> argv = {node(), kPeers + "/" + script};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runBesideHost(host, window, argv, reportVariable, prefs.path() + "/report.txt", code);
  }
};

TEST_F(McpPeersTest, TheSdkClientWorksOverStandardInputAndOutput) {
  klu::testing::TempDir project;
  project.write("settings.keltoproj", R"({"title":"Sample","sceneSize":{"width":320,"height":180}})");
  project.write("main.py", "def start():\n    pass\n\ndef update():\n    pass\n");
  test::ChildOptions options;
  options.timeoutMs = 240000;
  test::ChildResult r =
      test::runChild({node(), kPeers + "/sdk_client.mjs", "stdio", test::keltoProgram(), project.path()}, options);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("\nok 32 tools\n"), std::string::npos) << r.out;
}

TEST_F(McpPeersTest, TheSdkClientWorksOverTheLiveEndpoint) {
  int code = -1;
  std::string report =
      runPeer("sdk_client.mjs", {"http", host.addressText(), host.endpoint().token}, "KELTO_SDK_REPORT", &code);
  EXPECT_EQ(code, 0) << report;
  EXPECT_NE(report.find("ok 33 tools\n"), std::string::npos) << report;
}

// Idle connections that never show the token, as any local process can open
// them, don't keep an app with the token out: with 40, then 200, of them
// held open, a new SDK client initialises and lists the tools within a
// second, every time. The head's own time-out is set long here, so that
// only the connections' giving way lets the app in.
TEST_F(McpPeersTest, IdleConnectionsWithoutTheTokenDontLockAnAppOut) {
  host.server()->setTimeouts(10000, 120000, 120000);
  for (size_t held : {size_t(40), size_t(200)}) {
    SCOPED_TRACE(held);
    std::vector<std::unique_ptr<test::RawConnection>> idle;
    for (size_t i = 0; i < held; ++i) idle.push_back(std::make_unique<test::RawConnection>(host.endpoint().port));
    int code = -1;
    std::string report = runPeer("sdk_probe.mjs", {"list", host.addressText(), host.endpoint().token, "3"},
                                 "KELTO_SDK_REPORT", &code);
    EXPECT_EQ(code, 0) << report;
    std::printf("%zu idle connections held:\n%s", held, report.c_str());
    int rounds = 0;
    for (size_t at = report.find("round "); at != std::string::npos; at = report.find("round ", at + 1)) {
      const size_t in = report.find(" tools in ", at);
      ASSERT_NE(in, std::string::npos) << report;
      EXPECT_LT(std::stoi(report.substr(in + 10)), 1000) << report;
      ++rounds;
    }
    EXPECT_EQ(rounds, 3) << report;
  }
}

// A NUL escaped in a tool's arguments is valid JSON: the SDK gets its
// answer (a refusal for a name, the text kept for a file's content) instead
// of waiting for its time-out.
TEST_F(McpPeersTest, EscapedNulsInArgumentsAreAnswered) {
  int code = -1;
  std::string report =
      runPeer("sdk_probe.mjs", {"nul", host.addressText(), host.endpoint().token}, "KELTO_SDK_REPORT", &code);
  EXPECT_EQ(code, 0) << report;
  EXPECT_NE(report.find("ok read_file refused: {\"refused\":\"no such file: main\\u0000.py\""), std::string::npos) << report;
  EXPECT_NE(report.find("ok write_file refused: {\"refused\":\"not a name a project file can have: a\\u0000b (it holds a control character)\""),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("ok write_file answered: {\"file\":\"zero.txt\""), std::string::npos) << report;
  EXPECT_NE(report.find("ok search answered"), std::string::npos) << report;
  int length = 0;
  const uint8_t* bytes = klu_game_file(project.game(), "zero.txt", &length);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), size_t(length)), std::string("a\0b", 3));
}

TEST_F(McpPeersTest, ConformanceScenariosOverTheLiveEndpoint) {
  int code = -1;
  std::string report = runPeer("conformance_run.mjs", {host.addressText(), host.endpoint().token},
                               "KELTO_CONFORMANCE_REPORT", &code);
  std::string summary = report.substr(std::min(report.size(), report.find("=== SUMMARY ===")));
  std::printf("%s\n", summary.c_str());
  ASSERT_FALSE(summary.empty()) << report;
  // The rest ask for what Kelto does not offer (logging, completions, resources, prompts, each answered
  // "no such method") or call tools only the suite's own test servers have.
  for (const char* scenario : {"server-initialize", "ping", "tools-list", "server-sse-multiple-streams"})
    EXPECT_NE(summary.find(std::string("\xE2\x9C\x93 ") + scenario + ": 1 passed, 0 failed"), std::string::npos) << scenario;
  EXPECT_NE(code, -1);
}

}  // namespace
}  // namespace klshell
