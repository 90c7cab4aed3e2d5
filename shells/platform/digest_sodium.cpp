/*
 * Hashes the whole buffer in one libsodium call and spells each digest byte as two hex digits.
 */
#include "shells/platform/digest_sodium.h"

#include <sodium.h>

#include <cstdio>

namespace klshell {

std::string sha256Hex(const std::vector<uint8_t>& bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES] = {};
  // sodium_init gives 1 when it already ran, so later calls hash too.
  if (sodium_init() >= 0) crypto_hash_sha256(digest, bytes.data(), bytes.size());
  std::string text;
  char pair[3];
  for (unsigned char b : digest) {
    std::snprintf(pair, sizeof pair, "%02x", b);
    text += pair;
  }
  return text;
}

}  // namespace klshell
