// The main window's live MCP host as an AI app meets it: listening once the
// AI setting is on, answering calls over HTTP at the endpoint file's address
// with its token while the window runs, its settings rows and commands, and
// forgetting a project the window closes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "shells/desktop/mcp/mcp_endpoint.h"
#include "shells/desktop/mcp/mcp_http_client.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/desktop/window/window_session.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/klu_views.h"
#include "ui/settings/settings_sheet.h"

namespace klshell {
namespace {

// The first message a client sends. The client name in it is what the host goes by when Settings
// later shows who is connected.
const std::string kInitialize =
    R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},)"
    R"("clientInfo":{"name":"claude-code","version":"1"}}})";

// A visible project in a main window that may run the live host, though the window itself stays
// hidden. Every test starts with the AI setting off.
struct LiveWindowTest : ::testing::Test {
  klu::testing::TempDir prefs, folder;
  std::unique_ptr<AppWindow> window;

  void SetUp() override {
    // The setting is not tied to a window, so it is set before the window exists and again in
    // TearDown. Otherwise a test that turned it on would leak into the next.
    klu_settings_set("kelto.ai.enabled", "0");
    // The smallest project the tests need: the settings file gives it the id that the host's reply
    // is searched for, and main.py is the text the code pane shows.
    folder.write("settings.keltoproj", R"({"meta": {"projectID": "live-1"}})");
    folder.write("main.py", "def update():\n    pass\n");
    // Set before the window is created, as SDL reads the variable when it starts its video part.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions o;
    o.mainWindow = true;
    // This allows the host to listen. A window made without it has a host that stays silent even
    // when the setting is on, as a later test shows.
    o.liveMcp = true;
    o.home = true;
    o.scale = 1;
    o.width = 600;
    o.height = 400;
    o.show = false;
    // The endpoint file is looked up under this same folder, so the tests read what their own
    // window published.
    o.prefsFolder = prefs.path();
    window = std::make_unique<AppWindow>(o);
    std::string error;
    ASSERT_TRUE(window->create(&error)) << error;
    ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
  }
  void TearDown() override {
    if (window) window->close();
    klu_settings_set("kelto.ai.enabled", "0");
  }
  // Storing the value does not reach the window by itself. applyPreferences makes it start or stop
  // the host, and the tests check the result straight after.
  void enable(const char* value) {
    klu_settings_set("kelto.ai.enabled", value);
    window->applyPreferences();
  }
  // The file is read again on each call, so a caller sees a new token as soon as it is written.
  // Callers that need to know whether the file was valid read it themselves.
  McpEndpoint published() { return readMcpEndpoint(PrefsStore(prefs.path()).folder(), nullptr); }
  // Posts from a thread of its own while the window handles its events.
  BridgeReply post(const McpEndpoint& endpoint, const std::string& message, const std::string& session) {
    BridgeReply reply;
    // Atomic because the client thread sets it while this thread polls it. It is set last, after
    // the reply is complete.
    std::atomic<bool> done{false};
    // The request needs a thread of its own, since the host answers only while the window handles
    // events. A blocking call on this thread would wait for an answer that this same thread has to
    // produce.
    std::thread client([&] {
      postToLiveHost(endpoint, message, session, reply, 2000, 20000);
      done = true;
    });
    while (!done) window->pumpEvent(10);
    // The reply is read only after the join, so the client thread has finished with it and with
    // everything else it captured by reference.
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

  // The first call has no session yet, so it passes an empty one. The reply carries the session id
  // that the later calls must send.
  BridgeReply init = post(endpoint, kInitialize, "");
  ASSERT_EQ(init.status, 200) << init.body;
  ASSERT_FALSE(init.sessionId.empty());
  // The file does not exist yet, so no version is sent along. The \n inside the raw string is
  // JSON's escape, which the host turns into a real line break.
  BridgeReply call = post(endpoint,
                          R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"write_file",)"
                          R"("arguments":{"file":"enemy.py","text":"def spawn():\n    return 1\n"}}})",
                          init.sessionId);
  ASSERT_EQ(call.status, 200) << call.body;
  EXPECT_NE(call.body.find("live-1"), std::string::npos) << call.body;
  auto* session = dynamic_cast<SessionProject*>(window->project());
  ASSERT_NE(session, nullptr);
  // The text is read from the open session, not from the disk.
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

TEST_F(LiveWindowTest, TheSwitchTurnsTheHostOnAndOffAndTheSettingsRowsFollowIt) {
  // Looks the row up afresh on each call. A missing row gives "(none)", which keeps it apart from
  // a row that is there but empty, like the address while the host is off.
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
  // The hook receives the text that the copy command would hand on, so the test can read it and
  // count the copies.
  window->textSinkHook = [&](const std::string& text) { copied.push_back(text); };
  window->runCommand("ai.copy-address", 0, "");
  ASSERT_EQ(copied.size(), 1u);
  // Two lines are copied: the address, then the header with the token, ready for an app's setup.
  EXPECT_EQ(copied[0], row("ai-address") + "\nAuthorization: Bearer " + published().token);
  window->runCommand("ai.copy-nothing", 0, "");
  EXPECT_EQ(copied.size(), 1u) << "an AI command with no text copies nothing";

  const std::string before = published().token;
  window->runCommand("ai.new-token", 0, "");
  // published() reads the file again, so this shows that the new token was written out and not
  // merely kept in memory. The host goes on listening through the change.
  EXPECT_NE(published().token, before);
  EXPECT_TRUE(window->liveHost()->listening());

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
  // The pane comes from the open project's session, and its view pointer is kept to compare the
  // text before and after the calls.
  const PaneInfo* code = shownPane(project->session(), 1);
  ASSERT_NE(code, nullptr);
  KLUView* pane = code->view;
  const std::string before = editorText(pane);
  // Asserted, as the undo check at the end compares against this text.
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
  // Reading gives a version that the write below passes back, since this time the file already
  // exists. If the field is missing, the version is empty.
  const std::string version = jsonString(parsed, "result.structuredContent.version", "");
  BridgeReply write = post(endpoint,
                           R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"write_file",)"
                           R"("arguments":{"file":"main.py","version":")" +
                               version + R"(","text":"def update():\n    return 2\n"}}})",
                           init.sessionId);
  // A tool's failure is told in the body by isError, so the body is checked here and not only the
  // HTTP status.
  ASSERT_NE(write.body.find("\"isError\":false"), std::string::npos) << write.body;
  EXPECT_EQ(editorText(pane), "def update():\n    return 2\n");
  // The person takes the AI app's change back with one undo.
  klu_view_edit_action(pane, 0);
  EXPECT_EQ(editorText(pane), before);
}

