// The live MCP self-test's client side: a small HTTP/1.1 client over a
// plain loopback socket, the wait that keeps the window thread handling its
// events while an exchange runs on a worker (the live host answers every
// call on the window thread), the JSON-RPC texts and readers it needs, and
// the line exchange with the bridge started as a child.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "shells/platform/processes/piped_child.h"

namespace klshell {

struct McpHttpRequest {
  std::string method;
  std::string path;
  std::string host;           // empty: "127.0.0.1:" and the port
  std::string authorization;  // the whole header value; empty: not sent
  std::string origin;         // empty: not sent
  std::string sessionId;      // empty: not sent
  std::string body;
};

struct McpHttpResponse {
  int32_t status = 0;  // 0 when nothing connected or no "HTTP/1.1 " status line came
  std::string sessionId;
  std::string body;
  std::string raw;  // every byte received
};

// What every postMcp sends: the Authorization value, the session id issued by initialize, the port.
struct McpClientContext {
  std::string authorization;
  std::string sessionId;
  uint16_t port = 0;
};

// What the waiting thread does while a worker runs: handles its events for at
// most the given milliseconds, and `wake` (any thread) ends such a wait early.
struct EventPump {
  std::function<void(int timeoutMs)> handleEvents;
  std::function<void()> wake;
};

// The request's bytes as sent.
std::string httpRequestText(uint16_t port, const McpHttpRequest& request);
// Status, session id and body read out of every byte an answer brought.
McpHttpResponse readHttpResponse(std::string raw);
// Runs the job on a worker while the pump handles events in slices of at most
// 100 ms, for at most 60 s; then waits for the worker.
void runPumped(const std::function<void()>& job, const EventPump& pump);

// One exchange with 127.0.0.1:port, the connection closed by the peer after its answer.
McpHttpResponse httpRoundTrip(uint16_t port, const McpHttpRequest& request, const EventPump& pump);
// POST /mcp with the context's token and session.
McpHttpResponse postMcp(const McpClientContext& context, const std::string& body, const EventPump& pump);
std::string toolsCallRequest(int32_t id, const std::string& name, const std::string& argumentsJson);
// The texts of a tools/call answer's content, "[image]" for a picture, one LF
// between them; the body itself when it is no JSON. `isError` may be null.
std::string toolResultText(const std::string& body, bool* isError);
// main.py of a .kelto package; empty when it can't be read.
std::string packageMainScript(const std::string& packagePath);

// The bridge child as the test holds it.
struct BridgeChild {
  PipedChild process;
  std::string pending;  // read and not yet handed out as a line

  // One line out, the first line back within 30 s; empty when none came.
  std::string exchange(const std::string& line);
};

}  // namespace klshell
