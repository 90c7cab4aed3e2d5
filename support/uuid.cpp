// Two SplitMix64 outputs fill the 122 free bits; the version digit is 4 and
// the variant bits are 10.
#include "support/uuid.h"

namespace klu {
namespace {

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;

constexpr uint64_t splitMixFinal(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Writes the value's low 4 * digits bits as upper-case hexadecimal.
void appendHexGroup(std::string& out, uint64_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 15];
}

}  // namespace

std::string makeUuid(uint64_t& state) {
  const uint64_t x1 = splitMixFinal(state + kGolden);
  const uint64_t x2 = splitMixFinal(state + 2 * kGolden);
  state += 2 * kGolden;
  std::string text;
  text.reserve(36);
  appendHexGroup(text, x1 >> 32, 8);
  text += '-';
  appendHexGroup(text, (x1 >> 16) & 0xFFFF, 4);
  text += '-';
  appendHexGroup(text, (x1 & 0x0FFF) + 0x4000, 4);
  text += '-';
  appendHexGroup(text, ((x2 >> 48) & 0x3FFF) + 0x8000, 4);
  text += '-';
  appendHexGroup(text, x2 & 0xFFFFFFFFFFFFull, 12);
  return text;
}

}  // namespace klu
