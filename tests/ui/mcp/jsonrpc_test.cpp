// The MCP server's JSON-RPC entry: ids echoed, notifications unanswered,
// errors for malformed, oversized, too deep and unknown messages, the
// handshake's protocol versions, and tools/list byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/outside_oracle.h"
#include "tests/ui/mcp/mcp_fixture.h"
#include "ui/mcp/tool_table.h"

namespace mcp_test {
namespace {

// The whole answer for a message that is no single JSON object. Its id is null even where an id
// could be spotted, as in the unclosed ping with id 7 below; the nesting test expects the same
// error with id 1, so it spells its answer out instead of using this constant.
constexpr const char* kParseError =
    R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"parse error: one JSON-RPC message, a JSON object"}})";

// Each message goes through the entry and its answer is compared as a whole string, so member
// order, spacing and error wording are all part of what is held fixed. An empty answer string
// means that nothing is sent back.
TEST(McpJsonRpc, PingEchoesItsIdAndNotificationsGetNoAnswer) {
  McpHarness h;
  struct Case {
    const char* message;
    const char* answer;
  };
  const Case cases[] = {
      {R"({"jsonrpc":"2.0","id":7,"method":"ping"})", R"({"jsonrpc":"2.0","id":7,"result":{}})"},
      {R"({"jsonrpc":"2.0","id":"a","method":"ping"})", R"({"jsonrpc":"2.0","id":"a","result":{}})"},
      {R"({"jsonrpc":"2.0","id":1.5,"method":"ping"})", R"({"jsonrpc":"2.0","id":1.5,"result":{}})"},
      {R"({"jsonrpc":"2.0","id":true,"method":"ping"})", R"({"jsonrpc":"2.0","id":null,"result":{}})"},
      {R"({"jsonrpc":"2.0","id":"\"\n","method":"ping"})", R"({"jsonrpc":"2.0","id":"\"\n","result":{}})"},
      {R"({"jsonrpc":"2.0","method":"ping"})", ""},
      {R"({"jsonrpc":"2.0","method":"notifications/initialized"})", ""},
      {R"({"jsonrpc":"2.0","id":3,"method":"notifications/cancelled"})", ""},
      {R"({"jsonrpc":"2.0","id":4,"method":"resources/list"})",
       R"({"jsonrpc":"2.0","id":4,"error":{"code":-32601,"message":"no such method: resources/list"}})"},
      {R"({"jsonrpc":"2.0","id":5})", R"({"jsonrpc":"2.0","id":5,"error":{"code":-32601,"message":"no such method: "}})"},
      {R"({"jsonrpc":"2.0","method":"nope"})", ""},
      {R"([{"jsonrpc":"2.0","id":7,"method":"ping"}])", kParseError},
      {R"({"jsonrpc":"2.0","id":7,"method":"ping")", kParseError},
      {"", kParseError},
      {"7", kParseError},
      {"{\"id\":1,\"method\":\"ping\"}junk", kParseError},
      {"{\"id\":1,\"method\":\"p\xffing\"}",
       "{\"jsonrpc\":\"2.0\",\"id\":1,\"error\":{\"code\":-32601,\"message\":\"no such method: p\xEF\xBF\xBDing\"}}"},
      // An escaped NUL is valid JSON: the message is answered, by its id.
      {"{\"id\":1,\"method\":\"ping\",\"x\":\"\\u0000\"}", R"({"jsonrpc":"2.0","id":1,"result":{}})"},
      {R"({"id":"a\u0000b","method":"ping"})", R"({"jsonrpc":"2.0","id":"a\u0000b","result":{}})"},
      {R"({"id\u0000":1,"method":"ping"})", ""},
      {R"({"id":2,"method":"ping\u0000"})",
       R"({"jsonrpc":"2.0","id":2,"error":{"code":-32601,"message":"no such method: ping\u0000"}})"},
  };
  // One server takes all the messages in turn, so a malformed one must leave it able to answer the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(h.send(c.message), c.answer);
  }
}

