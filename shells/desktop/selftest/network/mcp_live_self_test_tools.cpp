// The live MCP self-test's second half: an AI app's change and its undo,
// pictures, the `project` argument, the texts Settings > AI copies, the
// bridge as Claude Desktop starts it, a new token, and switching off.
#include <cstring>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/mcp/mcp_http_message.h"
#include "shells/desktop/mcp/mcp_live_host.h"
#include "shells/desktop/selftest/network/mcp_live_self_test.h"
#include "shells/desktop/selftest/network/mcp_self_test.h"
#include "shells/desktop/mcp/mcp_session_project.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {


// Serializes the text as a JSON string, quotes and escapes included, so line breaks and quotes in
// source code stay valid inside hand-built arguments.
std::string jsonText(const std::string& text) { return toJsonText(JsonValue(text)); }

// Carries the version a read_file answer gave, which tells the app which state of main.py the new
// text is based on.
std::string writeArguments(const std::string& version, const std::string& text) {
  return "{\"file\":\"main.py\",\"version\":" + jsonText(version) + ",\"text\":" + jsonText(text) + "}";
}

std::string projectArgument(const std::string& project) { return "{\"project\":" + jsonText(project) + "}"; }

// The host's record of the AI app's work in the window's project.
const McpLiveHost::ProjectRecord* workRecord(McpLiveHost* host, ProjectSession* session) {
  // Matches by the session's address and not by name, so a different project with an equal name
  // isn't taken for it. Null without a host, a session or a matching record; the result points
  // into the host's own records.
  if (host == nullptr || session == nullptr) return nullptr;
  for (const auto& [project, record] : host->records()) {
    auto* adapter = dynamic_cast<McpSessionProject*>(project);
    if (adapter != nullptr && &adapter->session() == session) return &record;
  }
  return nullptr;
}

