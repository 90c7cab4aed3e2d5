/*
 * Runs an MCP server inside the test process and lets Python judge what it said. call() wraps a
 * tool's arguments in a tools/call message, passes it through send(), records the exchange and
 * parses the answer into the harness's arena. checkWithPython() later writes the recorded
 * exchanges and a tools/list answer to temporary files and runs the checking script over them.
 */
#include "tests/ui/mcp/mcp_fixture.h"

#include <fstream>
#include <sstream>

#include "project/versions/file_versions.h"
#include "support/json/json_fragments.h"
#include "tests/support/outside_oracle.h"

namespace mcp_test {

namespace {

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string, not
// an error.
std::string readSource(const std::string& relative) {
  std::ifstream in(std::string(KELTO_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace

// The server gets a pointer to the session, which is declared before it in the class and so is
// built first and destroyed last.
McpHarness::McpHarness() : server(std::make_unique<klu::mcp::Server>(&session, "sample.kelto")) {}

void McpHarness::put(const std::string& path, const std::string& text) { session.putText(path, text); }

// The marker tells a missing file from an empty one, which gives "".
std::string McpHarness::text(const std::string& path) const {
  const std::vector<uint8_t>* bytes = session.fileBytes(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<absent>");
}

std::string McpHarness::send(const std::string& message) {
  std::string answer;
  server->handle(message, &answer);
  return answer;
}

// The arguments are pasted in as they stand, so a caller can send any JSON value; an empty string
// leaves the member out. validInput never reaches the server and is only recorded for the Python
// check.
ToolAnswer McpHarness::call(const std::string& tool, const std::string& arguments, bool validInput) {
  std::string message = "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(nextId_++) +
                        ",\"method\":\"tools/call\",\"params\":{\"name\":";
  klu::mcp::appendJsonString(message, tool);
  if (!arguments.empty()) message += ",\"arguments\":" + arguments;
  message += "}}";
  ToolAnswer out;
  out.line = send(message);
  exchanges.push_back({tool, arguments, out.line, validInput});
  // The nodes are made in arena_, so the root handed back must not be used after the harness is
  // gone.
  const JsonNode* root = json_node_parse_keeping_nul(out.line.data(), int(out.line.size()), &arena_);
  const JsonNode* result = root ? json_node_member(root, "result") : nullptr;
  // A JSON-RPC error has no result, so just the line is filled in and isError stays false; tests
  // of such errors have to look at the line.
  if (!result) return out;
  out.isError = json_node_bool(result, "isError", 0) != 0;
  out.root = json_node_member(result, "structuredContent");
  const JsonNode* content = json_node_member(result, "content");
  const JsonNode* first = content ? json_node_item(content, 0) : nullptr;
  if (first) out.result = json_node_string(first, "text", "");
  return out;
}

// Worked out from the file's bytes without a tool call. For a missing path it is the version of
// the text "<absent>", so the file has to exist.
std::string McpHarness::version(const std::string& path) { return klu::mcp::fileVersion(text(path)); }

std::string checkWithPython(const std::vector<Exchange>& exchanges, const std::string& toolsList) {
  klu::testing::TempDir dir;
  std::string lines;
  for (const Exchange& e : exchanges) {
    std::string record = "{";
    klu::mcp::appendQuotedField(record, "tool", e.tool);
    klu::mcp::appendQuotedField(record, "arguments", e.arguments);
    klu::mcp::appendQuotedField(record, "answer", e.answer);
    klu::mcp::appendBoolField(record, "valid", e.validInput);
    lines += klu::mcp::closeObject(record) + "\n";
  }
  const std::string records = dir.write("exchanges.jsonl", lines);
  const std::string tools = dir.write("tools.json", toolsList);
  const std::string schemas = std::string(KELTO_SOURCE_DIR) + "/tests/ui/mcp/output_schemas.json";
  const auto out = klu::testing::runPython(dir, readSource("tests/ui/mcp/check_answers.py"), {records, tools, schemas});
  if (!out) return "python3 failed to run the check";
  return *out == "ok\n" ? std::string() : *out;
}

// The tables rely on these exact bytes: line numbers, the 1 to 20 range of HEIGHT, the storage
// entry of unknown type and the script inside a folder each have cases.
void putSampleProject(McpHarness& h) {
  h.put("settings.keltoproj",
        R"({"title":"Sample","sceneSize":{"width":320,"height":180},"meta":{"projectID":"P-1"},)"
        R"("mechanics":[{"id":"bounce","module":"bounce"}]})");
  h.put("main.py", "SPEED = 2\n\ndef start():\n    pass\n\ndef update():\n    pass\n");
  h.put("enemy.py", "def spawn():\n    return 1\n");
  h.put("bounce.py", "\"\"\"Bounces.\"\"\"\nHEIGHT: tune(1, 20) = 4  # how high\nFLOATY: tune() = False\n");
  h.put("notes.md", "line one\nline two\n");
  h.put("storage.json", R"({"best":{"t":"i","v":3},"who":{"t":"s","v":"a"},"odd":{"t":"x"},"on":{"t":"b","v":true}})");
  // The length is given because the bytes hold NULs, which would end a C string early: 8 of
  // signature, 4 of length and 4 of IHDR make 16.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  h.put("hero.png", png);
  h.put("levels/boss.py", "def boss():\n    pass\n");
}

}  // namespace mcp_test
