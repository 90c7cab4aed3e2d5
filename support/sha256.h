// SHA-256 digests of content: an incremental state the caller keeps on the
// stack, and a one-call digest as 64 lower-case hexadecimal characters (the
// text after "sha256:" wherever a content digest is stored).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace klu {

struct Sha256 {
  uint32_t h[8];
  uint64_t total;  // bytes fed so far
  uint8_t block[64];
  uint32_t used;  // bytes held in block, 0..63 between calls
};

void sha256Init(Sha256& state);
// Returns the state so that updates can be chained.
Sha256& sha256Update(Sha256& state, const void* data, size_t length);
// Spends the state; a new digest starts with sha256Init.
void sha256Final(Sha256& state, uint8_t out[32]);

// A 32-byte digest as 64 lower-case hexadecimal characters, high nibble first.
std::string digestHex(const uint8_t digest[32]);
// Lower-case hexadecimal digest of the range, exactly 64 characters.
std::string sha256Hex(const void* data, size_t length);
// True for a digest in that form: 64 characters of 0-9 and a-f.
bool isSha256Hex(const std::string& text);

}  // namespace klu
