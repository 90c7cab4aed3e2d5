// Four 32-bit lanes as the compiler's vector types, which become SSE
// instructions natively and WebAssembly SIMD on the web from one source,
// and the few operations the game renderer's pixel loops take from them.
#pragma once

#include <cstdint>
#include <cstring>

namespace klshell {

using Lanes = float __attribute__((vector_size(16)));
using Ints = int32_t __attribute__((vector_size(16)));
using Words = uint32_t __attribute__((vector_size(16)));

inline Words words(const uint32_t* from) {
  Words w;
  std::memcpy(&w, from, sizeof w);
  return w;
}

// `yes` where a lane of `mask` is all ones, `no` where it is 0.
inline Ints pick(Ints mask, Ints yes, Ints no) { return (mask & yes) | (~mask & no); }
inline Lanes pick(Ints mask, Lanes yes, Lanes no) {
  return reinterpret_cast<Lanes>(pick(mask, reinterpret_cast<Ints>(yes), reinterpret_cast<Ints>(no)));
}

inline bool anyLane(Ints mask) {
  int32_t lanes[4];
  std::memcpy(lanes, &mask, sizeof lanes);
  return (lanes[0] | lanes[1] | lanes[2] | lanes[3]) != 0;
}
inline bool everyLane(Ints mask) { return !anyLane(~mask); }

}  // namespace klshell
