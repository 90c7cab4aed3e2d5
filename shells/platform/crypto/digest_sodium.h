// Digests and random bytes through libsodium: SHA-256, HMAC-SHA-256 under a
// key of any length, and bytes from the system's preferred random source;
// the system's digest, apart from the core's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klshell {

// HMAC-SHA-256 of the data under the key, or plain SHA-256 when `key` is
// null; false when libsodium can't be started.
bool digestSha256(const void* data, size_t size, const uint8_t* key, size_t keySize, uint8_t out[32]);
// 64 lower-case hexadecimal digits; the digest of 32 zero bytes when libsodium can't start.
std::string sha256Hex(const std::vector<uint8_t>& bytes);
// False when libsodium can't be started.
bool randomBytes(uint8_t* out, size_t size);

}  // namespace klshell
