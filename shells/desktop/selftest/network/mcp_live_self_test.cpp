/*
 * Drives a hidden application window and its live MCP host over real HTTP, keeping what the steps
 * share in one McpLiveRun. The entry point empties a scratch folder, makes the window and builds
 * the event pump, then runs the gate checks, the session checks and the tool checks in that order.
 * Each stage leaves values for the next: the port and token, then the session context, the code
 * pane, the typed text and the file's version. A stage returns 1 when a check the rest depend on
 * fails; other failures are recorded and left to the closing summary.
 */
#include "shells/desktop/selftest/network/mcp_live_self_test.h"

#include <stdlib.h>

#include <cstring>
#include <vector>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/mcp/mcp_endpoint.h"
#include "shells/desktop/mcp/mcp_live_host.h"
#include "shells/desktop/selftest/network/mcp_self_test.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/desktop/window/window_session.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "shells/platform/devices/window_sdl.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/klu_views.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

// The client name must match the entry written to the "ai-allowed" preference in
// runMcpLiveSelfTest, and it is what the status later shows as Claude.
const std::string kInitialize =
    "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{\"protocolVersion\":\"2025-06-18\","
    "\"capabilities\":{},\"clientInfo\":{\"name\":\"claude-code\",\"version\":\"2\"}}}";

// False when either the read or the write fails; the whole file is held in memory between the two.
bool copyFile(const std::string& from, const std::string& to) {
  std::vector<uint8_t> bytes;
  return readWholeFile(from, bytes) && writeFileSafely(to, bytes.data(), bytes.size(), nullptr);
}


// Ends the run at a check every later one needs: no summary.
int stop(McpLiveRun& run) {
  // Ends the window while the rest of the run still exists. Its text hook writes to run.copied, a
  // member declared after the window and so destroyed before it if this were left to the
  // destructor.
  run.window.reset();
  return 1;
}