TEST(AppWindowLiveHost, ALaunchThatMayNotRunTheEndpointNeverListens) {
  klu::testing::TempDir prefs;
  auto window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  ASSERT_NE(window->liveHost(), nullptr);
  klu_settings_set("kelto.ai.enabled", "1");
  // The setting is on and applied, just as in the fixture's enable, yet the host exists and does
  // not listen, because this window was not made with liveMcp.
  window->applyPreferences();
  EXPECT_FALSE(window->liveHost()->listening());
  // Put back by hand, as this test has no fixture whose TearDown would do it.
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
  // The folder is not empty but has no project settings file, so it exists and still is no
  // project.
  folder.write("notes.txt", "hello");
  auto window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  std::vector<std::string> shown;
  // Replaces the message box, which would wait for a person. It checks the caption and the warning
  // flag and keeps the text.
  window->system.showMessage = [&](const std::string& caption, const std::string& text, bool warning) {
    EXPECT_EQ(caption, "Kelto");
    EXPECT_TRUE(warning);
    shown.push_back(text);
  };
  std::string error;
  EXPECT_FALSE(window->openProject(folder.path(), &error));
  const std::string expected = "\u201c" + folder.path() + "\u201d could not be opened as a Kelto project.";
  EXPECT_EQ(error, expected);
  // The message is shown once and is the same text that comes back in error. The window then stays
  // on its home view.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], expected);
  EXPECT_STREQ(window->showing(), "home");
  window->close();
}

}  // namespace
}  // namespace klshell
