// Ed25519 signatures (RFC 8032, with SHA-512) through libsodium: checking a
// signature with a public key, and making key pairs from a seed and signing
// with them, which only the updater's self-test does.
#pragma once

#include <cstddef>
#include <cstdint>

namespace klshell {

inline constexpr size_t kEd25519PublicKeySize = 32;
inline constexpr size_t kEd25519SeedSize = 32;
inline constexpr size_t kEd25519SignatureSize = 64;

// True when the 64-byte signature is the key's over exactly these bytes.
bool ed25519Verify(const uint8_t publicKey[kEd25519PublicKeySize], const void* data, size_t size,
                   const uint8_t signature[kEd25519SignatureSize]);
// The public half of the key pair the seed makes; the secret half is wiped.
bool ed25519PublicKeyFromSeed(const uint8_t seed[kEd25519SeedSize], uint8_t publicKey[kEd25519PublicKeySize]);
// The signature of the bytes under the seed's key pair; the secret half is wiped.
bool ed25519Sign(const uint8_t seed[kEd25519SeedSize], const void* data, size_t size,
                 uint8_t signature[kEd25519SignatureSize]);

}  // namespace klshell
