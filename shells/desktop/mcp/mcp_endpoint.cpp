/*
 * Saves and loads the live host's endpoint as a JSON file with the token sealed and written in
 * hexadecimal. Writing passes the token through protectToken; reading goes back through
 * unprotectToken and then checks the token's form. Both directions hand the folder to the sealing
 * code, so a token must be read with the folder it was written with.
 */
#include "shells/desktop/mcp/mcp_endpoint.h"

#include <vector>

#include "shells/desktop/mcp/mcp_http_message.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/crypto/secret_box_sodium.h"
#include "support/hex_digit.h"

namespace klshell {
namespace {

// Bound to the sealed token so that a secret sealed for another purpose never opens as one.
constexpr uint8_t kTokenPurpose[16] = {'K', 'e', 'l', 't', 'o', ' ', 'M', 'C', 'P', ' ', 't', 'o', 'k', 'e', 'n', 1};

}  // namespace

std::string lowerHex(const uint8_t* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(count * 2, '0');
  for (size_t i = 0; i < count; ++i) {
    // The high half comes first: the byte 47 (0x2F) becomes "2f".
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  return text;
}

// This is the form randomHex(32) gives, two characters for each of 32 bytes. Upper-case digits are
// refused.
bool isValidMcpToken(const std::string& token) {
  if (token.size() != 64) return false;
  for (char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool protectToken(const std::string& folder, const std::string& token, std::string& hex) {
  std::vector<uint8_t> sealed;
  if (!sealSecret(folder, token, kTokenPurpose, sizeof kTokenPurpose, sealed)) return false;
  hex = lowerHex(sealed.data(), sealed.size());
  return true;
}

bool unprotectToken(const std::string& folder, const std::string& hex, std::string& token) {
  if (hex.empty() || hex.size() % 2 != 0) return false;
  std::vector<uint8_t> bytes(hex.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    int high = klu::hexDigitValue(hex[2 * i]), low = klu::hexDigitValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    // The reverse of lowerHex: '2' and 'f' give 2 * 16 + 15 = 47.
    bytes[i] = uint8_t(high * 16 + low);
  }
  return openSecret(folder, bytes, kTokenPurpose, sizeof kTokenPurpose, token);
}

McpEndpoint readMcpEndpoint(const std::string& folder, bool* valid) {
  McpEndpoint endpoint;
  if (valid != nullptr) *valid = false;
  std::vector<uint8_t> bytes;
  JsonValue file;
  std::string token;
  if (!folder.empty() && readWholeFile(folder + "/" + kMcpEndpointFile, bytes) &&
      parseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size(), file) &&
      unprotectToken(folder, jsonString(file, "token_protected", ""), token) && isValidMcpToken(token)) {
    double port = jsonNumber(file, "port", 0);
    // A port that is missing or out of range doesn't spoil the file: 0 and 70000 both become
    // 47820. The range is tested before the cast, as converting a double that doesn't fit is
    // undefined.
    endpoint.port = port >= 1 && port <= 65535 ? uint16_t(port) : kMcpDefaultPort;
    endpoint.token = token;
    endpoint.address = jsonString(file, "address", "");
    if (valid != nullptr) *valid = true;
    return endpoint;
  }
  // A new token is drawn on each such call, so the caller must write the endpoint for others to
  // find the same one.
  endpoint.token = randomHex(32);
  return endpoint;
}

bool McpEndpoint::write(const std::string& folder) const {
  if (folder.empty()) return false;
  std::string sealed;
  // The folder must exist before sealing, as the key lives in it.
  if (!ensureFolder(folder) || !protectToken(folder, token, sealed)) return false;
  JsonValue file = JsonValue::makeObject();
  file["port"] = JsonValue(double(port));
  file["token_protected"] = JsonValue(sealed);
  if (!address.empty()) file["address"] = JsonValue(address);
  std::string text = toJsonText(file) + "\n";
  // The token is sealed, but where it leads is the user's business alone too.
  return writeFileSafely(folder + "/" + kMcpEndpointFile, text.data(), text.size(), nullptr, 0600);
}

}  // namespace klshell
