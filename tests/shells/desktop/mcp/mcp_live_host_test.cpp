/*
 * Tests the live host with the test thread playing the app's window. A client thread posts over
 * HTTP, the host queues the work as a job, and the job waits until the test thread pumps it, so a
 * test that waited for a reply without pumping would get none. Some tests skip the network and
 * drive sessions directly or queue jobs by hand. The open projects are samples in a list whose
 * first entry is the front one, and a fake clock replaces long waits.
 */
#include "shells/desktop/mcp/mcp_live_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "shells/desktop/mcp/mcp_http_client.h"
#include "shells/desktop/mcp/mcp_live_session.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/mcp/mcp_test_client.h"
#include "tests/shells/desktop/mcp/mcp_test_project.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {
namespace {

using FakeProject = test::SampleProject;

using test::WindowThread;

// A missing path or a value that isn't a boolean counts as false, so expecting false also passes
// when the field is absent.
bool isTrue(const JsonValue& value, const char* path) {
  const JsonValue* v = jsonAtPath(&value, path);
  return v != nullptr && v->type == JsonValue::kBool && v->boolean;
}

// The hooks set here are what the app would give the host. The directory is declared before the
// host because the host's initializer reads its path. Tests reorder or empty the open list to act
// as the person switching or closing projects.
struct LiveHostTest : ::testing::Test {
  klu::testing::TempDir dir;
  McpLiveHost host{dir.path()};
  WindowThread window;
  FakeProject jumper{"Jumper", "J-1"}, runner{"Runner", "R-2"};
  std::vector<McpLiveProject*> open = {&jumper, &runner};
  int statusChanges = 0;

