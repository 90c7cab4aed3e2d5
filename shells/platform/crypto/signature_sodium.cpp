/*
 * Checks and makes Ed25519 signatures over bytes held in memory. Signing and deriving the public
 * key both rebuild the key pair from the seed through keyPair, so no expanded key is kept between
 * calls. Verifying needs only the public key and the signature.
 */
#include "shells/platform/crypto/signature_sodium.h"

#include <sodium.h>

#include <cstring>

namespace klshell {
namespace {

// The header states these sizes without including libsodium; a mismatch would let the calls below
// run past the callers' arrays, so it stops the build.
static_assert(crypto_sign_PUBLICKEYBYTES == kEd25519PublicKeySize);
static_assert(crypto_sign_SEEDBYTES == kEd25519SeedSize);
static_assert(crypto_sign_BYTES == kEd25519SignatureSize);

// A key pair from a copy of the seed, so the caller's seed is left as it was.
bool keyPair(const uint8_t seed[kEd25519SeedSize], uint8_t publicKey[crypto_sign_PUBLICKEYBYTES],
             uint8_t secretKey[crypto_sign_SECRETKEYBYTES]) {
  if (sodium_init() < 0) return false;
  uint8_t copy[kEd25519SeedSize];
  std::memcpy(copy, seed, sizeof copy);
  const bool made = crypto_sign_seed_keypair(publicKey, secretKey, copy) == 0;
  sodium_memzero(copy, sizeof copy);
  return made;
}

}  // namespace

bool ed25519Verify(const uint8_t publicKey[kEd25519PublicKeySize], const void* data, size_t size,
                   const uint8_t signature[kEd25519SignatureSize]) {
  if (sodium_init() < 0) return false;
  return crypto_sign_verify_detached(signature, static_cast<const unsigned char*>(data), size, publicKey) == 0;
}

bool ed25519PublicKeyFromSeed(const uint8_t seed[kEd25519SeedSize], uint8_t publicKey[kEd25519PublicKeySize]) {
  uint8_t secretKey[crypto_sign_SECRETKEYBYTES];
  const bool made = keyPair(seed, publicKey, secretKey);
  // libsodium's secret key contains the seed itself, so leaving it on the stack would expose the
  // caller's seed. The wipe runs on failure too.
  sodium_memzero(secretKey, sizeof secretKey);
  return made;
}

bool ed25519Sign(const uint8_t seed[kEd25519SeedSize], const void* data, size_t size,
                 uint8_t signature[kEd25519SignatureSize]) {
  uint8_t publicKey[crypto_sign_PUBLICKEYBYTES];
  uint8_t secretKey[crypto_sign_SECRETKEYBYTES];
  bool made = keyPair(seed, publicKey, secretKey);
  // The null argument skips the length output, as a detached signature is always 64 bytes. Without
  // a key pair nothing is signed and `signature` stays unwritten.
  if (made) made = crypto_sign_detached(signature, nullptr, static_cast<const unsigned char*>(data), size, secretKey) == 0;
  sodium_memzero(secretKey, sizeof secretKey);
  return made;
}

}  // namespace klshell
