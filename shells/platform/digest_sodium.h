// SHA-256 through libsodium: the system's digest, apart from the core's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klshell {

// 64 lower-case hexadecimal digits; the digest of 32 zero bytes when libsodium can't start.
std::string sha256Hex(const std::vector<uint8_t>& bytes);

}  // namespace klshell
