// JSON of console lines and script errors.
#include "project/inspection/log_json.h"

#include <vector>

#include "support/json/json_fragments.h"

namespace klu::mcp {

namespace {

// Any level other than the two tested here reads as "problem", so a new level shows up as a
// problem until it gets its own test.
const char* kindText(uint8_t level) {
  if (level == klu::game::kLineInfo) return "print";
  if (level == klu::game::kLineWarning) return "warning";
  return "problem";
}

// An empty module name stays empty, so a record without a module does not turn into a file called
// ".py".
std::string fileOf(const std::string& module) { return module.empty() ? std::string() : module + ".py"; }

}  // namespace

std::string consoleLineJson(const klu::game::ConsoleLine& line) {
  std::string object = "{";
  appendQuotedField(object, "kind", kindText(line.level));
  appendNumberField(object, "frame", line.firstFrame);
  appendQuotedField(object, "text", line.text);
  // A line seen once carries neither field; a reader takes their absence to mean a single
  // occurrence, at "frame".
  if (line.repeatCount > 1) {
    appendNumberField(object, "repeat", line.repeatCount);
    appendNumberField(object, "last_frame", line.lastFrame);
  }
  // The line number has meaning only together with a file, so both are left out when the line has
  // no source.
  if (!line.source.empty()) {
    appendQuotedField(object, "file", fileOf(line.source));
    appendNumberField(object, "line", line.line);
  }
  if (!line.detail.empty()) appendQuotedField(object, "chain", line.detail);
  return closeObject(object);
}

std::string scriptErrorJson(const klu::game::RunError& error) {
  std::string object = "{";
  appendQuotedField(object, "type", error.kind);
  appendQuotedField(object, "message", error.message);
  appendQuotedField(object, "file", fileOf(error.file));
  appendQuotedField(object, "function", error.function);
  appendNumberField(object, "line", error.line);
  appendNumberField(object, "column", error.column);
  appendNumberField(object, "frame", error.frame);
  std::vector<std::string> chain;
  // Each call is quoted on its own first, since jsonArray is handed elements that are already JSON
  // text. Unlike the chain of a console line, this one is written even when the traceback is
  // empty.
  for (const std::string& call : error.traceback) {
    chain.emplace_back();
    appendJsonString(chain.back(), call);
  }
  appendField(object, "chain", jsonArray(chain));
  return closeObject(object);
}

}  // namespace klu::mcp