// The window, the switch in Settings > AI, the endpoint file and the HTTP gate:
// 1 when a check that everything after it needs failed.
int windowAndGate(McpLiveRun& run) {
  Checks& c = run.checks;
  AppWindow* w = run.window.get();
  pumpWindowFrames(w, 3);
  McpLiveHost* host = run.host();
  mcpChecks(c, "the app's window has the live host", host != nullptr);
  if (host == nullptr) return 1;
  std::string status = host->statusText();
  mcpChecks(c, "off by default: not listening", !host->listening() && status == "off", status);

  w->openAppSettings("ai");
  pumpWindowFrames(w, 3);
  // Kept in the run because the second half presses buttons and reads text in this same view.
  run.settingsView = w->settingsWindow() ? w->settingsWindow()->view() : nullptr;
  mcpChecks(c, "Settings \xE2\x80\xBA AI open", run.settingsView != nullptr);
  if (run.settingsView == nullptr) return 1;
  const std::string d1 = accessText(run.settingsView);
  mcpChecks(c, "Settings \xE2\x80\xBA AI on Windows: the switch, no \"Not in this version\"",
            textContains(d1, "Let AI apps on this computer use Kelto") && !textContains(d1, "Not in this version"),
            leadingBytes(d1, 200));
  mcpChecks(c, "the switch, pressed", pressAccessNode(run.settingsView, "settings.app.ai.enabled"));
  pumpWindowFrames(w, 3);
  // Applies the preferences directly, so that the host's state below follows the switch without
  // depending on when the window would do it.
  w->applyPreferences();
  pumpWindowFrames(w, 3);
  status = host->statusText();
  // Stops here because the port and token that the remaining checks use come from a listening
  // endpoint.
  if (!host->listening()) {
    mcpChecks(c, "listening once it is on", false, status);
    return 1;
  }
  mcpChecks(c, "listening once it is on", status == "waiting", status);

  run.port = host->endpoint().port;
  // A copy, not a live view: after New Token is pressed in the second half, this still holds the
  // old token to compare against.
  run.token = host->endpoint().token;
  const std::string port = std::to_string(run.port);
  // Accepts the 20 ports from 47820 to 47839, since another program may hold the first ones.
  mcpChecks(c, "on 127.0.0.1, port 47820 or the next free one", run.port >= 47820 && run.port <= 47839, port);
  const std::string d2 = accessText(run.settingsView);
  mcpChecks(c, "Settings says Waiting for an AI app, and the address",
            textContains(d2, "Waiting for an AI app") && textContains(d2, ":" + port), leadingBytes(d2, 400));
  const std::string f = fileText(run.prefs + "/" + kMcpEndpointFile);
  mcpChecks(c, "the endpoint kept in the app's own place", !f.empty() && textContains(f, "\"port\":" + port),
            leadingBytes(f, 120));
  mcpChecks(c, "the token at rest is protected for this user (not in the file as is)",
            run.token.size() == 64 && !textContains(f, run.token));
  bool found = false;
  const McpEndpoint back = readMcpEndpoint(run.prefs, &found);
  mcpChecks(c, "\xE2\x80\xA6" "and read back by this user", found && back.token == run.token && back.port == run.port);

  // The requests below are copies of this one with one thing changed, so a refusal has one cause.
  // It is sent first without a token; the right token is then added to it, so the later refusals
  // can't be mistaken for a 401.
  McpHttpRequest base;
  base.method = "POST";
  base.path = "/mcp";
  base.body = kInitialize;
  McpHttpResponse r = httpRoundTrip(run.port, base, run.pump);
  mcpChecks(c, "no token: 401", r.status == 401 && textContains(r.raw, "WWW-Authenticate"), std::to_string(r.status));
  McpHttpRequest q = base;
  // As long as the real token but sure to differ in its first character: a token starting with 'a'
  // is met with 64 'b's, any other with 64 'a's.
  q.authorization = "Bearer " + std::string(64, run.token[0] == 'a' ? 'b' : 'a');
  mcpChecks(c, "a wrong token: 401", httpRoundTrip(run.port, q, run.pump).status == 401);
  base.authorization = "Bearer " + run.token;
  q = base;
  q.origin = "https://attacker.example";
  mcpChecks(c, "a request from a web page (Origin): 403", httpRoundTrip(run.port, q, run.pump).status == 403);
  q = base;
  // The port is the right one, so the name alone makes this Host wrong.
  q.host = "rebound.example:" + port;
  mcpChecks(c, "another Host (DNS rebinding): 403", httpRoundTrip(run.port, q, run.pump).status == 403);
  q = base;
  q.method = "GET";
  q.body.clear();
  mcpChecks(c, "GET: 405 (no server-sent stream)", httpRoundTrip(run.port, q, run.pump).status == 405);
  q = base;
  q.path = "/other";
  mcpChecks(c, "another path: 404", httpRoundTrip(run.port, q, run.pump).status == 404);
  q = base;
  q.body = kToolsList;
  mcpChecks(c, "no Mcp-Session-Id after initialize: 400", httpRoundTrip(run.port, q, run.pump).status == 400);
  // 32 characters, the length sessionAndTyping expects of a real session id, so the refusal is
  // about an unknown session and not an odd length.
  q.sessionId = "0123456789abcdef0123456789abcdef";
  mcpChecks(c, "a session it doesn't know: 404", httpRoundTrip(run.port, q, run.pump).status == 404);
  return 0;
}

