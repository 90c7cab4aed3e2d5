// A raw HTTP client of the MCP endpoint for the shell's tests: whole
// exchanges on one loopback connection, hostile ones included, and the
// initialize request a client opens with.
#pragma once

#include <cstdint>
#include <string>

namespace klshell::test {

struct RawReply {
  int status = 0;
  std::string head, body;
  bool closed = false;  // the server had already ended the connection after it
};

class RawConnection {
 public:
  explicit RawConnection(uint16_t port, uint32_t from = 0x7f000001);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  bool ok() const { return fd_ >= 0; }
  bool send(const std::string& bytes);
  // The next whole answer within timeoutMs; status 0 when none came.
  RawReply read(int timeoutMs = 10000);
  // Whether the server closed the connection within timeoutMs without sending a byte.
  bool closedSilently(int timeoutMs);

 private:
  int fd_ = -1;
  std::string pending_;
  bool ended_ = false;
};

// A POST of `body` to /mcp with the usual headers.
std::string mcpPost(uint16_t port, const std::string& token, const std::string& body, const std::string& sessionId = "",
                    const std::string& extraHeaders = "");

// The initialize request (id 1) of a client with the name.
inline std::string initializeRequest(const std::string& client) {
  return R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},)"
         R"("clientInfo":{"name":")" +
         client + R"(","version":"1"}}})";
}

}  // namespace klshell::test