TEST(McpJsonRpc, RefusesMessagesPastTheSizeAndNestingBounds) {
  McpHarness h;
  // The padding alone is as long as the largest message allowed, so anything joined to it is over
  // the bound. Trailing spaces are legal JSON whitespace and leave the meaning alone.
  const std::string pad(klu::mcp::kMaxMessageBytes, ' ');
  // The ping is 24 characters long, so cutting 24 spaces from the padding gives a message of
  // exactly kMaxMessageBytes, the last length that is accepted. One more space below tips it over.
  const std::string atLimit = R"({"id":1,"method":"ping"})" + pad.substr(24);
  EXPECT_EQ(h.send(atLimit), R"({"jsonrpc":"2.0","id":1,"result":{}})");
  // Past the bounds the answer still goes to the request's id, where it can be read.
  EXPECT_EQ(h.send(atLimit + " "),
            R"({"jsonrpc":"2.0","id":1,"error":{"code":-32600,"message":"message too large: one JSON-RPC message of at most 16 MiB"}})");
  EXPECT_NE(h.send(R"({"method":"ping","x":[1,{"id":3}],"id":"b\u0000"})" + pad).find(R"("id":"b\u0000","error")"),
            std::string::npos);
  // This one has no id. At a normal size it would be a notification and go unanswered; past the
  // size bound it gets an error with a null id.
  EXPECT_NE(h.send(R"({"method":"ping")" + pad + "}").find(R"("id":null,"error":{"code":-32600)"), std::string::npos);
  // The outer object counts as the first level, so nested(64) holds 63 arrays and nested(65) holds
  // 64. depth must be at least 1, since a negative count would turn into a huge size_t.
  auto nested = [](int depth) {
    return R"({"id":1,"method":"ping","params":)" + std::string(size_t(depth - 1), '[') +
           std::string(size_t(depth - 1), ']') + "}";
  };
  EXPECT_EQ(h.send(nested(64)), R"({"jsonrpc":"2.0","id":1,"result":{}})");
  // One level too many is a parse error, yet the id 1 is still echoed, unlike in kParseError.
  EXPECT_EQ(h.send(nested(65)),
            R"({"jsonrpc":"2.0","id":1,"error":{"code":-32700,"message":"parse error: one JSON-RPC message, a JSON object"}})");
  // Brackets inside strings are no nesting.
  EXPECT_EQ(h.send(R"({"id":1,"method":"ping","params":")" + std::string(200, '[') + "\"}"),
            R"({"jsonrpc":"2.0","id":1,"result":{}})");
}

TEST(McpJsonRpc, InitializeAgreesOnAVersionTheClientKnows) {
  McpHarness h;
  struct Case {
    const char* params;
    const char* version;
    const char* client;
  };
  // A version the server knows comes back unchanged. An unknown one, a number in place of a
  // string, or params that are no object all fall back to 2025-06-18. A client name that is not a
  // string, like 5, counts as none.
  const Case cases[] = {
      {R"({"protocolVersion":"2025-03-26","clientInfo":{"name":"claude-code"}})", "2025-03-26", "claude-code"},
      {R"({"protocolVersion":"2024-11-05"})", "2024-11-05", ""},
      {R"({"protocolVersion":"2025-06-18","clientInfo":{"name":5}})", "2025-06-18", ""},
      {R"({"protocolVersion":"1999-01-01"})", "2025-06-18", ""},
      {R"({"protocolVersion":20250326})", "2025-06-18", ""},
      {"[]", "2025-06-18", ""},
  };
  // The cases share one server and run in order: the second expects an empty client name after the
  // first has set claude-code, so each initialize replaces what the last one stored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    const std::string answer = h.send(std::string(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":)") +
                                      c.params + "}");
    // rfind with position 0 can match only at the start, so this is a prefix test. It stops where
    // the instructions text begins, and that text is held by its length after the loop.
    EXPECT_EQ(answer.rfind(std::string(R"({"jsonrpc":"2.0","id":1,"result":{"protocolVersion":")") + c.version +
                               R"(","capabilities":{"tools":{"listChanged":false}},"serverInfo":{"name":"kelto","version":"26.7"},"instructions":")",
                           0),
              0u)
        << answer;
    EXPECT_EQ(h.server->protocolVersion, c.version);
    EXPECT_EQ(h.server->clientName, c.client);
  }
  // Adding or dropping a byte of the instructions fails here, so a deliberate edit of the text has
  // to change this number with it.
  EXPECT_EQ(std::string(klu::mcp::instructions).size(), 1662u);
}

