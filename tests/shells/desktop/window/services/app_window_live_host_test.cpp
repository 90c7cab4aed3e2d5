// The main window's live MCP host as an AI app meets it: listening once the
// AI setting is on, answering calls over HTTP at the endpoint file's address
// with its token while the window runs, its settings rows and commands, and
// forgetting a project the window closes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "shells/desktop/mcp/mcp_endpoint.h"
#include "shells/desktop/mcp/mcp_http_client.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/desktop/window/window_session.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/shells/test_support/mcp_peers.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/klu_views.h"
#include "ui/settings/settings_sheet.h"

namespace klshell {
namespace {

const std::string kInitialize =
    R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},)"
    R"("clientInfo":{"name":"claude-code","version":"1"}}})";

struct LiveWindowTest : ::testing::Test {
  klu::testing::TempDir prefs, folder;
  std::unique_ptr<AppWindow> window;

  void SetUp() override {
    klu_settings_set("kelto.ai.enabled", "0");
    klu_settings_set("kelto.ai.askFirst", "0");
    // The person allowed Claude Code before; other apps ask first.
    PrefsStore(prefs.path()).write("ai-allowed", R"([{"name":"claude-code","allowed":1700000000}])");
    folder.write("settings.keltoproj", R"({"meta": {"projectID": "live-1"}})");
    folder.write("main.py", "def update():\n    pass\n");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions o;
    o.mainWindow = true;
    o.liveMcp = true;
    o.home = true;
    o.scale = 1;
    o.width = 600;
    o.height = 400;
    o.show = false;
    o.prefsFolder = prefs.path();
    window = std::make_unique<AppWindow>(o);
    std::string error;
    ASSERT_TRUE(window->create(&error)) << error;
    ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
  }
  void TearDown() override {
    if (window) window->close();
    klu_settings_set("kelto.ai.enabled", "0");
    klu_settings_set("kelto.ai.askFirst", "0");
  }
  void enable(const char* value) {
    klu_settings_set("kelto.ai.enabled", value);
    window->applyPreferences();
  }
  McpEndpoint published() { return readMcpEndpoint(PrefsStore(prefs.path()).folder(), nullptr); }
  // Posts from a thread of its own while the window handles its events.
  BridgeReply post(const McpEndpoint& endpoint, const std::string& message, const std::string& session) {
    BridgeReply reply;
    std::atomic<bool> done{false};
    std::thread client([&] {
      postToLiveHost(endpoint, message, session, reply, 2000, 20000);
      done = true;
    });
    while (!done) window->pumpEvent(10);
    client.join();
    return reply;
  }
};

TEST_F(LiveWindowTest, AnAiAppChangesTheOpenProjectOverHttpWhileTheWindowRuns) {
  ASSERT_NE(window->liveHost(), nullptr);
  EXPECT_FALSE(window->liveHost()->listening()) << "the AI setting is off by default";
  enable("1");
  ASSERT_TRUE(window->liveHost()->listening());
  bool valid = false;
  const McpEndpoint endpoint = readMcpEndpoint(PrefsStore(prefs.path()).folder(), &valid);
  ASSERT_TRUE(valid);

  BridgeReply init = post(endpoint, kInitialize, "");
  ASSERT_EQ(init.status, 200) << init.body;
  ASSERT_FALSE(init.sessionId.empty());
  BridgeReply call = post(endpoint,
                          R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"write_file",)"
                          R"("arguments":{"file":"enemy.py","text":"def spawn():\n    return 1\n"}}})",
                          init.sessionId);
  ASSERT_EQ(call.status, 200) << call.body;
  EXPECT_NE(call.body.find("live-1"), std::string::npos) << call.body;
  auto* session = dynamic_cast<SessionProject*>(window->project());
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->session().readFileText("enemy.py"), "def spawn():\n    return 1\n");
  EXPECT_TRUE(session->session().edited) << "the autosave writes what the AI app changed";
  EXPECT_EQ(window->liveHost()->records().size(), 1u);

  // A wrong token is refused and changes nothing.
  McpEndpoint stranger = endpoint;
  stranger.token = std::string(endpoint.token.size(), '0');
  EXPECT_EQ(post(stranger, kInitialize, "").status, 401);

  window->closeProject();
  EXPECT_TRUE(window->liveHost()->records().empty()) << "the host forgets the project the window closed";
}

// Pixels the window draws for its pending frame, when it asks for one.
uint64_t drawnNow(AppWindow& window) {
  if (!window.wantsFrame()) return 0;
  window.renderFrame();
  return window.pixelsWrittenLastFrame();
}

