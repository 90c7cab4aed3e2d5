/*
 * Hashes data, with or without a key, and draws random bytes, starting libsodium on each call
 * because repeating sodium_init does no harm.
 */
#include "shells/platform/crypto/digest_sodium.h"

#include <sodium.h>

#include <algorithm>

#include "support/sha256.h"

namespace klshell {

bool digestSha256(const void* data, size_t size, const uint8_t* key, size_t keySize, uint8_t out[32]) {
  if (sodium_init() < 0) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  // Only a null pointer selects the plain digest; a non-null key of size 0 still gives an HMAC.
  if (!key) return crypto_hash_sha256(out, bytes, size) == 0;
  crypto_auth_hmacsha256_state state;
  const bool ok = crypto_auth_hmacsha256_init(&state, key, keySize) == 0 &&
                  crypto_auth_hmacsha256_update(&state, bytes, size) == 0 &&
                  crypto_auth_hmacsha256_final(&state, out) == 0;
  // The state is derived from the key, so it is wiped whether or not the steps succeeded.
  sodium_memzero(&state, sizeof state);
  return ok;
}

std::string sha256Hex(const std::vector<uint8_t>& bytes) {
  uint8_t digest[32] = {};
  if (!digestSha256(bytes.data(), bytes.size(), nullptr, 0, digest)) std::fill(digest, digest + 32, 0);
  return klu::digestHex(digest);
}

bool randomBytes(uint8_t* out, size_t size) {
  if (sodium_init() < 0) return false;
  randombytes_buf(out, size);
  return true;
}

}  // namespace klshell