// The MCP session, the tools on the project in front and the person's typing.
int sessionAndTyping(McpLiveRun& run) {
  Checks& c = run.checks;
  McpHttpRequest base;
  base.method = "POST";
  base.path = "/mcp";
  base.authorization = "Bearer " + run.token;
  // Initializes again, this time keeping the answer's session id. The context filled below carries
  // the token, session and port for postMcp and call() through the rest of the run.
  base.body = kInitialize;
  McpHttpResponse r = httpRoundTrip(run.port, base, run.pump);
  run.context.authorization = base.authorization;
  run.context.sessionId = r.sessionId;
  run.context.port = run.port;
  mcpChecks(c, "initialize: 200 and a session", r.status == 200 && r.sessionId.size() == 32,
            std::to_string(r.status) + " " + r.sessionId);
  mcpChecks(c, "\xE2\x80\xA6the protocol, Kelto's instructions and live mode's",
            textContains(r.body, "\"protocolVersion\":\"2025-06-18\"") && textContains(r.body, "without classes") &&
                textContains(r.body, "Live mode:"),
            leadingBytes(r.body, 200));
  // A notification gets no JSON-RPC reply, so the status code is what there is to check.
  r = postMcp(run.context, kInitialized, run.pump);
  mcpChecks(c, "a notification: 202", r.status == 202, std::to_string(r.status));
  // Gives Settings a few frames to draw the new status before its text is read.
  run.frames(3);
  const std::string status = run.host()->statusText();
  mcpChecks(c, "Settings and the host: Connected to Claude",
            status == "connected:Claude" && textContains(accessText(run.settingsView), "Connected to Claude"), status);

  r = postMcp(run.context, kToolsList, run.pump);
  mcpChecks(c, "tools/list: list_projects first, `project` on the project's tools, none on the corpus's",
            textContains(r.body, "{\"name\":\"list_projects\"") &&
                textContains(r.body, "\"project\":{\"type\":\"string\"") && !textContains(r.body, "\"save\""),
            leadingBytes(r.body, 200));
  ProjectSession* session = run.session();
  const std::string name = session ? session->name : std::string();
  std::string body;
  run.call(3, "list_projects", "{}", &body);
  mcpChecks(c, "list_projects: the project in the window, in front (its structuredContent)",
            textContains(body, "\"name\":\"" + name + "\"") && textContains(body, "\"front\":true") &&
                textContains(body, "\"place\":\".kelto\""),
            leadingBytes(body, 300));

  if (session != nullptr) {
    // Takes the first code editor that is shown and has a view. Without one the run stops, as the
    // typing here and the write and undo checks later all act on this pane.
    for (const PaneInfo& p : session->paneList) {
      if (p.viewKind == klu::kViewCodeEditor && p.shown && p.view != nullptr) {
        run.pane = p.view;
        break;
      }
    }
  }
  mcpChecks(c, "main.py in a code pane", run.pane != nullptr);
  if (run.pane == nullptr) return 1;
  run.typed = editorText(run.pane) + "\n# typed by the person\n";
  klu_view_code_replace_text(run.pane, run.typed.data(), unsigned(run.typed.size()));
  // The text was replaced through the C interface rather than by key events, so the session is
  // told of the change here. The session can't be null at this point: the pane was found through
  // it.
  session->textChanged = true;

  const std::string text = run.call(4, "read_file", "{\"file\":\"main.py\"}", &body);
  JsonValue parsed;
  // An answer that doesn't parse gives an empty version, which fails the 16-character check below.
  // The version goes back to the app with the first write_file.
  run.version = parseJson(body.data(), body.size(), parsed)
                    ? jsonString(parsed, "result.structuredContent.version", "")
                    : std::string();
  mcpChecks(c, "the AI reads what the person typed (before any save)", textContains(text, "# typed by the person"),
            leadingBytes(text, 120));
  const std::string front = "Project: " + name;
  mcpChecks(c, "every answer starts with the project it acted on", text.compare(0, front.size(), front) == 0,
            leadingBytes(text, 80));
  run.toolError = true;
  mcpChecks(c, "\xE2\x80\xA6with its version", run.version.size() == 16, run.version);
  return 0;
}

}  // namespace

McpLiveHost* McpLiveRun::host() const { return window ? window->liveHost() : nullptr; }

ProjectSession* McpLiveRun::session() const {
  // A dynamic_cast of null is null, so no window, no project and a project of another kind all end
  // as a null session.
  auto* project = window ? dynamic_cast<SessionProject*>(window->project()) : nullptr;
  return project ? &project->session() : nullptr;
}

// The id is the caller's JSON-RPC request id. The return value is the answer's readable text,
// while body receives the raw JSON for checks on its structure. toolError is overwritten by each
// call, so read it before making the next one.
std::string McpLiveRun::call(int id, const char* tool, const std::string& arguments, std::string* body) {
  const McpHttpResponse r = postMcp(context, toolsCallRequest(id, tool, arguments), pump);
  if (body != nullptr) *body = r.body;
  return toolResultText(r.body, &toolError);
}

void McpLiveRun::frames(int count) {
  // pumpWindowFrames takes the pointer by reference, and the result of get() can't bind to that,
  // hence the local.
  AppWindow* w = window.get();
  pumpWindowFrames(w, count);
}

void pumpWindowFrames(AppWindow*& window, int count) { pumpFrames(window, count); }

// Builds the accessibility tree first, so the text matches the view as it is now. The dump is then
// asked for twice: once for its size, once to fill the buffer. A size of 5 allocates 6 bytes,
// leaving room for the terminator, and the string is cut back to 5. A size of zero or less gives
// an empty string.
std::string accessText(KLUView* view) {
  klu_view_access_build(view);
  const int size = klu_view_access_text(view, nullptr, 0);
  if (size <= 0) return std::string();
  std::string text(size_t(size) + 1, '\0');
  klu_view_access_text(view, text.data(), size + 1);
  text.resize(size_t(size));
  return text;
}