// The program's own file name, which the Claude Desktop setup starts.
std::string programName() {
  const std::string path = executablePath();
  const size_t slash = path.rfind('/');
  // For example "/opt/app/kelto" gives "kelto", and a path without a slash is returned whole.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Goes on from the pane, text and version that sessionAndTyping left, and ends with the pane back
// at the person's text.
void changeAndUndo(McpLiveRun& run) {
  Checks& c = run.checks;
  ProjectSession* session = run.session();
  // Starts with the person's exact text and adds two lines, so one undo must give back run.typed
  // character for character.
  const std::string changed = run.typed + "# changed by the AI\nBONUS = 3\n";
  std::string text = run.call(5, "write_file", writeArguments(run.version, changed));
  run.frames(3);
  mcpChecks(c, "write_file: checked and written", !run.toolError, leadingBytes(text, 200));
  mcpChecks(c, "the code pane shows it at once", editorText(run.pane) == changed);
  mcpChecks(c, "the session has it", session != nullptr && session->readFileText("main.py") == changed);
  // Saves now instead of waiting for the autosave, so the package on disk can be read straight
  // away.
  const bool flushed = session != nullptr && session->saveNow();
  mcpChecks(c, "\xE2\x80\xA6" "and the project is written as any edit (the autosave's flush)",
            flushed && textContains(packageMainScript(run.folder + "/Cave Hop.kelto"), "# changed by the AI"));
  const McpLiveHost::ProjectRecord* record = workRecord(run.host(), session);
  mcpChecks(c, "the host notes the work in the project",
            record != nullptr && record->changedByAi && record->client == "Claude");

  klu_view_edit_action(run.pane, 0);
  // As with the typing earlier, the undo was done through the C interface, so the session is told
  // that the text changed.
  if (session != nullptr) session->textChanged = true;
  run.frames(3);
  const std::string undone = editorText(run.pane);
  // Shows about the last 40 characters on failure: with 100 typed characters it starts at 60, with
  // 40 or fewer at 0. The guard below matters because substr throws when the start lies beyond the
  // end of a shorter text.
  const size_t from = run.typed.size() > 40 ? run.typed.size() - 40 : 0;
  mcpChecks(c, "Ctrl+Z in the code pane takes it back (the person's line kept)", undone == run.typed,
            from < undone.size() ? undone.substr(from) : std::string());
  std::string body;
  text = run.call(6, "read_file", "{\"file\":\"main.py\"}", &body);
  mcpChecks(c, "\xE2\x80\xA6" "and the AI reads the undo", !textContains(text, "changed by the AI"));
  JsonValue parsed;
  // Uses the version from this read, not run.version, so the refusal that follows comes from the
  // checker and not from an outdated version.
  const std::string version =
      parseJson(body.data(), body.size(), parsed) ? jsonString(parsed, "result.structuredContent.version", "") : "";
  text = run.call(7, "write_file", writeArguments(version, "class Bad:\n    pass\n"));
  run.frames(3);
  // Both the error flag and the wording are checked, so a failure for some other reason doesn't
  // count as a refusal.
  mcpChecks(c, "a class refused by the checker", run.toolError && textContains(text, "refused") && textContains(text, "class"),
            leadingBytes(text, 200));
  mcpChecks(c, "\xE2\x80\xA6the pane untouched", editorText(run.pane) == run.typed);
}

void picturesAndProjects(McpLiveRun& run) {
  Checks& c = run.checks;
  std::string body;
  // Frame 3 lies within the 5 frames run and is kept; the capture_frame call below asks for that
  // same frame, so this call must come first.
  std::string text = run.call(8, "run", "{\"frames\":5,\"capture\":[3]}", &body);
  mcpChecks(c, "run: 5 frames headless", !run.toolError, leadingBytes(text, 200));
  // An image in the answer doesn't show who drew it; the renderer's own count of pictures does.
  McpPictureRenderer* renderer = run.host() ? run.host()->pictureRenderer() : nullptr;
  mcpChecks(c, "\xE2\x80\xA6its capture a picture, drawn as the Preview draws it (GameRenderer)",
            textContains(body, "\"type\":\"image\"") && textContains(body, "\"mimeType\":\"image/png\"") &&
                renderer != nullptr && renderer->pictures != 0,
            leadingBytes(text, 200));
  text = run.call(9, "capture_frame", "{\"source\":\"run\",\"frame\":3}", &body);
  mcpChecks(c, "capture_frame: the kept frame's picture", textContains(body, "\"type\":\"image\""), leadingBytes(text, 200));

  text = run.call(10, "read_project", "{\"project\":\"Nowhere\"}");
  mcpChecks(c, "a project not open: said, nothing read",
            run.toolError && textContains(text, "No project open in Kelto is called Nowhere"), text);
  ProjectSession* session = run.session();
  // Copied as text because the project is replaced further down, and its old name is then asked
  // for once more.
  const std::string name = session ? session->name : std::string();
  text = run.call(11, "read_project", projectArgument(name), &body);
  mcpChecks(c, "named by its name", !textContains(body, "\"isError\":true") && textContains(text, "Project: " + name));
  text = run.call(12, "read_project", projectArgument(session ? session->projectId : std::string()), &body);
  mcpChecks(c, "named by its id", !textContains(body, "\"isError\":true"), leadingBytes(text, 120));
  run.call(13, "search", "{\"query\":\"keyboard\"}", &body);
  mcpChecks(c, "the corpus answers with no project (search)", textContains(body, "reference/kelto/input/keyboard"),
            leadingBytes(body, 200));

  // The window's home opens a project the way this does.
  std::string error;
  // Replaces the project in the window. The session is fetched again below, as the earlier pointer
  // belongs to the project that was in front before.
  const bool opened = run.window->openProject(run.folder + "/Space Rocks.kelto", &error);
  run.frames(6);
  session = run.session();
  mcpChecks(c, "another project opened in the window", opened && session != nullptr && session->name != name,
            session ? session->name : "none");
  // The same argument succeeded a few calls ago, so the refusal must come from the project no
  // longer being open.
  text = run.call(14, "read_project", projectArgument(name));
  mcpChecks(c, "the one it replaced is not open any more",
            run.toolError && textContains(text, "No project open in Kelto is called"), text);
  text = run.call(15, "read_project", "{}", &body);
  mcpChecks(c, "left out: the window in front now",
            !textContains(body, "\"isError\":true") && session != nullptr && textContains(text, "Project: " + session->name),
            leadingBytes(text, 80));
}

// Compares with run.token, so it has to run before bridgeAndSwitchingOff has a new token made.
void copyTexts(McpLiveRun& run) {
  Checks& c = run.checks;
  McpLiveHost* host = run.host();
  const std::string command = host->copyText("ai.copy-claude-code");
  // Stops just before the port, so this check covers the address without the port number; the
  // third copied text is compared whole, port included.
  const std::string start = "claude mcp add --transport http -s user kelto http://127.0.0.1:";
  mcpChecks(c, "Copy Command for Claude Code: the address and the token",
            command.size() >= start.size() && textContains(command, start) && textContains(command, "Bearer " + run.token));
  const std::string desktop = host->copyText("ai.copy-claude-desktop");
  JsonValue parsed;
  // Parsing shows that the setup is valid JSON, and the command is then looked up by its path in
  // it. The token must be absent, as the bridge gets it from the app's preferences folder.
  const bool json = parseJson(desktop.data(), desktop.size(), parsed);
  mcpChecks(c, "Copy Setup for Claude Desktop: this executable with --mcp, no token",
            json && textContains(jsonString(parsed, "mcpServers.kelto.command", ""), programName()) &&
                textContains(desktop, "\"--mcp\"") && !textContains(desktop, run.token),
            desktop);
  mcpChecks(c, "Copy Address and Token: two lines",
            host->copyText("ai.copy-address") == mcpEndpointUrl(run.port) + "\nAuthorization: Bearer " + run.token);
  // Takes the way a person would: the button is pressed, the window copies, and its text hook
  // stores the result in run.copied. It must equal what the host gave directly.
  mcpChecks(c, "Settings' button copies it", pressAccessNode(run.settingsView, "settings.app.ai.claude-code"));
  run.frames(3);
  mcpChecks(c, "\xE2\x80\xA6onto the clipboard", run.copied == command, leadingBytes(run.copied, 60));
}

// One bridge exchange on a worker while the window handles its events.
std::string bridgeStep(McpLiveRun& run, BridgeChild& bridge, const std::string& line) {
  std::string reply;
  // The exchange blocks until the bridge replies, and the bridge in turn waits for the app. Done
  // on this thread, the app couldn't handle its events and the two would wait for each other. The
  // reply is read after the worker has finished.
  runPumped([&] { reply = bridge.exchange(line); }, run.pump);
  return reply;
}

// Compares with the project in the window at the time of the call; with no session the answer is
// false.
bool namesFrontProject(McpLiveRun& run, const std::string& reply) {
  ProjectSession* session = run.session();
  return session != nullptr && textContains(toolResultText(reply, nullptr), "Project: " + session->name);
}

void bridgeAndSwitchingOff(McpLiveRun& run) {
  Checks& c = run.checks;
  BridgeChild bridge;
  mcpChecks(c, "the bridge started as Claude Desktop starts it (--mcp)",
            startPipedChild({executablePath(), "--mcp"}, {"KELTO_SHELL_PREFS=" + run.prefs}, bridge.process));
  std::string r = bridgeStep(run, bridge,
                             "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{\"protocolVersion\":"
                             "\"2025-06-18\",\"capabilities\":{},\"clientInfo\":{\"name\":\"claude-code\",\"version\":"
                             "\"2\"}}}");
  mcpChecks(c, "bridge: initialize through the app (live mode's instructions)", textContains(r, "Live mode:"),
            leadingBytes(r, 120));
  r.clear();
  runPumped(
      [&] {
        // Written without waiting, because a notification has no reply and an exchange would wait
        // for a line that doesn't come. The tool call follows in the same job, which keeps the two
        // in order.
        writeToChild(bridge.process, kInitialized + "\n");
        r = bridge.exchange(toolsCallRequest(2, "read_project", "{}"));
      },
      run.pump);
  mcpChecks(c, "bridge: a tool on the open project", namesFrontProject(run, r), leadingBytes(r, 160));

  mcpChecks(c, "Settings' New Token", pressAccessNode(run.settingsView, "settings.app.ai.new-token"));
  run.frames(3);
  McpLiveHost* host = run.host();
  // run.token is left at the old value on purpose of the comparison here; the new one is read from
  // the host.
  mcpChecks(c, "\xE2\x80\xA6" "another token, listening again",
            host->listening() && host->endpoint().token.size() == 64 && host->endpoint().token != run.token);
  // The context still carries the authorization and session from before the button was pressed,
  // which is just what must be refused now.
  const McpHttpResponse old = postMcp(run.context, toolsCallRequest(16, "read_project", "{}"), run.pump);
  mcpChecks(c, "\xE2\x80\xA6the old token refused", old.status == 401, std::to_string(old.status));
  // The same bridge process goes on without a restart, so it has to pick up the changed token by
  // itself.
  r = bridgeStep(run, bridge, toolsCallRequest(3, "read_project", "{}"));
  mcpChecks(c, "\xE2\x80\xA6the bridge reads the new one and goes on", namesFrontProject(run, r), leadingBytes(r, 160));

  // The same switch that turned the host on in windowAndGate; pressing it a second time turns it
  // off.
  mcpChecks(c, "the switch, pressed again", pressAccessNode(run.settingsView, "settings.app.ai.enabled"));
  run.frames(3);
  run.window->applyPreferences();
  run.frames(3);
  const std::string status = host->statusText();
  mcpChecks(c, "Settings \xE2\x80\xBA AI off: not listening, Off",
            !host->listening() && status == "off" && textContains(accessText(run.settingsView), "Let AI apps"), status);
  // With the host off, the bridge must still answer the request, as a tool result marked as an
  // error and not as silence.
  r = bridgeStep(run, bridge, toolsCallRequest(4, "read_project", "{}"));
  mcpChecks(c, "bridge, Kelto away: the call says what to do",
            textContains(r, "Kelto isn't reachable") && textContains(r, "\"isError\":true"), leadingBytes(r, 200));
  r = bridgeStep(run, bridge, "{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"tools/list\"}");
  mcpChecks(c, "\xE2\x80\xA6" "and answers tools/list itself", textContains(r, "\"list_projects\"") && textContains(r, "\"read_file\""),
            leadingBytes(r, 120));
  runPumped([&] { r.clear(); }, run.pump);
  // Closing the input is the signal to end, so it must come before the wait. The output stays open
  // until the child has gone, so its last writes still have a reader.
  closeChildInput(bridge.process);
  const int code = waitForChild(bridge.process, 30000, 9);
  closeChildOutput(bridge.process);
  mcpChecks(c, "the bridge ends when its stdin closes, 0", code == 0);
}

}  // namespace

// The order is fixed. The undo checks need the first project's code pane, the picture checks then
// replace that project, the copied texts need the first token, and the last step changes the token
// and switches the host off.
void liveToolChecks(McpLiveRun& run) {
  changeAndUndo(run);
  picturesAndProjects(run);
  copyTexts(run);
  bridgeAndSwitchingOff(run);
}

}  // namespace klshell
