// Where the live MCP host listens and the token it expects, as published in
// mcp-endpoint.json in the preferences folder for the bridge and the settings
// sheet. The token is never written in clear: it is sealed for this user and
// stored as hexadecimal text; a damaged file reads as no endpoint.
#pragma once

#include <cstdint>
#include <string>

namespace klshell {

inline constexpr uint16_t kMcpDefaultPort = 47820;
inline constexpr const char* kMcpEndpointFile = "mcp-endpoint.json";

struct McpEndpoint {
  uint16_t port = kMcpDefaultPort;
  std::string token;
  std::string address;

  // The file in the folder (made when missing); false when sealing or writing fails.
  bool write(const std::string& folder) const;
};

// 64 lower-case hexadecimal characters.
bool isValidMcpToken(const std::string& token);
// The token sealed for this user, in lower-case hexadecimal; the key lives in `folder`.
bool protectToken(const std::string& folder, const std::string& token, std::string& hex);
bool unprotectToken(const std::string& folder, const std::string& hex, std::string& token);
// The endpoint of the folder's file; without a valid one the default port and
// a fresh random token (not saved). `valid` says which it was.
McpEndpoint readMcpEndpoint(const std::string& folder, bool* valid);
// Bytes as lower-case hexadecimal, two characters a byte.
std::string lowerHex(const uint8_t* bytes, size_t count);

}  // namespace klshell