  void SetUp() override {
    host.mayListen = true;
    host.openProjects = [this] { return open; };
    host.statusChanged = [this] { ++statusChanges; };
    window.attach(host);
  }
  // Posts from a thread of its own while this thread runs the host's jobs.
  BridgeReply post(const std::string& message, const std::string& session) {
    BridgeReply reply;
    std::atomic<bool> done{false};
    // The post blocks until the host answers, and the answer needs jobs run on the fixture's
    // thread, so the two can't share one. The join comes before reply is used, as the client
    // thread writes it.
    std::thread client([&] {
      postToLiveHost(host.endpoint(), message, session, reply);
      done = true;
    });
    window.pumpUntil(host, [&] { return done.load(); });
    client.join();
    return reply;
  }
  JsonValue parse(const std::string& text) {
    JsonValue value;
    EXPECT_TRUE(parseJson(text.data(), text.size(), value)) << text;
    return value;
  }
};

TEST_F(LiveHostTest, ListensOnlyWhenAllowedAndPublishesItsEndpoint) {
  // Enabling does nothing while mayListen is false. Allowing it later isn't enough by itself here:
  // the test enables the host again to start it.
  host.mayListen = false;
  host.setEnabled(true);
  EXPECT_FALSE(host.listening());
  EXPECT_EQ(host.statusText(), "off");
  host.mayListen = true;
  host.setEnabled(true);
  ASSERT_TRUE(host.listening());
  EXPECT_EQ(host.statusText(), "waiting");
  EXPECT_EQ(host.addressText(), mcpEndpointUrl(host.endpoint().port));
  bool valid = false;
  // Read back from the directory, where a separate process would look for the endpoint, and
  // compared with what the host holds in memory.
  McpEndpoint published = readMcpEndpoint(dir.path(), &valid);
  EXPECT_TRUE(valid);
  EXPECT_EQ(published.port, host.endpoint().port);
  EXPECT_EQ(published.token, host.endpoint().token);
  EXPECT_EQ(host.copyText("ai.copy-address"), host.addressText() + "\nAuthorization: Bearer " + published.token);
  EXPECT_EQ(host.copyText("ai.copy-claude-code"), "claude mcp add --transport http -s user kelto " +
                                                      host.addressText() + " --header \"Authorization: Bearer " +
                                                      published.token + "\"");
  EXPECT_NE(host.copyText("ai.copy-claude-desktop").find(R"("args":["--mcp"]}}})"), std::string::npos);
  EXPECT_EQ(host.copyText("ai.copy-"), "");

  uint16_t port = host.endpoint().port;
  std::string oldToken = host.endpoint().token;
  // Only the token may change. The port stays, so an address already entered in an app remains
  // right, and the published copy must get the new token too.
  host.renewToken();
  EXPECT_TRUE(host.listening());
  EXPECT_EQ(host.endpoint().port, port);
  EXPECT_NE(host.endpoint().token, oldToken);
  EXPECT_EQ(readMcpEndpoint(dir.path(), nullptr).token, host.endpoint().token);

  host.setEnabled(false);
  EXPECT_EQ(host.statusText(), "off");
  EXPECT_EQ(host.addressText(), "");
}

TEST_F(LiveHostTest, NamesTheConnectedAppsOnce) {
  ASSERT_TRUE(host.start());
  BridgeReply a = post(test::initializeRequest("claude-code"), "");
  BridgeReply b = post(test::initializeRequest("Claude Desktop"), "");
  // An app without a name still gets a session, which makes three, but adds nothing to the status.
  // The other two names are shown as one.
  post(test::initializeRequest(""), "");
  ASSERT_EQ(a.status, 200);
  EXPECT_NE(a.body.find("Live mode: Kelto is open on this computer"), std::string::npos);
  EXPECT_EQ(host.sessions().size(), 3u);
  EXPECT_EQ(host.statusText(), "connected:Claude");
  host.stop();
  EXPECT_TRUE(host.sessions().empty());
}

TEST_F(LiveHostTest, RoutesToolCallsToTheNamedProject) {
  ASSERT_TRUE(host.start());
  BridgeReply init = post(test::initializeRequest("tester"), "");
  const std::string session = init.sessionId;
  ASSERT_EQ(session.size(), 32u);

  JsonValue tools = parse(post(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})", session).body);
  const JsonValue* list = jsonAtPath(&tools, "result.tools");
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->items.empty());
  EXPECT_EQ(jsonString(list->items[0], "name", ""), "list_projects");
  for (const JsonValue& tool : list->items) {
    std::string name = jsonString(tool, "name", "");
    // These five work on no project; every other tool must offer a project argument. A new tool
    // that needs no project has to be added here.
    bool projectFree = name == "rules" || name == "search" || name == "snippet" || name == "read_doc" ||
                       name == "list_projects";
    SCOPED_TRACE(name);
    EXPECT_EQ(jsonAtPath(&tool, "inputSchema.properties.project") != nullptr, !projectFree);
  }

  // The project is given in lower case to show that names match whatever their case. In the raw
  // literal \n stays two characters, which the JSON parser turns into a line end; a real line end
  // inside a JSON string would not be valid JSON.
  std::string write =
      R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"write_file","arguments":)"
      R"({"project":"runner","file":"enemy.py","text":"def spawn():\n    return 1\n"}}})";
  JsonValue written = parse(post(write, session).body);
  const JsonValue* content = jsonAtPath(&written, "result.content");
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(jsonString(content->items[0], "text", ""), "Project: Runner (id R-2)");
  int length = 0;
  EXPECT_NE(klu_game_file(runner.game(), "enemy.py", &length), nullptr);
  EXPECT_EQ(klu_game_file(jumper.game(), "enemy.py", &length), nullptr);
  EXPECT_NE(std::find(runner.changed.begin(), runner.changed.end(), "enemy.py"), runner.changed.end());
  EXPECT_EQ(runner.flushes, 1);

  JsonValue projects =
      parse(post(R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"list_projects"}})", session).body);
  const JsonValue* items = jsonAtPath(&projects, "result.structuredContent.projects");
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->items.size(), 2u);
  // The answer keeps the order of the open list, so Jumper is first and in front although the work
  // was done in Runner.
  EXPECT_EQ(jsonString(items->items[0], "name", ""), "Jumper");
  EXPECT_TRUE(isTrue(items->items[0], "front"));
  EXPECT_FALSE(isTrue(items->items[0], "changed_by_ai"));
  EXPECT_TRUE(isTrue(items->items[1], "changed_by_ai"));
  EXPECT_EQ(jsonString(items->items[1], "place", ""), "not saved");

  JsonValue missing = parse(post(R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"read_project",)"
                                 R"("arguments":{"project":"Nowhere"}}})",
                                 session)
                                .body);
  EXPECT_TRUE(isTrue(missing, "result.isError"));
  EXPECT_EQ(jsonString(missing, "result.structuredContent.error", ""),
            "No project open in Kelto is called Nowhere: list_projects says which are open.");
  // With nothing open, a call that names no project has no front one to fall back on and gets an
  // error of its own.
  open.clear();
  JsonValue none = parse(post(R"({"jsonrpc":"2.0","id":6,"method":"tools/call","params":{"name":"read_project"}})",
                              session)
                             .body);
  EXPECT_EQ(jsonString(none, "result.structuredContent.error", ""),
            "No project is open in Kelto: ask the person to open one (or make one with New Project).");
}

