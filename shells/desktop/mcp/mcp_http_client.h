// The MCP bridge's one POST to the live host's /mcp on 127.0.0.1, with the
// token and session id, and the reading of its answer: status, the
// Mcp-Session-Id header and the body (Content-Length bounded).
#pragma once

#include <cstdint>
#include <string>

#include "shells/desktop/mcp/mcp_endpoint.h"

namespace klshell {

struct BridgeReply {
  int status = 0;
  std::string sessionId;  // unchanged when the answer carries none
  std::string body;
};

// 0: more bytes needed; 1: a whole answer read into the reply; 2: not an HTTP answer we read.
int parseHttpReply(const std::string& bytes, BridgeReply& reply);
// True when a request was sent and an answer received, whatever its status.
bool postToLiveHost(const McpEndpoint& endpoint, const std::string& message, const std::string& sessionId,
                    BridgeReply& reply, int connectTimeoutMs = 5000, int answerTimeoutMs = 300000);

}  // namespace klshell
