// 64-bit FNV-1a hash of a text's bytes: the key under which every
// person-facing English text is looked up in the translation tables.
#pragma once

#include <cstdint>
#include <string_view>

namespace klu {

constexpr uint64_t kFnv1aOffsetBasis = 0xcbf29ce484222325ull;
constexpr uint64_t kFnv1aPrime = 1099511628211ull;

constexpr uint64_t fnv1a64(std::string_view text, uint64_t basis = kFnv1aOffsetBasis) {
  uint64_t h = basis;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= kFnv1aPrime;
  }
  return h;
}

static_assert(fnv1a64("today") == 0xa411597d0674521eull);

}  // namespace klu
