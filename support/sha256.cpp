// SHA-256 as FIPS 180-4 defines it, staging all input through the block buffer.
#include "support/sha256.h"

#include <algorithm>
#include <cstring>

namespace klu {
namespace {

constexpr uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr uint32_t kInitialHash[8] = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

// n must lie in 1..31, since 0 would make the left shift 32, which is undefined for a 32-bit
// value. The callers pass 2 to 25.
constexpr uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Folds one 64-byte block into the hash words. h is both input and output, so blocks must come in
// message order.
void compress(uint32_t h[8], const uint8_t block[64]) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    // Bytes are taken most significant first, whatever the machine's byte order: 61 62 63 80
    // becomes 0x61626380. The casts precede the shifts because a promoted int cannot hold every
    // byte shifted left by 24.
    w[i] = (uint32_t(block[4 * i]) << 24) | (uint32_t(block[4 * i + 1]) << 16) |
           (uint32_t(block[4 * i + 2]) << 8) | uint32_t(block[4 * i + 3]);
  }
  for (int i = 16; i < 64; ++i) {
    uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  // k is the eighth working variable, as h already names the hash words. Those stay unchanged
  // during the rounds because their old values are added back at the end.
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
  for (int i = 0; i < 64; ++i) {
    uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
    uint32_t ch = (e & f) ^ (~e & g);
    uint32_t t1 = k + s1 + ch + kRoundConstants[i] + w[i];
    uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
    uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
    uint32_t t2 = s0 + maj;
    k = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
  h[5] += f;
  h[6] += g;
  h[7] += k;
}

}  // namespace

void sha256Init(Sha256& state) {
  std::memcpy(state.h, kInitialHash, sizeof kInitialHash);
  state.total = 0;
  state.used = 0;
}

Sha256& sha256Update(Sha256& state, const void* data, size_t length) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  state.total += length;
  while (length > 0) {
    // used is below 64 here, so a piece has at least one byte and the loop ends. With 60 bytes
    // held and 10 given, the pieces are 4 and 6.
    size_t piece = std::min<size_t>(length, 64 - state.used);
    std::memcpy(state.block + state.used, bytes, piece);
    state.used += static_cast<uint32_t>(piece);
    bytes += piece;
    length -= piece;
    if (state.used == 64) {
      compress(state.h, state.block);
      state.used = 0;
    }
  }
  return state;
}

void sha256Final(Sha256& state, uint8_t out[32]) {
  // Taken before the padding, because sha256Update adds the padding bytes to total as well.
  const uint64_t bits = state.total * 8;
  const uint8_t one = 0x80, zero = 0;
  // For a 3-byte message, 0x80 brings used to 4, 52 zeros bring it to 56 and the 8 length bytes
  // complete the block. With 60 bytes held, 0x80 and 3 zeros fill that block and 56 zeros start
  // another.
  sha256Update(state, &one, 1);
  while (state.used != 56) sha256Update(state, &zero, 1);
  uint8_t length[8];
  for (int i = 0; i < 8; ++i) length[i] = uint8_t(bits >> (56 - 8 * i));
  sha256Update(state, length, 8);
  // The length bytes have just completed a block, so h already covers the whole padded message.
  for (int i = 0; i < 8; ++i) {
    out[4 * i] = uint8_t(state.h[i] >> 24);
    out[4 * i + 1] = uint8_t(state.h[i] >> 16);
    out[4 * i + 2] = uint8_t(state.h[i] >> 8);
    out[4 * i + 3] = uint8_t(state.h[i]);
  }
}

std::string digestHex(const uint8_t digest[32]) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(64, '0');
  for (int i = 0; i < 32; ++i) {
    // Byte 0xa7 gives 'a', then '7'.
    text[2 * i] = kDigits[digest[i] >> 4];
    text[2 * i + 1] = kDigits[digest[i] & 15];
  }
  return text;
}

std::string sha256Hex(const void* data, size_t length) {
  Sha256 state;
  sha256Init(state);
  sha256Update(state, data, length);
  uint8_t digest[32];
  sha256Final(state, digest);
  return digestHex(digest);
}

bool isSha256Hex(const std::string& text) {
  if (text.size() != 64) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace klu
