// Four 32-bit lanes as the compiler's vector types, which become SSE
// instructions natively and WebAssembly SIMD on the web from one source,
// and the few operations the game renderer's pixel loops take from them.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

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

// Whether any lane, or every lane, of a comparison's mask is set: one
// instruction each where the machine has it.
inline bool anyLane(Ints mask) {
#if defined(__SSE2__)
  return _mm_movemask_epi8(reinterpret_cast<__m128i>(mask)) != 0;
#elif defined(__wasm_simd128__)
  return wasm_v128_any_true(reinterpret_cast<v128_t>(mask));
#else
  int32_t lanes[4];
  std::memcpy(lanes, &mask, sizeof lanes);
  return (lanes[0] | lanes[1] | lanes[2] | lanes[3]) != 0;
#endif
}
inline bool everyLane(Ints mask) {
#if defined(__SSE2__)
  return _mm_movemask_epi8(reinterpret_cast<__m128i>(mask)) == 0xFFFF;
#elif defined(__wasm_simd128__)
  return wasm_i32x4_all_true(reinterpret_cast<v128_t>(mask));
#else
  return !anyLane(~mask);
#endif
}

}  // namespace klshell
