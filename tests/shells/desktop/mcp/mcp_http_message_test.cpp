/*
 * Checks the text layer of the endpoint without a socket: bytes are parsed into requests, requests
 * are checked against a port and token, and responses are turned back into bytes. The parser takes
 * one request from the front of a buffer the caller keeps, and answers 0 to wait for more, 1 for a
 * request taken or 2 for a refusal written into the response. The admission check works on the
 * parsed form, so it expects header names in lower case.
 */
#include "shells/desktop/mcp/mcp_http_message.h"

#include <gtest/gtest.h>

namespace klshell {
namespace {

struct Refusal {
  const char* name;
  std::string bytes;
  int status;
  const char* message;
};

// The message is pasted in without JSON escaping, so it must hold no quote or backslash.
std::string bodyFor(const char* message) {
  return std::string(R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":")") + message + "\"}}";
}

TEST(McpHttpMessage, RefusesMalformedRequestsWithTheirStatus) {
  // The size rows start one past their bounds. A body may have 8388608 bytes (8 * 1024 * 1024),
  // and 8388609 is refused from the header alone. The request line with its line end is 20 bytes
  // and "X: " is 3, so 16385 - 23 letters make a head of 16385, not counting the blank line that
  // ends it. A length that isn't plain digits gets the same 413, and Transfer-Encoding is refused
  // even beside a Content-Length.
  const Refusal cases[] = {
      {"two spaces", "POST  /mcp HTTP/1.1\r\n\r\n", 400, "Bad request line."},
      {"fourth word", "POST /mcp HTTP/1.1 x\r\n\r\n", 400, "Bad request line."},
      {"http2", "POST /mcp HTTP/2\r\n\r\n", 400, "Bad request line."},
      {"no target", "POST \r\n\r\n", 400, "Bad request line."},
      {"header without colon", "POST /mcp HTTP/1.1\r\nHost 1\r\n\r\n", 400, "Bad header."},
      {"chunked", "POST /mcp HTTP/1.1\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n{}", 411,
       "Send a Content-Length."},
      {"too long", "POST /mcp HTTP/1.1\r\nContent-Length: 8388609\r\n\r\n", 413, "Too large."},
      {"100 MB", "POST /mcp HTTP/1.1\r\nContent-Length: 104857600\r\n\r\n", 413, "Too large."},
      {"negative", "POST /mcp HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 413, "Too large."},
      {"empty length", "POST /mcp HTTP/1.1\r\nContent-Length:\r\n\r\n", 413, "Too large."},
      {"letters after digits", "POST /mcp HTTP/1.1\r\nContent-Length: 12ab\r\n\r\n", 413, "Too large."},
      {"hexadecimal", "POST /mcp HTTP/1.1\r\nContent-Length: 0x10\r\n\r\n", 413, "Too large."},
      {"head of 16385", "POST /mcp HTTP/1.1\r\nX: " + std::string(16385 - 23, 'a') + "\r\n\r\n", 431,
       "Headers too large."},
      {"16385 bytes, no end", std::string(16385, 'a'), 431, "Headers too large."},
      {"1 MB header", "POST /mcp HTTP/1.1\r\nX: " + std::string(1 << 20, 'a'), 431, "Headers too large."},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    std::string buffer = c.bytes;
    HttpRequest request;
    HttpResponse refusal;
    ASSERT_EQ(parseHttpRequest(buffer, request, refusal), 2);
    EXPECT_EQ(refusal.status, c.status);
    EXPECT_TRUE(refusal.hasBody);
    EXPECT_EQ(refusal.body, bodyFor(c.message));
    // A refusal consumes nothing, so a caller can't get past the bad bytes to a next request by
    // parsing again.
    EXPECT_EQ(buffer, c.bytes);
  }
}

TEST(McpHttpMessage, TakesRequestsWithinTheBounds) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* method;
    size_t bodySize;
  };
  // The far side of the same bounds: 8388608 bytes of body and a head of 16384 (23 + 16361) are
  // still taken. Without a Content-Length the body is empty, and the parser doesn't wait for one.
  const Case cases[] = {
      {"no headers", "POST /mcp HTTP/1.1\r\n\r\n", "POST", 0},
      {"HTTP/1.0", "GET /mcp HTTP/1.0\r\nHost: a\r\n\r\n", "GET", 0},
      {"upper-case length", "POST /mcp HTTP/1.1\r\nCONTENT-LENGTH: 2\r\n\r\n{}", "POST", 2},
      {"the largest body", "POST /mcp HTTP/1.1\r\nContent-Length: 8388608\r\n\r\n" + std::string(8388608, 'x'), "POST",
       8388608},
      {"head ends at 16384", "POST /mcp HTTP/1.1\r\nX: " + std::string(16384 - 23, 'a') + "\r\n\r\n", "POST", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string buffer = c.bytes;
    HttpRequest request;
    HttpResponse refusal;
    ASSERT_EQ(parseHttpRequest(buffer, request, refusal), 1);
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.target, "/mcp");
    EXPECT_EQ(request.body.size(), c.bodySize);
    EXPECT_TRUE(buffer.empty());
  }
}

TEST(McpHttpMessage, WaitsForWholeRequestsAndTakesPipelinedOnesInOrder) {
  // Ten bytes are promised and nine have come, so the parser answers 0 and must leave the buffer
  // as it is for the caller to append to.
  std::string waiting = "POST /mcp HTTP/1.1\r\nContent-Length: 10\r\n\r\n123456789";
  std::string copy = waiting;
  HttpRequest request;
  HttpResponse refusal;
  EXPECT_EQ(parseHttpRequest(waiting, request, refusal), 0);
  EXPECT_EQ(waiting, copy);
  // With no blank line yet, 16384 bytes could still become a head within the bound; one byte more
  // is refused.
  std::string head(16384, 'a');
  EXPECT_EQ(parseHttpRequest(head, request, refusal), 0);

  std::string second = "DELETE /mcp HTTP/1.1\r\nMcp-Session-Id:  ab \t\r\n\r\n";
  // Blanks around a name and its value are trimmed and the name is put in lower case. Just the
  // three promised bytes are taken as the body, so the buffer then starts at DELETE.
  std::string buffer = "POST /mcp?x=1 HTTP/1.1\r\n  Content-Length :  3\r\n\r\nabc" + second;
  ASSERT_EQ(parseHttpRequest(buffer, request, refusal), 1);
  EXPECT_EQ(request.body, "abc");
  ASSERT_EQ(request.headers.size(), 1u);
  EXPECT_EQ(request.headers[0].first, "content-length");
  EXPECT_EQ(buffer, second);
  ASSERT_EQ(parseHttpRequest(buffer, request, refusal), 1);
  EXPECT_EQ(request.method, "DELETE");
  ASSERT_NE(findHeader(request, "mcp-session-id"), nullptr);
  EXPECT_EQ(*findHeader(request, "mcp-session-id"), "ab");
  EXPECT_TRUE(buffer.empty());
}

// Goes round the parser, so the names passed in must already be in lower case.
HttpRequest requestWith(const char* target, HttpHeaders headers) {
  HttpRequest request;
  request.method = "POST";
  request.target = target;
  request.headers = std::move(headers);
  return request;
}

TEST(McpHttpMessage, AdmitsOnlyLoopbackRequestsWithTheToken) {
  const std::string token(64, 'a');
  const std::string bearer = "Bearer " + token;
  struct Case {
    const char* name;
    const char* target;
    HttpHeaders headers;
    int status;  // 0: admitted
  };
  const Case cases[] = {
      {"admitted", "/mcp", {{"host", "127.0.0.1:4000"}, {"authorization", bearer}}, 0},
      {"query", "/mcp?a=b", {{"host", "127.0.0.1:4000"}, {"authorization", bearer}}, 0},
      {"localhost in capitals", "/mcp", {{"host", "LOCALHOST:4000"}, {"authorization", bearer}}, 0},
      {"lower-case prefix, blanks", "/mcp", {{"host", "localhost:4000"}, {"authorization", "bearer  " + token + " "}}, 0},
      {"trailing slash", "/mcp/", {{"host", "127.0.0.1:4000"}, {"authorization", bearer}}, 404},
      {"upper-case path", "/MCP", {{"host", "127.0.0.1:4000"}, {"authorization", bearer}}, 404},
      {"origin", "/mcp", {{"host", "127.0.0.1:4000"}, {"origin", ""}, {"authorization", bearer}}, 403},
      {"origin before host", "/mcp", {{"host", "evil:1"}, {"origin", "http://evil"}}, 403},
      {"no port", "/mcp", {{"host", "localhost"}, {"authorization", bearer}}, 403},
      {"other port", "/mcp", {{"host", "localhost:4001"}, {"authorization", bearer}}, 403},
      {"ipv6", "/mcp", {{"host", "[::1]:4000"}, {"authorization", bearer}}, 403},
      {"no host", "/mcp", {{"authorization", bearer}}, 403},
      {"no token", "/mcp", {{"host", "127.0.0.1:4000"}}, 401},
      {"tab after prefix", "/mcp", {{"host", "127.0.0.1:4000"}, {"authorization", "Bearer\t" + token}}, 401},
      {"short token", "/mcp", {{"host", "127.0.0.1:4000"}, {"authorization", "Bearer " + token.substr(1)}}, 401},
      {"long token", "/mcp", {{"host", "127.0.0.1:4000"}, {"authorization", bearer + "a"}}, 401},
      {"wrong token", "/mcp", {{"host", "127.0.0.1:4000"}, {"authorization", "Bearer " + std::string(64, 'b')}}, 401},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpResponse refusal;
    bool refused = checkMcpRequest(requestWith(c.target, c.headers), 4000, token, refusal);
    EXPECT_EQ(refused, c.status != 0);
    if (refused) {
      EXPECT_EQ(refusal.status, c.status);
    }
    // The second origin row also has a foreign host and no token, so its message shows that Origin
    // is judged before either.
    if (c.status == 403 && std::string(c.name).find("origin") != std::string::npos) {
      EXPECT_EQ(refusal.body, bodyFor("Requests from a web page are refused."));
    }
  }
  HttpResponse refusal;
  EXPECT_TRUE(checkMcpRequest(requestWith("/mcp", {{"host", "127.0.0.1:4000"}, {"authorization", "Bearer "}}), 4000,
                              "", refusal));
  EXPECT_EQ(refusal.status, 401);
}

TEST(McpHttpMessage, WritesResponsesHeaderByHeader) {
  HttpResponse refusal;
  checkMcpRequest(requestWith("/mcp", {{"host", "127.0.0.1:9"}}), 9, "t", refusal);
  const std::string body = bodyFor("Kelto needs its token: Authorization: Bearer <token>.");
  // The second argument adds the closing Connection header. The response's own headers, here
  // WWW-Authenticate, come after the fixed ones.
  EXPECT_EQ(responseText(refusal, true),
            "HTTP/1.1 401 Unauthorized\r\nContent-Type: application/json\r\nContent-Length: " +
                std::to_string(body.size()) +
                "\r\nCache-Control: no-store\r\nWWW-Authenticate: Bearer realm=\"Kelto\"\r\nConnection: close\r\n\r\n" +
                body);
  HttpResponse empty;
  empty.status = 202;
  // Without hasBody this text is dropped: no Content-Type is written and the length is 0, which
  // tells a client that the reply ends with its head.
  empty.body = "ignored";
  empty.headers.emplace_back("Mcp-Session-Id", "ab");
  EXPECT_EQ(responseText(empty, false),
            "HTTP/1.1 202 Accepted\r\nContent-Length: 0\r\nCache-Control: no-store\r\nMcp-Session-Id: ab\r\n\r\n");
  empty.status = 599;
  // A status without a phrase of its own is written as "Error". The 21 characters end at the first
  // letter of the next header.
  EXPECT_EQ(responseText(empty, false).substr(0, 21), "HTTP/1.1 599 Error\r\nC");
}

TEST(McpHttpMessage, MakesRandomIdsAndTheEndpointAddress) {
  std::string a = randomHex(16), b = randomHex(16);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(mcpEndpointUrl(47820), "http://127.0.0.1:47820/mcp");
  // The number 7.0 has to be written as 7, since a client matches a reply to its request by the
  // id.
  JsonValue id(7.0);
  EXPECT_EQ(jsonRpcErrorText(&id, -32700, "Parse error."),
            R"({"jsonrpc":"2.0","id":7,"error":{"code":-32700,"message":"Parse error."}})");
}

}  // namespace
}  // namespace klshell
