// Base64 text of bytes (the standard alphabet with "=" padding, no line
// breaks), as the MCP server's picture results carry it.
#pragma once

#include <cstddef>
#include <string>

namespace klu {

// Empty for an empty range, and for one whose text would not fit a string.
std::string base64Encode(const void* data, size_t size);

}  // namespace klu