TEST_F(LiveHostTest, KeepsAStretchOfWorkInItsProject) {
  double now = 1000;
  host.clock = [&] { return now; };
  McpLiveSession session(&host);
  EXPECT_EQ(session.resolveProject(nullptr), &jumper);
  session.route(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"read_project"}})");
  open = {&runner, &jumper};
  // The call at 1000 tied the session to Jumper. At 1119 it still goes there although Runner is
  // now in front. At 1239, 239 s after the call and 120 s after the last lookup, the tie has
  // lapsed and the front project is used again.
  now += 119;
  EXPECT_EQ(session.resolveProject(nullptr), &jumper);
  now += 120;
  EXPECT_EQ(session.resolveProject(nullptr), &runner);
  std::string requested = "r-2";
  EXPECT_EQ(session.resolveProject(&requested), nullptr);  // ids compare exactly
  requested = "RUNNER";
  EXPECT_EQ(session.resolveProject(&requested), &runner);
  session.close();
  // A closed session gives this error for whatever it is sent, here a ping, and with a null id
  // although the request had id 1.
  EXPECT_EQ(session.route(R"({"jsonrpc":"2.0","id":1,"method":"ping"})"),
            R"({"jsonrpc":"2.0","id":null,"error":{"code":-32000,"message":"This session has ended: initialize again."}})");
}

// While the person has not answered whether an app may work, its tool call
// waits; the answer lets it go on or refuses it, and a call kept waiting
// longer than a client waits is told that the person hasn't answered yet.
TEST_F(LiveHostTest, AnAppsCallWaitsForThePersonsLeave) {
  double now = 1000;
  host.clock = [&] { return now; };
  McpConsent answer = kConsentAsked;
  int asked = 0;
  // Called from jobs that the test thread pumps, which is why plain variables are enough. The
  // count shows which requests ask for leave at all.
  host.consent = [&](McpLiveSession&) {
    ++asked;
    return answer;
  };
  ASSERT_TRUE(host.start());
  const std::string session = post(test::initializeRequest("cursor"), "").sessionId;
  EXPECT_EQ(asked, 0) << "the handshake needs no leave";
  const std::string read = R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"read_project"}})";
  BridgeReply reply;
  std::atomic<bool> done{false};
  std::thread client([&] {
    postToLiveHost(host.endpoint(), read, session, reply);
    done = true;
  });
  // Pumps until the job is known to be parked, so that done being false below means the call is
  // held and not merely slow.
  window.pumpUntil(host, [&] { return asked > 0 && host.hasParkedJobs(); });
  EXPECT_FALSE(done);
  // The new answer is picked up when the parked job is resumed; the client doesn't send its
  // request again.
  answer = kConsentAllowed;
  host.resumeParkedJobs();
  window.pumpUntil(host, [&] { return done.load(); });
  client.join();
  EXPECT_NE(reply.body.find("Project: Jumper (id J-1)"), std::string::npos) << reply.body;
  // The docs tools need no leave.
  answer = kConsentRefused;
  const int before = asked;
  EXPECT_NE(post(R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"rules"}})", session).body.find("\"isError\":false"),
            std::string::npos);
  EXPECT_EQ(asked, before);
  JsonValue refused = parse(post(read, session).body);
  EXPECT_EQ(jsonString(refused, "result.structuredContent.error", ""), "The person didn't allow cursor to work in Kelto.");
  // Kept waiting past a client's time: the call is answered that the person hasn't answered.
  answer = kConsentAsked;
  done = false;
  std::thread late([&] {
    postToLiveHost(host.endpoint(), read, session, reply);
    done = true;
  });
  window.pumpUntil(host, [&] { return host.hasParkedJobs(); });
  // The job was parked at the fake time t. At t + kParkSeconds - 1 it must still wait; at t +
  // kParkSeconds + 1 it is answered with an error, so that the client hears something before it
  // gives up.
  now += McpLiveHost::kParkSeconds - 1;
  host.resumeParkedJobs(true);
  EXPECT_TRUE(host.hasParkedJobs());
  now += 2;
  host.resumeParkedJobs(true);
  window.pumpUntil(host, [&] { return done.load(); });
  late.join();
  JsonValue waited = parse(reply.body);
  EXPECT_EQ(jsonString(waited, "result.structuredContent.error", ""),
            "Kelto is asking the person whether cursor may work in it, and they haven't answered yet: try again in a "
            "moment.");
}

