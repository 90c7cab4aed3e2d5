/*
 * Talks to a live MCP host in two ways: HTTP over a loopback socket, and lines exchanged with a
 * bridge child. postMcp fills a request from the caller's context, httpRoundTrip turns it into
 * bytes, and runPumped has a worker send them while the calling thread handles events. Once the
 * worker has joined, readHttpResponse takes the collected bytes apart. The session id isn't
 * carried over by itself: the caller copies it from the answer to initialize into the context.
 * BridgeChild::exchange stays on the calling thread and handles no events while it waits.
 */
#include "shells/desktop/selftest/network/mcp_self_test_http.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "shells/desktop/selftest/network/mcp_self_test.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/services/tcp_loopback.h"

namespace klshell {
namespace {

using Clock = std::chrono::steady_clock;

// The longest single wait, both for the pump's events and for the worker's socket, so each loop
// looks at its clock and its end condition again soon.
constexpr int kSliceMs = 100;
constexpr int kPumpLimitMs = 60000;
constexpr int kBridgeLimitMs = 30000;
constexpr size_t kBlock = 65536;

// A steady clock isn't moved by changes to the system time, so the limits hold. As an int the
// count reaches about 24 days, far beyond them.
int msSince(Clock::time_point start) {
  return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Changes only ASCII letters and keeps the length, so a position found in the lowered copy is
// valid in the original text too.
std::string lowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// The worker's exchange. A peer that never closes is given up after the
// waiting thread's own limit, so the join that follows ends too.
std::string exchangeBytes(uint16_t port, const std::string& request) {
  std::string raw;
  const int fd = tcpConnectLoopback(port, 5000);
  if (fd < 0) return raw;
  tcpSendAll(fd, request.data(), request.size());
  std::unique_ptr<char[]> block(new char[kBlock]);
  const Clock::time_point start = Clock::now();
  // Reads until the peer closes and pays no heed to the answer's Content-Length. The request's
  // "Connection: close" is therefore needed; a connection kept open would last the full 60 s.
  while (msSince(start) < kPumpLimitMs) {
    const int ready = tcpWaitReadable(fd, kSliceMs);
    if (ready < 0) break;
    if (ready == 0) continue;
    const long got = tcpReceive(fd, block.get(), kBlock);
    if (got <= 0) break;
    raw.append(block.get(), size_t(got));
  }
  tcpClose(fd);
  return raw;
}

}  // namespace

std::string httpRequestText(uint16_t port, const McpHttpRequest& request) {
  std::string text = request.method + " " + request.path + " HTTP/1.1\r\n";
  text += "Host: " + (request.host.empty() ? "127.0.0.1:" + std::to_string(port) : request.host) + "\r\n";
  if (!request.authorization.empty()) text += "Authorization: " + request.authorization + "\r\n";
  if (!request.origin.empty()) text += "Origin: " + request.origin + "\r\n";
  if (!request.sessionId.empty()) text += "Mcp-Session-Id: " + request.sessionId + "\r\n";
  text += "Content-Type: application/json\r\n";
  // Counts bytes, not characters: a body of "{}" gives 2. It must match what is appended after the
  // blank line.
  text += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
  text += "Connection: close\r\n\r\n";
  return text + request.body;
}

McpHttpResponse readHttpResponse(std::string raw) {
  McpHttpResponse response;
  response.raw = std::move(raw);
  // Refers to the member and not to the parameter, which was emptied by the move above.
  const std::string& r = response.raw;
  if (r.size() < 9 || r.compare(0, 9, "HTTP/1.1 ") != 0) return response;
  // Builds the number digit by digit, "200" giving 2, 20, 200. Stopping at 100000 keeps a long row
  // of digits from overflowing the int.
  for (size_t i = 9; i < r.size() && r[i] >= '0' && r[i] <= '9' && response.status < 100000; ++i)
    response.status = response.status * 10 + (r[i] - '0');
  // Without a blank line everything received counts as head and the body stays empty, as with an
  // answer cut short.
  const size_t end = r.find("\r\n\r\n");
  const std::string head = end == std::string::npos ? r : r.substr(0, end);
  if (end != std::string::npos) response.body = r.substr(end + 4);
  const std::string lower = lowerCase(head);
  // The leading line break ties the match to the start of a header line. sizeof counts the closing
  // zero as well, hence the - 1 below.
  const char kName[] = "\r\nmcp-session-id:";
  const size_t at = lower.size() >= sizeof kName - 1 ? lower.find(kName) : std::string::npos;
  if (at != std::string::npos) {
    size_t from = at + sizeof kName - 1;
    const size_t lineEnd = head.find("\r\n", from);
    while (from < head.size() && head[from] == ' ') ++from;
    // Taken from the original head, since the lowered copy would change the id. If it is the last
    // header no line break follows, and the value runs to the head's end.
    response.sessionId = head.substr(from, (lineEnd == std::string::npos ? head.size() : lineEnd) - from);
  }
  return response;
}

void runPumped(const std::function<void()>& job, const EventPump& pump) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    job();
    // Set before the wake, so a woken loop sees it and leaves. With no wake function the loop
    // notices it when the current slice ends.
    done = true;
    if (pump.wake) pump.wake();
  });
  const Clock::time_point start = Clock::now();
  while (!done && msSince(start) < kPumpLimitMs) {
    if (pump.handleEvents) pump.handleEvents(kSliceMs);
    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The job and the flag are held by reference, so the worker must be over before this returns.
  // The join has no limit, so a job has to end by itself.
  worker.join();
}