// An AI app's message costs no frame of its own: pings draw nothing, and a
// write draws what it changed (the editor), not the whole window.
TEST_F(LiveWindowTest, AnAppsMessagesDrawOnlyWhatTheyChange) {
  enable("1");
  const McpEndpoint endpoint = published();
  BridgeReply init = post(endpoint, kInitialize, "");
  ASSERT_EQ(init.status, 200);
  // The window's clock held still: a caret's blink or an autosave's tick on a
  // slow run would draw between the messages, and only the messages count here.
  setClockOverride(1000);
  struct ClockBack {
    ~ClockBack() { setClockOverride(0); }
  } clockBack;
  for (int i = 0; i < 20 && drawnNow(*window) > 0; ++i) window->pumpEvent(5);
  uint64_t drawn = 0;
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(post(endpoint, R"({"jsonrpc":"2.0","id":5,"method":"ping"})", init.sessionId).status, 200);
    drawn += drawnNow(*window);
  }
  EXPECT_EQ(drawn, 0u) << "pings redrew the window";
  // The first change marks the project edited (its title too); each one after draws only what it changed.
  uint64_t afterWrite = 0;
  for (const char* file : {"enemy.py", "coin.py"}) {
    BridgeReply write = post(endpoint,
                             R"({"jsonrpc":"2.0","id":6,"method":"tools/call","params":{"name":"write_file",)"
                             R"("arguments":{"file":")" + std::string(file) + R"(","text":"def spawn():\n    return 1\n"}}})",
                             init.sessionId);
    ASSERT_NE(write.body.find("\"isError\":false"), std::string::npos) << write.body;
    afterWrite = drawnNow(*window);
    for (int i = 0; i < 20 && drawnNow(*window) > 0; ++i) window->pumpEvent(5);
  }
  EXPECT_GT(afterWrite, 0u) << "the files pane shows the new script";
  EXPECT_LT(afterWrite, uint64_t(600 * 400)) << "only what changed is drawn again";
}

TEST_F(LiveWindowTest, TheSwitchTurnsTheHostOnAndOffAndTheSettingsRowsFollowIt) {
  auto row = [&](const std::string& key) {
    for (const auto& [k, v] : window->settingsReport())
      if (k == key) return v;
    return std::string("(none)");
  };
  EXPECT_EQ(row("ai-status"), "off");
  EXPECT_EQ(row("ai-address"), "");
  enable("1");
  ASSERT_TRUE(window->liveHost()->listening());
  EXPECT_EQ(row("ai-status"), "waiting");
  EXPECT_EQ(row("ai-address"), mcpEndpointUrl(published().port));

  std::vector<std::string> copied;
  window->textSinkHook = [&](const std::string& text) { copied.push_back(text); };
  window->runCommand("ai.copy-address", 0, "");
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0], row("ai-address") + "\nAuthorization: Bearer " + published().token);
  window->runCommand("ai.copy-nothing", 0, "");
  EXPECT_EQ(copied.size(), 1u) << "an AI command with no text copies nothing";

  const std::string before = published().token;
  window->runCommand("ai.new-token", 0, "");
  EXPECT_NE(published().token, before);
  EXPECT_TRUE(window->liveHost()->listening());

  // Settings > AI lists the apps the person allowed, and Forget takes one off.
  EXPECT_EQ(row("ai-allowed"), "claude-code\t1700000000\n");
  window->runCommand("ai.forget:claude-code", 0, "");
  EXPECT_EQ(row("ai-allowed"), "");

  enable("0");
  EXPECT_FALSE(window->liveHost()->listening());
  EXPECT_EQ(row("ai-status"), "off");
}

TEST_F(LiveWindowTest, AnAiAppsChangeInACodePaneIsOneUndoAndSettingsNamesTheApp) {
  enable("1");
  ASSERT_TRUE(window->liveHost()->listening());
  window->openAppSettings("ai");
  test::frameAndPump(*window);
  auto* sheet = dynamic_cast<klu::SettingsSheet*>(klu::capi::viewOf(window->settingsWindow()->view()));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->aiStatus, "waiting");
  auto* project = dynamic_cast<SessionProject*>(window->project());
  ASSERT_NE(project, nullptr);
  const PaneInfo* code = shownPane(project->session(), 1);
  ASSERT_NE(code, nullptr);
  KLUView* pane = code->view;
  const std::string before = editorText(pane);
  ASSERT_EQ(before, "def update():\n    pass\n");

  const McpEndpoint endpoint = published();
  BridgeReply init = post(endpoint, kInitialize, "");
  ASSERT_EQ(init.status, 200);
  EXPECT_EQ(sheet->aiStatus, "connected:Claude") << "Settings follows the host as soon as an app is there";
  BridgeReply read = post(endpoint,
                          R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"read_file",)"
                          R"("arguments":{"file":"main.py"}}})",
                          init.sessionId);
  JsonValue parsed;
  ASSERT_TRUE(parseJson(read.body.data(), read.body.size(), parsed)) << read.body;
  const std::string version = jsonString(parsed, "result.structuredContent.version", "");
  BridgeReply write = post(endpoint,
                           R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"write_file",)"
                           R"("arguments":{"file":"main.py","version":")" +
                               version + R"(","text":"def update():\n    return 2\n"}}})",
                           init.sessionId);
  ASSERT_NE(write.body.find("\"isError\":false"), std::string::npos) << write.body;
  EXPECT_EQ(editorText(pane), "def update():\n    return 2\n");
  // The person takes the AI app's change back with one undo.
  klu_view_edit_action(pane, 0);
  EXPECT_EQ(editorText(pane), before);
}

