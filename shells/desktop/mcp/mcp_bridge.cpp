/*
 * Reads messages line by line from a descriptor, relays each over HTTP to the live host and writes
 * the answer as a line. Bridge keeps the endpoint, the session id and the latest initialize
 * message between lines. runMcpBridge gives a line up to two attempts, the second after reading
 * the endpoint file again. When both fail, a tool call gets an error and other messages go to a
 * local session.
 */
#include "shells/desktop/mcp/mcp_bridge.h"

#include <vector>

#include "shells/desktop/base/environment.h"
#include "shells/desktop/mcp/mcp_http_client.h"
#include "shells/desktop/mcp/mcp_http_message.h"
#include "shells/desktop/mcp/mcp_live_host.h"
#include "shells/desktop/mcp/mcp_live_session.h"
#include "shells/desktop/mcp/mcp_log.h"
#include "shells/desktop/mcp/mcp_stdio.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/processes/stdio_channel.h"

namespace klshell {
namespace {

constexpr const char* kNotReachable =
    "Kelto isn't reachable: open Kelto on this computer and turn on Settings \xE2\x80\xBA AI (Let AI apps on this "
    "computer use Kelto), then try again.";

// `connected` says that a usable endpoint was read, not that a socket is open, since each post
// makes its own connection. An empty `sessionId` means that a session must be started before
// anything but initialize is sent.
struct Bridge {
  std::string prefsFolder;
  McpEndpoint endpoint;
  bool connected = false;
  std::string sessionId;
  std::string initializeMessage;

  void readEndpoint() {
    bool valid = false;
    endpoint = readMcpEndpoint(prefsFolder, &valid);
    connected = valid && endpoint.port != 0;
  }

  void lose() {
    connected = false;
    sessionId.clear();
  }

  // One attempt; true with `answer` set when relaying is done.
  bool attempt(const std::string& line, bool initialize, bool retry, std::string& answer) {
    if (retry || !connected) readEndpoint();
    if (!connected) return false;
    BridgeReply reply;
    // With no session, the client's saved initialize is replayed to get one. The reply to the
    // replay isn't passed on, so the client sees only the answer to its own line.
    if (sessionId.empty() && !initialize) {
      if (initializeMessage.empty()) return false;
      if (!postToLiveHost(endpoint, initializeMessage, "", reply) || reply.status != 200 || reply.sessionId.empty()) {
        lose();
        return false;
      }
      sessionId = reply.sessionId;
      BridgeReply ignored;
      postToLiveHost(endpoint, kMcpInitializedNotification, sessionId, ignored);
    }
    // Cleared because an answer without a session header would leave the replay's id in place.
    reply = BridgeReply();
    if (!postToLiveHost(endpoint, line, initialize ? "" : sessionId, reply)) {
      lose();
      return false;
    }
    if (reply.status == 200 || reply.status == 202) {
      if (initialize && !reply.sessionId.empty()) sessionId = reply.sessionId;
      // A 202 has nothing to say back, and an empty answer writes no line.
      answer = reply.status == 202 ? std::string() : reply.body;
      return true;
    }
    // The host no longer knows the session (404) or the token (401). Dropping both makes the
    // second attempt start from the endpoint file.
    if (reply.status == 404 || reply.status == 401) {
      lose();
      return false;
    }
    // Other statuses, such as 503, count as answered and aren't tried again.
    answer = !reply.body.empty() ? reply.body
                                 : jsonRpcErrorText(nullptr, -32000,
                                                    "Kelto answered " + std::to_string(reply.status) + ".");
    return true;
  }
};

}  // namespace

int runMcpBridge(const std::string& prefsFolder, int input, int output) {
  // A negative `output` stands for descriptor 1, which is checked before takeProtocolOutput is
  // called.
  if (!descriptorOpen(input) || (output < 0 && !descriptorOpen(1))) return 2;
  int out = output >= 0 ? output : takeProtocolOutput();

  Bridge bridge;
  bridge.prefsFolder = prefsFolder;
  auto localHost = std::make_unique<McpLiveHost>(std::string());
  localHost->openProjects = [] { return std::vector<McpLiveProject*>(); };
  localHost->picturesAllowed = false;
  auto local = std::make_unique<McpLiveSession>(localHost.get());

  LineReader reader;
  std::vector<char> chunk(65536);
  for (;;) {
    long n = readDescriptor(input, chunk.data(), chunk.size(), nullptr);
    if (n <= 0) break;
    reader.append(chunk.data(), size_t(n));
    std::string line;
    while (reader.next(line)) {
      JsonValue message;
      bool parsed = parseJson(line.data(), line.size(), message);
      std::string method = parsed ? jsonString(message, "method", "") : std::string();
      bool initialize = method == "initialize";
      if (initialize) {
        bridge.initializeMessage = line;
        bridge.sessionId.clear();
      }
      std::string answer;
      bool relayed = bridge.attempt(line, initialize, false, answer);
      if (!relayed) bridge.connected = false;
      if (!relayed) relayed = bridge.attempt(line, initialize, true, answer);
      if (!relayed) {
        if (method == "tools/call") {
          answer = mcpToolErrorText(parsed ? jsonMember(message, "id") : nullptr, kNotReachable);
        } else {
          answer = local->handle(line);
        }
      }
      mcpLog("bridge: in " + describeMcpMessage(line) + ", out " + std::to_string(answer.size()) + " bytes");
      if (!answer.empty()) writeWholeLine(out, answer);
    }
  }
  // The session was built with a raw pointer to the host, so it goes first.
  local.reset();
  localHost.reset();
  if (output < 0) closeDescriptor(out);
  return 0;
}

int runMcpBridgeEntry(const ModeCall& call) {
  (void)call;
  EnvLookup env = processEnvironment();
  return runMcpBridge(PrefsStore(envText(env, "KELTO_SHELL_PREFS"), env).folder());
}

}  // namespace klshell
