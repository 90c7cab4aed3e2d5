/*
 * Appends to the MCP log, shortens messages for its lines, offers the snippet projects to a
 * context and makes a project name from a path. The functions share no state and can be called in
 * any order. Input they can't use is skipped or gives a plain fallback value, not an error.
 */
#include "shells/desktop/mcp/mcp_log.h"

#include <cstdlib>
#include <vector>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/append_log.h"
#include "shells/platform/files/file_posix.h"

namespace klshell {
namespace {

// The text between the two double quotes that follow the first ":" after `from`.
bool quotedValueAfter(const std::string& text, size_t from, std::string* value) {
  size_t colon = text.find(':', from);
  if (colon == std::string::npos) return false;
  size_t open = text.find('"', colon + 1);
  if (open == std::string::npos) return false;
  size_t close = text.find('"', open + 1);
  if (close == std::string::npos) return false;
  *value = text.substr(open + 1, close - open - 1);
  return true;
}

}  // namespace

void mcpLog(const std::string& line) {
  const char* path = std::getenv("KELTO_MCP_LOG");
  if (path == nullptr || path[0] == '\0' || std::string(path).size() >= 260) return;
  appendStampedLine(path, line);
}

std::string describeMcpMessage(const std::string& message) {
  size_t key = message.find("\"method\"");
  if (key == std::string::npos) return "(a reply)";
  std::string method;
  // The 8 is the length of "method" with its quotes, so the search starts just past the key:
  // `"method":"tools/call"` gives tools/call. A key with no quoted text after it gives "?".
  if (!quotedValueAfter(message, key + 8, &method)) return "?";
  if (method != "tools/call") return method;
  size_t nameKey = message.find("\"name\"");
  std::string name;
  if (nameKey != std::string::npos && quotedValueAfter(message, nameKey + 6, &name)) return method + " " + name;
  return method;
}

int loadMcpSnippets(KLUMcp* mcp) {
  std::string folder = resourcesFolder();
  if (folder.empty()) return 0;
  std::vector<uint8_t> bytes;
  JsonValue list;
  if (!readWholeFile(folder + "/Snippets.json", bytes) ||
      !parseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size(), list) || list.type != JsonValue::kArray)
    return 0;
  int accepted = 0;
  for (const JsonValue& item : list.items) {
    std::string id = jsonString(item, "id", "");
    std::vector<uint8_t> package;
    // Ids name files, so one that could climb out of the folder is never read.
    if (id.empty() || id.find('/') != std::string::npos || id.find("..") != std::string::npos ||
        !readWholeFile(folder + "/Snippets/" + id + ".kelto", package))
      continue;
    // Only an answer of 1 counts, so a snippet the context turns down is left out of the sum and
    // the loop goes on with the next.
    accepted += klu_mcp_add_snippet(mcp, id.c_str(), jsonString(item, "title", "").c_str(),
                                    jsonString(item, "category", "").c_str(),
                                    jsonString(item, "description", "").c_str(), package.data(),
                                    unsigned(package.size())) == 1;
  }
  return accepted;
}

std::string mcpNameFromPath(const std::string& path) {
  // Both kinds of slash separate components: "games/my.game.kelto" gives "my", ".kelto" stays
  // whole, and a path that ends in a slash gives an empty name.
  size_t slash = path.find_last_of("/\\");
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = last.find('.');
  if (dot == std::string::npos || dot == 0) return last;
  return last.substr(0, dot);
}

}  // namespace klshell