McpHttpResponse httpRoundTrip(uint16_t port, const McpHttpRequest& request, const EventPump& pump) {
  const std::string text = httpRequestText(port, request);
  std::string raw;
  // The worker writes raw and this thread reads it only after the join inside runPumped, so no
  // lock is needed.
  runPumped([&] { raw = exchangeBytes(port, text); }, pump);
  return readHttpResponse(std::move(raw));
}

McpHttpResponse postMcp(const McpClientContext& context, const std::string& body, const EventPump& pump) {
  McpHttpRequest request;
  request.method = "POST";
  request.path = "/mcp";
  request.authorization = context.authorization;
  request.sessionId = context.sessionId;
  request.body = body;
  return httpRoundTrip(context.port, request, pump);
}

std::string toolsCallRequest(int32_t id, const std::string& name, const std::string& argumentsJson) {
  return "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) + ",\"method\":\"tools/call\",\"params\":{\"name\":\"" +
         name + "\",\"arguments\":" + argumentsJson + "}}";
}

// When the body is no JSON, isError is left untouched, so callers set it beforehand. An answer
// without a result, such as a JSON-RPC error, counts as an error; a result without the flag does
// not.
std::string toolResultText(const std::string& body, bool* isError) {
  JsonValue root;
  if (!parseJson(body.data(), body.size(), root)) return body;
  const JsonValue* result = jsonMember(root, "result");
  if (isError != nullptr) {
    const JsonValue* flag = result ? jsonMember(*result, "isError") : nullptr;
    *isError = result == nullptr || (flag != nullptr && flag->type == JsonValue::kBool && flag->boolean != 0);
  }
  std::string out;
  const JsonValue* content = result ? jsonMember(*result, "content") : nullptr;
  if (content == nullptr || content->type != JsonValue::kArray) return out;
  for (const JsonValue& item : content->items) {
    const std::string piece = jsonString(item, "type", "") == "image" ? "[image]" : jsonString(item, "text", "");
    // The line feed depends on earlier text, not on the position: pieces "", "a" and "b" give "a"
    // and "b" on two lines, with no empty line in front.
    if (!out.empty()) out += '\n';
    out += piece;
  }
  return out;
}

std::string packageMainScript(const std::string& packagePath) { return packageFile(packagePath, "main.py"); }

std::string BridgeChild::exchange(const std::string& line) {
  writeToChild(process, line + "\n");
  std::unique_ptr<char[]> block(new char[kBlock]);
  const Clock::time_point start = Clock::now();
  // One limit of 30 s for the whole exchange, unlike mcpRequest, which allows its time anew for
  // each wait.
  while (msSince(start) < kBridgeLimitMs) {
    const size_t end = pending.find('\n');
    if (end != std::string::npos) {
      std::string reply = pending.substr(0, end);
      pending.erase(0, end + 1);
      return reply;
    }
    // Asks for ready bytes first, because a blocking read could outlast the time limit.
    const long ready = childBytesReady(process);
    if (ready < 0) break;
    if (ready == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    const long got = readFromChild(process, block.get(), kBlock);
    if (got <= 0) break;
    pending.append(block.get(), size_t(got));
  }
  return std::string();
}

}  // namespace klshell
