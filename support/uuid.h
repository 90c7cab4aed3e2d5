// Asset ids: version-4 UUID texts in upper case ("8-4-4-4-12" hexadecimal
// digits), drawn from a SplitMix64 state that the caller owns and keeps.
#pragma once

#include <cstdint>
#include <string>

namespace klu {

// The next UUID of the state's fixed sequence; advances the state.
std::string makeUuid(uint64_t& state);

}  // namespace klu