// An app the person refused is not connected: Settings › AI names only the
// apps still working, and the refused app's call says why it was turned away.
TEST_F(LiveWindowTest, AnAppThePersonDidNotAllowIsNotListedAsConnected) {
  enable("1");
  window->openAppSettings("ai");
  test::frameAndPump(*window);
  auto* sheet = dynamic_cast<klu::SettingsSheet*>(klu::capi::viewOf(window->settingsWindow()->view()));
  ASSERT_NE(sheet, nullptr);
  const McpEndpoint endpoint = published();
  ASSERT_EQ(post(endpoint, kInitialize, "").status, 200);
  std::string other = kInitialize;
  other.replace(other.find("claude-code"), 11, "t5-b");
  BridgeReply init = post(endpoint, other, "");
  ASSERT_EQ(init.status, 200);
  EXPECT_EQ(sheet->aiStatus, "connected:Claude, t5-b");

  // Its first tool call waits for the person, who answers Don't Allow.
  BridgeReply call;
  std::atomic<bool> done{false};
  std::thread client([&] {
    postToLiveHost(endpoint,
                   R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"read_file",)"
                   R"("arguments":{"file":"main.py"}}})",
                   init.sessionId, call, 2000, 20000);
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!window->consentView() && !done && std::chrono::steady_clock::now() < deadline) window->pumpEvent(5);
  const bool asked = window->consentView() != nullptr;
  if (asked) {
    window->renderFrame();
    FoundNode deny;
    EXPECT_TRUE(findElementNode(window->consentView(), "mcp-ask.deny", &deny, false));
    test::clickAt(*window, int(deny.node.x + deny.node.width / 2), int(deny.node.y + deny.node.height / 2));
  }
  while (!done) window->pumpEvent(5);
  client.join();
  ASSERT_TRUE(asked) << call.body;
  EXPECT_NE(call.body.find("The person didn't allow t5-b to work in Kelto."), std::string::npos) << call.body;
  EXPECT_EQ(sheet->aiStatus, "connected:Claude") << "the refused app is not connected";
}

const std::string kPeers = test::mcpPeersFolder();

// Pumps the window's events until `done` holds or the time runs out; whether it held.
template <class Done>
bool pumpUntil(AppWindow& window, Done done, int timeoutMs = 60000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (window.wantsFrame()) window.renderFrame();
    window.pumpEvent(5);
  }
  return true;
}

// A press and release, as the person's mouse makes them, on the element of a view at that place in the window.
bool clickElementOf(AppWindow& window, KLUView* view, float x, float y, const std::string& id) {
  FoundNode node;
  if (!findElementNode(view, id, &node, false)) return false;
  test::clickAt(window, int(x + node.node.x + node.node.width / 2), int(y + node.node.y + node.node.height / 2));
  return true;
}

// The assistant pane as the window shows it; false when it has none.
bool assistantPane(AppWindow& window, PaneSpot* out) {
  if (!window.project()) return false;
  for (int i = 0; window.project()->paneAt(i, out); ++i)
    if (out->viewKind == 82 && out->view) return true;
  return false;
}