// The person's Stop refuses the app's later calls; what an app changed in a
// project stays with the host after its connection ends, for the person to
// see, revert and decide; one that only read leaves nothing.
TEST_F(LiveHostTest, AStoppedAppIsRefusedAndAnEndedOnesWorkStays) {
  auto reader = std::make_unique<McpLiveSession>(&host);
  auto writer = std::make_unique<McpLiveSession>(&host);
  EXPECT_EQ(writer->number(), reader->number() + 1);
  // Neither session names a project, so both work in Jumper, the front one.
  reader->route(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"read_project"}})");
  writer->route(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"write_file","arguments":)"
                R"({"file":"enemy.py","text":"x = 1\n"}}})");
  KLUMcp* written = writer->contextIfAny(&jumper);
  ASSERT_NE(written, nullptr);
  writer->stopWork();
  JsonValue stopped = parse(writer->route(R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"read_project"}})"));
  EXPECT_EQ(jsonString(stopped, "result.structuredContent.error", ""),
            "The person stopped your work in Kelto: ask them what they want before you go on.");
  // Read now, because the reset below destroys the session.
  const uint32_t number = writer->number();
  reader.reset();
  writer.reset();
  ASSERT_EQ(host.retired().size(), 1u);
  EXPECT_EQ(host.retired()[0].app, number);
  EXPECT_EQ(host.retired()[0].project, &jumper);
  // The same pointer as before: the host takes over the writer's context itself and not a copy,
  // and lets it go when the project closes.
  EXPECT_EQ(host.retired()[0].mcp, written);
  host.projectClosed(&jumper);
  EXPECT_TRUE(host.retired().empty());
}

TEST_F(LiveHostTest, AJobQueuedWhileStoppingAnswersEmpty) {
  // While the host isn't running, a job runs at once for its caller and nothing has to be pumped.
  EXPECT_EQ(host.runOnWindowThread([] { return std::string("direct"); }), "direct");
  ASSERT_TRUE(host.start());
  std::string result = "unset";
  std::thread caller([&] { result = host.runOnWindowThread([] { return std::string("ran"); }); });
  {
    // Waits for the wake without pumping, so the job is still queued when stop comes. The braces
    // release the window's mutex before that.
    std::unique_lock<std::mutex> lock(window.mutex);
    window.woken.wait(lock, [&] { return window.pending; });
  }
  host.stop();
  caller.join();
  EXPECT_EQ(result, "");
  host.runQueuedJobs();  // nothing is left to run
  EXPECT_EQ(host.runOnWindowThread([] { return std::string("direct"); }), "direct");
}

