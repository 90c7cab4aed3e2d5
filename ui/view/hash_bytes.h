// FNV-1a over the bytes of plain values, for the keys that decide redraws.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/fnv1a.h"

namespace klu {

template <class T>
uint64_t hashValue(uint64_t h, const T& value) {
  return fnv1a64(std::string_view(reinterpret_cast<const char*>(&value), sizeof value), h);
}

}  // namespace klu