// An AI app that was never allowed asks first; with Ask Before Changing on,
// its write waits in the assistant pane, and the person's click on Accept
// puts it into the project: the editor shows it and the folder holds it.
TEST_F(LiveWindowTest, AnAppsChangeWaitsInTheAssistantPaneUntilThePersonAcceptsIt) {
  KELTO_NEED_MCP_PEERS(false);
  const std::string node = test::nodeProgram();
  klu_settings_set("kelto.ai.askFirst", "1");
  enable("1");
  ASSERT_TRUE(window->liveHost()->listening());
  test::frameAndPump(*window);
  auto* project = dynamic_cast<SessionProject*>(window->project());
  ASSERT_NE(project, nullptr);
  const PaneInfo* codePane = shownPane(project->session(), 1);
  ASSERT_NE(codePane, nullptr);
  KLUView* editor = codePane->view;
  const McpEndpoint endpoint = published();
  const std::string report = prefs.path() + "/probe.txt";
  test::Child app = test::startChild({node, kPeers + "/sdk_probe.mjs", "ask", mcpEndpointUrl(endpoint.port), endpoint.token},
                                     {"KELTO_SDK_REPORT=" + report});
  int code = -1;
  auto ended = [&] { return (code = code == -1 ? app.wait(0) : code) != -1; };

  // Its first call waits for the person's leave.
  ASSERT_TRUE(pumpUntil(*window, [&] { return window->consentView() != nullptr || ended(); })) << test::readText(report);
  ASSERT_NE(window->consentView(), nullptr) << test::readText(report);
  window->renderFrame();
  ASSERT_TRUE(clickElementOf(*window, window->consentView(), 0, 0, "mcp-ask.allow"));
  EXPECT_EQ(window->consentView(), nullptr);
  EXPECT_NE(PrefsStore(prefs.path()).read("ai-allowed").find(R"({"name":"kelto-sdk-probe","allowed":)"), std::string::npos);

  // The write waits as proposal 1 in the pane, which came forward for it; nothing changed yet.
  PaneSpot pane;
  FoundNode accept;
  ASSERT_TRUE(pumpUntil(*window, [&] {
    return (assistantPane(*window, &pane) && findElementNode(pane.view, "assistant.proposal.1.accept", &accept, false)) ||
           ended();
  })) << test::readText(report);
  FoundNode card;
  ASSERT_TRUE(findElementNode(pane.view, "assistant.proposal.1", &card, false));
  EXPECT_NE(card.label.find("A change waiting for you"), std::string::npos) << card.label;
  EXPECT_NE(card.label.find("main.py"), std::string::npos) << card.label;
  EXPECT_EQ(editorText(editor), "def update():\n    pass\n");
  EXPECT_EQ(test::readText(folder.path() + "/main.py"), "def update():\n    pass\n");

  ASSERT_TRUE(clickElementOf(*window, pane.view, pane.x, pane.y, "assistant.proposal.1.accept"));
  EXPECT_EQ(editorText(editor), "def update():\n    return 7\n");
  ASSERT_TRUE(pumpUntil(*window, ended));
  EXPECT_EQ(code, 0) << test::readText(report);
  EXPECT_NE(test::readText(report).find("proposal 1 accepted, change 1"), std::string::npos) << test::readText(report);
  // The autosave writes the accepted change to the folder; the pane shows it as change 1 with its Revert.
  ASSERT_TRUE(pumpUntil(*window, [&] { return test::readText(folder.path() + "/main.py") == "def update():\n    return 7\n"; },
                        20000));
  EXPECT_TRUE(findElementNode(pane.view, "assistant.change.1.revert", nullptr, false));
  EXPECT_FALSE(findElementNode(pane.view, "assistant.proposal.1.accept", nullptr, false));
  // An accepted proposal is a change by the AI, as another app's list_projects reads.
  BridgeReply init = post(endpoint, kInitialize, "");
  ASSERT_EQ(init.status, 200);
  BridgeReply listed = post(endpoint,
                            R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"list_projects",)"
                            R"("arguments":{}}})",
                            init.sessionId);
  EXPECT_NE(listed.body.find(R"("changed_by_ai":true)"), std::string::npos) << listed.body;
}

TEST(AppWindowLiveHost, ALaunchThatMayNotRunTheEndpointNeverListens) {
  klu::testing::TempDir prefs;
  auto window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  ASSERT_NE(window->liveHost(), nullptr);
  klu_settings_set("kelto.ai.enabled", "1");
  window->applyPreferences();
  EXPECT_FALSE(window->liveHost()->listening());
  klu_settings_set("kelto.ai.enabled", "0");
  window->close();
  // Child windows have no host of their own.
  auto child = test::hiddenWindow(false, prefs.path());
  ASSERT_TRUE(child);
  EXPECT_EQ(child->liveHost(), nullptr);
  child->close();
}

TEST(AppWindowProjectOpening, AFolderThatIsNoProjectIsNamedInTheMessage) {
  klu::testing::TempDir prefs, folder;
  folder.write("notes.txt", "hello");
  auto window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  std::vector<std::string> shown;
  window->system.showMessage = [&](const std::string& caption, const std::string& text, bool warning) {
    EXPECT_EQ(caption, "Kelto");
    EXPECT_TRUE(warning);
    shown.push_back(text);
  };
  std::string error;
  EXPECT_FALSE(window->openProject(folder.path(), &error));
  const std::string expected = "\u201c" + folder.path() + "\u201d could not be opened as a Kelto project.";
  EXPECT_EQ(error, expected);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], expected);
  EXPECT_STREQ(window->showing(), "home");
  window->close();
}

}  // namespace
}  // namespace klshell
