// What a component query asks for: script components (by name key) that must
// or must not be carried, and built-in component bits that must all or may
// none be present. The engine host builds it from a script's names.
#pragma once

#include <cstdint>

constexpr uint64_t kQueryMaxKeys = 16;

struct QuerySpec {
  uint64_t withCount = 0;
  uint64_t withoutCount = 0;
  uint64_t withKeys[kQueryMaxKeys] = {};
  uint64_t withoutKeys[kQueryMaxKeys] = {};
  uint32_t withMask = 0;
  uint32_t withoutMask = 0;
};
