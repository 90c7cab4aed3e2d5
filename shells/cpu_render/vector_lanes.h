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

// Four lanes of whole numbers from 0 to 255 each, four times over, as 16 bytes.
inline void storeBytes(Ints a, Ints b, Ints c, Ints d, uint8_t* to) {
#if defined(__SSE2__)
  const __m128i low = _mm_packs_epi32(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b));
  const __m128i high = _mm_packs_epi32(reinterpret_cast<__m128i>(c), reinterpret_cast<__m128i>(d));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(low, high));
#elif defined(__wasm_simd128__)
  const v128_t low = wasm_i16x8_narrow_i32x4(reinterpret_cast<v128_t>(a), reinterpret_cast<v128_t>(b));
  const v128_t high = wasm_i16x8_narrow_i32x4(reinterpret_cast<v128_t>(c), reinterpret_cast<v128_t>(d));
  wasm_v128_store(to, wasm_u8x16_narrow_i16x8(low, high));
#else
  using Bytes = uint8_t __attribute__((vector_size(4)));
  const Ints lanes[4] = {a, b, c, d};
  for (int k = 0; k < 4; ++k) {
    const Bytes bytes = __builtin_convertvector(lanes[k], Bytes);
    std::memcpy(to + k * 4, &bytes, sizeof bytes);
  }
#endif
}

}  // namespace klshell
