// Pairs of containers as the keys of walks that go through two values at
// once (equality, ordering).
#pragma once

#include <cstdint>
#include <functional>

namespace kelto_script {

// Two addresses as one key of a walk (two containers compared together).
template <typename T>
struct AddressPair {
  const T* a;
  const T* b;
  bool operator==(const AddressPair&) const = default;
};

struct AddressPairHash {
  template <typename T>
  std::size_t operator()(const AddressPair<T>& p) const {
    const auto x = reinterpret_cast<std::uintptr_t>(p.a);
    const auto y = reinterpret_cast<std::uintptr_t>(p.b);
    return std::hash<std::uintptr_t>()(x * 0x9e3779b97f4a7c15ull ^ y);
  }
};

}  // namespace kelto_script
