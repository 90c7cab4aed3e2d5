// Secrets kept on disk for the current user only: XChaCha20-Poly1305 under a
// 32-byte key in a file of the user's own (made 0600 on first use), with a
// caller's fixed bytes as associated data. Damaged or foreign data opens as
// nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klshell {

// The key file's name inside the folder the caller keeps its secrets in.
inline constexpr const char* kSecretKeyFile = "secret.key";

// Nonce, cipher text and tag of `plain`; false when the key can't be read or made.
bool sealSecret(const std::string& keyFolder, const std::string& plain, const uint8_t* associated,
                size_t associatedSize, std::vector<uint8_t>& sealed);
// The plain text of what sealSecret made with the same key and associated bytes; false otherwise.
bool openSecret(const std::string& keyFolder, const std::vector<uint8_t>& sealed, const uint8_t* associated,
                size_t associatedSize, std::string& plain);

}  // namespace klshell
