// The attached runtime's name hash as the World holds it: a function and its
// context. Script component pools and their fields are keyed by this hash.
#pragma once

#include <cstdint>
#include <string_view>

struct NameHashHook {
  uint64_t (*function)(const void* context, std::string_view name) = nullptr;
  const void* context = nullptr;

  bool installed() const { return function != nullptr; }
  // 0 while no runtime has installed its hash.
  uint64_t operator()(std::string_view name) const { return function ? function(context, name) : 0; }
};
