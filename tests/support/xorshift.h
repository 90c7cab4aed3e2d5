// A small repeatable stream of pseudo-random numbers (xorshift64), for tests
// that walk many mixes of requests and want the same ones every run.
#pragma once

#include <cstdint>

namespace klu::testing {

struct Xorshift {
  std::uint64_t state;  // never 0
  std::uint64_t operator()() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
};

}  // namespace klu::testing
