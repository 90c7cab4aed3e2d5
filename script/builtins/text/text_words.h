// Text read eight bytes at a time: a word's bytes tested all at once by
// carry-free sums, each answer a mark in bit 7 of the byte it is about.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kelto_script::str_words {

// A word's byte k is its k-th byte in memory.
static_assert(std::endian::native == std::endian::little);

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

inline std::uint64_t load(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

inline void store(char* p, std::uint64_t w) { std::memcpy(p, &w, sizeof w); }

// Bit 7 of each byte of the word that is a continuation byte (10xxxxxx).
inline std::uint64_t continuation_marks(std::uint64_t w) { return w & kHighBits & ~(w << 1); }

// Bit 7 of each zero byte of the word, exactly: no byte's sum carries into
// the next, so a zero byte never marks its neighbour.
inline std::uint64_t zero_marks(std::uint64_t w) {
  constexpr std::uint64_t kLow7 = ~kHighBits;
  return ~(((w & kLow7) + kLow7) | w | kLow7);
}

// Bit 7 of each byte of the word equal to `byte`.
inline std::uint64_t byte_marks(std::uint64_t w, unsigned char byte) {
  return zero_marks(w ^ (kOnes * byte));
}

// The number of bytes marked by their bit 7.
inline std::uint32_t marked(std::uint64_t marks) {
  return static_cast<std::uint32_t>(((marks >> 7) * kOnes) >> 56);
}

// The index of the first marked byte; marks is not 0.
inline unsigned first_marked(std::uint64_t marks) {
  return static_cast<unsigned>(std::countr_zero(marks)) >> 3;
}

// Calls visit(w, at, fresh, valid) over n bytes from p as words: w holds
// the `fresh` bytes from offset `at` as its low bytes, and `valid` is bit 7
// of each of them. Whole words come first; the bytes after them are the
// high ones of the last word (when n >= 8) or are gathered one by one, so
// no byte past the end is read. Bytes of w past the fresh ones are zero.
template <typename Visit>
void visit_words(const char* p, std::size_t n, Visit visit) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) visit(load(p + i), i, 8u, kHighBits);
  if (i == n) return;
  const auto fresh = static_cast<unsigned>(n - i);
  const std::uint64_t valid = kHighBits >> (8 * (8 - fresh));
  if (n >= 8) {
    visit(load(p + n - 8) >> (8 * (8 - fresh)), i, fresh, valid);
    return;
  }
  std::uint64_t w = 0;
  for (std::size_t k = 0; k < n; ++k)
    w |= std::uint64_t{static_cast<unsigned char>(p[k])} << (8 * k);
  visit(w, i, fresh, valid);
}

// Whether n bytes at a and b are the same; the short compares that most
// affixes and dict keys need are done inline, by words that may overlap.
inline bool same_bytes(const char* a, const char* b, std::size_t n) {
  if (n > 16) return std::memcmp(a, b, n) == 0;
  if (n >= 8) return ((load(a) ^ load(b)) | (load(a + n - 8) ^ load(b + n - 8))) == 0;
  if (n >= 4) {
    std::uint32_t a0, a1, b0, b1;
    std::memcpy(&a0, a, 4);
    std::memcpy(&a1, a + n - 4, 4);
    std::memcpy(&b0, b, 4);
    std::memcpy(&b1, b + n - 4, 4);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  if (n == 0) return true;
  // The first, middle and last bytes are all of 1 to 3.
  return ((a[0] ^ b[0]) | (a[n / 2] ^ b[n / 2]) | (a[n - 1] ^ b[n - 1])) == 0;
}

}  // namespace kelto_script::str_words