// Rebuilds the tree so the indexes are current, then looks nodes up by index but acts by node.id,
// which is a different number. Nodes that can't be read or have no id text are passed over; no
// match returns false.
bool pressAccessNode(KLUView* view, const std::string& elementId) {
  const int count = klu_view_access_build(view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (klu_view_access_node(view, unsigned(i), &node) == 0) continue;
    if (node.idText != nullptr && elementId == node.idText) return klu_view_access_act(view, int(node.id), 1) != 0;
  }
  return false;
}

int runMcpLiveSelfTest(const std::string& folder, FILE* out) {
  McpLiveRun run;
  run.checks.out = out;
  // Made absolute before anything uses it, so the safety check, the removal and the paths derived
  // from it all mean the same folder.
  run.folder = absolutePath(folder);
  run.prefs = run.folder + "/prefs";
  // The scratch folder is emptied: never one that could hold the person's projects.
  if (!isSafeTestFolder(run.folder)) {
    run.checks.line("FAIL the scratch folder could hold your projects: %s", run.folder.c_str());
    return 1;
  }
  removeTree(run.folder);
  ensureFolder(run.prefs);
  // The app these checks play was allowed before, as the person does once in the consent sheet.
  PrefsStore(run.prefs).write("ai-allowed", R"([{"name":"claude-code","allowed":0}])");
  ensureFolder(run.folder + "/library");
  const std::string resources = resourcesFolder();
  // The window starts with this project; Space Rocks waits in the folder until picturesAndProjects
  // opens it in its place.
  const std::string caveHop = run.folder + "/Cave Hop.kelto";
  if (!copyFile(resources + "/StarterPlatformer.kelto", caveHop) ||
      !copyFile(resources + "/StarterBlank.kelto", run.folder + "/Space Rocks.kelto")) {
    run.checks.line("FAIL the starters copied to %s", run.folder.c_str());
    return 1;
  }
  // Set before any host exists, so the hosts made below start with it in place.
  setenv("KELTO_MCP_LOG", (run.folder + "/mcp.log").c_str(), 1);
  klu_settings_reset();

  {
    // Made without a window and without liveMcp, so enabling it must change nothing. The block
    // ends it before the window's own host is made.
    McpLiveHost alone(run.prefs);
    alone.setEnabled(true);
    mcpChecks(run.checks, "a launch that isn't interactive never listens (a self-test, a capture)",
              !alone.listening() && alone.statusText() == "off");
  }

  // Hidden: the window never reaches a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o = hiddenSelfTestWindow(1, false, run.prefs, run.folder + "/library");
  o.projectPath = caveHop;
  o.reportsByLines = true;
  // Lets this hidden window's host listen, unlike the one just tried.
  o.liveMcp = true;
  run.window = std::make_unique<AppWindow>(o);
  std::string error;
  if (!run.window->create(&error)) {
    std::fputs("FAIL the window made (hidden)\n", out);
    std::fflush(out);
    run.window.reset();
    return 1;
  }
  run.window->textSinkHook = [&run](const std::string& text) { run.copied = text; };
  AppWindow* window = run.window.get();
  // Waits up to timeoutMs for a first event, then drains the queue without waiting. It holds the
  // bare window pointer, so the pump must not be used once run.window is reset.
  run.pump.handleEvents = [window](int timeoutMs) {
    if (window->hasHandle() && window->pumpEvent(timeoutMs)) {
      while (window->pumpEvent(0)) {
      }
    }
  };
  // Lets a worker that has finished its request break the wait above at once, not at its timeout.
  run.pump.wake = [] { SdlWindow::wake(); };

  // The second stage is skipped when the first fails, since it needs the port, the token and the
  // Settings view.
  if (windowAndGate(run) != 0 || sessionAndTyping(run) != 0) return stop(run);
  liveToolChecks(run);
  run.window.reset();
  return mcpSummary(run.checks);
}

// The folder is the argument after the mode's name, so the caller must have made sure that argv[2]
// exists.
int runMcpLiveSelfTestEntry(const ModeCall& call) { return runMcpLiveSelfTest(call.argv[2], call.out); }

}  // namespace klshell
