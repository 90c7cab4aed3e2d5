// The fixed tool table of the MCP server (each tool's name, description and
// input schema as JSON text), the protocol versions it speaks and the
// instructions it hands an AI app with its answer to initialize.
#pragma once

#include <cstddef>
#include <string>

namespace klu::mcp {

struct ToolRow {
  const char* name;
  const char* description;
  const char* schema;  // a JSON Schema object on one line, sent as it stands
};

inline constexpr size_t kToolCount = 33;
inline constexpr size_t kProtocolVersionCount = 3;

extern const ToolRow toolTable[kToolCount];
// Newest first.
extern const char* const protocolVersions[kProtocolVersionCount];
extern const char* const instructions;

// The row of that name, -1 for none.
int toolIndex(const std::string& name);

}  // namespace klu::mcp