TEST_F(LiveHostTest, StoppingWakesEveryCallerStillWaiting) {
  ASSERT_TRUE(host.start());
  constexpr int kCallers = 3;
  std::atomic<int> queued{0};
  // Counts the wakes instead of passing them to the window. Three of them mean that each caller
  // has queued its job, and since nothing pumps, none has run.
  host.wake = [&] { ++queued; };
  std::vector<std::string> results(kCallers, "unset");
  std::vector<std::thread> callers;
  for (int i = 0; i < kCallers; ++i)
    callers.emplace_back([&, i] { results[size_t(i)] = host.runOnWindowThread([] { return std::string("ran"); }); });
  while (queued < kCallers) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // None of them ran: each caller has its own wake-up, and stopping gives every one of them.
  host.stop();
  for (std::thread& t : callers) t.join();
  for (const std::string& r : results) EXPECT_EQ(r, "");
}

TEST_F(LiveHostTest, BusyClientsGiveTheWindowBackAfterEachSlice) {
  ASSERT_TRUE(host.start());
  constexpr int kJobs = 10;
  std::atomic<int> ran{0}, wakes{0};
  host.wake = [&] { ++wakes; };
  std::vector<std::thread> callers;
  for (int i = 0; i < kJobs; ++i)
    callers.emplace_back([&] {
      host.runOnWindowThread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++ran;
        return std::string("done");
      });
    });
  while (wakes < kJobs) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // All ten wait; one turn of the window runs what fits in its slice and asks to be woken again.
  host.runQueuedJobs();
  // Each job takes at least 5 ms. One turn may run two and must leave the others although they are
  // ready.
  EXPECT_LE(ran, 2);
  // Ten wakes came from the callers; one more must come from the host itself, or the jobs left
  // over would sit in the queue with nobody told of them.
  EXPECT_GT(wakes, kJobs);
  while (ran < kJobs) host.runQueuedJobs();
  for (std::thread& t : callers) t.join();
}

TEST_F(LiveHostTest, ServesEightClientsSideBySide) {
  ASSERT_TRUE(host.start());
  constexpr int kClients = 8, kCalls = 500;
  // The server keeps four sessions; two clients share each.
  std::vector<std::string> sessions;
  for (size_t i = 0; i < McpHttpServer::kMaxSessions; ++i) sessions.push_back(post(test::initializeRequest("c"), "").sessionId);
  std::atomic<int> finished{0}, wrong{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      test::RawConnection connection(host.endpoint().port);
      // With four sessions, clients 0 and 4 share the first, 1 and 5 the second, and so on.
      const std::string& session = sessions[size_t(c) % sessions.size()];
      for (int i = 0; i < kCalls; ++i) {
        // Ids don't repeat across clients, since each stops at 500 calls: call 7 of client 3 is
        // 300007. A reply that reached the wrong client therefore differs from the expected body
        // and counts as wrong.
        std::string id = std::to_string(c * 100000 + i);
        connection.send(test::mcpPost(host.endpoint().port, host.endpoint().token,
                                      R"({"jsonrpc":"2.0","id":)" + id + R"(,"method":"ping"})", session));
        test::RawReply reply = connection.read(30000);
        if (reply.status != 200 || reply.body != R"({"jsonrpc":"2.0","id":)" + id + R"(,"result":{}})") ++wrong;
      }
      ++finished;
    });
  }
  auto start = std::chrono::steady_clock::now();
  // The jobs of all eight clients run here, on one thread. The limit of 120 s keeps a stuck client
  // from holding the loop forever.
  window.pumpUntil(host, [&] {
    return finished == kClients || std::chrono::steady_clock::now() - start > std::chrono::seconds(120);
  });
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(finished, kClients);
  EXPECT_EQ(wrong, 0);
  // A client counts itself finished before its connection object is destroyed, and the server
  // notices the close later still, so the count needs a wait.
  test::waitUntil([&] { return host.server()->openConnections() == 0; }, 20000, 20);
  EXPECT_EQ(host.server()->openConnections(), 0u);
}

}  // namespace
}  // namespace klshell
