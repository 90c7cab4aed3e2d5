// The FNV-1a key of a handful of plain values, for the sprite pane's
// retained layers: a layer is drawn again only when one of them moves.
#pragma once

#include <cstdint>

#include "ui/view/hash_bytes.h"

namespace klu::sprite {

template <class... Values>
uint64_t redrawKey(uint64_t h, const Values&... values) {
  ((h = hashValue(h, values)), ...);
  return h;
}

}  // namespace klu::sprite