TEST(McpJsonRpc, ToolsListSendsTheTableInOrderAndHidesSaveWithoutACallback) {
  McpHarness h;
  klu::testing::TempDir dir;
  // Prints two lines, the number of tools and their names joined by spaces. The key check compares
  // lists, so the order of name, description and inputSchema matters as well as their presence.
  const char* script = R"(
import json, sys
answer = json.loads(open(sys.argv[1], encoding="utf-8").read())
tools = answer["result"]["tools"]
print(len(tools))
for t in tools:
    assert list(t) == ["name", "description", "inputSchema"]
    json.dumps(t["inputSchema"])
print(" ".join(t["name"] for t in tools))
)";
  const std::string without = h.send(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})");
  // Set between the two requests on the same server: the list has to be made per request from the
  // callback's presence, not fixed when the server is built.
  h.server->save = [](std::string*) { return true; };
  const std::string with = h.send(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})");
  std::string names;
  for (const auto& row : klu::mcp::toolTable) names += std::string(names.empty() ? "" : " ") + row.name;
  const auto a = klu::testing::runPython(dir, script, {dir.write("without.json", without)});
  const auto b = klu::testing::runPython(dir, script, {dir.write("with.json", with)});
  // Both results are dereferenced below, so a Python run that failed must end the test here.
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*b, "33\n" + names + "\n");
  // The last five characters are " save", a space and four letters, so this holds while save is
  // the last row of the table. A new tool changes both counts, 33 and 32.
  EXPECT_EQ(*a, "32\n" + names.substr(0, names.size() - 5) + "\n");
  // Each schema arrives as the table holds it, not written again.
  for (const auto& row : klu::mcp::toolTable) EXPECT_NE(with.find(row.schema), std::string::npos) << row.name;
  // The two descriptions with an ellipsis carry it as UTF-8.
  size_t ellipses = 0;
  // Moving on by one byte is enough to get past a match, because the three-byte sequence cannot
  // overlap itself.
  for (size_t at = with.find("\xE2\x80\xA6"); at != std::string::npos; at = with.find("\xE2\x80\xA6", at + 1)) ++ellipses;
  EXPECT_EQ(ellipses, 2u);
}

TEST(McpJsonRpc, ToolCallErrorsNameTheFault) {
  McpHarness h;
  struct Case {
    const char* params;
    const char* answer;
  };
  // Without a save callback the save tool is refused as unknown, just like nope. A name of the
  // wrong type reads as empty, which leaves two spaces in the message. Arguments that are no
  // object are turned down before the tool runs.
  const Case cases[] = {
      {R"({"name":"nope"})",
       R"J({"jsonrpc":"2.0","id":9,"error":{"code":-32602,"message":"no such tool: nope (tools/list says which there are)"}})J"},
      {R"({"name":"save"})",
       R"J({"jsonrpc":"2.0","id":9,"error":{"code":-32602,"message":"no such tool: save (tools/list says which there are)"}})J"},
      {R"({"name":7})",
       R"J({"jsonrpc":"2.0","id":9,"error":{"code":-32602,"message":"no such tool:  (tools/list says which there are)"}})J"},
      {R"({"name":"read_project","arguments":[]})",
       R"({"jsonrpc":"2.0","id":9,"error":{"code":-32602,"message":"arguments: an object"}})"},
      {R"({"name":"read_project","arguments":"x"})",
       R"({"jsonrpc":"2.0","id":9,"error":{"code":-32602,"message":"arguments: an object"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    EXPECT_EQ(h.send(std::string(R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":)") + c.params + "}"),
              c.answer);
  }
  // These are JSON-RPC errors, not tool results with isError, and they leave no trace in the
  // server's activity.
  EXPECT_TRUE(h.server->activity.empty());
  // Without params at all there is no tool either.
  EXPECT_NE(h.send(R"({"id":9,"method":"tools/call"})").find("-32602"), std::string::npos);
}

