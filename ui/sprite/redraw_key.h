// The FNV-1a key of a handful of plain values, for the sprite pane's
// retained layers: a layer is drawn again only when one of them moves.
#pragma once

#include <cstdint>

#include "ui/view/hash_bytes.h"

namespace klu::sprite {

// The key over a word's four bytes, lowest first, the same on any machine.
inline uint64_t hashWord(uint64_t h, uint32_t v) {
  const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
  return fnv1a64(std::string_view(bytes, 4), h);
}

template <class... Values>
uint64_t redrawKey(uint64_t h, const Values&... values) {
  ((h = hashValue(h, values)), ...);
  return h;
}

}  // namespace klu::sprite