TEST(McpJsonRpc, AToolResultIsOneLineWithPicturesAfterTheText) {
  klu::mcp::Server server(nullptr, "x");
  std::string out;
  // The two pictures take both base64 paths: four bytes need padding and give iVBORw==, three
  // bytes need none and give AQID. The JSON text goes in twice, escaped as the text item and raw
  // as structuredContent.
  klu::mcp::toolResult(&out, "{\"a\":1}", false, {{0x89, 'P', 'N', 'G'}, {1, 2, 3}});
  EXPECT_EQ(out,
            R"({"content":[{"type":"text","text":"{\"a\":1}"},{"type":"image","data":"iVBORw==","mimeType":"image/png"},)"
            R"({"type":"image","data":"AQID","mimeType":"image/png"}],"structuredContent":{"a":1},"isError":false})");
  // An interface text spans lines inside its raw JSON; the answer does not.
  McpHarness h;
  h.put("main.py", "\"\"\"Doc.\"\"\"\ndef start():\n    pass\n");
  const ToolAnswer a = h.call("interface", R"({"module":"main"})");
  EXPECT_FALSE(a.isError) << a.line;
  EXPECT_EQ(a.line.find('\n'), std::string::npos);
}

TEST(McpJsonRpc, NoProjectOpenRefusesEveryTool) {
  // A null session stands for no open project; the server must still answer, with a refusal.
  klu::mcp::Server server(nullptr, "x");
  for (const auto& row : klu::mcp::toolTable) {
    // This server has no save callback, so save would get the unknown-tool error and not the
    // refusal looked for here.
    if (std::string(row.name) == "save") continue;
    std::string answer;
    // No arguments are sent, so for tools that need some the missing project has to be reported
    // ahead of the missing arguments.
    server.handle(std::string(R"({"id":1,"method":"tools/call","params":{"name":")") + row.name + "\"}}", &answer);
    EXPECT_NE(answer.find(R"("structuredContent":{"refused":"no project is open","fix":"open one in Kelto"},"isError":true)"),
              std::string::npos)
        << answer;
  }
}

TEST(McpJsonRpc, RemembersAtMost64VersionsAndNoneOverFourMiB) {
  klu::mcp::Server server(nullptr, "x");
  for (int i = 0; i < 64; ++i) server.rememberVersion("text " + std::to_string(i));
  ASSERT_EQ(server.versions.size(), 64u);
  // When the store is full the entry at begin() is the one to go, so its key is noted before
  // anything pushes it out.
  const std::string smallest = server.versions.begin()->first;
  // A text that is already remembered takes no new place, so the count stays at 64.
  server.rememberVersion("text 0");
  EXPECT_EQ(server.versions.size(), 64u);
  server.rememberVersion("one more");
  EXPECT_EQ(server.versions.size(), 64u);
  EXPECT_EQ(server.versions.count(smallest), 0u);
  // 4 MiB is 4,194,304 bytes, so this text of 5,000,000 is past the limit.
  server.rememberVersion(std::string(5000000, 'x'));
  EXPECT_EQ(server.versions.size(), 64u);
}

}  // namespace
}  // namespace mcp_test
